/*
 * Reads header templates from a definition file and hands out their items by index. For each
 * listed name, load sizes an item array from the list's count, then splits the rows column by
 * column through the tokenizers of CIniFileJob. Copies made by data() share the pointers of the
 * stored items, so they must not be used after clear(), which load and the destructor both run.
 */
#include "CHdr.h"

#include "CByteAlloc.h"
#include "DefRows.h"
#include "IniTables.h"

#include <cstring>
#include <new>

CHdr::~CHdr()
{
    clear();
}

void CHdr::clear()
{
    for (LIBHDRINFO& t : m_templates) {
        // Covers an item whose reading failed half way too, since load raises count before the
        // item's first allocation.
        for (int i = 0; i < t.count; ++i) {
            CByteAlloc::release(t.data[i].adrs);
            CByteAlloc::release(t.data[i].adrs2);
            CByteAlloc::release(t.data[i].text);
        }
        delete[] t.data;
    }
    m_templates.clear();
}

int CHdr::load(const QString& path)
{
    clear();
    m_path = path;
    CIniFileJob ini(path);
    std::vector<std::string> names;
    if (!readSectionNames(ini, "LibHdrTplList", &names))
        return 0;

    char line[kRowSize];
    char token[kRowSize];
    for (const std::string& name : names) {
        int items = 0;
        // The item array is sized by the count: a damaged one fails.
        if (!DefRows::findList(ini, name.c_str(), &items))
            return 0;
        // The trailing () zeroes the pointers, and an empty list still gets one element, so null
        // can only mean that memory ran out.
        LIBHDRINFO info{new (std::nothrow) LIBHDRDATA[items > 0 ? items : 1](), 0};
        if (!info.data)
            return 0;
        m_templates.push_back(info);
        LIBHDRINFO& tpl = m_templates.back();
        for (int i = 0; i < items; ++i) {
            if (!readRow(ini, i, line))
                return 0;
            LIBHDRDATA& d = tpl.data[i];
            // Starts the split; the calls below continue it, so their order is the column order of
            // the row.
            d.kind = static_cast<uint32_t>(ini.firstInt(line, kValueDelims));
            const int len = ini.nextInt();
            d.midiType = static_cast<uint16_t>(ini.nextInt());
            if (len < 0 || len > 128)
                return 0;
            d.adrsLen = static_cast<int16_t>(len);
            ++tpl.count; // the item owns what it has allocated from here on
            // Taken even when len is 0, to keep the later columns in step.
            ini.nextToken(token);
            if (len > 0 && !CByteAlloc::allocHex(token, &d.adrs, len))
                return 0;
            ini.nextToken(token);
            if (len > 0 && !CByteAlloc::allocHex(token, &d.adrs2, len))
                return 0;
            d.size = static_cast<uint16_t>(ini.nextInt());
            d.further = static_cast<uint16_t>(ini.nextInt());
            ini.nextToken(token);
            if (!CByteAlloc::allocString(token, &d.text, static_cast<int>(std::strlen(token)) + 1))
                return 0;
        }
    }
    return 1;
}

int CHdr::dataCount(int tpl) const
{
    if (tpl < 0 || tpl >= templateCount())
        return 0;
    return m_templates[tpl].count;
}

bool CHdr::data(LIBHDRDATA* out, int tpl, int item) const
{
    // dataCount is 0 for a bad tpl, so this also guards the template index.
    if (!out || item < 0 || item >= dataCount(tpl))
        return false;
    *out = m_templates[tpl].data[item];
    return true;
}
