#pragma once

// Module state of the component server: the module handle, the counts of
// live objects and of server locks that decide whether the library may be
// unloaded, and its four exports.

#include <com/com.h>
#include <corliss_export.h>

#include <QString>

namespace ServerModule {

// Stands for the module: an address inside the library.
CORLISS_EXPORT HINSTANCE instance();
// The library's full path and its folder.
CORLISS_EXPORT QString filePath();
CORLISS_EXPORT QString folder();

void objectCreated();
void objectDestroyed();
// Registers the object-count decrement to run when the application object
// is destroyed, after the last of the object's toolkit clean-up.
void objectDestroyedAtExit();
void lock(bool on);

CORLISS_EXPORT long objectCount();
CORLISS_EXPORT long lockCount();

// The folder the component lists for add-ons: the module's own folder,
// unless a test named another.
CORLISS_EXPORT QString addOnFolder();
CORLISS_EXPORT void setAddOnFolder(const QString& folder);

// The core's factory object (MemAPI_Factory), with one reference for the
// caller; null when the core does not offer it. A test can stand in for
// the core's export with a function of its own (null: the core again).
typedef IUnknown* (*MemAPIFactoryFn)();
CORLISS_EXPORT IUnknown* memAPIFactory();
CORLISS_EXPORT void setMemAPIFactory(MemAPIFactoryFn fn);

} // namespace ServerModule

CORLISS_EXTERN_C HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
CORLISS_EXTERN_C HRESULT DllCanUnloadNow();
CORLISS_EXTERN_C HRESULT DllRegisterServer();
CORLISS_EXTERN_C HRESULT DllUnregisterServer();
