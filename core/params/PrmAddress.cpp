/*
 * Parses, steps and compares the byte addresses of the rule tables; readAddressPair applies
 * parseAddress twice to read a whole row.
 */
#include "PrmAddress.h"

#include "CByteAlloc.h"
#include "IniTables.h"

#include <cstring>

bool parseAddress(const char* hex, int len, AdrsBytes* out)
{
    if (!hex || !out || len < 1 || std::strlen(hex) < static_cast<std::size_t>(2 * len))
        return false;
    // Parsing into a local vector keeps out unchanged when a digit is bad.
    AdrsBytes bytes(static_cast<std::size_t>(len));
    if (!CByteAlloc::parseHex(hex, bytes.data(), len))
        return false;
    *out = std::move(bytes);
    return true;
}

void advanceAddress(AdrsBytes& adrs, const AdrsBytes& step)
{
    unsigned int carry = 0;
    for (std::size_t i = adrs.size(); i-- > 0;) {
        const unsigned int s = i < step.size() ? step[i] : 0;
        // Stepping 01 7F FF by 00 00 01 gives 100 hex in the last byte: 00 is stored, 1 is
        // carried, and the result is 01 80 00.
        const unsigned int sum = adrs[i] + s + carry;
        adrs[i] = static_cast<unsigned char>(sum & 0xFF);
        carry = sum >> 8;
    }
}

bool addressStartsWith(const AdrsBytes& a, const unsigned char* b, int len)
{
    if (!b || len < 0 || a.size() < static_cast<std::size_t>(len))
        return false;
    return std::memcmp(a.data(), b, static_cast<std::size_t>(len)) == 0;
}

bool readAddressPair(CIniFileJob& ini, int i, int len, PRM_ADDRESS* first, PRM_ADDRESS* second)
{
    char line[kRowSize];
    char hex[kRowSize];
    if (!readRow(ini, i, line))
        return false;
    first->type = ini.firstInt(line, kValueDelims);
    ini.nextToken(hex);
    if (!parseAddress(hex, len, &first->adrs))
        return false;
    // These reads continue in the line firstInt began, so their order must match the row's. By now
    // first is already overwritten, even if second fails.
    second->type = ini.nextInt();
    ini.nextToken(hex);
    return parseAddress(hex, len, &second->adrs);
}
