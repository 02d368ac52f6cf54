/*
 * Shows the voices of a document's banks in tabs and keeps them in step with that document.
 * Document signals bound in connectMemAPI reach slots that mark the library changed, rewrite rows
 * or rebuild the tabs, and then ask for a UI refresh that is posted as an event. User actions run
 * the other way: a selection passes through selectVoice to the add-on's current list, and the edit
 * commands act on currentVoiceItem. A rebuild deletes views and items, so work that may outlast
 * one keeps bank and voice numbers instead of item pointers.
 */
#include "VoiceLibrary.h"

#include "VoiceLibraryAddOn.h"
#include "VoiceViews.h"

#include <AddOnSupport.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <NS_Utilities.h>
#include <winui/winui.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The document signals the window follows, with its slots.
struct Connection {
    const char* signal;
    const char* slot;
};
// The leading 2 and 1 are the codes Qt's SIGNAL and SLOT macros put before a signature. The names
// are matched as text at run time, so renaming a slot or changing its parameters must be repeated
// here. Connecting and disconnecting both walk this table, which keeps them symmetrical.
constexpr Connection kConnections[] = {
    {"2voiceLibraryOpened()", "1OnLibraryOpened()"},
    {"2newDoc()", "1OnLibraryNew()"},
    {"2voiceLibrarySaved()", "1OnLibrarySaved()"},
    {"2voiceLibraryModified()", "1OnVoiceLibraryModified()"},
    {"2voiceStored(int,int)", "1OnVoiceStored(int, int)"},
    {"2onDirty(bool)", "1OnDirtyEditVoice(bool)"},
};

} // namespace

VoiceLibrary::VoiceLibrary(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("VoiceLibrary"));
    VoiceLibraryLayout = new QVBoxLayout(this);
    VoiceLibraryLayout->setObjectName(QStringLiteral("VoiceLibraryLayout"));
    VoiceLibraryLayout->setContentsMargins(11, 11, 11, 11);
    VoiceLibraryLayout->setSpacing(6);
    voiceBankTabWidget = new QTabWidget(this);
    voiceBankTabWidget->setObjectName(QStringLiteral("voiceBankTabWidget"));
    voiceBankTabWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    voiceBankTabWidget->setFocusPolicy(Qt::WheelFocus);
    // Two placeholder pages fill the tab widget until the first rebuildTabs replaces them with
    // bank views.
    tab = new QWidget(voiceBankTabWidget);
    tab->setObjectName(QStringLiteral("tab"));
    voiceBankTabWidget->addTab(tab, QString());
    tab_2 = new QWidget(voiceBankTabWidget);
    tab_2->setObjectName(QStringLiteral("tab_2"));
    voiceBankTabWidget->addTab(tab_2, QString());
    // A drag that rests on a bank's tab shows that bank, so that voices
    // reach every bank of the library.
    voiceBankTabWidget->tabBar()->setChangeCurrentOnDrag(true);
    voiceBankTabWidget->tabBar()->setAcceptDrops(true);
    VoiceLibraryLayout->addWidget(voiceBankTabWidget);
    languageChange();
    resize(QSize(520, 420).expandedTo(minimumSizeHint()));
    // A virtual call from a constructor runs this class's version, so an override of init or
    // languageChange in a subclass takes no part here.
    init();
}

VoiceLibrary::~VoiceLibrary() = default;

void VoiceLibrary::init()
{
    m_viewMode = true;
    m_contextItem = nullptr;
    // Both counters rest at -1, meaning that no refresh event is queued; 0 means that one is on
    // its way.
    m_pendingUIUpdates = -1;
    m_pendingLibraryUpdates = -1;
}

// Retitles the window and the placeholder pages. removeAllTabs nulls their pointers, so after a
// rebuild the tests skip them, and bank tabs keep the names the document gave.
void VoiceLibrary::languageChange()
{
    setWindowTitle(tr("Voice Library"));
    if (tab)
        voiceBankTabWidget->setTabText(voiceBankTabWidget->indexOf(tab), tr("Tab 1"));
    if (tab_2)
        voiceBankTabWidget->setTabText(voiceBankTabWidget->indexOf(tab_2), tr("Tab 2"));
}

// Asks the document for its voice interface anew on each call, so the result follows whatever
// memAPI returns at that moment. It is null without a memory API, without a document, or when the
// document does not implement the interface.
IHalvarVoiceData* VoiceLibrary::voiceData()
{
    QObject* d = documentObject();
    return d ? qobject_cast<IHalvarVoiceData*>(d) : nullptr;
}

QObject* VoiceLibrary::documentObject()
{
    IMemAPI* api = memAPI();
    return api ? api->MAPI_qself() : nullptr;
}

// Finds the button by its object name; a missing tool bar or button makes the call do nothing.
void VoiceLibrary::setToolButtonEnabled(const QString& name, bool enable)
{
    QToolBar* bar = toolBar();
    if (!bar)
        return;
    if (auto* button = bar->findChild<QToolButton*>(name))
        button->setEnabled(enable);
}

// --- the document ---

void VoiceLibrary::disconnectMemAPI(IMemAPI* api)
{
    if (!api)
        return;
    for (const Connection& c : kConnections)
        api->MAPI_signalSlot(c.signal, this, c.slot, false);
}

// Binds the window to the memory API that memAPI returns now. The tabs are rebuilt first, so they
// already match the new document, or are empty without one, before its signals can arrive.
void VoiceLibrary::connectMemAPI()
{
    rebuildTabs();
    IMemAPI* api = memAPI();
    // The connections of a memory API bound before go first, while its
    // document still lives; otherwise every signal would arrive twice.
    if (m_connectedMemAPI && m_connectedMemAPI != api && m_connectedDocument)
        disconnectMemAPI(m_connectedMemAPI);
    // Cleared before the null test, so that a window left without a memory API keeps no pointer to
    // the former one.
    m_connectedMemAPI = nullptr;
    m_connectedDocument = nullptr;
    if (!api)
        return;
    for (const Connection& c : kConnections)
        api->MAPI_signalSlot(c.signal, this, c.slot, true);
    m_connectedMemAPI = api;
    m_connectedDocument = api->MAPI_qself();
}

// --- tabs and views ---

void VoiceLibrary::removeAllTabs()
{
    // Runs from the back because removing page i moves down just the pages after it, leaving the
    // indexes still to be visited valid.
    for (int i = voiceBankTabWidget->count() - 1; i >= 0; --i) {
        QWidget* page = voiceBankTabWidget->widget(i);
        voiceBankTabWidget->removeTab(i);
        if (page == tab)
            tab = nullptr;
        if (page == tab_2)
            tab_2 = nullptr;
        // removeTab takes the page out of the tab widget but does not delete it, so the page and
        // its items are freed here.
        delete page;
    }
}

// Replaces every page by fresh views built from the document, keeping the selected tab index where
// it still exists. All item pointers held from before are invalid afterwards.
void VoiceLibrary::rebuildTabs()
{
    // The views go with a rebuild; one that a drag started from lives
    // until the drag is over, and the rebuild follows then.
    if (VoiceDragRegistry::dragRunningFrom(this)) {
        // One timer is enough for several requests during a drag. When it fires, the method runs
        // again from the top, so a drag still going on leads to another wait of 50 ms.
        if (!m_rebuildDeferred) {
            m_rebuildDeferred = true;
            QTimer::singleShot(50, this, [this] {
                m_rebuildDeferred = false;
                rebuildTabs();
            });
        }
        return;
    }
    voiceBankTabWidget->hide();
    const int current = voiceBankTabWidget->currentIndex();
    // Removing and adding pages changes the current index; left connected, each such change would
    // run OnTabPageChanged on half-built tabs.
    disconnect(voiceBankTabWidget, &QTabWidget::currentChanged, this, &VoiceLibrary::OnTabPageChanged);
    // The item belongs to a view that is deleted below.
    m_contextItem = nullptr;
    // The add-on must not keep a view that is about to go.
    if (VoiceLibraryAddOn* a = addOn()) {
        IVoiceList* list = a->currentVoiceList();
        for (int i = 0; list && i < voiceBankTabWidget->count(); ++i)
            if (dynamic_cast<IVoiceList*>(voiceBankTabWidget->widget(i)) == list)
                a->setCurrentVoiceList(nullptr);
    }
    removeAllTabs();
    if (IHalvarVoiceData* vd = voiceData()) {
        // Bank numbers run from 0 until the first empty name, which marks the end of the banks.
        for (short n = 0;; ++n) {
            const QString name = vd->bankName(n);
            if (name.isEmpty())
                break;
            // Skipped banks still use up a number: with banks "A", "Current X" and "B", the view
            // of "B" sits on tab 1 but stands for bank 2.
            if (name.startsWith(QLatin1String("Current")))
                continue;
            if (QWidget* view = createBankView(n)) {
                voiceBankTabWidget->addTab(view, name);
                QWidget::setTabOrder(view, voiceBankTabWidget);
            }
        }
    }
    // The old index is restored, not the old bank. With fewer tabs than before it may be out of
    // range, and the tab widget's own choice stands.
    if (current >= 0 && current < voiceBankTabWidget->count())
        voiceBankTabWidget->setCurrentIndex(current);
    voiceBankTabWidget->show();
    connect(voiceBankTabWidget, &QTabWidget::currentChanged, this, &VoiceLibrary::OnTabPageChanged);
}

// Builds the view for one bank in the present mode, as a list with name, number and category or as
// icons with names, and wires its signals to this window. The tab widget takes the view over in
// rebuildTabs; null means there is no document to read.
QWidget* VoiceLibrary::createBankView(int bank)
{
    IHalvarVoiceData* vd = voiceData();
    if (!memAPI() || !vd)
        return nullptr;
    // Decides whether items can be renamed, and in icon mode also whether they accept drops.
    const bool editable = vd->isBankEditable(short(bank));
    // Every place of the bank gets its row, also one whose name is empty:
    // the voices after it must stay within reach.
    const int voices = NS_AddOn::voicesInBank(vd, short(bank));
    if (m_viewMode) {
        auto* view = new VListView(this, short(bank));
        view->setObjectName(QStringLiteral("bankView%1").arg(bank));
        view->setHeaderLabels({tr("Voice Name"), tr("No."), tr("Category")});
        view->header()->setStretchLastSection(false);
        for (int c = 0; c < 3; ++c)
            view->setColumnWidth(c, 150);
        view->header()->setSectionsClickable(false);
        view->setSortingEnabled(false);
        for (short n = 0; n < voices; ++n) {
            QString category;
            const QString name = NS_AddOn::shownVoiceName(vd->voiceNameCategory(short(bank), n, category));
            // Shown numbers start at 1 while the item stores n from 0. Padding to three places
            // makes text order equal number order: "  9" sorts before " 10", whereas "9" would
            // come after "10".
            auto* item = new VListViewItem(view, name, QString::asprintf("%3d", n + 1), category, quint16(bank),
                                           quint16(n));
            item->setRenameEnabled(editable);
        }
        // Sorted once by the number column; with header clicks and automatic sorting off, rows
        // keep their place when a name is rewritten later.
        view->sortItems(1, Qt::AscendingOrder);
        connect(view, &QTreeWidget::itemDoubleClicked, this,
                qOverload<QTreeWidgetItem*>(&VoiceLibrary::openVoiceEditor));
        connect(view, &VListView::clicked, this, qOverload<QTreeWidgetItem*>(&VoiceLibrary::voiceSelected));
        connect(view, &VListView::signalPossibleSelectionChange, this, qOverload<>(&VoiceLibrary::voiceSelected));
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, &VoiceLibrary::launchContextMenu);
        return view;
    }
    auto* view = new VIconView(this, short(bank));
    view->setObjectName(QStringLiteral("bankView%1").arg(bank));
    connect(view, &QListWidget::itemDoubleClicked, this, qOverload<QListWidgetItem*>(&VoiceLibrary::openVoiceEditor));
    connect(view, &VIconView::clicked, this, qOverload<QListWidgetItem*>(&VoiceLibrary::voiceSelected));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &VoiceLibrary::launchContextMenu);
    connect(view, &VIconView::signalPossibleSelectionChange, this, &VoiceLibrary::voiceSelectedIcon);
    for (short n = 0; n < voices; ++n) {
        QString category;
        const QString name = NS_AddOn::shownVoiceName(vd->voiceNameCategory(short(bank), n, category));
        auto* item = new VIconViewItem(view, name, quint16(bank), quint16(n));
        item->setRenameEnabled(editable);
        item->setDropEnabled(editable);
    }
    view->setResizeMode(QListView::Adjust);
    view->setFlow(QListView::TopToBottom);
    view->setWrapping(true);
    return view;
}

// --- the current voice ---

void VoiceLibrary::voiceSelected(QTreeWidgetItem* item)
{
    // The items inherit from both the Qt item and VVoiceItem, hence the dynamic_cast across. A
    // null item stays null and clears the add-on's current list.
    selectVoice(dynamic_cast<VVoiceItem*>(item), true);
}

void VoiceLibrary::voiceSelected(QListWidgetItem* item)
{
    selectVoice(dynamic_cast<VVoiceItem*>(item), true);
}

// Handles a selection change in the list view by counting the selected rows. With rows 2, 3 and 4
// selected, row 4 is passed on with single false: its list becomes current, but no voice is
// monitored.
void VoiceLibrary::voiceSelected()
{
    auto* view = qobject_cast<VListView*>(voiceBankTabWidget->currentWidget());
    if (!view)
        return;
    int count = 0;
    VVoiceItem* last = nullptr;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = view->topLevelItem(i);
        if (it->isSelected()) {
            ++count;
            last = dynamic_cast<VVoiceItem*>(it);
        }
    }
    if (count == 0)
        selectVoice(nullptr, false);
    else
        selectVoice(last, count == 1);
}

void VoiceLibrary::voiceSelectedIcon()
{
    auto* view = qobject_cast<VIconView*>(voiceBankTabWidget->currentWidget());
    if (!view)
        return;
    int count = 0;
    VVoiceItem* last = nullptr;
    for (int i = 0; i < view->count(); ++i) {
        QListWidgetItem* it = view->item(i);
        if (it->isSelected()) {
            ++count;
            last = dynamic_cast<VVoiceItem*>(it);
        }
    }
    // Unlike the list view, an empty selection here leaves the add-on's current list as it was.
    if (count == 0)
        return;
    selectVoice(last, count == 1);
}

// Common end of all selection paths. Just a single voice is sent out for monitoring, while any
// item makes its list the add-on's current one, which copying then reads.
void VoiceLibrary::selectVoice(VVoiceItem* item, bool single)
{
    if (item && single)
        emit MonitorVoice(item->bank, item->number);
    if (VoiceLibraryAddOn* a = addOn())
        a->setCurrentVoiceList(item ? item->voiceList() : nullptr);
    updateUI(false);
}

// Finds the voice that commands act on. While the context menu is open that is the item under the
// click, whatever is selected; otherwise it is the first selected item of the visible page, so a
// multiple selection yields its topmost voice.
VVoiceItem* VoiceLibrary::currentVoiceItem()
{
    if (m_contextItem)
        return m_contextItem;
    QWidget* page = voiceBankTabWidget->currentWidget();
    if (!m_viewMode) {
        if (auto* view = qobject_cast<VIconView*>(page))
            for (int i = 0; i < view->count(); ++i)
                if (view->item(i)->isSelected())
                    return dynamic_cast<VVoiceItem*>(view->item(i));
        return nullptr;
    }
    if (auto* view = qobject_cast<VListView*>(page))
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            if (view->topLevelItem(i)->isSelected())
                return dynamic_cast<VVoiceItem*>(view->topLevelItem(i));
    return nullptr;
}

void VoiceLibrary::OnTabPageChanged(int)
{
    // Pages keep their own selections, so all are cleared; otherwise a hidden page could come back
    // with voices still marked while the add-on has no current list.
    for (int i = 0; i < voiceBankTabWidget->count(); ++i)
        if (auto* list = dynamic_cast<IVoiceList*>(voiceBankTabWidget->widget(i)))
            list->clearSelection();
    if (VoiceLibraryAddOn* a = addOn())
        a->setCurrentVoiceList(nullptr);
    updateUI(false);
}

// The add-on holds one current list for all its windows, so on regaining focus this window puts
// its own selection back in place, or clears the entry if it has none.
void VoiceLibrary::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (VoiceLibraryAddOn* a = addOn()) {
        VVoiceItem* item = currentVoiceItem();
        a->setCurrentVoiceList(item ? item->voiceList() : nullptr);
    }
    updateUI(false);
}

void VoiceLibrary::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    updateUI(false);
}

// --- context menu ---

void VoiceLibrary::launchContextMenu(const QPoint& pos)
{
    // The views share this slot, and sender() tells which one asked. A click on empty space leaves
    // the item null; the menu still opens for the view modes, with the voice commands disabled.
    VVoiceItem* item = nullptr;
    if (auto* list = qobject_cast<VListView*>(sender()))
        item = dynamic_cast<VVoiceItem*>(list->itemAt(pos));
    else if (auto* icons = qobject_cast<VIconView*>(sender()))
        item = dynamic_cast<VVoiceItem*>(icons->itemAt(pos));
    showContextMenu(item, pos);
}

void VoiceLibrary::showContextMenu(VVoiceItem* item, const QPoint&)
{
    // The menu runs its own event loop, in which the window can be destroyed; the guarded pointer
    // shows that afterwards.
    QPointer<VoiceLibrary> self(this);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("VoiceContextMenu"));
    QAction* details = menu->addAction(QCoreApplication::translate("@default", "Details"), this,
                                       &VoiceLibrary::OnViewModeDetails);
    details->setCheckable(true);
    details->setChecked(m_viewMode);
    QAction* list =
        menu->addAction(QCoreApplication::translate("@default", "List"), this, &VoiceLibrary::OnViewModeList);
    list->setCheckable(true);
    list->setChecked(!m_viewMode);
    menu->addSeparator();
    IHalvarVoiceData* vd = voiceData();
    QAction* copy = menu->addAction(QCoreApplication::translate("@default", "&Copy"), this, &VoiceLibrary::OnCopy);
    copy->setEnabled(item);
    QAction* paste =
        menu->addAction(QCoreApplication::translate("@default", "&Paste"), this, &VoiceLibrary::OnPaste);
    // Asks the document about this very place, since the answer depends on the bank and on what
    // the clipboard holds.
    paste->setEnabled(item && vd && vd->canPasteFromClipboard(short(item->bank), short(item->number)));
    QAction* init =
        menu->addAction(QCoreApplication::translate("@default", "&Initialize"), this, &VoiceLibrary::OnInitVoice);
    init->setEnabled(item && vd && vd->isBankEditable(short(item->bank)));
    menu->addSeparator();
    QAction* edit = menu->addAction(QCoreApplication::translate("@default", "Edit..."), this, &VoiceLibrary::OnEdit);
    edit->setEnabled(item);
    // Set just before the loop starts: the chosen action's slot runs inside exec and finds its
    // voice through currentVoiceItem.
    m_contextItem = item;
    QAction* chosen = menu->exec(QCursor::pos());
    // The menu is a child of the window and went with it, so neither may be touched any more.
    if (!self)
        return;
    m_contextItem = nullptr;
    delete menu;
    // Editing opens another window that should keep the focus. Any other choice, or none, returns
    // it to the library.
    if (chosen != edit)
        setFocus();
}

void VoiceLibrary::OnViewModeDetails()
{
    // Choosing the mode already shown must not rebuild, as that would lose the selection.
    if (m_viewMode)
        return;
    m_contextItem = nullptr;
    // Set before the rebuild, because createBankView reads it to choose the kind of view.
    m_viewMode = true;
    rebuildTabs();
}

void VoiceLibrary::OnViewModeList()
{
    if (!m_viewMode)
        return;
    m_contextItem = nullptr;
    m_viewMode = false;
    rebuildTabs();
}

// --- edit commands ---

void VoiceLibrary::OnCopy()
{
    if (VoiceLibraryAddOn* a = addOn())
        a->copySelection();
}

void VoiceLibrary::OnPaste()
{
    IHalvarVoiceData* vd = voiceData();
    VVoiceItem* item = currentVoiceItem();
    if (!vd || !item)
        return;
    // Copied out first: the paste may set off signals that rebuild the tabs and delete the item.
    const int bank = item->bank;
    const int number = item->number;
    // Asked before pasting: a refused paste gives no reason of its own.
    const bool editable = vd->isBankEditable(short(bank));
    const bool sameKind = vd->canPasteFromClipboard(short(bank), short(number));
    if (!vd->pasteFromClipboard(short(bank), short(number))) {
        QString text = QCoreApplication::translate("@default", "The voices were not pasted.");
        if (!editable)
            text += QLatin1Char(' ') + QCoreApplication::translate("@default", "This bank cannot be changed.");
        else if (!sameKind)
            text += QLatin1Char(' ') +
                    QCoreApplication::translate("@default", "The clipboard holds no voices of this bank's kind.");
        warnRefused(text);
        return;
    }
    // A paste can cover several voices, so -1 refreshes all rows of the bank and marks the library
    // as changed.
    OnLibraryChanged(bank, -1);
}

void VoiceLibrary::warnRefused(const QString& text)
{
    WinUI::messageBox(this, QMessageBox::Warning, QCoreApplication::translate("@default", NS_AddOn::kMessageTitle),
                      text, QMessageBox::Ok);
}

void VoiceLibrary::reportRefusal(const QString& text)
{
    // A drop is refused inside the drag's own event loop; the box follows
    // once the drag is over.
    QTimer::singleShot(0, this, [this, text] { warnRefused(text); });
}

// Initialises the selected range of voices. The current item just leads to the bank and the list;
// which voices are reset is decided by selectedRange.
void VoiceLibrary::OnInitVoice()
{
    IHalvarVoiceData* vd = voiceData();
    VVoiceItem* item = currentVoiceItem();
    if (!vd || !item || !vd->isBankEditable(short(item->bank)) || !item->voiceList())
        return;
    const int bank = item->bank;
    int first = 0;
    int last = -1;
    item->voiceList()->selectedRange(first, last);
    // A first of -1 means nothing is selected, so an item clicked without a selection resets
    // nothing.
    if (first == -1 || first > last)
        return;
    // A range of 3 to 5 resets three voices and rewrites three single rows, while the UI refreshes
    // they ask for merge into one posted event.
    for (int n = first; n <= last; ++n) {
        vd->initVoice(short(bank), short(n));
        OnLibraryChanged(bank, n);
    }
}

void VoiceLibrary::OnEdit()
{
    VVoiceItem* item = currentVoiceItem();
    if (!item)
        return;
    // Slots connected to the signal run at once and may close this window before emit returns.
    QPointer<VoiceLibrary> self(this);
    emit OpenVoiceEditor(item->bank, item->number);
    if (self)
        updateUI(false);
}

void VoiceLibrary::openVoiceEditor(QTreeWidgetItem* item)
{
    if (auto* v = dynamic_cast<VVoiceItem*>(item)) {
        // The wrapper takes numbers, not the item, because a rebuild within the 100 ms would
        // delete the item.
        auto* wrapper = new OpenWrapper(this, v->bank, v->number);
        QTimer::singleShot(100, wrapper, &OpenWrapper::openVoiceEditor);
    }
}

void VoiceLibrary::openVoiceEditor(QListWidgetItem* item)
{
    if (auto* v = dynamic_cast<VVoiceItem*>(item)) {
        auto* wrapper = new OpenWrapper(this, v->bank, v->number);
        QTimer::singleShot(100, wrapper, &OpenWrapper::openVoiceEditor);
    }
}

void OpenWrapper::openVoiceEditor()
{
    // The window may have gone during the delay, which the guarded pointer shows. The wrapper has
    // no parent, so it frees itself in either case.
    if (m_window)
        m_window->requestOpenVoiceEditor(m_bank, m_number);
    deleteLater();
}

void VoiceLibrary::requestOpenVoiceEditor(int bank, int number)
{
    emit OpenVoiceEditor(bank, number);
}

// --- library changes and refreshes ---

void VoiceLibrary::OnLibraryChanged(int bank, int number)
{
    // A change that meets another one in progress is taken up again once
    // that one is done, its modified mark included, rather than lost.
    if (!m_refreshMutex.tryLock()) {
        QCoreApplication::postEvent(this, new UpdateLibraryMessage(bank, number,
                                                                   QEvent::Type(kDeferredLibraryChange)));
        return;
    }
    if (memAPI()) {
        if (IHalvarVoiceData* vd = voiceData()) {
            vd->setVoiceLibraryDirty(true);
            updateLibrary(bank, number);
            updateUI(false);
        }
    }
    // No path between the lock and this line may return early, or later changes would be posted
    // again and again without being applied.
    m_refreshMutex.unlock();
}

// Refreshes the views without marking the library modified, which is why opening or creating a
// library can use it. Widgets are touched on the GUI thread alone; a call from elsewhere goes
// through an event.
void VoiceLibrary::updateLibrary(int bank, int number)
{
    if (!NS_Utilities::mainThreadRunning()) {
        if (++m_pendingLibraryUpdates > 0) {
            --m_pendingLibraryUpdates;
            return;
        }
        QCoreApplication::postEvent(this, new UpdateLibraryMessage(bank, number));
        return;
    }
    if (bank == -1) {
        rebuildTabs();
        return;
    }
    IHalvarVoiceData* vd = voiceData();
    if (!vd)
        return;
    // The page that shows the bank: banks without a tab ("Current ...")
    // make page and bank numbers differ once one precedes a shown bank.
    IVoiceList* list = nullptr;
    for (int i = 0; i < voiceBankTabWidget->count() && !list; ++i) {
        auto* page = dynamic_cast<IVoiceList*>(voiceBankTabWidget->widget(i));
        if (page && page->bank == short(bank))
            list = page;
    }
    if (!list)
        return;
    for (VVoiceItem* item = list->firstVoiceItem(); item; item = list->nextVoiceItem()) {
        // A number of -1 matches every row; otherwise one voice is rewritten.
        if (number != -1 && short(item->number) != short(number))
            continue;
        QString category;
        const QString name = vd->voiceNameCategory(short(bank), short(item->number), category);
        item->setText(0, NS_AddOn::shownVoiceName(name));
        // Columns 0 and 2 hold name and category. Column 1, the voice number, is fixed by the
        // place in the bank.
        item->setText(2, category);
    }
}

// With now false the refresh is always posted, even on the GUI thread, so a burst of calls costs
// one refresh. The work itself is done when customEvent calls back with now true.
void VoiceLibrary::updateUI(bool now)
{
    if (!now || !NS_Utilities::mainThreadRunning()) {
        // The first request raises -1 to 0 and posts. A second raises 0 to 1, takes it back and
        // returns, since the queued event will read the latest state anyway.
        if (++m_pendingUIUpdates > 0) {
            --m_pendingUIUpdates;
            return;
        }
        QCoreApplication::postEvent(this, new UpdateUIMessage);
        return;
    }
    if (QToolBar* bar = toolBar()) {
        for (QLabel* label : bar->findChildren<QLabel*>(QStringLiteral("DocumentNameLabel"))) {
            // isHidden tells whether this window itself was hidden, so a hidden parent does not
            // switch the label off.
            label->setVisible(!isHidden());
            break;
        }
    }
    IHalvarVoiceData* vd = voiceData();
    if (!vd)
        return;
    setWindowTitle(QStringLiteral("Voice Library") + (vd->isVoiceLibraryDirty() ? QStringLiteral("*") : QString()));
    setToolButtonEnabled(QStringLiteral("EditButton"), hasCurrentVoice());
    const QString name = vd->getCurrentFileName();
    vd->setCurrentFileName(name);
    OnPopupEditMenu();
}

void VoiceLibrary::customEvent(QEvent* e)
{
    switch (int(e->type())) {
    case kUpdateUI:
        // Lowered before the refresh runs, so a request made during it posts a new event instead
        // of being dropped.
        --m_pendingUIUpdates;
        updateUI(true);
        break;
    case kUpdateLibrary: {
        --m_pendingLibraryUpdates;
        auto* m = static_cast<UpdateLibraryMessage*>(e);
        updateLibrary(m->bank, m->number);
        break;
    }
    case kDeferredLibraryChange: {
        // The cast holds because this event type is posted with an UpdateLibraryMessage; any new
        // sender must use the same class.
        auto* m = static_cast<UpdateLibraryMessage*>(e);
        OnLibraryChanged(m->bank, m->number);
        break;
    }
    default:
        break;
    }
}

void VoiceLibrary::OnDirtyEditVoice(bool)
{
    // The flag is ignored, as the refresh reads the state from the document itself.
    updateUI(false);
}

void VoiceLibrary::OnVoiceLibraryModified()
{
    // The signal does not say what changed, so all tabs are rebuilt.
    OnLibraryChanged(-1, -1);
}

void VoiceLibrary::OnVoiceStored(int bank, int number)
{
    OnLibraryChanged(bank, number);
}

void VoiceLibrary::OnLibrarySaved()
{
    // The rows are unchanged by saving; the refresh is needed for the modified mark in the title.
    updateUI(false);
}

void VoiceLibrary::OnLibraryNew()
{
    show();
    // Chosen before the rebuild, which restores the current index, so a new library starts on its
    // first tab.
    voiceBankTabWidget->setCurrentIndex(0);
    updateLibrary(-1, -1);
    updateUI(false);
}

void VoiceLibrary::OnLibraryOpened()
{
    show();
    // Called directly rather than through OnLibraryChanged, which would mark the freshly opened
    // library as modified.
    updateLibrary(-1, -1);
    updateUI(false);
}

// --- closing ---

void VoiceLibrary::closeEvent(QCloseEvent* e)
{
    handleClose(e);
}

// Accepts the close without asking, and clears the add-on's current list so that no copy command
// works on a closed window.
void VoiceLibrary::handleClose(QCloseEvent* e)
{
    setToolButtonEnabled(QStringLiteral("EditButton"), false);
    e->accept();
    if (VoiceLibraryAddOn* a = addOn())
        a->setCurrentVoiceList(nullptr);
}
