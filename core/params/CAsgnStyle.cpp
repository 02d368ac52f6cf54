/*
 * Converts parameter bytes between their stored form and a big-endian number, either by fixed bit
 * packings or through tables read from a definition file. loadStyleList fills rows of limits plus
 * a table index, loadStyleData fills the tables, and a style from 100 on reaches its table through
 * its row. For such a style decode searches the table for the bytes and answers the entry's index,
 * while encode takes the index and writes the entry. Lower styles go to the static packings, which
 * need no loading.
 */
#include "CAsgnStyle.h"

#include "CIniFileJob.h"
#include "CPlugInBoardBlk.h"
#include "DefRows.h"

#include <cstring>

using DefRows::Tokens;

namespace {

// Data bytes each built-in packing reads and writes; 0 for the styles that
// work on the parameter's whole size.
int fixedSize(int16_t style)
{
    // The result is a lower bound for size: a larger size passes the check, and the bytes beyond
    // the packing are left alone. Style 2 asks for two bytes although its decoded value fills only
    // one.
    switch (style) {
    case 1:
    case 8:
        return 4;
    case 2:
    case 3:
    case 4:
        return 2;
    case 7:
        return 3;
    default:
        return 0;
    }
}

// Four bytes fit into the result. With more, the leading ones would be shifted out, so encode
// passes at most four.
uint32_t bigEndian(const uint8_t* bytes, int size)
{
    uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v = v << 8 | bytes[i];
    return v;
}

// Style 3 keeps ten bits of two bytes (3 + 7), the same way both ways.
void tenBits(const uint8_t* in, uint8_t* out)
{
    // Bits above the tenth are dropped: 0F 7F joins to 7FF, is cut to 3FF and comes out as 07 7F.
    // n is complete before out is written, so both may be the same buffer.
    const uint32_t n = (in[0] << 7 | in[1]) & 0x3FF;
    out[0] = static_cast<uint8_t>(n >> 7);
    out[1] = static_cast<uint8_t>(n & 0x7F);
}

// Fills from the last byte backwards, and bytes ahead of the lowest four become 0. With size 6,
// FFFFFFFF gives 00 00 FF FF FF FF.
void writeBigEndian(uint32_t v, uint8_t* out, int size)
{
    for (int i = size - 1; i >= 0; --i) {
        out[i] = static_cast<uint8_t>(v);
        v = i > size - 4 ? v >> 8 : 0;
    }
}

// Entry j of a table as size data bytes: right-aligned, zeros before a
// short entry and the last size bytes of a long one.
void entryAsData(const AS_DATA& t, int j, uint8_t* out, int size)
{
    const uint8_t* e = t.data.data() + static_cast<std::size_t>(j) * t.prmSize;
    // With three-byte entries, size 4 gives a 0 and then the entry, while size 2 gives only the
    // entry's second and third bytes.
    if (size >= t.prmSize) {
        std::memset(out, 0, size - t.prmSize);
        std::memcpy(out + size - t.prmSize, e, t.prmSize);
    } else {
        std::memcpy(out, e + t.prmSize - size, size);
    }
}

} // namespace

CAsgnStyle::~CAsgnStyle() = default;

const AS_INFO* CAsgnStyle::info(int i) const
{
    return i >= 0 && i < infoCount() ? &m_info[i] : nullptr;
}

const AS_DATA* CAsgnStyle::table(int i) const
{
    return i >= 0 && i < dataCount() ? &m_data[i] : nullptr;
}

bool CAsgnStyle::load(const QString& path, const CPlugInBoardBlk* boards)
{
    // The list comes first, and a failure there keeps the tables from being read.
    return loadStyleList(path) && loadStyleData(path, boards);
}

bool CAsgnStyle::loadStyleList(const QString& path)
{
    m_info.clear();
    CIniFileJob ini(path);
    int n = 0;
    if (!ini.isOpen() || !DefRows::findList(ini, "AssignStyleList", &n))
        return false;
    Tokens t;
    for (int i = 0; i < n; ++i) {
        if (!DefRows::read(ini, i, &t) || t.size() < 3)
            return false;
        // A row's position fixes its style number: row 0 serves style 100, row 5 style 105. Rows
        // read before a bad one stay in m_info although the load answers false.
        m_info.push_back({static_cast<int16_t>(DefRows::toInt(t, 0)),
                          static_cast<int16_t>(DefRows::toInt(t, 1)),
                          static_cast<int16_t>(DefRows::toInt(t, 2))});
    }
    return true;
}

bool CAsgnStyle::loadStyleData(const QString& path, const CPlugInBoardBlk* boards)
{
    m_data.clear();
    CIniFileJob ini(path);
    std::vector<std::string> names;
    if (!ini.isOpen() || !readSectionNames(ini, "AssignStyleDataList", &names))
        return false;
    Tokens t;
    for (const std::string& name : names) {
        int prmSize = 0;
        int count = 0;
        // prmSize has to fit the single byte that AS_DATA keeps for it.
        if (!ini.findSection(name.c_str(), "AssignStyleDataList") || !ini.readInt("prmSize", &prmSize)
            || prmSize < 0 || prmSize > 255 || !DefRows::readCount(ini, "size", &count))
            return false;
        const bool boardTable = name == "PlugInBoardType";
        const int boardCount = boardTable && boards ? boards->boardCount() : 0;
        // The sum is stored as int16_t, so its limit is tested before the narrowing.
        if (count + boardCount > 32767)
            return false;
        AS_DATA table;
        table.prmSize = static_cast<uint8_t>(prmSize);
        table.count = static_cast<int16_t>(count + boardCount);
        // Entries that neither the file nor a board fills keep these zeros.
        table.data.assign(static_cast<std::size_t>(table.count) * prmSize, 0);
        // The board table holds its first entry from the file and then each
        // board's three type bytes.
        const int fromFile = boardTable ? (table.count > 0 ? 1 : 0) : count;
        for (int j = 0; j < fromFile; ++j) {
            if (!DefRows::read(ini, j, &t)
                || !DefRows::toBytes(t, 0, prmSize, table.data.data() + static_cast<std::size_t>(j) * prmSize))
                return false;
        }
        // Board k goes to entry k + 1. With a size of 1 and three boards the table has 4 entries:
        // the file's at 0 and the boards at 1 to 3. The test on table.count keeps the last board
        // from being written past the end when size is 0.
        for (int k = 0; k < boardCount && k + 1 < table.count; ++k) {
            PLUGIN_BOARD_DATA b;
            if (!boards->boardInfo(k, b))
                return false;
            const uint8_t type[3] = {b.msb, b.lsb, b.productNo};
            uint8_t* e = table.data.data() + static_cast<std::size_t>(k + 1) * prmSize;
            // A prmSize below 3 keeps only the leading type bytes, and a larger one leaves zeros
            // after them.
            std::memcpy(e, type, prmSize < 3 ? prmSize : 3);
        }
        m_data.push_back(std::move(table));
    }
    return true;
}

// Goes from style to row and from row to table, so several styles with different limits can share
// one table. A dataIndex outside the tables gives null, just like a style without a row.
const AS_DATA* CAsgnStyle::tableOf(int16_t style, const AS_INFO** infoOut) const
{
    const AS_INFO* i = info(style - kFirstTableStyle);
    if (!i)
        return nullptr;
    if (infoOut)
        *infoOut = i;
    return table(i->dataIndex);
}

bool CAsgnStyle::decodeBuiltIn(int16_t style, const uint8_t* d, uint8_t* v, int size)
{
    if (!d || !v || size < 0 || size < fixedSize(style))
        return false;
    uint8_t out[4];
    uint32_t n = 0;
    switch (style) {
    case 1:
        // The low nibbles of each pair form one byte: 04 02 0A 0F becomes 42 AF.
        v[0] = static_cast<uint8_t>(d[0] << 4 | (d[1] & 0x0F));
        v[1] = static_cast<uint8_t>(d[2] << 4 | (d[3] & 0x0F));
        return true;
    case 2:
        v[0] = static_cast<uint8_t>(d[0] << 4 | (d[1] & 0x0F));
        return true;
    case 3:
        tenBits(d, v);
        return true;
    case 4:
        // Seven bits from each byte join into one number: 02 05 gives 105 hex, written as 01 05.
        n = d[0] << 7 | d[1];
        v[0] = static_cast<uint8_t>((n >> 8) & 0x3F);
        v[1] = static_cast<uint8_t>(n);
        return true;
    case 5:
        for (int i = 0; i < size; ++i)
            v[i] = d[i] & 0x7F;
        return true;
    // Only the first size / 2 bytes of v are written, and with an odd size the last data byte is
    // not read.
    case 6:
        // In place too: byte i is written after bytes 2i and 2i+1 were read.
        for (int i = 0; i < size / 2; ++i)
            v[i] = static_cast<uint8_t>(d[2 * i] << 4 | (d[2 * i + 1] & 0x0F));
        return true;
    case 7:
        // Three times seven bits make 21: 01 02 03 gives 4103 hex, written as 00 41 03.
        n = (d[0] & 0x7F) << 14 | (d[1] & 0x7F) << 7 | (d[2] & 0x7F);
        out[0] = static_cast<uint8_t>((n >> 16) & 0x1F);
        out[1] = static_cast<uint8_t>(n >> 8);
        out[2] = static_cast<uint8_t>(n);
        std::memcpy(v, out, 3);
        return true;
    case 8:
        n = (d[0] & 0x7Fu) << 21 | (d[1] & 0x7Fu) << 14 | (d[2] & 0x7Fu) << 7 | (d[3] & 0x7Fu);
        out[0] = static_cast<uint8_t>((n >> 24) & 0x0F);
        out[1] = static_cast<uint8_t>(n >> 16);
        out[2] = static_cast<uint8_t>(n >> 8);
        out[3] = static_cast<uint8_t>(n);
        std::memcpy(v, out, 4);
        return true;
    default:
        if (v != d)
            std::memmove(v, d, size);
        return true;
    }
}

bool CAsgnStyle::encodeBuiltIn(int16_t style, const uint8_t* v, uint8_t* d, int size)
{
    if (!d || !v || size < 0 || size < fixedSize(style))
        return false;
    uint8_t out[4];
    uint32_t n = 0;
    switch (style) {
    case 1:
        // The nibbles are collected in out first. Written straight to d, the second one would
        // destroy v[1] before it is read when both buffers are the same.
        out[0] = v[0] >> 4;
        out[1] = v[0] & 0x0F;
        out[2] = v[1] >> 4;
        out[3] = v[1] & 0x0F;
        std::memcpy(d, out, 4);
        return true;
    case 2:
        out[0] = v[0] >> 4;
        out[1] = v[0] & 0x0F;
        std::memcpy(d, out, 2);
        return true;
    case 3:
        tenBits(v, d);
        return true;
    case 4:
        n = v[0] << 8 | v[1];
        d[0] = static_cast<uint8_t>((n >> 7) & 0x7F);
        d[1] = static_cast<uint8_t>(n & 0x7F);
        return true;
    case 5:
        for (int i = 0; i < size; ++i)
            d[i] = v[i] & 0x7F;
        return true;
    case 7:
        // The reverse of decoding: 00 41 03 gives 01 02 03. The top three of the 24 bits have no
        // place in the data and are dropped.
        n = static_cast<uint32_t>(v[0]) << 16 | v[1] << 8 | v[2];
        d[0] = static_cast<uint8_t>((n >> 14) & 0x7F);
        d[1] = static_cast<uint8_t>((n >> 7) & 0x7F);
        d[2] = static_cast<uint8_t>(n & 0x7F);
        return true;
    case 8:
        n = static_cast<uint32_t>(v[0]) << 24 | v[1] << 16 | v[2] << 8 | v[3];
        d[0] = static_cast<uint8_t>((n >> 21) & 0x7F);
        d[1] = static_cast<uint8_t>((n >> 14) & 0x7F);
        d[2] = static_cast<uint8_t>((n >> 7) & 0x7F);
        d[3] = static_cast<uint8_t>(n & 0x7F);
        return true;
    default:
        // Style 6 has a decoding only; like unknown styles it copies.
        if (v != d)
            std::memmove(d, v, size);
        return true;
    }
}

bool CAsgnStyle::decode(int16_t style, const uint8_t* data, uint8_t* value, int size) const
{
    if (style < kFirstTableStyle)
        return decodeBuiltIn(style, data, value, size);
    const AS_DATA* t = tableOf(style, nullptr);
    // The upper limit of size is the length of the candidate buffer.
    if (!t || !data || !value || size < 1 || size > 255)
        return false;
    // The entry whose data form (as encode writes it) equals the data.
    uint8_t candidate[255];
    // The search starts at entry 0, so of equal entries the lowest index is answered. When size is
    // below prmSize, entries count as equal once their last size bytes agree.
    for (int j = 0; j < t->count; ++j) {
        entryAsData(*t, j, candidate, size);
        if (std::memcmp(candidate, data, size) == 0) {
            writeBigEndian(static_cast<uint32_t>(j), value, size);
            return true;
        }
    }
    return false;
}

bool CAsgnStyle::encode(int16_t style, const uint8_t* value, uint8_t* data, int size) const
{
    if (style < kFirstTableStyle)
        return encodeBuiltIn(style, value, data, size);
    const AS_DATA* t = tableOf(style, nullptr);
    if (!t || !data || !value || size < 1)
        return false;
    // Only the last four bytes of value carry the index. With size 6 they start at value + 2, and
    // the two bytes before them are ignored.
    const int weighty = size < 4 ? size : 4;
    const uint32_t v = bigEndian(value + size - weighty, weighty);
    if (v >= static_cast<uint32_t>(t->count < 0 ? 0 : t->count))
        return false;
    entryAsData(*t, static_cast<int>(v), data, size);
    return true;
}

// For a built-in style the bound itself comes in as data and is only decoded, so max has no
// effect. A table style ignores data and takes the bound from its row; a negative one is written
// in two's complement, -1 in two bytes as FF FF.
bool CAsgnStyle::limit(int16_t style, const uint8_t* data, uint8_t* out, int size, bool max) const
{
    if (style < kFirstTableStyle)
        return decodeBuiltIn(style, data, out, size);
    const AS_INFO* i = info(style - kFirstTableStyle);
    if (!i || !out || size < 0)
        return false;
    const int32_t v = max ? i->max : i->min;
    writeBigEndian(static_cast<uint32_t>(v), out, size);
    return true;
}

bool CAsgnStyle::minValue(int16_t style, const uint8_t* data, uint8_t* out, int size) const
{
    return limit(style, data, out, size, false);
}

bool CAsgnStyle::maxValue(int16_t style, const uint8_t* data, uint8_t* out, int size) const
{
    return limit(style, data, out, size, true);
}
