/*
 * Creates the component's two COM objects through one shared CreateInstance; the concrete
 * factories only choose the class in createObject.
 */
#include "ClassFactories.h"

#include "CompIMPInitialise.h"
#include "CompIPropertyPage.h"
#include "ServerModule.h"

#include <new>

HRESULT CompClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    IUnknown* object = createObject(outer);
    if (!object)
        return E_OUTOFMEMORY;
    const HRESULT hr = object->QueryInterface(iid, out);
    // The query took its own reference, so this drops the creation one; when the query fails, it
    // lets the new object go.
    object->Release();
    return hr;
}

HRESULT CompClassFactory::LockServer(BOOL lock)
{
    ServerModule::lock(lock != FALSE);
    return S_OK;
}

IUnknown* CompIMPInitialiseFactory::createObject(IUnknown* outer)
{
    return static_cast<IMPInitialise*>(new (std::nothrow) CompIMPInitialise(outer));
}

IUnknown* CompIPropertyPageFactory::createObject(IUnknown* outer)
{
    return static_cast<IPropertyPage*>(new (std::nothrow) CompIPropertyPage(outer));
}
