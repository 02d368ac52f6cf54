#include "CByteAlloc.h"

#include <cstring>
#include <new>

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

int CByteAlloc::alloc(unsigned char** out, int count)
{
    if (!out || count < 0)
        return 0;
    unsigned char* p = new (std::nothrow) unsigned char[count > 0 ? count : 1];
    if (!p)
        return 0;
    *out = p;
    return 1;
}

int CByteAlloc::allocRaw(char** out, int count)
{
    if (!out || count < 0)
        return 0;
    char* p = new (std::nothrow) char[count > 0 ? count : 1];
    if (!p)
        return 0;
    *out = p;
    return 1;
}

// A short text or a character that is not a hexadecimal digit fails the
// parse: the definition files always carry two digits a byte, and a damaged
// file must not give bytes read past the end of its text.
int CByteAlloc::parseHex(const char* hex, unsigned char* buffer, int count)
{
    if (!hex || !buffer || count < 0)
        return 0;
    for (int i = 0; i < count; ++i) {
        const int hi = hexDigit(hex[2 * i]);
        if (hi < 0)
            return 0;
        const int lo = hexDigit(hex[2 * i + 1]);
        if (lo < 0)
            return 0;
        buffer[i] = static_cast<unsigned char>(hi << 4 | lo);
    }
    return 1;
}

int CByteAlloc::allocHex(const char* hex, unsigned char** out, int count)
{
    unsigned char* p = nullptr;
    if (!out || !alloc(&p, count))
        return 0;
    if (!parseHex(hex, p, count)) {
        delete[] p;
        return 0;
    }
    *out = p;
    return 1;
}

int CByteAlloc::allocString(const char* source, char** out, int count)
{
    char* p = nullptr;
    if (!out || count < 1 || !allocRaw(&p, count))
        return 0;
    std::size_t n = source ? std::strlen(source) : 0;
    if (n > static_cast<std::size_t>(count - 1))
        n = static_cast<std::size_t>(count - 1);
    if (n)
        std::memcpy(p, source, n);
    p[n] = 0;
    *out = p;
    return 1;
}

void CByteAlloc::release(unsigned char* buffer)
{
    delete[] buffer;
}

void CByteAlloc::release(char* buffer)
{
    delete[] buffer;
}
