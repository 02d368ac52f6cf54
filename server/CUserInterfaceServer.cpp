#include "CUserInterfaceServer.h"

#include "CompIMPInitialise.h"
#include "ServerIds.h"
#include "ServerModule.h"

#include <NS_Utilities.h>
#include <TAddOnDescriptor.h>
#include <TModalDialogObserver.h>

#include <QDataStream>
#include <QAbstractScrollArea>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QVariant>
#include <QWidget>

namespace {
constexpr int kDefaultQuota = 5000;
} // namespace

CUserInterfaceServer::CUserInterfaceServer(CompIMPInitialise* owner)
    : m_owner(owner), m_modalObserver(new TModalDialogObserver(this))
{
    // The system's window-handle quotas.
    QSettings quotas(QSettings::UserScope, QStringLiteral("Microsoft"), QStringLiteral("Windows NT"));
    m_gdiQuota = quotas.value(QStringLiteral("CurrentVersion/Windows/GDIProcessHandleQuota"), kDefaultQuota).toInt();
    m_userQuota =
        quotas.value(QStringLiteral("CurrentVersion/Windows/USERProcessHandleQuota"), kDefaultQuota).toInt();
}

CUserInterfaceServer::~CUserInterfaceServer() = default;

HRESULT CUserInterfaceServer::workspace(QWidget** out)
{
    if (!out)
        return E_FAIL;
    *out = m_owner ? m_owner->workspace().data() : nullptr;
    return S_OK;
}

HRESULT CUserInterfaceServer::addOnDirectory(IGenericEditorPluginInterface* plugin, QString* out)
{
    if (!plugin || !out || !m_owner)
        return E_FAIL;
    QMutexLocker guard(m_owner->mutex());
    for (TAddOnDescriptor* a : m_owner->addOns()) {
        if (a->plugin == plugin) {
            *out = a->directory.path();
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CUserInterfaceServer::findAddOn(const QUuid* id, IGenericEditorPluginInterface** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    if (!id || !m_owner)
        return E_FAIL;
    QMutexLocker guard(m_owner->mutex());
    for (TAddOnDescriptor* a : m_owner->addOns()) {
        if (a->id == *id) {
            *out = a->plugin;
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CUserInterfaceServer::findEditorWindow(const QUuid* id, int number, QWidget** out)
{
    if (out)
        *out = nullptr;
    if (!out || !id || number < 1)
        return E_FAIL;
    *out = qobject_cast<QWidget*>(m_windows.value(editorKey(number, *id)).data());
    return S_OK;
}

HRESULT CUserInterfaceServer::reparentEditor(QWidget*, QWidget*, const QPoint*, bool)
{
    return E_NOTIMPL;
}

HRESULT CUserInterfaceServer::openEditor(const QUuid*, int, QWidget** out, const QRect*, bool)
{
    if (out)
        *out = nullptr;
    return E_FAIL;
}

HRESULT CUserInterfaceServer::closeEditorWindow(QWidget*)
{
    return NS_Utilities::mainThreadRunning() ? S_OK : E_FAIL;
}

HRESULT CUserInterfaceServer::reopenSavedEditorWindows(bool)
{
    return E_NOTIMPL;
}

HRESULT CUserInterfaceServer::menuByName(const QString&, QMenu** out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

HRESULT CUserInterfaceServer::menuById(int, QMenu** out)
{
    if (out)
        *out = nullptr;
    return E_FAIL;
}

HRESULT CUserInterfaceServer::activeEditorWindow(QWidget** out)
{
    if (!out)
        return E_FAIL;
    auto* area = qobject_cast<QMdiArea*>(m_owner ? m_owner->workspace().data() : nullptr);
    QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
    *out = sub ? sub->widget() : nullptr;
    return S_OK;
}

HRESULT CUserInterfaceServer::refreshMIDIPorts()
{
    if (!m_owner)
        return E_FAIL;
    m_owner->refreshMIDIPorts();
    return S_OK;
}

HRESULT CUserInterfaceServer::closeMainWindow()
{
    QWidget* w = m_owner ? m_owner->workspace().data() : nullptr;
    if (!w)
        return E_FAIL;
    w->window()->close();
    return S_OK;
}

HRESULT CUserInterfaceServer::showHelp(const QString& name)
{
    QWidget* w = m_owner ? m_owner->workspace().data() : nullptr;
    NS_Utilities::ShowHelpDocumentation(QString::fromLatin1(kProductName), w, QStringLiteral("%1.pdf").arg(name),
                                        ServerModule::instance());
    return S_OK;
}

HRESULT CUserInterfaceServer::saveEditorWindows(QDataStream& stream)
{
    // No editor window is recorded yet: the list is only its end mark.
    for (int i = 0; i < 4; ++i)
        stream << QVariant();
    return stream.status() == QDataStream::Ok ? S_OK : E_FAIL;
}

HRESULT CUserInterfaceServer::restoreEditorWindows(QDataStream& stream)
{
    // Reads records up to the end mark (four invalid values).
    while (stream.status() == QDataStream::Ok) {
        QVariant v[4];
        for (QVariant& x : v)
            stream >> x;
        if (!v[0].isValid())
            break;
    }
    return stream.status() == QDataStream::Ok ? S_OK : E_FAIL;
}

IEditorExtensions* CUserInterfaceServer::extensionsOf(QWidget* window)
{
    if (!window)
        return nullptr;
    if (auto* ext = dynamic_cast<IEditorExtensions*>(window))
        return ext;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(window)) {
        const QObjectList children = area->viewport()->children();
        for (QObject* child : children) {
            if (auto* w = qobject_cast<QWidget*>(child))
                return dynamic_cast<IEditorExtensions*>(w);
        }
    }
    return nullptr;
}

IPersistPrivateData* CUserInterfaceServer::privateDataOf(QWidget* window)
{
    if (auto* data = dynamic_cast<IPersistPrivateData*>(window))
        return data;
    return extensionsOf(window);
}

void* CUserInterfaceServer::server()
{
    return m_owner;
}
