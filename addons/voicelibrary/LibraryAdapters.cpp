/*
 * Ties the library window, the import window and the monitor progress window to the component
 * server: each takes its memory API through setMemAPI and hands it to its base class through
 * memAPI(). A wish to hear a voice goes from a window to the add-on's requestMonitorVoice, while
 * startTransmission reads the recorded bank, number and file from the add-on's document and has
 * the voice sent. Menu items are set from the document's state just before a popup shows, which
 * works only once hookMenus has run. When the document is gone memAPI() answers null, so code that
 * uses it has to test for that.
 */
#include "LibraryAdapters.h"

#include "VoiceLibraryAddOn.h"
#include "VoiceViews.h"

#include <AddOnSupport.h>
#include <IClientServices.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <SharedSettings.h>
#include <winui/winui.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

// --- common part ---

HRESULT LibraryExtensionsBase::plugin(IGenericEditorPluginInterface** out)
{
    if (!out)
        return E_FAIL;
    *out = m_addOn;
    // Without an add-on the caller gets E_FAIL and also a null in *out, so *out is written
    // whenever out itself is not null.
    return m_addOn ? S_OK : E_FAIL;
}

// Keeps a guarded pointer to the document's QObject beside the plain interface pointer. The guard
// turns null when the document is destroyed, and liveMemAPI() then hides the stale address. Both
// have to change together, or one document's life would decide about another's interface.
void LibraryExtensionsBase::storeMemAPI(IMemAPI* memAPI)
{
    m_memAPI = memAPI;
    m_document = memAPI ? memAPI->MAPI_qself() : nullptr;
}

// --- the library window ---

VoiceLibraryIEditorExtensions::VoiceLibraryIEditorExtensions(VoiceLibraryAddOn* addOn, QMdiArea* workspace,
                                                             IClientServices* services, QWidget* parent,
                                                             const char* name, Qt::WindowFlags flags)
    : VoiceLibrary(parent, name, flags), LibraryExtensionsBase(addOn, services), m_workspace(workspace)
{
    connect(this, &VoiceLibrary::OpenVoiceEditor, this, &VoiceLibraryIEditorExtensions::OnOpenVoiceEditor);
    connect(this, &VoiceLibrary::MonitorVoice, this, &VoiceLibraryIEditorExtensions::OnMonitorVoice);
    // With no active subwindow the signal carries a null frame, passed on as a null window that
    // OnWindowChanged ignores. Giving this as the context object ends the connection when the
    // library window is destroyed.
    if (workspace)
        connect(workspace, &QMdiArea::subWindowActivated, this,
                [this](QMdiSubWindow* frame) { OnWindowChanged(frame ? frame->widget() : nullptr); });
    connect(this, &VoiceLibrary::saveLibrary, this, &VoiceLibraryIEditorExtensions::OnSaveLibrary);
    connect(this, &VoiceLibrary::resetLibrary, this, &VoiceLibraryIEditorExtensions::OnResetLibrary);
    connect(this, &VoiceLibrary::launchStoreDialog, this, &VoiceLibraryIEditorExtensions::OnLaunchStoreDialog);
    connect(this, &VoiceLibrary::closeAllMDI, this, &VoiceLibraryIEditorExtensions::OnCloseAllMDI);
}

// Sets the shared menus for the time after this window: items that work on a selected voice go
// off, while Store and Compare stay on if a voice editor window is still found. The popup handlers
// are disconnected with the window, so they no longer refresh these items.
VoiceLibraryIEditorExtensions::~VoiceLibraryIEditorExtensions()
{
    if (!m_services)
        return;
    QWidget* voiceEdit = nullptr;
    const QUuid voiceEditId = GUID_VoiceEditAddOn.toQUuid();
    m_services->findEditorWindow(&voiceEditId, 1, &voiceEdit);
    const bool editorOpen = voiceEdit != nullptr;
    if (QMenu* edit = m_addOn ? m_addOn->menu(kMenuEdit) : nullptr) {
        for (int id : {kItemCopy, kItemPaste, kItemInitialize})
            VoiceLibraryAddOn::setItemEnabled(edit, id, false);
        VoiceLibraryAddOn::setItemEnabled(edit, kItemStore, editorOpen);
        VoiceLibraryAddOn::setItemEnabled(edit, kItemCompare, editorOpen);
        VoiceLibraryAddOn::setItemEnabled(edit, kItemImport, notHidden());
        VoiceLibraryAddOn::setItemEnabled(edit, kItemEdit, false);
    }
    if (QMenu* setup = m_addOn ? m_addOn->menu(kMenuSetup) : nullptr)
        VoiceLibraryAddOn::setItemEnabled(setup, kItemMonitor, false);
    // A menu destroyed earlier has taken its actions along; their guarded pointers are null by
    // now, and deleting null does nothing.
    for (const QPointer<QAction>& a : std::as_const(m_windowItems))
        delete a.data();
}

HRESULT VoiceLibraryIEditorExtensions::setMemAPI(IMemAPI* memAPI)
{
    // An equal address does not prove that nothing changed: a new document may be created where a
    // destroyed one lay. Then liveMemAPI() is null and differs from memAPI, so the new document is
    // connected after all.
    if (memAPI == m_memAPI && liveMemAPI() == memAPI)
        return S_OK;
    storeMemAPI(memAPI);
    if (memAPI)
        memAPI->MAPI_connectEditor(this, 0);
    // Runs after storeMemAPI, so that memAPI() already answers with the new interface.
    connectMemAPI();
    return S_OK;
}

IMemAPI* VoiceLibraryIEditorExtensions::memAPI()
{
    return liveMemAPI();
}

QToolBar* VoiceLibraryIEditorExtensions::toolBar()
{
    if (!m_services)
        return nullptr;
    QWidget* w = nullptr;
    const QUuid id = GUID_DialogsAddOn.toQUuid();
    m_services->findEditorWindow(&id, 11, &w);
    // The cast gives null both when no window was found and when the one found is not a tool bar,
    // so callers must expect null.
    return qobject_cast<QToolBar*>(w);
}

bool VoiceLibraryIEditorExtensions::isVoiceEditorOpen()
{
    if (!m_services)
        return false;
    QWidget* w = nullptr;
    const QUuid id = GUID_VoiceEditAddOn.toQUuid();
    m_services->findEditorWindow(&id, 1, &w);
    return w != nullptr;
}

// Looks at the frame as well, because hiding the workspace frame does not mark the widget inside
// it as hidden. A window without such a frame is judged by its own state alone.
bool VoiceLibraryIEditorExtensions::notHidden() const
{
    if (isHidden())
        return false;
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    return !(frame && frame->isHidden());
}

// May be called repeatedly: Qt::UniqueConnection refuses a second identical connection, so a
// handler does not run twice for one popup. This needs member function pointers; Qt cannot compare
// lambdas that way.
void VoiceLibraryIEditorExtensions::hookMenus()
{
    if (!m_addOn)
        return;
    if (QMenu* m = m_addOn->menu(kMenuSetup))
        connect(m, &QMenu::aboutToShow, this, &VoiceLibraryIEditorExtensions::OnPopupSetupMenu,
                Qt::UniqueConnection);
    if (QMenu* m = m_addOn->menu(kMenuWindows))
        connect(m, &QMenu::aboutToShow, this, &VoiceLibraryIEditorExtensions::OnPopupWindowsMenu,
                Qt::UniqueConnection);
    if (QMenu* m = m_addOn->menu(kMenuEdit))
        connect(m, &QMenu::aboutToShow, this, &VoiceLibraryIEditorExtensions::OnPopupEditMenu,
                Qt::UniqueConnection);
    if (QMenu* m = m_addOn->menu(kMenuFile))
        connect(m, &QMenu::aboutToShow, this, &VoiceLibraryIEditorExtensions::OnPopupFileMenu,
                Qt::UniqueConnection);
}

void VoiceLibraryIEditorExtensions::OnOpenVoiceEditor(int bank, int number)
{
    IHalvarVoiceData* vd = voiceData();
    if (!vd)
        return;
    // The message box and the store dialog can let events run, during which this window or the
    // document may be destroyed. Both are guarded, and alive() is asked again before vd or a
    // member is used, since vd itself is a plain pointer.
    QPointer<VoiceLibraryIEditorExtensions> self(this);
    QPointer<QObject> document(documentObject());
    auto alive = [&] { return self && document; };
    if (vd->isEditBufferDirty()) {
        const QMessageBox::StandardButton answer = WinUI::messageBox(
            this, QMessageBox::Warning, tr("Store Voice"), tr("Store the modified voice?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (!alive())
            return;
        if (answer == QMessageBox::Yes) {
            OnLaunchStoreDialog();
            // The edit buffer's dirty flag tells how the store dialog ended: if it is still set,
            // nothing was stored and the edited voice is kept. Answering No skips this test and
            // lets the load below replace the edits; Cancel leaves everything as it is.
            if (!alive() || vd->isEditBufferDirty())
                return;
        } else if (answer != QMessageBox::No) {
            return;
        }
    }
    if (!alive())
        return;
    vd->initPluginBoardData();
    vd->loadToEditBuffer(short(bank), short(number), true);
    if (!alive() || !m_services)
        return;
    if (QWidget* w = NS_AddOn::openEditor(m_services, GUID_VoiceEditAddOn.toQUuid(), 1)) {
        // Inside a workspace the frame has to be restored, not the editor widget it holds; the
        // widget is shown directly only when it has no frame.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            frame->showNormal();
        else
            w->showNormal();
    }
}

void VoiceLibraryIEditorExtensions::OnMonitorVoice(int bank, int number)
{
    IHalvarVoiceData* vd = voiceData();
    // The null file marks a voice of the library itself, which startTransmission sends with
    // monitorVoice and not with monitorImportVoice.
    if (vd && vd->monitorMode() && m_services && m_addOn)
        m_addOn->requestMonitorVoice(bank, number, nullptr, false);
}

void VoiceLibraryIEditorExtensions::OnWindowChanged(QWidget* window)
{
    // The library and import windows audition their own selected voices, so activating one of them
    // must not replace that request. For other windows bank -1 is requested, which
    // startTransmission reads as the voice in the edit buffer.
    if (!window || window == this || qobject_cast<ImportDialog*>(window))
        return;
    if (m_addOn)
        m_addOn->requestMonitorVoice(-1, 0, nullptr, false);
}

void VoiceLibraryIEditorExtensions::OnPopupEditMenu()
{
    QMenu* edit = m_addOn ? m_addOn->menu(kMenuEdit) : nullptr;
    IHalvarVoiceData* vd = voiceData();
    if (!edit || !vd)
        return;
    VoiceLibraryAddOn::setItemEnabled(edit, kItemCopy, m_addOn->currentVoiceList() != nullptr);
    VVoiceItem* item = currentVoiceItem();
    // The item is tested first in each condition, so with no voice selected Paste and Initialize
    // go off without the document being asked about a bank.
    VoiceLibraryAddOn::setItemEnabled(edit, kItemPaste,
                                      item && vd->canPasteFromClipboard(short(item->bank), short(item->number)));
    VoiceLibraryAddOn::setItemEnabled(edit, kItemInitialize, item && vd->isBankEditable(short(item->bank)));
    const bool compare = vd->compareMode();
    VoiceLibraryAddOn::setItemEnabled(edit, kItemStore, !compare);
    VoiceLibraryAddOn::setItemEnabled(edit, kItemCompare, true);
    VoiceLibraryAddOn::setItemEnabled(edit, kItemImport, true);
    VoiceLibraryAddOn::setItemEnabled(edit, kItemEdit, item != nullptr);
    VoiceLibraryAddOn::setItemChecked(edit, kItemCompare, compare);
}

void VoiceLibraryIEditorExtensions::OnPopupFileMenu()
{
    QMenu* file = m_addOn ? m_addOn->menu(kMenuFile) : nullptr;
    IHalvarVoiceData* vd = voiceData();
    if (!file || !vd)
        return;
    const bool shown = notHidden();
    // Save needs a visible library with unsaved changes; Save As needs only the visible library.
    VoiceLibraryAddOn::setItemEnabled(file, kItemSaveLibrary, shown && vd->isVoiceLibraryDirty());
    VoiceLibraryAddOn::setItemEnabled(file, kItemSaveLibraryAs, shown);
}

void VoiceLibraryIEditorExtensions::OnPopupSetupMenu()
{
    IHalvarVoiceData* vd = voiceData();
    if (!vd)
        return;
    if (QMenu* setup = m_addOn ? m_addOn->menu(kMenuSetup) : nullptr)
        VoiceLibraryAddOn::setItemChecked(setup, kItemMonitor, vd->monitorMode());
}

void VoiceLibraryIEditorExtensions::OnPopupWindowsMenu()
{
    IMemAPI* api = memAPI();
    if (!api || !voiceData())
        return;
    QMenu* windows = m_addOn ? m_addOn->menu(kMenuWindows) : nullptr;
    if (!windows)
        return;
    // Only what this window added last time goes; the server's items and
    // other add-ons' items stay.
    for (const QPointer<QAction>& a : std::as_const(m_windowItems))
        delete a.data();
    m_windowItems.clear();
    // The separator is recorded like the window items, so it is removed at the next popup even if
    // the workspace is missing and the method returns just below.
    m_windowItems << windows->addSeparator();
    QMdiArea* workspace = api->MAPI_workspace(0);
    if (!workspace)
        return;
    const QList<QMdiSubWindow*> frames = workspace->subWindowList(QMdiArea::CreationOrder);
    for (int i = 0; i < frames.size(); ++i) {
        QMdiSubWindow* frame = frames[i];
        QWidget* window = frame->widget();
        if (!window)
            continue;
        const QString caption = window->windowTitle();
        // Goes by the window title, case sensitive: a window whose title contains either text gets
        // no item.
        if (caption.contains(QLatin1String("Voice Library")) || caption.contains(QLatin1String("Common")))
            continue;
        if (!frame->isVisibleTo(workspace) || !window->isVisibleTo(workspace))
            continue;
        QAction* a = windows->addAction(caption);
        a->setCheckable(true);
        a->setChecked(frame == workspace->activeSubWindow());
        // The index is the place in the full creation-order list, skipped frames included. With
        // three frames of which the first is skipped, the items carry 1 and 2, and
        // OnWindowsMenuActivated finds them by fetching the list in the same order. Counting only
        // the added items would open the wrong window.
        connect(a, &QAction::triggered, this, [this, i] { OnWindowsMenuActivated(i); });
        m_windowItems << a;
    }
}

void VoiceLibraryIEditorExtensions::OnWindowsMenuActivated(int index)
{
    IMemAPI* api = memAPI();
    QMdiArea* workspace = api ? api->MAPI_workspace(0) : nullptr;
    if (!workspace)
        return;
    const QList<QMdiSubWindow*> frames = workspace->subWindowList(QMdiArea::CreationOrder);
    // The list is fetched anew, and frames may have closed since the menu was filled, so the index
    // can lie past its end.
    if (index < 0 || index >= frames.size())
        return;
    QMdiSubWindow* frame = frames[index];
    // Restores the frame before activating it, and sets the focus last, when the inner widget is
    // shown and its frame active.
    frame->showNormal();
    if (frame->widget())
        frame->widget()->show();
    workspace->setActiveSubWindow(frame);
    if (frame->widget())
        frame->widget()->setFocus();
}

void VoiceLibraryIEditorExtensions::OnSaveLibrary()
{
    NS_AddOn::openEditor(m_services, GUID_DialogsAddOn.toQUuid(), 15);
}

void VoiceLibraryIEditorExtensions::OnResetLibrary()
{
    NS_AddOn::openEditor(m_services, GUID_DialogsAddOn.toQUuid(), 12);
}

void VoiceLibraryIEditorExtensions::OnLaunchStoreDialog()
{
    NS_AddOn::openEditor(m_services, GUID_DialogsAddOn.toQUuid(), 37);
}

void VoiceLibraryIEditorExtensions::OnCloseAllMDI()
{
    if (m_services)
        m_services->closeEditorWindow(nullptr);
}

// --- the import window ---

ImportIEditorExtensions::ImportIEditorExtensions(VoiceLibraryAddOn* addOn, IClientServices* services,
                                                 QWidget* parent, const char* name, Qt::WindowFlags flags)
    : ImportDialog(parent, name, flags), LibraryExtensionsBase(addOn, services)
{
}

ImportIEditorExtensions::~ImportIEditorExtensions()
{
    // Done here and not left to the base destructor, because by then virtual calls such as
    // memAPI() would reach ImportDialog's own versions, which return null.
    closeFile();
}

HRESULT ImportIEditorExtensions::setMemAPI(IMemAPI* memAPI)
{
    // The same double test as in the library window: a matching address counts only while its
    // document lives.
    if (memAPI == m_memAPI && liveMemAPI() == memAPI)
        return S_OK;
    storeMemAPI(memAPI);
    if (memAPI)
        memAPI->MAPI_connectEditor(this, 0);
    return S_OK;
}

IMemAPI* ImportIEditorExtensions::memAPI()
{
    return liveMemAPI();
}

void ImportIEditorExtensions::setMonitorVoice(int bank, int number, IHalvarVoiceData::ImportFile file)
{
    if (m_addOn)
        m_addOn->requestMonitorVoice(bank, number, file, false);
}

// --- the monitor transmitting window ---

MonitorIEditorExtensions::MonitorIEditorExtensions(VoiceLibraryAddOn* addOn, IClientServices* services,
                                                   QWidget* parent, const char* name)
    : TransmittingDialog(parent, name, true,
                         Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      LibraryExtensionsBase(addOn, services)
{
}

// Only stores the interface; unlike the other two windows this one is not connected as an editor,
// and transmit() makes its own connections for the length of one run.
HRESULT MonitorIEditorExtensions::setMemAPI(IMemAPI* memAPI)
{
    storeMemAPI(memAPI);
    return S_OK;
}

// Returns when the transmission is over. S_OK does not tell whether a voice was sent, and no
// member is read after transmit(), which may return with the window already destroyed.
HRESULT MonitorIEditorExtensions::execute()
{
    transmit();
    return S_OK;
}

IMemAPI* MonitorIEditorExtensions::memAPI()
{
    return liveMemAPI();
}

bool MonitorIEditorExtensions::startTransmission()
{
    // Two sources are used: the add-on's document holds which voice was requested, while this
    // window's own document does the sending. Without either, nothing is sent and no message
    // appears.
    IHalvarVoiceData* recorded = NS_AddOn::voiceData(m_addOn ? m_addOn->memAPI() : nullptr);
    IHalvarVoiceData* vd = NS_AddOn::voiceData(memAPI());
    if (!recorded || !vd)
        return false;
    int bank = 0;
    int number = 0;
    IHalvarVoiceData::ImportFile file = nullptr;
    recorded->getMonitorVoice(bank, number, file);
    if (bank == -1) {
        short b = -1;
        short n = 0;
        bool notFromLibrary = true;
        vd->getEditBufferVoice(b, n, notFromLibrary);
        // An edit buffer voice that has no place in the library ends the run without refuse(), so
        // transmit() closes silently.
        if (b == -1 || notFromLibrary)
            return false;
        if (vd->monitorEditBuffVoice(b, n))
            return true;
        // Named as the library place it came from.
        QString category;
        // Voices count from 0 here but from 1 in the message, so n = 0 is reported as 1. The shift
        // also matters to transmit(), which takes a refused number of 0 as no refusal.
        refuse(n + 1, vd->voiceNameCategory(b, n, category));
        return false;
    }
    // The file decides which bank and number are meant: places in the open import file, or in the
    // library when it is null.
    if (file ? vd->monitorImportVoice(file, short(bank), short(number)) : vd->monitorVoice(short(bank), short(number)))
        return true;
    QString category;
    refuse(number + 1, file ? vd->importVoiceName(file, short(bank), short(number))
                            : vd->voiceNameCategory(short(bank), short(number), category));
    return false;
}
