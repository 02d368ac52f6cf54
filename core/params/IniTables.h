#pragma once

// The table convention every section reader follows: a section with "size"
// (the number of rows n) and rows "0" to n-1, each a value list split on tab
// and comma; a list of named sub-tables holds section names in its rows.

#include "CIniFileJob.h"

#include <corliss_export.h>

#include <string>
#include <vector>

constexpr const char* kValueDelims = "\t,";
// A row is at most one line.
constexpr int kRowSize = 512;
// Section names of a list are read into slots of this size.
constexpr int kSectionNameSize = 64;

// Makes the section current and reads its row count (at least 0).
CORLISS_EXPORT bool findTable(CIniFileJob& ini, const char* section, int* size);
// Row i of the current section.
CORLISS_EXPORT bool readRow(CIniFileJob& ini, int i, char (&row)[kRowSize]);
// The section names that the rows of a list section hold, in order.
CORLISS_EXPORT bool readSectionNames(CIniFileJob& ini, const char* list, std::vector<std::string>* names);
