#include "TMemProxy.h"

#include "ProxyLife.h"
#include "StdIMemAPI.h"

#include <NS_Utilities.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QWidget>

TMemProxyBasic::TMemProxyBasic() : m_life(std::make_shared<TProxyLife>(this)) {}

TMemProxyBasic::~TMemProxyBasic()
{
    {
        // A delivery running on the GUI thread finishes first; later ones
        // find no target.
        std::lock_guard<std::recursive_mutex> lock(m_life->mutex);
        m_life->target = nullptr;
    }
    QList<StdIMemAPI*> apis;
    {
        std::lock_guard<std::mutex> lock(proxyLinkMutex());
        apis = m_registrars;
        m_registrars.clear();
    }
    QList<StdIMemAPI*> done;
    for (StdIMemAPI* api : apis) {
        if (done.contains(api))
            continue;
        done.append(api);
        api->forgetObserver(this);
    }
}

HRESULT MAPI_postObserverEvent(IMemAPI* memAPI, TMemProxyBasic* proxy)
{
    if (!proxy)
        return E_POINTER;
    StdIMemAPI* api = dynamic_cast<StdIMemAPI*>(memAPI);
    if (api && api->MAPI_suspended())
        return S_FALSE;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return E_FAIL;
    std::shared_ptr<TProxyLife> life = proxy->m_life;
    quint64 generation = 0;
    {
        // With the generation read together with the flag, a hand-over to
        // another memory API falls either before this post (which then
        // counts for the new one) or after it (which then drops it).
        std::lock_guard<std::recursive_mutex> lock(life->mutex);
        if (life->posted.exchange(true))
            return S_FALSE;
        generation = life->generation;
    }
    // Proxies are destroyed under the memory API's lock (windows go under
    // it), so the delivery takes that lock before the proxy's, not inside
    // `process` while holding the proxy's.
    std::shared_ptr<TMemAPIMutex> apiLock = api ? api->sharedMutex() : nullptr;
    QMetaObject::invokeMethod(
        app,
        [life, apiLock, generation]() {
            if (apiLock)
                apiLock->lock();
            {
                std::lock_guard<std::recursive_mutex> lock(life->mutex);
                // Posted for a memory API the proxy has left since: the
                // refresh would take the old API's lock and then the new
                // one's, and the new API refreshes it on binding anyway.
                if (life->generation == generation) {
                    life->posted.store(false);
                    if (TMemProxyBasic* target = life->target)
                        target->process(nullptr, 0, 0);
                }
            }
            if (apiLock)
                apiLock->unlock();
        },
        Qt::QueuedConnection);
    return S_OK;
}

TMemProxy::TMemProxy() = default;

TMemProxy::~TMemProxy()
{
    // The registration itself is forgotten by the base, which knows whether
    // the memory API still exists; the pointer kept here may not.
    clearAddressList();
}

bool TMemProxy::autoUndoDisabled()
{
    return false;
}

TMemProxy* TMemProxy::realMemoryProxy(QMouseEvent*)
{
    return this;
}

void TMemProxy::connectMemAPI()
{
    if (memAPIReady() && isConnected())
        m_memAPI->MAPI_registerObserver(this, observerKey(), nullptr);
}

void TMemProxy::disconnectMemAPI()
{
    if (isConnected() && m_memAPI)
        m_memAPI->MAPI_unregisterObserver(this, observerKey());
    setConnected(false);
}

HRESULT TMemProxy::copyParameters(QDataStream&, quint32)
{
    return E_NOTIMPL;
}

HRESULT TMemProxy::pasteParameters(const QDataStream&, quint32)
{
    return E_NOTIMPL;
}

HRESULT TMemProxy::reset2defaults(quint32)
{
    return E_NOTIMPL;
}

HRESULT TMemProxy::reset2AltDefaults(quint32)
{
    return E_NOTIMPL;
}

bool TMemProxy::getInformation(double& value, double& minimum, double& maximum, bool& range)
{
    if (!m_memAPI || !isConnected())
        return false;
    value = m_memAPI->MAPI_getValue(block, param, index, 0, nullptr);
    if (range) {
        minimum = m_memAPI->MAPI_minValue(block, param, index, nullptr);
        maximum = m_memAPI->MAPI_maxValue(block, param, index, nullptr);
    }
    return true;
}

HRESULT TMemProxy::setInformation(const double&)
{
    return E_NOTIMPL;
}

void TMemProxy::applyConnection(int)
{
    connectMemAPI();
}

bool TMemProxy::disableAutoHide()
{
    return false;
}

QString TMemProxy::namedAddress() const
{
    return m_namedAddress;
}

void TMemProxy::setNamedAddress(const QString& address)
{
    if (address == m_namedAddress)
        return;
    m_namedAddress = address;
    clearAddressList();
}

bool TMemProxy::isUndoEnable() const
{
    return m_undoEnable;
}

void TMemProxy::setUndoEnable(bool enable)
{
    m_undoEnable = enable;
}

int TMemProxy::numDefaultKind() const
{
    return m_numDefaultKind;
}

void TMemProxy::setNumDefaultKind(int kind)
{
    m_numDefaultKind = kind;
}

bool TMemProxy::disabledUI() const
{
    return m_disabledUI;
}

void TMemProxy::setDisabledUI(bool disabled)
{
    m_disabledUI = disabled;
}

bool TMemProxy::memAPIReady() const
{
    return m_memAPI && m_memAPI->MAPI_closingDown(0) != S_OK;
}

void TMemProxy::setWidgetShowState(QWidget* widget)
{
    if (!widget || !m_memAPI || widget->isWindow() || !hasAddress() || !NS_Utilities::mainThreadRunning())
        return;
    bool show = true;
    if (!disableAutoHide()) {
        bool available = false;
        bool editable = true;
        show = isConnected() && m_memAPI->MAPI_parameterState(block, param, index, &available, &editable) == S_OK
            && available;
    }
    if (widget->isHidden() == show)
        widget->setVisible(show);
}

void TMemProxy::clearAddressList()
{
    IMemAPI::freeAddressRecords(m_list.records);
    m_list.records = nullptr;
    m_list.count = 0;
}

TMemSilentHelper::TMemSilentHelper(quint8& counter, int operation) : m_counter(counter), m_operation(operation)
{
    ++m_counter;
}

TMemSilentHelper::~TMemSilentHelper()
{
    --m_counter;
}

TParamInfoReader::TParamInfoReader(QDataStream* stream)
{
    if (!stream)
        return;
    *stream >> m_middle >> m_value;
    m_ok = stream->status() == QDataStream::Ok;
    if (!m_ok) {
        m_middle = 0;
        m_value = 0;
    }
}

TParamInfoWriter::TParamInfoWriter(TMemProxy& proxy, int value, QDataStream* stream, short middle)
{
    if (!stream)
        return;
    const qint16 m = middle == -1 ? static_cast<qint16>(proxy.middle()) : static_cast<qint16>(middle);
    *stream << m << static_cast<qint32>(value);
    m_ok = stream->status() == QDataStream::Ok;
}
