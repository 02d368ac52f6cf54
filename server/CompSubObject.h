#pragma once

// Base of the component's COM sub-objects. While it has an owner, every
// IUnknown call goes to the owning component, so the component has one
// identity and one count; `ownQuery` is the hook through which the owner
// asks whether the sub-object answers an interface id.

#include <com/com.h>

#include <atomic>

class CompIMPInitialise;

// Implemented in CompIMPInitialise.cpp: the owner's IUnknown.
IUnknown* ownerUnknown(CompIMPInitialise* owner);

template <class Interface>
class CompSubObject : public Interface {
public:
    CompSubObject(CompIMPInitialise* owner, const IID& iid) : m_owner(owner), m_iid(iid) {}
    virtual ~CompSubObject() = default;

    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (m_owner)
            return ownerUnknown(m_owner)->QueryInterface(iid, out);
        return ownQuery(iid, out);
    }
    ULONG AddRef() override
    {
        if (m_owner)
            return ownerUnknown(m_owner)->AddRef();
        return ++m_refs;
    }
    ULONG Release() override
    {
        if (m_owner)
            return ownerUnknown(m_owner)->Release();
        const ULONG n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }

    // Answers its own interface id only.
    HRESULT ownQuery(REFIID iid, void** out)
    {
        if (!out)
            return E_POINTER;
        if (iid == m_iid) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

    CompIMPInitialise* owner() const { return m_owner; }
    // The owner goes: from here on the sub-object counts for itself.
    void detach() { m_owner = nullptr; }

protected:
    CompIMPInitialise* m_owner;

private:
    IID m_iid;
    std::atomic<ULONG> m_refs{1};
};
