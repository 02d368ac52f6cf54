#pragma once

// The two class factories of the component server. Each answers IUnknown
// and IClassFactory, starts with one reference and builds its object with
// the outer unknown stored; the objects honour aggregation themselves.

#include <com/com.h>

#include <atomic>

class CORLISS_EXPORT CompClassFactory : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    HRESULT LockServer(BOOL lock) override;

protected:
    virtual ~CompClassFactory() = default;
    // The new object with its creation reference, or null when it could
    // not be made.
    virtual IUnknown* createObject(IUnknown* outer) = 0;

private:
    std::atomic<ULONG> m_refs{1};
};

class CORLISS_EXPORT CompIMPInitialiseFactory final : public CompClassFactory {
protected:
    IUnknown* createObject(IUnknown* outer) override;
};

class CORLISS_EXPORT CompIPropertyPageFactory final : public CompClassFactory {
protected:
    IUnknown* createObject(IUnknown* outer) override;
};
