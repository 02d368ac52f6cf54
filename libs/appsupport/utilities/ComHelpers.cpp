#include "ComHelpers.h"

static OLECHAR* copyOle(const char16_t* s, size_t n)
{
    auto* out = static_cast<OLECHAR*>(CoTaskMemAlloc((n + 1) * sizeof(OLECHAR)));
    if (!out)
        return nullptr;
    if (n)
        std::memcpy(out, s, n * sizeof(OLECHAR));
    out[n] = 0;
    return out;
}

OLECHAR* CreateOLEString(const QString& s)
{
    return copyOle(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

OLECHAR* CreateOLEString(const OLECHAR* s)
{
    return copyOle(s, oleStrLen(s));
}

IUnknown* CreateIUnknown(const GUID& iid, const GUID& clsid)
{
    void* p = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, iid, &p)))
        return nullptr;
    return static_cast<IUnknown*>(p);
}
