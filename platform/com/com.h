#pragma once

// The COM vocabulary the libraries are written in: result codes, GUIDs,
// IUnknown, class factories, task memory, wide strings and an in-process
// class table behind CoCreateInstance.

#include <corliss_export.h>

#include <QString>
#include <QUuid>

#include <cstddef>
#include <cstdint>
#include <cstring>

typedef int32_t HRESULT;
typedef uint32_t ULONG;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef void* HINSTANCE;
typedef void* HMODULE;
typedef void* HWND;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201u);
constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001Eu);
constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001Du);
constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070u);
constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002u);

inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// The 16-byte layout of a Windows GUID.
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16, "GUID must keep its 16-byte layout");

typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

inline bool IsEqualGUID(REFGUID a, REFGUID b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool operator==(const GUID& a, const GUID& b) { return IsEqualGUID(a, b); }
inline bool operator!=(const GUID& a, const GUID& b) { return !IsEqualGUID(a, b); }
inline bool operator<(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }

constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

CORLISS_EXPORT QUuid guidToQUuid(const GUID& g);
CORLISS_EXPORT GUID guidFromQUuid(const QUuid& u);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, as the registry spells it.
CORLISS_EXPORT QString guidToString(const GUID& g);
// Accepts the form above (braces optional, any case); false leaves *out untouched.
CORLISS_EXPORT bool guidFromString(const QString& text, GUID* out);
CORLISS_EXPORT HRESULT CoCreateGuid(GUID* out);

// Wide strings are UTF-16, as on the platform the formats come from.
typedef char16_t OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef OLECHAR* BSTR;

CORLISS_EXPORT void* CoTaskMemAlloc(size_t bytes);
CORLISS_EXPORT void* CoTaskMemRealloc(void* p, size_t bytes);
CORLISS_EXPORT void CoTaskMemFree(void* p);

// BSTR: a 32-bit byte length before the characters, zero-terminated.
CORLISS_EXPORT BSTR SysAllocString(const OLECHAR* s);
CORLISS_EXPORT BSTR SysAllocStringLen(const OLECHAR* s, unsigned int length);
CORLISS_EXPORT void SysFreeString(BSTR s);
CORLISS_EXPORT unsigned int SysStringLen(BSTR s);
CORLISS_EXPORT BSTR bstrFromQString(const QString& s);
CORLISS_EXPORT QString qstringFromOle(const OLECHAR* s);
CORLISS_EXPORT size_t oleStrLen(const OLECHAR* s);

class CORLISS_EXPORT IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

class CORLISS_EXPORT IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};

// {00000000-0000-0000-C000-000000000046}
constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000001-0000-0000-C000-000000000046}
constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

enum CLSCTX : DWORD {
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_INPROC_HANDLER = 0x2,
    CLSCTX_LOCAL_SERVER = 0x4,
    CLSCTX_ALL = 0x17,
};

// The in-process class table. A factory registered here serves
// CoCreateInstance and CoGetClassObject for its class id; otherwise the
// registry's InprocServer32 entry names a library whose DllGetClassObject
// is asked.
CORLISS_EXPORT HRESULT CoRegisterClassObject(REFCLSID clsid, IClassFactory* factory, DWORD* cookie);
CORLISS_EXPORT HRESULT CoRevokeClassObject(DWORD cookie);
CORLISS_EXPORT HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* reserved, REFIID iid, void** out);
CORLISS_EXPORT HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out);

typedef HRESULT (*DllGetClassObjectFn)(REFCLSID, REFIID, void**);
typedef HRESULT (*DllCanUnloadNowFn)();
typedef HRESULT (*DllRegisterServerFn)();
