/*
 * Keeps the sinks a host calls back, in a map from cookie to counted reference. Advise adds an
 * entry, Unadvise removes it, and sinks() hands out a referenced copy to call through. The mutex
 * guards the map and the cookie counter, and is not held while Advise queries a sink or Unadvise
 * releases one.
 */
#include "ole.h"

#include <QMutexLocker>

CConnectionPoint* CConnectionPoint::create(REFIID sinkIid, IConnectionPointContainer* container)
{
    return new CConnectionPoint(sinkIid, container);
}

CConnectionPoint::CConnectionPoint(REFIID sinkIid, IConnectionPointContainer* container)
    : TUnknownImpl(IID_IConnectionPoint), m_iid(sinkIid), m_container(container)
{
}

CConnectionPoint::~CConnectionPoint()
{
    // Sinks that were not unadvised still hold the reference from Advise, which ends here.
    for (auto& [cookie, sink] : m_sinks)
        sink->Release();
}

HRESULT CConnectionPoint::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = m_iid;
    return S_OK;
}

HRESULT CConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out)
{
    if (!out)
        return E_POINTER;
    *out = m_container;
    if (!m_container)
        return E_UNEXPECTED;
    m_container->AddRef();
    return S_OK;
}

HRESULT CConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!sink)
        return E_POINTER;
    void* typed = nullptr;
    // The reference this query returns is the one the map keeps, so no further AddRef follows.
    if (FAILED(sink->QueryInterface(m_iid, &typed)) || !typed)
        return CONNECT_E_CANNOTCONNECT;
    QMutexLocker guard(&m_lock);
    *cookie = m_nextCookie++;
    m_sinks[*cookie] = static_cast<IUnknown*>(typed);
    return S_OK;
}

HRESULT CConnectionPoint::Unadvise(DWORD cookie)
{
    IUnknown* sink = nullptr;
    {
        QMutexLocker guard(&m_lock);
        auto it = m_sinks.find(cookie);
        if (it == m_sinks.end())
            return CONNECT_E_NOCONNECTION;
        sink = it->second;
        m_sinks.erase(it);
    }
    // Released outside the lock: the sink's last release may call back.
    sink->Release();
    return S_OK;
}

HRESULT CConnectionPoint::EnumConnections(IEnumConnections** out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

std::map<DWORD, IUnknown*> CConnectionPoint::sinks()
{
    QMutexLocker guard(&m_lock);
    // Counted before the lock goes, so a concurrent Unadvise cannot destroy a sink in the returned
    // copy.
    for (auto& [cookie, sink] : m_sinks)
        sink->AddRef();
    return m_sinks;
}

size_t CConnectionPoint::connectionCount()
{
    QMutexLocker guard(&m_lock);
    return m_sinks.size();
}
