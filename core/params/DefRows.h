#pragma once

// Helpers of the memory-map and style loaders on top of the table
// convention (IniTables.h): rows read as token lists, and tokens read as
// numbers and byte strings.

#include "IniTables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DefRows {

using Tokens = std::vector<std::string>;

// Upper bound of every count a loader sizes its tables by: a damaged count
// must fail the load, not exhaust memory.
constexpr int kMaxRows = 65536;

// The value of a key (of the current section) split at tabs and commas by
// the reader; false when the key is missing.
bool read(CIniFileJob& ini, const char* key, Tokens* out);
bool read(CIniFileJob& ini, int row, Tokens* out);
// A count key: present, and between 0 and kMaxRows.
bool readCount(CIniFileJob& ini, const char* key, int* out);
// Makes a list section current and reads its bounded row count.
bool findList(CIniFileJob& ini, const char* section, int* size);

// A text read as "%d": optional blanks and sign, then the decimal digits
// that follow; 0 when it holds no number, clamped to the int range.
int toInt(const char* text);
// Token i read as "%d" (0 when it holds no number) and as "%x".
int toInt(const Tokens& t, std::size_t i);
unsigned int toHex(const Tokens& t, std::size_t i);
// Token i as n bytes of two hex digits each; false when it is missing,
// shorter or not hexadecimal.
bool toBytes(const Tokens& t, std::size_t i, int n, uint8_t* out);
bool toBytes(const Tokens& t, std::size_t i, int n, std::vector<uint8_t>* out);

} // namespace DefRows
