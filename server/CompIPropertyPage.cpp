/*
 * Shows the editor inside a window the host supplies and takes it down again. SetObjects must
 * first supply the component; Activate then builds the main window, Show and Move adjust it, and
 * Deactivate or the last Release removes it. Activate, Show, Move and the removal repeat
 * themselves on the GUI thread when called elsewhere, so the window and menus are handled there.
 * Removal writes the window state to a buffer that a later Show reads back. It also forgets the
 * component, so SetObjects is needed again before the next Activate.
 */
#include "CompIPropertyPage.h"

#include "CompIMPInitialise.h"
#include "ServerIds.h"
#include "ServerModule.h"

#include <CAppServer.h>
#include <CForeignWindowWrapper.h>
#include <ComHelpers.h>
#include <IMemAPI.h>
#include <NS_Utilities.h>

#include "CUserInterfaceServer.h"
#include "TSimpleMarshaller.h"

#include <TMarshallEvent.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>
#include <QTimer>

// The count starts at 1, so the creator already owns a reference. Instance() and objectCreated()
// are balanced by the last steps of Release, not by the destructor.
CompIPropertyPage::CompIPropertyPage(IUnknown* outer) : m_outer(outer), m_appServer(&CAppServer::Instance())
{
    ServerModule::objectCreated();
}

CompIPropertyPage::~CompIPropertyPage() = default;

HRESULT CompIPropertyPage::QueryInterface(REFIID iid, void** out)
{
    // With an outer unknown, queries and counting both go to it, which keeps one COM identity for
    // the whole aggregate.
    if (m_outer)
        return m_outer->QueryInterface(iid, out);
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IPropertyPage) {
        *out = static_cast<IPropertyPage*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG CompIPropertyPage::AddRef()
{
    if (m_outer)
        return m_outer->AddRef();
    return ++m_refs;
}

ULONG CompIPropertyPage::Release()
{
    if (m_outer)
        return m_outer->Release();
    const ULONG n = --m_refs;
    // At zero the object still exists: removeUI needs it, and the call it queues may take a
    // reference again.
    if (n != 0)
        return n;
    {
        // Example: the count falls from 1 to 0 and removeUI queues a call that raises it to 1.
        // When that reference is given back, the count reaches 0 a second time, and m_releasing
        // stops that Release from deleting the page under the first one.
        QMutexLocker guard(&m_releaseLock);
        if (m_releasing)
            return 0; // the final release running elsewhere ends the page
        m_releasing = true;
    }
    removeUI();
    {
        // A new reference, or a removal still queued on the GUI thread
        // that holds one: the page lives until that is given back.
        QMutexLocker guard(&m_releaseLock);
        if (m_refs != 0) {
            // Clearing the flag lets the Release that next brings the count to zero go through the
            // final steps itself.
            m_releasing = false;
            return m_refs;
        }
    }
    // Copied to a local because members cannot be read after the delete.
    CAppServer* appServer = m_appServer;
    delete this;
    ServerModule::objectDestroyedAtExit();
    appServer->release();
    return 0;
}

HRESULT CompIPropertyPage::SetPageSite(IPropertyPageSite*)
{
    return S_OK;
}

QWidget* CompIPropertyPage::window() const
{
    // Null before Activate and after removal; the QPointer also clears itself if the widget is
    // destroyed by other means.
    return m_window.data();
}

namespace {

// The focus of the page's window: an active popup or modal dialog first,
// then the focus widget inside the wrapper, then the workspace's current
// window, then the workspace itself.
void giveFocus(QObject* target, unsigned int active)
{
    auto* wrapper = qobject_cast<CForeignWindowWrapper*>(target);
    if (!wrapper || !active)
        return;
    QWidget* candidate = QApplication::activePopupWidget();
    if (!candidate)
        candidate = QApplication::activeModalWidget();
    QWidget* top = wrapper->window();
    if (!candidate) {
        QWidget* focus = QApplication::focusWidget();
        // A focus widget in some other top-level window is passed over, so focus is not pulled to
        // an unrelated window.
        if (focus && focus->window() == top)
            candidate = focus;
    }
    if (!candidate) {
        if (auto* area = top->findChild<QMdiArea*>()) {
            QMdiSubWindow* current = area->currentSubWindow();
            // A subwindow may hold no widget; the workspace itself then takes the focus.
            candidate = current && current->widget() ? current->widget() : static_cast<QWidget*>(area);
        }
    }
    if (!candidate)
        return;
    candidate->activateWindow();
    candidate->setFocus(Qt::ActiveWindowFocusReason);
}

// Handed to the wrapper; may run on any thread.
void focusCallback(QObject* wrapper, int active)
{
    if (!wrapper || !CAppServer::MS())
        return;
    // Posting is allowed from any thread and hands the event over to Qt. The flag is reduced to 0
    // or 1, so an active value of -1 arrives as 1.
    QCoreApplication::postEvent(CAppServer::MS(), new TMarshallEvent(wrapper, giveFocus, unsigned(active != 0)));
}

} // namespace

HRESULT CompIPropertyPage::Activate(HWND parent, const RECT* rect, BOOL modal)
{
    if (!NS_Utilities::mainThreadRunning()) {
        if (!rect)
            return S_OK;
        // The rectangle is copied into the call because the host's pointer need not stay valid
        // once this returns. S_OK here means queued, not shown.
        auto* call = new IPropertyPage_Activate_params(this, parent, *rect, modal);
        call->marshal(false);
        return S_OK;
    }
    // A second Activate while the window exists changes nothing, and without a component there is
    // nothing to show.
    if (!m_server || m_window || !rect)
        return S_OK;
    // A rectangle of left 10, top 20, right 1006, bottom 736 gives position (10, 20) and size 996
    // x 716.
    const QPoint position(rect->left, rect->top);
    const QSize size(rect->right - rect->left, rect->bottom - rect->top);
    m_window = new CForeignWindowWrapper(parent, &position, &size, focusCallback);
    CUserInterfaceServer* ui = m_server->userInterfaceServer();
    if (ui) {
        QMdiArea* ws = ui->createWorkspace(m_window);
        m_window->setCentralWidget(ws);
        // The menu bar and workspace are handed over before buildMenus, so the menus are built
        // with both already set.
        ui->setWorkspace(m_window->menuBar(), ws);
        ui->buildMenus();
        // Runs when control returns to the event loop; with ws as context, the call is dropped if
        // the workspace is destroyed first.
        QTimer::singleShot(0, ws, &QWidget::show);
    }
    return S_OK;
}

HRESULT CompIPropertyPage::Deactivate()
{
    removeUI();
    return S_OK;
}

void CompIPropertyPage::removeUI()
{
    if (!NS_Utilities::mainThreadRunning()) {
        if (CForeignWindowWrapper* w = m_window.data())
            w->myRemoveParent();
        auto* call = new IPropertyPage_removeUI_params(this);
        // After a timeout the removal may still be pending, which is why Release looks at the
        // count again.
        call->marshal(true, m_removalTimeoutMs);
        return;
    }
    QThread* gui = QThread::currentThread();
    const QThread::Priority saved = gui->priority();
    gui->setPriority(QThread::TimeCriticalPriority);
    removeUIBody();
    // Must follow removeUIBody, which parks the workspace: deleting a Qt widget deletes its
    // children too.
    delete m_window.data();
    m_server = nullptr;
    // setPriority does not accept InheritPriority, so that value is replaced by the normal
    // priority.
    gui->setPriority(saved == QThread::InheritPriority ? QThread::NormalPriority : saved);
}

void CompIPropertyPage::removeUIBody()
{
    // Closing windows can lead back here; m_removing keeps the sequence from starting twice.
    if (m_removing || !m_window)
        return;
    m_removing = true;
    IMemAPI* memAPI = m_server ? m_server->memAPI() : nullptr;
    // Stays on while the windows close and must be switched off again below.
    if (memAPI)
        memAPI->MAPI_setIgnoreIntermediateChanges(true);
    m_window->hide();
    if (CUserInterfaceServer* ui = m_server ? m_server->userInterfaceServer() : nullptr) {
        // Hidden windows go first, then the state is recorded, and only then are the windows
        // closed; recorded later, there would be none left to describe.
        ui->destroyHiddenWindows();
        ui->saveWindowStateToBuffer();
        ui->doCloseAllWindows();
        ui->setWorkspace(nullptr, nullptr);
        m_server->notifyAddOns(1);
        // Parked, not deleted: a later Activate finds it again.
        ui->createWorkspace(nullptr);
    }
    if (memAPI)
        memAPI->MAPI_setIgnoreIntermediateChanges(false);
    m_removing = false;
    // Tested again because the steps above may have destroyed the window.
    if (m_window)
        m_window->mySetParent(nullptr, nullptr, nullptr, false);
}

HRESULT CompIPropertyPage::GetPageInfo(PROPPAGEINFO* info)
{
    if (!info)
        return E_INVALIDARG;
    // Without a component the page reports 996 x 716; otherwise the size last stored, for instance
    // by Move.
    const QSize size = m_server ? m_server->editorSize() : QSize(996, 716);
    info->cb = sizeof(PROPPAGEINFO);
    info->pszTitle = CreateOLEString(QString::fromLatin1(kProductName));
    info->size = {size.width(), size.height()};
    info->pszDocString = CreateOLEString(QString());
    info->pszHelpFile = CreateOLEString(QString());
    info->dwHelpContext = 0;
    return S_OK;
}

HRESULT CompIPropertyPage::SetObjects(ULONG count, IUnknown** objects)
{
    // Any other count leaves the earlier component in place and still answers S_OK.
    if (count == 1 && objects && objects[0]) {
        void* p = nullptr;
        if (SUCCEEDED(objects[0]->QueryInterface(IID_IMPInitialise, &p)) && p) {
            auto* init = static_cast<IMPInitialise*>(p);
            m_server = dynamic_cast<CompIMPInitialise*>(init);
            // The page keeps the component without a reference.
            init->Release();
        }
    }
    return S_OK;
}

HRESULT CompIPropertyPage::Show(uint32_t command)
{
    if (!NS_Utilities::mainThreadRunning()) {
        auto* call = new IPropertyPage_Show_params(this, command);
        call->marshal(false);
        return S_OK;
    }
    if (!m_window)
        return E_UNEXPECTED;
    switch (command) {
    case SW_HIDE:
        m_window->hide();
        return S_OK;
    case SW_SHOWNORMAL:
    case SW_SHOW:
        m_window->show();
        // Reopens what removeUIBody saved, so showing the page brings the earlier windows back.
        if (CUserInterfaceServer* ui = m_server ? m_server->userInterfaceServer() : nullptr)
            ui->restoreWindowStateFromBuffer();
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

HRESULT CompIPropertyPage::Move(const RECT* rect)
{
    if (!rect)
        return E_INVALIDARG;
    if (!NS_Utilities::mainThreadRunning()) {
        auto* call = new IPropertyPage_Move_params(this, *rect);
        call->marshal(false);
        return S_OK;
    }
    // Only the size counts: left 100, right 900, top 50, bottom 650 gives 800 x 600. It is stored
    // even without a window, so GetPageInfo can report it.
    const QSize size(rect->right - rect->left, rect->bottom - rect->top);
    if (m_server)
        m_server->setEditorSize(size);
    if (m_window)
        m_window->resize(size);
    return S_OK;
}

HRESULT CompIPropertyPage::IsPageDirty()
{
    return S_OK;
}

HRESULT CompIPropertyPage::Apply()
{
    return S_OK;
}

HRESULT CompIPropertyPage::Help(LPCOLESTR)
{
    return S_OK;
}

HRESULT CompIPropertyPage::TranslateAccelerator(MSG*)
{
    // Tells the host that the page handles no keyboard accelerators.
    return E_NOTIMPL;
}
