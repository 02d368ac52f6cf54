/*
 * Answers the host's COM entry points: it hands out class factories, says whether the library may
 * unload, and writes or removes the registry entries. Live objects and server locks are counted in
 * two atomics, which DllCanUnloadNow reads. The add-on folder and the core factory can be
 * overridden, and g_hookLock guards both overrides.
 */
#include "ServerModule.h"

#include "ClassFactories.h"
#include "ServerIds.h"

#include <registry/registry.h>
#include <winui/winui.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <new>

namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

// Any address inside this library names the module.
const char g_moduleAnchor = 0;

// A plain function without arguments, the form qAddPostRoutine takes.
void decrementObjects()
{
    --g_objects;
}

const QString kClassesRoot = QStringLiteral("HKEY_CLASSES_ROOT\\CLSID\\");

// One class: its description and InprocServer32 entry. Every write is
// checked, so a registration that could not be stored is not reported as
// done.
HRESULT registerClass(const GUID& clsid, const QString& description, const QString& threadingModel)
{
    // With an empty id the key would be the CLSID root itself, and the writes below would land
    // there.
    const QString text = guidToString(clsid);
    if (text.isEmpty())
        return E_FAIL;
    const QString key = kClassesRoot + text;
    if (!Registry::setDefault(key, description))
        return E_FAIL;
    const QString server = key + QStringLiteral("\\InprocServer32");
    if (!Registry::setDefault(server, ServerModule::filePath()))
        return E_FAIL;
    if (!Registry::setValue(server, QStringLiteral("ThreadingModel"), threadingModel))
        return E_FAIL;
    return S_OK;
}

// Removes a key with everything below it; fails when the key is not there.
HRESULT deleteKeyRecursive(const QString& key)
{
    if (!Registry::keyExists(key))
        return E_FAIL;
    return Registry::removeKey(key) ? S_OK : E_FAIL;
}

QString pluginKey()
{
    return QString::fromLatin1(kHostPluginsKey) + QLatin1Char('\\') + guidToString(CLSID_GenericEditor);
}

} // namespace

namespace ServerModule {

HINSTANCE instance()
{
    return const_cast<char*>(&g_moduleAnchor);
}

QString filePath()
{
    return WinUI::moduleFileOf(instance());
}

QString folder()
{
    return QFileInfo(filePath()).absolutePath();
}

void objectCreated()
{
    ++g_objects;
}

void objectDestroyed()
{
    --g_objects;
}

void objectDestroyedAtExit()
{
    // The post routine runs while the application object is being destroyed, so until then the
    // object still counts and DllCanUnloadNow answers S_FALSE. With no application object the
    // count drops at once.
    if (QCoreApplication::instance())
        qAddPostRoutine(decrementObjects);
    else
        decrementObjects();
}

void lock(bool on)
{
    if (on)
        ++g_locks;
    else
        --g_locks;
}

long objectCount()
{
    return g_objects;
}

long lockCount()
{
    return g_locks;
}

namespace {
QMutex g_hookLock;
QString g_addOnFolder;
MemAPIFactoryFn g_factoryFn = nullptr;
} // namespace

QString addOnFolder()
{
    QMutexLocker guard(&g_hookLock);
    // Setting an empty folder brings the module's own folder back.
    return g_addOnFolder.isEmpty() ? folder() : g_addOnFolder;
}

void setAddOnFolder(const QString& f)
{
    QMutexLocker guard(&g_hookLock);
    g_addOnFolder = f;
}

IUnknown* memAPIFactory()
{
    MemAPIFactoryFn fn = nullptr;
    {
        // Only the pointer is copied under the lock. The function is called after the lock is
        // released, so it may itself use the hooks here without blocking on this non-recursive
        // mutex.
        QMutexLocker guard(&g_hookLock);
        fn = g_factoryFn;
    }
    if (!fn) {
        // The core lies beside the server; it stays loaded for the process.
        const QString core = QDir(folder()).filePath(QStringLiteral("libcorliss_tlm21_console.so"));
        // Looked up on each call that has no override, and not stored in g_factoryFn, so null
        // there keeps meaning the core's own export. A failed lookup gives null.
        fn = reinterpret_cast<MemAPIFactoryFn>(QLibrary::resolve(core, "MemAPI_Factory"));
    }
    return fn ? fn() : nullptr;
}

void setMemAPIFactory(MemAPIFactoryFn fn)
{
    QMutexLocker guard(&g_hookLock);
    g_factoryFn = fn;
}

} // namespace ServerModule

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    CompClassFactory* factory = nullptr;
    if (clsid == CLSID_GenericEditor)
        factory = new (std::nothrow) CompIMPInitialiseFactory;
    else if (clsid == CLSID_GenericEditorPropertyPage)
        factory = new (std::nothrow) CompIPropertyPageFactory;
    else
        return CLASS_E_CLASSNOTAVAILABLE;
    if (!factory)
        return E_OUTOFMEMORY;
    // QueryInterface takes the caller's reference and Release gives up the one held here. If the
    // interface is refused, no reference is left and the factory goes away.
    const HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
}

HRESULT DllCanUnloadNow()
{
    // Both counts must be zero: no objects but one lock still gives S_FALSE.
    return (g_objects != 0 || g_locks != 0) ? S_FALSE : S_OK;
}

// Writes the two classes first and the host's plug-in entry last, so the host's list does not name
// a class whose registration failed. It stops at the first failure and leaves what was already
// written.
HRESULT DllRegisterServer()
{
    const QString product = QString::fromLatin1(kProductName);
    if (FAILED(registerClass(CLSID_GenericEditor, product + QStringLiteral(" Editor"), QStringLiteral("Both"))))
        return SELFREG_E_CLASS;
    if (FAILED(registerClass(CLSID_GenericEditorPropertyPage, QStringLiteral("Property Page for ") + product,
                             QStringLiteral("Apartment"))))
        return SELFREG_E_CLASS;
    const QString key = pluginKey();
    if (!Registry::setValue(key, QString::fromLatin1(kHostPluginTypeValue), kHostPluginType))
        return SELFREG_E_CLASS;
    if (!Registry::setValue(key, QString::fromLatin1(kHostPluginNameValue), product))
        return SELFREG_E_CLASS;
    return S_OK;
}

// Takes the plug-in entry out first, then the classes it refers to. A key that is absent counts as
// a failure and ends the run there, so a second call in a row answers SELFREG_E_CLASS.
HRESULT DllUnregisterServer()
{
    if (FAILED(deleteKeyRecursive(pluginKey())))
        return SELFREG_E_CLASS;
    if (FAILED(deleteKeyRecursive(kClassesRoot + guidToString(CLSID_GenericEditor))))
        return SELFREG_E_CLASS;
    if (FAILED(deleteKeyRecursive(kClassesRoot + guidToString(CLSID_GenericEditorPropertyPage))))
        return SELFREG_E_CLASS;
    return S_OK;
}
