#pragma once

// IUnknown for an object that is one interface: it answers IUnknown and
// that interface's id, counts its references atomically and deletes itself
// with the last one.

#include "com.h"

#include <atomic>

template <class Interface>
class TUnknownImpl : public Interface {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == m_iid) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }

protected:
    // `iid`: the interface's id; IUnknown alone for an object handed over
    // directly, which nobody asks for by id.
    explicit TUnknownImpl(const IID& iid = IID_IUnknown) : m_iid(iid) {}
    virtual ~TUnknownImpl() = default;

private:
    IID m_iid;
    std::atomic<ULONG> m_refs{1};
};
