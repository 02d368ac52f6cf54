/*
 * Loads four linked tables from a definition file and resolves a parameter's new value through
 * them. A link names a target list and a value map; the map turns the value's hex key into the
 * index of a data set. Targets and data sets are found by their position in the file's lists, so
 * the loaders have to keep that order and add an entry even for an empty table. load does not
 * compare the indexes across tables; lookup tests them when it uses them. The pointers handed out
 * point into the vectors and end with the next load.
 */
#include "CinitLink.h"

#include "CEditorBlk.h"
#include "CIniFileJob.h"
#include "CMidiFormat.h"
#include "DefRows.h"

using DefRows::Tokens;

namespace {

// Reads the sub-tables a list section names: onTable is told that a table
// begins, onRow gets each of its "size" rows (at least minTokens tokens).
template <typename OnTable, typename OnRow>
bool readNamedTables(CIniFileJob& ini, const char* list, std::size_t minTokens, OnTable onTable, OnRow onRow)
{
    // All names are collected before the loop, because findSection moves the reader on to another
    // section for each table.
    std::vector<std::string> names;
    if (!readSectionNames(ini, list, &names))
        return false;
    Tokens t;
    for (const std::string& name : names) {
        int rows = 0;
        if (!ini.findSection(name.c_str()) || !DefRows::readCount(ini, "size", &rows))
            return false;
        // Called before the rows are read, so a table of size 0 still takes its place and the
        // later tables keep their index.
        onTable();
        for (int i = 0; i < rows; ++i) {
            if (!DefRows::read(ini, i, &t) || t.size() < minTokens || !onRow(t))
                return false;
        }
    }
    return true;
}

} // namespace

CinitLink::~CinitLink() = default;

void CinitLink::clear()
{
    m_links.clear();
    m_targets.clear();
    m_data.clear();
    m_maps.clear();
}

const INITLINK* CinitLink::link(int i) const
{
    // The links hold indexes read from the file, so an index out of range gives null instead of an
    // access outside the vector.
    return i >= 0 && i < linkCount() ? &m_links[i] : nullptr;
}

const INITADRS* CinitLink::targetList(int i) const
{
    return i >= 0 && i < targetListCount() ? &m_targets[i] : nullptr;
}

const INITDATA* CinitLink::dataSet(int i) const
{
    return i >= 0 && i < dataSetCount() ? &m_data[i] : nullptr;
}

std::string CinitLink::valueKey(const uint8_t* data, int length)
{
    static const char digits[] = "0123456789ABCDEF";
    // Two digits for every byte, leading zero included, keep keys of different bytes apart without
    // a separator: 0x0A 0xF3 gives "0AF3".
    std::string key;
    key.reserve(2 * length);
    for (int i = 0; i < length; ++i) {
        key += digits[data[i] >> 4];
        key += digits[data[i] & 0x0F];
    }
    return key;
}

bool CinitLink::load(const QString& path, const CMidiFormat* formats)
{
    clear();
    m_path = path;
    // Set before the tables are read, since loadTargets asks the formats for the address length of
    // each MIDI type.
    m_formats = formats;
    CIniFileJob ini(path);
    // Stops at the first loader that fails. The tables read up to then stay filled, so only the
    // result tells whether the set is complete.
    return formats && ini.isOpen() && loadLinks(ini) && loadTargets(ini) && loadDataSets(ini)
        && loadMaps(ini);
}

bool CinitLink::loadLinks(CIniFileJob& ini)
{
    int n = 0;
    if (!DefRows::findList(ini, "InitLinkList", &n))
        return false;
    Tokens t;
    for (int i = 0; i < n; ++i) {
        if (!DefRows::read(ini, i, &t) || t.size() < 2)
            return false;
        m_links.push_back({static_cast<uint16_t>(DefRows::toInt(t, 0)),
                           static_cast<uint16_t>(DefRows::toInt(t, 1))});
    }
    return true;
}

bool CinitLink::loadTargets(CIniFileJob& ini)
{
    return readNamedTables(ini, "Init adrs", 3, [this] { m_targets.emplace_back(); },
                           [this](const Tokens& t) {
                               INITADRS_DATA target;
                               target.midiType = static_cast<uint16_t>(DefRows::toInt(t, 0));
                               // The MIDI type fixes how many bytes the OR bits and the mask need.
                               // With a length of 3, each of the two tokens must hold at least six
                               // hex digits.
                               const int len = m_formats->adrsLen(target.midiType);
                               if (len <= 0 || !DefRows::toBytes(t, 1, len, &target.orBits)
                                   || !DefRows::toBytes(t, 2, len, &target.andMask))
                                   return false;
                               m_targets.back().targets.push_back(std::move(target));
                               return true;
                           });
}

bool CinitLink::loadDataSets(CIniFileJob& ini)
{
    std::vector<std::string> names;
    if (!readSectionNames(ini, "Init data", &names))
        return false;
    Tokens t;
    for (const std::string& name : names) {
        int lines = 0;
        if (!ini.findSection(name.c_str()) || !DefRows::read(ini, "prmSize", &t) || t.empty())
            return false;
        // "prmSize" holds the number of items and, optionally, the transmit value, while "size"
        // counts the lines. The two differ as soon as an item has more than one byte.
        const int items = DefRows::toInt(t, 0);
        INITDATA set;
        set.transmit = t.size() > 1 ? DefRows::toInt(t, 1) : 0;
        if (items < 0 || items > DefRows::kMaxRows || !DefRows::readCount(ini, "size", &lines))
            return false;
        int j = 0;
        // Ends when either the lines or the announced items run out, so a set can hold fewer items
        // than "prmSize" says.
        while (j < lines && static_cast<int>(set.items.size()) < items) {
            if (!DefRows::read(ini, j, &t) || t.size() < 6)
                return false;
            INITDATAITEM item;
            item.size = static_cast<uint8_t>(DefRows::toHex(t, 0));
            // Size 0 is refused because the first byte is written to index 0 of the three vectors
            // below.
            if (item.size == 0)
                return false;
            item.minimum.assign(item.size, 0);
            item.maximum.assign(item.size, 0);
            item.value.assign(item.size, 0);
            // The first line carries byte 0 together with the styles and the name. An item of size
            // 2 takes this line and the next one, where only tokens 1 to 3 are read.
            item.minimum[0] = static_cast<uint8_t>(DefRows::toHex(t, 1));
            item.maximum[0] = static_cast<uint8_t>(DefRows::toHex(t, 2));
            item.value[0] = static_cast<uint8_t>(DefRows::toHex(t, 3));
            item.assignStyle = static_cast<uint16_t>(DefRows::toInt(t, 4));
            item.dispStyle = static_cast<uint16_t>(DefRows::toInt(t, 5));
            item.name = t.size() > 6 ? QString::fromLatin1(t[6].c_str()) : QString();
            ++j;
            // Each further data byte has a line of its own; a missing one
            // would leave the item's bytes undefined.
            for (int k = 1; k < item.size; ++k, ++j) {
                if (j >= lines || !DefRows::read(ini, j, &t) || t.size() < 4)
                    return false;
                item.minimum[k] = static_cast<uint8_t>(DefRows::toHex(t, 1));
                item.maximum[k] = static_cast<uint8_t>(DefRows::toHex(t, 2));
                item.value[k] = static_cast<uint8_t>(DefRows::toHex(t, 3));
            }
            set.items.push_back(std::move(item));
        }
        m_data.push_back(std::move(set));
    }
    return true;
}

bool CinitLink::loadMaps(CIniFileJob& ini)
{
    return readNamedTables(ini, "InitDataMapList", 2, [this] { m_maps.emplace_back(); },
                           [this](const Tokens& t) {
                               // The key is stored as the file spells it and compared with regard
                               // to case, so only upper-case hex without separators can match
                               // valueKey.
                               m_maps.back().emplace(t[0], DefRows::toInt(t, 1)); // the first entry of a key stays
                               return true;
                           });
}

bool CinitLink::findDataIndex(const uint8_t* data, int length, int map, int* dataSet) const
{
    if (map < 0 || map >= mapCount() || !data || length < 0)
        return false;
    // The length is part of the key: the single byte 05 is sought as "05" and does not match an
    // entry "0005".
    const auto it = m_maps[map].find(valueKey(data, length));
    if (it == m_maps[map].end())
        return false;
    *dataSet = it->second;
    return true;
}

bool CinitLink::lookup(const CEditorBlk& blocks, uint16_t midiType, const uint8_t* adrs,
                       const uint8_t* data, int size, uint16_t link, const INITADRS** targets,
                       const INITDATA** dataSet) const
{
    const INITLINK* l = this->link(link);
    // At least one byte is required, as the fallback below builds its key from data[0].
    if (!l || !targetList(l->targetList) || size < 1)
        return false;
    int set = -1;
    // The whole new value is tried first; the two-byte key is used only when the map has no entry
    // for it.
    if (!findDataIndex(data, size, l->valueMap, &set)) {
        // Fallback: the byte before the parameter followed by the first new
        // byte.
        uint8_t before[256];
        if (!blocks.readParamBytes(midiType, adrs, before, -1))
            return false;
        // With 02 stored before the parameter and 05 as its new first byte, the map is searched
        // for "0205".
        const uint8_t key[2] = {before[0], data[0]};
        if (!findDataIndex(key, 2, l->valueMap, &set))
            return false;
    }
    // The map's number comes straight from the file and may name no data set. The outputs are
    // written only after this test, so a false result leaves them untouched.
    if (!this->dataSet(set))
        return false;
    *targets = &m_targets[l->targetList];
    *dataSet = &m_data[set];
    return true;
}
