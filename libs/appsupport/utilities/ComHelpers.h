#pragma once

#include <com/com.h>

#include <QString>

// A copy of the string in COM task memory, zero-terminated; the caller frees
// it with CoTaskMemFree. Null when the allocation fails.
CORLISS_EXPORT OLECHAR* CreateOLEString(const QString& s);
// The same for a zero-terminated wide string; null gives an empty string.
CORLISS_EXPORT OLECHAR* CreateOLEString(const OLECHAR* s);

// An instance of `clsid` asked for `iid`, in-process; null when creation fails.
CORLISS_EXPORT IUnknown* CreateIUnknown(const GUID& iid, const GUID& clsid);
