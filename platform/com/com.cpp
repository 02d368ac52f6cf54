/*
 * Implements the COM runtime calls on top of Qt and the C heap: GUID conversion, task memory,
 * BSTRs and class activation. CoCreateInstance asks CoGetClassObject for a factory, which looks in
 * the in-process class table first and in the registry second. The table is shared by the whole
 * process and guarded by its own mutex, which is not held while a factory's QueryInterface,
 * CreateInstance or Release runs.
 */
#include "com.h"

#include <registry/registry.h>

#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#include <cstdlib>
#include <map>

QUuid guidToQUuid(const GUID& g)
{
    return QUuid(g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                 g.Data4[5], g.Data4[6], g.Data4[7]);
}

GUID guidFromQUuid(const QUuid& u)
{
    GUID g;
    g.Data1 = u.data1;
    g.Data2 = u.data2;
    g.Data3 = u.data3;
    std::memcpy(g.Data4, u.data4, 8);
    return g;
}

QString guidToString(const GUID& g)
{
    return guidToQUuid(g).toString(QUuid::WithBraces).toUpper();
}

bool guidFromString(const QString& text, GUID* out)
{
    QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('{')))
        t = QLatin1Char('{') + t + QLatin1Char('}');
    // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
    if (t.size() != 38)
        return false;
    const QUuid u = QUuid::fromString(t);
    // QUuid gives a null id both for unreadable text and for the null GUID, so the text itself
    // decides which of them it was.
    if (u.isNull() && t != QStringLiteral("{00000000-0000-0000-0000-000000000000}"))
        return false;
    if (out)
        *out = guidFromQUuid(u);
    return true;
}

HRESULT CoCreateGuid(GUID* out)
{
    if (!out)
        return E_POINTER;
    *out = guidFromQUuid(QUuid::createUuid());
    return S_OK;
}

void* CoTaskMemAlloc(size_t bytes)
{
    // malloc(0) may return null; asking for at least one byte keeps null as the sign of failure.
    return std::malloc(bytes ? bytes : 1);
}

void* CoTaskMemRealloc(void* p, size_t bytes)
{
    // A size of zero could free the block inside realloc, so it shrinks to one byte and still has
    // to be freed by the caller.
    return std::realloc(p, bytes ? bytes : 1);
}

void CoTaskMemFree(void* p)
{
    std::free(p);
}

size_t oleStrLen(const OLECHAR* s)
{
    size_t n = 0;
    if (s)
        while (s[n])
            ++n;
    return n;
}

BSTR SysAllocStringLen(const OLECHAR* s, unsigned int length)
{
    // The length is widened before the 1 is added, so the sum cannot wrap in 32 bits. Three
    // characters take 4 + 4 * 2 = 12 bytes, and the prefix holds 6 because it leaves out the
    // terminator.
    auto* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + (size_t(length) + 1) * sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    const uint32_t bytes = length * sizeof(OLECHAR);
    std::memcpy(block, &bytes, sizeof bytes);
    auto* chars = reinterpret_cast<OLECHAR*>(block + sizeof(uint32_t));
    // Without a source the string has the requested length and is filled with zeros.
    if (s)
        std::memcpy(chars, s, size_t(length) * sizeof(OLECHAR));
    else
        std::memset(chars, 0, size_t(length) * sizeof(OLECHAR));
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const OLECHAR* s)
{
    if (!s)
        return nullptr;
    return SysAllocStringLen(s, static_cast<unsigned int>(oleStrLen(s)));
}

void SysFreeString(BSTR s)
{
    // The heap block begins at the length prefix, four bytes before the pointer that callers hold.
    if (s)
        std::free(reinterpret_cast<char*>(s) - sizeof(uint32_t));
}

unsigned int SysStringLen(BSTR s)
{
    if (!s)
        return 0;
    uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<char*>(s) - sizeof(uint32_t), sizeof bytes);
    return bytes / sizeof(OLECHAR);
}

BSTR bstrFromQString(const QString& s)
{
    // Passing the size keeps zero characters inside the text, where SysAllocString would stop at
    // the first one.
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(s.utf16()), static_cast<unsigned int>(s.size()));
}

QString qstringFromOle(const OLECHAR* s)
{
    if (!s)
        return QString();
    return QString::fromUtf16(s, static_cast<qsizetype>(oleStrLen(s)));
}

namespace {

// Registrations by cookie, each holding one reference to its factory. The same class id may be
// entered more than once; a lookup walks the map in cookie order, so the oldest remaining entry
// wins.
struct ClassTable {
    QMutex lock;
    std::map<DWORD, std::pair<GUID, IClassFactory*>> entries;
    DWORD nextCookie = 1;
};

ClassTable& classTable()
{
    static ClassTable table;
    return table;
}

// Libraries loaded for InprocServer32 entries stay loaded for the process,
// as the platform keeps them until CoFreeUnusedLibraries.
HRESULT classObjectFromRegistry(REFCLSID clsid, REFIID iid, void** out)
{
    const QString key = QStringLiteral("HKEY_CLASSES_ROOT\\CLSID\\") + guidToString(clsid) +
                        QStringLiteral("\\InprocServer32");
    const QString path = Registry::value(key, QString()).toString();
    if (path.isEmpty())
        return REGDB_E_CLASSNOTREG;
    auto* lib = new QLibrary(path);
    lib->setLoadHints(QLibrary::ExportExternalSymbolsHint);
    // A library that does not load, or that lacks the entry point, is reported just like a class
    // that was never registered.
    if (!lib->load()) {
        delete lib;
        return REGDB_E_CLASSNOTREG;
    }
    auto fn = reinterpret_cast<DllGetClassObjectFn>(lib->resolve("DllGetClassObject"));
    if (!fn) {
        lib->unload();
        delete lib;
        return REGDB_E_CLASSNOTREG;
    }
    return fn(clsid, iid, out);
}

} // namespace

HRESULT CoRegisterClassObject(REFCLSID clsid, IClassFactory* factory, DWORD* cookie)
{
    if (!factory || !cookie)
        return E_INVALIDARG;
    ClassTable& t = classTable();
    QMutexLocker guard(&t.lock);
    // This reference belongs to the table and is given back by CoRevokeClassObject.
    factory->AddRef();
    *cookie = t.nextCookie++;
    t.entries[*cookie] = {clsid, factory};
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie)
{
    IClassFactory* factory = nullptr;
    {
        ClassTable& t = classTable();
        QMutexLocker guard(&t.lock);
        auto it = t.entries.find(cookie);
        if (it == t.entries.end())
            return E_INVALIDARG;
        factory = it->second.second;
        t.entries.erase(it);
    }
    // Released after the lock is gone: the last release may run code that enters the class table
    // again, and the mutex is not recursive.
    factory->Release();
    return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Only in-process contexts are served: CLSCTX_LOCAL_SERVER (0x4) alone is refused, while
    // CLSCTX_ALL (0x17) contains 0x1 and passes.
    if (!(context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)))
        return REGDB_E_CLASSNOTREG;
    IClassFactory* factory = nullptr;
    {
        ClassTable& t = classTable();
        QMutexLocker guard(&t.lock);
        for (auto& [cookie, entry] : t.entries) {
            if (entry.first == clsid) {
                factory = entry.second;
                // Taken under the lock, so a revoke on another thread cannot destroy the factory
                // before it is queried.
                factory->AddRef();
                break;
            }
        }
    }
    if (factory) {
        const HRESULT hr = factory->QueryInterface(iid, out);
        factory->Release();
        return hr;
    }
    return classObjectFromRegistry(clsid, iid, out);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr) || !factory)
        return FAILED(hr) ? hr : REGDB_E_CLASSNOTREG;
    hr = factory->CreateInstance(outer, iid, out);
    // The factory was needed for this one call; its reference goes back whether or not the
    // creation succeeded.
    factory->Release();
    return hr;
}
