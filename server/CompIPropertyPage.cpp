#include "CompIPropertyPage.h"

#include "CompIMPInitialise.h"
#include "ServerIds.h"
#include "ServerModule.h"

#include <CAppServer.h>
#include <CForeignWindowWrapper.h>
#include <ComHelpers.h>
#include <IMemAPI.h>
#include <NS_Utilities.h>

#include <QMdiArea>

CompIPropertyPage::CompIPropertyPage(IUnknown* outer) : m_outer(outer), m_appServer(&CAppServer::Instance())
{
    ServerModule::objectCreated();
}

CompIPropertyPage::~CompIPropertyPage() = default;

HRESULT CompIPropertyPage::QueryInterface(REFIID iid, void** out)
{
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
    if (n != 0)
        return n;
    removeUI();
    if (m_refs != 0)
        return m_refs;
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
    return m_window.data();
}

HRESULT CompIPropertyPage::Activate(HWND parent, const RECT* rect, BOOL)
{
    // Host calls from other threads are carried to the GUI thread by the
    // page's marshalling, which is not part of this page yet.
    if (!NS_Utilities::mainThreadRunning())
        return E_FAIL;
    if (!m_server || m_window || !rect)
        return S_OK;
    const QPoint position(rect->left, rect->top);
    const QSize size(rect->right - rect->left, rect->bottom - rect->top);
    m_window = new CForeignWindowWrapper(parent, &position, &size, nullptr);
    QPointer<QWidget>& ws = m_server->workspace();
    if (!ws) {
        auto* area = new QMdiArea(m_window);
        area->setObjectName(QString::fromLatin1(kProductName));
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        ws = area;
        if (IMemAPI* memAPI = m_server->memAPI())
            memAPI->MAPI_setWorkspace(area);
    } else {
        ws->setParent(m_window);
        ws->move(0, 0);
    }
    m_window->setCentralWidget(ws);
    m_server->initialiseAddOnsOnce();
    ws->show();
    return S_OK;
}

HRESULT CompIPropertyPage::Deactivate()
{
    removeUI();
    return S_OK;
}

void CompIPropertyPage::removeUI()
{
    if (!NS_Utilities::mainThreadRunning() || m_removing || !m_window)
        return;
    m_removing = true;
    m_window->hide();
    // The workspace is parked, not destroyed, so a later Activate finds
    // the editor windows again.
    if (m_server && m_server->workspace()) {
        QWidget* ws = m_server->workspace();
        m_window->takeCentralWidget();
        ws->hide();
        ws->setParent(nullptr);
    }
    delete m_window.data();
    m_server = nullptr;
    m_removing = false;
}

HRESULT CompIPropertyPage::GetPageInfo(PROPPAGEINFO* info)
{
    if (!info)
        return E_INVALIDARG;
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
    if (!NS_Utilities::mainThreadRunning())
        return E_FAIL;
    if (!m_window)
        return E_UNEXPECTED;
    switch (command) {
    case SW_HIDE:
        m_window->hide();
        return S_OK;
    case SW_SHOWNORMAL:
    case SW_SHOW:
        m_window->show();
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

HRESULT CompIPropertyPage::Move(const RECT* rect)
{
    if (!NS_Utilities::mainThreadRunning())
        return E_FAIL;
    if (!rect)
        return E_INVALIDARG;
    const QSize size(rect->right - rect->left, rect->bottom - rect->top);
    if (m_server)
        m_server->setEditorSize(size);
    if (m_window) {
        m_window->move(rect->left, rect->top);
        m_window->resize(size);
    }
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
    return E_NOTIMPL;
}
