/*
 * Loads lists of typed block addresses from a definition file and hands out records by list and
 * position. load needs the formats set beforehand, because each row's type decides how many
 * address bytes its hex text must give. The records' address buffers are freed by clear, both
 * before a reload and at destruction.
 */
#include "CBlkAdrs.h"

#include "CByteAlloc.h"
#include "CMidiFormat.h"
#include "DefRows.h"
#include "IniTables.h"

#include <new>

namespace {

constexpr unsigned int kListMask = (1u << 29) - 1;

} // namespace

CBlkAdrs::~CBlkAdrs()
{
    clear();
}

void CBlkAdrs::clear()
{
    for (LIBVCEDATA& l : m_lists) {
        for (int i = 0; i < l.count; ++i)
            CByteAlloc::release(l.list[i].adrs);
        delete[] l.list;
    }
    m_lists.clear();
}

int CBlkAdrs::load(const QString& path)
{
    clear();
    m_path = path;
    if (!m_midiFormat)
        return 0;
    CIniFileJob ini(path);
    std::vector<std::string> names;
    if (!readSectionNames(ini, "bank_block_adrs_list", &names))
        return 0;

    char line[kRowSize];
    char hex[kRowSize];
    for (const std::string& name : names) {
        int rows = 0;
        // The record array is sized by the count: a damaged one fails.
        if (!DefRows::findList(ini, name.c_str(), &rows))
            return 0;
        LIBVCEDATA list{new (std::nothrow) LIBVCEDATA_ADRS[rows > 0 ? rows : 1](), 0};
        if (!list.list)
            return 0;
        // The list is stored before its rows are read, so an early return leaves it where clear
        // can free it.
        m_lists.push_back(list);
        LIBVCEDATA& l = m_lists.back();
        for (int i = 0; i < rows; ++i) {
            if (!readRow(ini, i, line))
                return 0;
            const int type = ini.firstInt(line, kValueDelims);
            ini.nextToken(hex);
            const int len = m_midiFormat->adrsLen(type);
            if (len <= 0)
                return 0;
            LIBVCEDATA_ADRS& a = l.list[i];
            a.midiType = static_cast<int16_t>(type);
            if (!CByteAlloc::allocHex(hex, &a.adrs, len))
                return 0;
            // A record counts only once its address is allocated, so clear releases just the
            // buffers that exist.
            ++l.count;
        }
    }
    return 1;
}

int CBlkAdrs::adrsCount(unsigned int list) const
{
    list &= kListMask;
    if (list >= m_lists.size())
        return 0;
    return m_lists[list].count;
}

// The address pointer in the copy stays valid until the next load or the destruction of this
// object.
bool CBlkAdrs::adrs(LIBVCEDATA_ADRS* out, unsigned int list, int position) const
{
    list &= kListMask;
    if (!out || position < 0 || position >= adrsCount(list))
        return false;
    *out = m_lists[list].list[position];
    return true;
}
