/*
 * Reads rows of a definition file as token lists and converts single tokens to numbers or bytes.
 * The numeric conversions answer 0 for a missing token, while reading rows, counts and byte
 * strings reports failure, so callers check the token count where a gap matters.
 */
#include "DefRows.h"

#include "CByteAlloc.h"

#include <climits>
#include <cstdlib>

namespace DefRows {

namespace {

void split(CIniFileJob& ini, const char* text, Tokens* out)
{
    out->clear();
    char token[CIniFileJob::BufferSize];
    ini.firstToken(text, kValueDelims, token);
    // An empty token marks the end of the row.
    while (token[0]) {
        out->emplace_back(token);
        ini.nextToken(token);
    }
}

} // namespace

bool read(CIniFileJob& ini, const char* key, Tokens* out)
{
    char row[kRowSize];
    if (!ini.readString(key, row))
        return false;
    split(ini, row, out);
    return true;
}

bool read(CIniFileJob& ini, int row, Tokens* out)
{
    char text[kRowSize];
    if (!readRow(ini, row, text))
        return false;
    split(ini, text, out);
    return true;
}

bool readCount(CIniFileJob& ini, const char* key, int* out)
{
    int n = 0;
    // Negative and oversized counts are refused before a caller loops over them, and out is left
    // unchanged.
    if (!ini.readInt(key, &n) || n < 0 || n > kMaxRows)
        return false;
    *out = n;
    return true;
}

bool findList(CIniFileJob& ini, const char* section, int* size)
{
    // size is already written when the limit refuses the table, so it counts only if the result is
    // true.
    return findTable(ini, section, size) && *size <= kMaxRows;
}

int toInt(const char* text)
{
    if (!text)
        return 0;
    const long v = std::strtol(text, nullptr, 10);
    // long can be wider than int, so values beyond int are clamped instead of cut: 3000000000
    // becomes INT_MAX.
    if (v < INT_MIN)
        return INT_MIN;
    if (v > INT_MAX)
        return INT_MAX;
    return static_cast<int>(v);
}

int toInt(const Tokens& t, std::size_t i)
{
    return i < t.size() ? toInt(t[i].c_str()) : 0;
}

unsigned int toHex(const Tokens& t, std::size_t i)
{
    if (i >= t.size())
        return 0;
    const unsigned long v = std::strtoul(t[i].c_str(), nullptr, 16);
    return v > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(v);
}

bool toBytes(const Tokens& t, std::size_t i, int n, uint8_t* out)
{
    // Each byte needs two digits, so n = 3 asks for at least six characters.
    if (i >= t.size() || n < 0 || t[i].size() < static_cast<std::size_t>(2 * n))
        return false;
    return CByteAlloc::parseHex(t[i].c_str(), out, n) == 1;
}

bool toBytes(const Tokens& t, std::size_t i, int n, std::vector<uint8_t>* out)
{
    // Sized first so that the other overload has room to write; a failed call also replaces the
    // old content.
    out->assign(n > 0 ? n : 0, 0);
    return toBytes(t, i, n, out->data());
}

} // namespace DefRows
