/*
 * Creates memory-API objects on request and keeps one process-wide factory behind a file-level
 * pointer. The exported function fills that pointer on first use, and the destructor empties it,
 * so a call after the last release builds a new factory.
 */
#include "HalvarMemAPIFactory.h"

#include "HalvarIMemAPI.h"

#include <new>

namespace {
HalvarMemAPIFactory* g_factory = nullptr;
}

HalvarMemAPIFactory::HalvarMemAPIFactory() = default;

HalvarMemAPIFactory::HalvarMemAPIFactory(const HalvarMemAPIFactory& other) : IUnknown(), m_refCount(other.m_refCount.load())
{
}

HalvarMemAPIFactory& HalvarMemAPIFactory::operator=(const HalvarMemAPIFactory& other)
{
    m_refCount.store(other.m_refCount.load());
    return *this;
}

HalvarMemAPIFactory::~HalvarMemAPIFactory()
{
    // A copy is not the registered object, so destroying one leaves the pointer alone.
    if (g_factory == this)
        g_factory = nullptr;
}

HalvarMemAPIFactory* HalvarMemAPIFactory::instance()
{
    return g_factory;
}

HRESULT HalvarMemAPIFactory::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_NOINTERFACE;
    *out = nullptr;
    if (!(iid == IID_IMemAPI))
        return E_NOINTERFACE;
    auto* api = new (std::nothrow) HalvarIMemAPI;
    if (!api)
        return E_OUTOFMEMORY;
    api->createCore();
    *out = static_cast<IMemAPI*>(api);
    return S_OK;
}

ULONG HalvarMemAPIFactory::AddRef()
{
    return m_refCount.fetch_add(1) + 1;
}

ULONG HalvarMemAPIFactory::Release()
{
    // fetch_sub answers the old count: 1 gives 0 here and deletes. The local copy is returned
    // because the member may be gone by then.
    const ULONG count = m_refCount.fetch_sub(1) - 1;
    if (count == 0)
        delete this;
    return count;
}

extern "C" IUnknown* MemAPI_Factory()
{
    // Not guarded: the component server calls it once from its constructor.
    if (!g_factory) {
        g_factory = new (std::nothrow) HalvarMemAPIFactory;
        return g_factory;
    }
    g_factory->AddRef();
    return g_factory;
}
