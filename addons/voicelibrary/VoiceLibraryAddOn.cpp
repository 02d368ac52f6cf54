/*
 * Presents the voice library to the host as a set of numbered editor kinds. The host reads a
 * descriptor for each kind to build its menus, then calls createEditor with the number, which
 * either returns a window or carries out a command and returns null. Commands on voices reach the
 * open library window, or the current voice list that the views report through
 * setCurrentVoiceList. The pointers stored by initialise are used throughout, so it has to run
 * first.
 */
#include "VoiceLibraryAddOn.h"

#include "ImportDialog.h"
#include "LibraryAdapters.h"
#include "VoiceViews.h"

#include <AddOnSupport.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <SharedSettings.h>
#include <corliss_export.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <new>

namespace {

struct MenuRow {
    const char* title;
    int order;
    int id;
};
constexpr MenuRow kEditMenu{"&Edit", 2, kMenuEdit};
constexpr MenuRow kSetupMenu{"&Setup", 3, kMenuSetup};
constexpr MenuRow kWindowsMenu{"&Windows", 4, kMenuWindows};

struct KindRow {
    int number;
    const char* title;
    // Null for a kind without a menu entry; item, accelerator and the order fields are then not
    // used.
    const MenuRow* menu;
    const char* item;
    // Null: no shortcut; "": an empty key sequence.
    const char* accelerator;
    bool translateAccelerator;
    int subOrder;
    int itemId;
    uint16_t flags;
};

// Looked up by position: kind n is described by row n - 1. A new row must therefore keep the order
// of the kind numbers, and the count that editorCount returns has to grow with it.
const KindRow kKinds[] = {
    {kLibrary, "Library", &kWindowsMenu, "Library", "Ctrl+1", true, 3, kItemLibrary, 0x141},
    {kImport, "Import", &kEditMenu, "Import...", "Ctrl+I", true, 6, kItemImport, 0x100},
    {kMonitorDialog, "Monitor Dialog", nullptr, nullptr, nullptr, false, 0, -1, 0x108},
    {kCopy, "Copy", &kEditMenu, "&Copy", "Ctrl+C", true, 0, kItemCopy, 0x101},
    {kPaste, "Paste", &kEditMenu, "&Paste", "Ctrl+V", true, 1, kItemPaste, 0x101},
    {kInitVoice, "Init Voice", &kEditMenu, "&Initialize", "Del", true, 2, kItemInitialize, 0x101},
    {kMonitor, "Monitor", &kSetupMenu, "&Monitor", nullptr, false, 3, kItemMonitor, 0x100},
    {kEdit, "Edit", &kEditMenu, "Edit...", "Ctrl+E", false, 4, kItemEdit, 0x101},
    {kCommon, "Common", &kWindowsMenu, "Common", "Ctrl+2", true, 4, kItemCommon, 0x101},
    {kStore, "Store", &kEditMenu, "Store", "", false, 5, kItemStore, 0x111},
    {kCompare, "Compare", &kEditMenu, "Compare", "Ctrl+Z", false, 7, kItemCompare, 0x101},
};

// Uses the "@default" context, under which translations of these texts must be filed.
QString tr(const char* text)
{
    return QCoreApplication::translate("@default", text);
}

} // namespace

HRESULT VoiceLibraryAddOn::initialise(IMemAPI* memAPI, IClientServices* services)
{
    m_memAPI = memAPI;
    m_services = services;
    m_currentList = nullptr;
    m_currentListWidget = nullptr;
    return S_OK;
}

// Returns null without client services, and the item helpers accept a null menu, so callers need
// no test of their own.
QMenu* VoiceLibraryAddOn::menu(int id) const
{
    QMenu* m = nullptr;
    if (m_services)
        m_services->menuById(id, &m);
    return m;
}

// Menu entries are recognised by the id in their action data, not by their text, which may be
// translated. The isValid test matters because an action without data would read as id 0.
QAction* VoiceLibraryAddOn::item(QMenu* menu, int id)
{
    if (!menu)
        return nullptr;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().isValid() && a->data().toInt() == id)
            return a;
    return nullptr;
}

void VoiceLibraryAddOn::setItemEnabled(QMenu* menu, int id, bool enable)
{
    if (QAction* a = item(menu, id))
        a->setEnabled(enable);
}

void VoiceLibraryAddOn::setItemChecked(QMenu* menu, int id, bool check)
{
    if (QAction* a = item(menu, id)) {
        // Made checkable first, since an action that is not checkable cannot show a check mark.
        a->setCheckable(true);
        a->setChecked(check);
    }
}

HRESULT VoiceLibraryAddOn::notify(int event)
{
    if (event == AddOnMenusBuilt) {
        QMenu* edit = menu(kMenuEdit);
        if (edit && m_memAPI) {
            // Nothing is selected when the menus have just been built, so the commands that need a
            // voice start disabled.
            for (int id : {kItemCopy, kItemPaste, kItemInitialize, kItemEdit})
                setItemEnabled(edit, id, false);
            // Storing is offered outside compare mode alone.
            if (IHalvarVoiceData* vd = NS_AddOn::voiceData(m_memAPI))
                setItemEnabled(edit, kItemStore, !vd->compareMode());
        }
    } else if (event == AddOnWindowsReopened && m_services) {
        QWidget* w = nullptr;
        const QUuid id = GUID_VoiceLibraryAddOn.toQUuid();
        // A library window brought back by the host is found by its id and kind, and then attaches
        // itself to the menus.
        m_services->findEditorWindow(&id, kLibrary, &w);
        if (auto* library = dynamic_cast<VoiceLibraryIEditorExtensions*>(w))
            library->hookMenus();
    }
    return S_OK;
}

int VoiceLibraryAddOn::editorCount(HRESULT* out)
{
    if (out)
        *out = S_OK;
    return 11;
}

TEditorDescriptor* VoiceLibraryAddOn::editorDescriptor(int number, HRESULT* out)
{
    if (out)
        *out = S_OK;
    // Kind numbers start at 1, so 0 and 12 are both refused; the test also keeps the table index
    // below within 0 to 10.
    if (number < 1 || number > editorCount(nullptr)) {
        if (out)
            *out = E_FAIL;
        return nullptr;
    }
    TEditorDescriptor* d = newEditorDescriptor(GUID_VoiceLibraryAddOn);
    if (!d) {
        if (out)
            *out = E_FAIL;
        return nullptr;
    }
    d->flags |= TEditorDescriptor::KeepOnClose;
    const KindRow& k = kKinds[number - 1];
    d->title = new QString(QString::fromLatin1(k.title));
    d->flags = k.flags;
    d->subOrder = uint16_t(k.subOrder);
    if (k.menu) {
        // A null accelerator leaves the field as the new descriptor has it, while an empty string
        // still creates a key sequence, though an empty one.
        if (k.accelerator)
            d->accelerator =
                new QKeySequence(k.translateAccelerator ? tr(k.accelerator) : QString::fromLatin1(k.accelerator));
        // Menu and item title are joined by "[/]", so the copy command gives "&Edit[/]&Copy"
        // before translation.
        d->menuPath = new QString(tr(k.menu->title) + QStringLiteral("[/]") + tr(k.item));
        d->order = uint16_t(k.menu->order);
        d->menuId = k.menu->id;
        d->itemId = k.itemId;
    }
    if (out)
        *out = S_OK;
    return d;
}

// Runs a kind by its number. Library, import and monitor dialog return a new window; the other
// kinds are commands that finish here and return null, so null together with S_OK is no failure.
QWidget* VoiceLibraryAddOn::createEditor(int number, HRESULT* out)
{
    QWidget* found = nullptr;
    const QUuid libraryId = GUID_VoiceLibraryAddOn.toQUuid();
    // The open library window is looked up first because paste, initialise, monitor and edit act
    // on it; without one they do nothing.
    if (m_services)
        m_services->findEditorWindow(&libraryId, kLibrary, &found);
    QMdiArea* workspace = m_memAPI ? m_memAPI->MAPI_workspace(0) : nullptr;
    if (!workspace)
        return nullptr;
    auto* library = dynamic_cast<VoiceLibraryIEditorExtensions*>(found);
    if (out)
        *out = S_OK;
    switch (number) {
    case kLibrary: {
        auto* w = new (std::nothrow) VoiceLibraryIEditorExtensions(this, workspace, m_services);
        // The window deletes itself on closing, so nobody may keep a bare pointer to it beyond
        // that.
        if (w)
            w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    }
    case kImport: {
        auto* w = new (std::nothrow) ImportIEditorExtensions(this, m_services);
        if (w)
            w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    }
    case kMonitorDialog:
        return new (std::nothrow) MonitorIEditorExtensions(this, m_services);
    case kCopy:
        copySelection();
        break;
    case kPaste:
        if (library)
            library->OnPaste();
        break;
    case kInitVoice:
        if (library)
            library->OnInitVoice();
        break;
    case kMonitor:
        if (library) {
            if (IHalvarVoiceData* vd = NS_AddOn::voiceData(library->memAPI())) {
                // The mode is flipped in the document, and the button then shows what the document
                // reports back, so the two agree even if the change is not taken.
                vd->setMonitorMode(!vd->monitorMode());
                if (QToolBar* bar = library->toolBar())
                    if (auto* button = bar->findChild<QToolButton*>(QStringLiteral("MonitorButton"))) {
                        button->setCheckable(true);
                        button->setChecked(vd->monitorMode());
                    }
            }
        }
        break;
    case kEdit:
        if (library)
            if (VVoiceItem* item = library->currentVoiceItem())
                library->OnOpenVoiceEditor(item->bank, item->number);
        break;
    case kCommon:
        NS_AddOn::openEditor(m_services, GUID_VoiceEditAddOn.toQUuid(), 1);
        break;
    case kStore:
        openStoreDialog();
        break;
    case kCompare:
        toggleCompareMode();
        break;
    default:
        break;
    }
    return nullptr;
}

// Hands the voice to the document for monitoring and opens the monitor dialog if the document
// accepts it. A false result from setMonitorVoice ends the request without any window.
void VoiceLibraryAddOn::requestMonitorVoice(int bank, int number, void* importFile, bool force)
{
    IHalvarVoiceData* vd = NS_AddOn::voiceData(m_memAPI);
    if (!vd || !vd->setMonitorVoice(bank, number, importFile, force) || !m_services)
        return;
    QWidget* library = nullptr;
    const QUuid libraryId = GUID_VoiceLibraryAddOn.toQUuid();
    m_services->findEditorWindow(&libraryId, kLibrary, &library);
    // Opening the dialog can move the focus or destroy the widget that had it; the guarded pointer
    // lets the focus go back just when that widget still exists.
    QPointer<QWidget> focus;
    if (library) {
        focus = library->focusWidget();
        library->setFocus();
    }
    NS_AddOn::openEditor(m_services, libraryId, kMonitorDialog);
    if (focus)
        focus->setFocus();
}

// Copies the selected range of the current list, which need not belong to the library window: the
// list's importFile goes along to tell the document where the voices come from. A bound of -1
// means no selection.
void VoiceLibraryAddOn::copySelection()
{
    IHalvarVoiceData* vd = NS_AddOn::voiceData(m_memAPI);
    IVoiceList* list = currentVoiceList();
    if (!vd || !list)
        return;
    int first = 0;
    int last = -1;
    list->selectedRange(first, last);
    if (first == -1 || last == -1)
        return;
    vd->copyToClipboard(list->bank, short(first), short(last), list->importFile);
}

void VoiceLibraryAddOn::toggleCompareMode()
{
    if (IHalvarVoiceData* vd = NS_AddOn::voiceData(m_memAPI))
        vd->setCompareMode(!vd->compareMode());
}

void VoiceLibraryAddOn::openStoreDialog()
{
    // The store dialog belongs to another add-on and is reached by that add-on's id and its editor
    // number.
    NS_AddOn::openEditor(m_services, GUID_DialogsAddOn.toQUuid(), 37);
}

// Records which list holds the selection and enables Copy to match. Views must pass null before
// they are deleted, as rebuildTabs does; list and widget are set together because currentVoiceList
// tests one and returns the other.
void VoiceLibraryAddOn::setCurrentVoiceList(IVoiceList* list)
{
    m_currentList = list;
    m_currentListWidget = list ? list->listWidget() : nullptr;
    QMenu* edit = menu(kMenuEdit);
    if (edit && m_memAPI && NS_AddOn::voiceData(m_memAPI))
        setItemEnabled(edit, kItemCopy, list != nullptr);
}

IVoiceList* VoiceLibraryAddOn::currentVoiceList() const
{
    return m_currentListWidget ? m_currentList : nullptr;
}

CORLISS_EXTERN_C IGenericEditorPluginInterface* corliss_tlm_factory()
{
    // Returns null when memory runs out, as no exception should cross the C interface to the host.
    return new (std::nothrow) VoiceLibraryAddOn;
}
