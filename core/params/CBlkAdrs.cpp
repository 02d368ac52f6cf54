#include "CBlkAdrs.h"

#include "CByteAlloc.h"
#include "CIniFileJob.h"
#include "CMidiFormat.h"

#include <array>
#include <new>
#include <string>

namespace {

constexpr const char* kDelims = "\t,";
constexpr int kNameSize = 64;
constexpr int kLineSize = 512;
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
    int count = 0;
    if (!ini.findSection("bank_block_adrs_list") || !ini.readInt("size", &count) || count < 0)
        return 0;
    std::vector<std::array<char, kNameSize>> names(count);
    for (int i = 0; i < count; ++i) {
        if (!ini.readString(std::to_string(i).c_str(), names[i].data(), -1, kNameSize))
            return 0;
    }

    char line[kLineSize];
    char hex[kLineSize];
    for (int b = 0; b < count; ++b) {
        int rows = 0;
        if (!ini.findSection(names[b].data()) || !ini.readInt("size", &rows) || rows < 0)
            return 0;
        LIBVCEDATA list{new (std::nothrow) LIBVCEDATA_ADRS[rows > 0 ? rows : 1](), 0};
        if (!list.list)
            return 0;
        m_lists.push_back(list);
        LIBVCEDATA& l = m_lists.back();
        for (int i = 0; i < rows; ++i) {
            if (!ini.readString(std::to_string(i).c_str(), line))
                return 0;
            const int type = ini.firstInt(line, kDelims);
            ini.nextToken(hex);
            const int len = m_midiFormat->adrsLen(type);
            if (len <= 0)
                return 0;
            LIBVCEDATA_ADRS& a = l.list[i];
            a.midiType = static_cast<int16_t>(type);
            if (!CByteAlloc::allocHex(hex, &a.adrs, len))
                return 0;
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

bool CBlkAdrs::adrs(LIBVCEDATA_ADRS* out, unsigned int list, int position) const
{
    list &= kListMask;
    if (!out || position < 0 || position >= adrsCount(list))
        return false;
    *out = m_lists[list].list[position];
    return true;
}
