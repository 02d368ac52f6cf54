#pragma once

// Parameter addresses of the rule tables (special functions, copy rules):
// a MIDI type and an owned address of that type's address length.

#include <corliss_export.h>

#include <cstdint>
#include <vector>

using AdrsBytes = std::vector<unsigned char>;

struct PRM_ADDRESS {
    int32_t type = 0;
    AdrsBytes adrs;
};

// Reads len bytes, two hexadecimal digits each, from the start of hex. A
// length below 1, a short text or a non-hex digit fails and leaves out.
CORLISS_EXPORT bool parseAddress(const char* hex, int len, AdrsBytes* out);

// Adds step to adrs byte by byte from the last byte to the first, carrying
// 8 bits a byte; a carry out of the first byte is dropped. Only the first
// adrs.size() bytes of step count (callers check that it is long enough).
CORLISS_EXPORT void advanceAddress(AdrsBytes& adrs, const AdrsBytes& step);

class CIniFileJob;

// Row i of the current section as "type, address, type, address" (decimal
// types, addresses of len bytes); false when it is missing or malformed.
CORLISS_EXPORT bool readAddressPair(CIniFileJob& ini, int i, int len, PRM_ADDRESS* first, PRM_ADDRESS* second);

// True when the first len bytes of a equal b (a must hold len bytes).
CORLISS_EXPORT bool addressStartsWith(const AdrsBytes& a, const unsigned char* b, int len);
