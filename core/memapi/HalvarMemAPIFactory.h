#pragma once

// The core's one class factory: asking it for IMemAPI creates a new
// memory-API object with its parts. MemAPI_Factory hands it out.

#include <com/com.h>
#include <corliss_export.h>

#include <atomic>

class CORLISS_EXPORT HalvarMemAPIFactory : public IUnknown {
public:
    HalvarMemAPIFactory();
    HalvarMemAPIFactory(const HalvarMemAPIFactory& other);
    HalvarMemAPIFactory& operator=(const HalvarMemAPIFactory& other);

    // Only IMemAPI; every such query creates another memory-API object.
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    virtual ~HalvarMemAPIFactory();

    // The process's factory, null while there is none.
    static HalvarMemAPIFactory* instance();

private:
    std::atomic<ULONG> m_refCount{1};
};

// The export the component server resolves: the first call creates the
// factory with one reference, later calls add one and answer it.
extern "C" CORLISS_EXPORT IUnknown* MemAPI_Factory();
