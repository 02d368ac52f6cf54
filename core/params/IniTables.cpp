/*
 * Reads numbered-row sections: findTable makes a section current, and readRow and readSectionNames
 * then fetch its keys "0", "1" and so on.
 */
#include "IniTables.h"

bool findTable(CIniFileJob& ini, const char* section, int* size)
{
    return ini.findSection(section) && ini.readInt("size", size) && *size >= 0;
}

bool readRow(CIniFileJob& ini, int i, char (&row)[kRowSize])
{
    return ini.readString(std::to_string(i).c_str(), row);
}

bool readSectionNames(CIniFileJob& ini, const char* list, std::vector<std::string>* names)
{
    int count = 0;
    if (!findTable(ini, list, &count))
        return false;
    names->clear();
    // The count is the file's word: reserve no more than a sane list holds.
    names->reserve(count < 1024 ? count : 1024);
    char name[kSectionNameSize];
    for (int i = 0; i < count; ++i) {
        // A missing row fails the whole list, but names keeps the rows read before it.
        if (!ini.readString(std::to_string(i).c_str(), name))
            return false;
        names->emplace_back(name);
    }
    return true;
}
