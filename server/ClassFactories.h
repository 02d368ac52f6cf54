#pragma once

// The two class factories of the component server. Each answers IUnknown
// and IClassFactory, starts with one reference and builds its object with
// the outer unknown stored; the objects honour aggregation themselves.

#include <com/com.h>
#include <com/unknown_impl.h>

#include <atomic>

class CORLISS_EXPORT CompClassFactory : public TUnknownImpl<IClassFactory> {
public:
    CompClassFactory() : TUnknownImpl(IID_IClassFactory) {}
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    HRESULT LockServer(BOOL lock) override;

protected:
    ~CompClassFactory() override = default;
    // The new object with its creation reference, or null when it could
    // not be made.
    virtual IUnknown* createObject(IUnknown* outer) = 0;
};

class CORLISS_EXPORT CompIMPInitialiseFactory final : public CompClassFactory {
protected:
    IUnknown* createObject(IUnknown* outer) override;
};

class CORLISS_EXPORT CompIPropertyPageFactory final : public CompClassFactory {
protected:
    IUnknown* createObject(IUnknown* outer) override;
};
