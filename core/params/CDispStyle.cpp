/*
 * Turns a parameter's raw value bytes into the text a control shows. A load reads the list of
 * table styles in file order, and a style's number is its place in that list plus 100, so the
 * order and number of tables must be kept even where a table is empty. A lookup sends styles below
 * 100 to fixed arithmetic and the others to a table search by hex key; a style past the loaded
 * list goes on to the board that the given memory block has substituted. Value bytes are read most
 * significant first throughout.
 */
#include "CDispStyle.h"

#include "CEditorBlk.h"
#include "CIniFileJob.h"
#include "CPlugInBoardBlk.h"
#include "CinitLink.h"
#include "DefRows.h"

using DefRows::Tokens;

namespace {

constexpr int16_t kFirstTable = 100;
// Style numbers of the selected board's tables start here.
constexpr int kFirstBoardTable = 400;

// Sections whose entries after the first are the boards' names or voice
// files.
bool isBoardSection(const std::string& name)
{
    return name == "PlugInBoardName" || name == "PlugInVoiceFileName";
}

} // namespace

CDispStyle::~CDispStyle() = default;

const DSOBJ* CDispStyle::entry(int i) const
{
    return i >= 0 && i < count() ? &m_tables[i] : nullptr;
}

bool CDispStyle::load(const QString& path, const CPlugInBoardBlk* boards)
{
    // The old tables go first, and a failed load keeps the tables read before the failure, so the
    // caller must go by the result and not by count().
    m_tables.clear();
    m_boardStyleIndex = -1;
    CIniFileJob ini(path);
    std::vector<std::string> names;
    if (!ini.isOpen() || !readSectionNames(ini, "DispStyleList", &names))
        return false;
    const int n = static_cast<int>(names.size());
    Tokens t;
    for (int i = 0; i < n; ++i) {
        DSOBJ table;
        table.name = names[i];
        int szPrm = 0;
        int entries = 0;
        if (!ini.findSection(names[i].c_str(), "DispStyleList") || !ini.readInt("szPrm", &szPrm)
            || !DefRows::readCount(ini, "size", &entries))
            return false;
        table.szPrm = static_cast<uint8_t>(szPrm);
        if (isBoardSection(names[i])) {
            const int boardCount = boards ? boards->boardCount() : 0;
            // Row 0 is the file's own entry, and the rest come from the boards. It is read, and
            // must exist, as soon as there is a declared entry or a board, even when the declared
            // size is 0.
            if (entries + boardCount > 0) {
                if (!DefRows::read(ini, 0, &t) || t.empty())
                    return false;
                table.texts[t[0]] = t.size() > 1 ? QString::fromLatin1(t[1].c_str()) : QString();
            }
            for (int k = 0; k < boardCount; ++k) {
                PLUGIN_BOARD_DATA b;
                if (!boards->boardInfo(k, b))
                    return false;
                // A board's key is its three identifying bytes as six hex digits, so 01 02 03 is
                // found under "010203". The byte order must match the value that is later looked
                // up.
                const uint8_t type[3] = {b.msb, b.lsb, b.productNo};
                table.texts[CinitLink::valueKey(type, 3)]
                    = names[i] == "PlugInBoardName" ? b.name : b.voiceFile;
            }
            m_boardStyleIndex = i;
        } else if (entries == 0) {
            // An empty table still takes its place in the list, because leaving it out would shift
            // the number of every later style.
            table.szPrm = 0;
        } else {
            for (int j = 0; j < entries; ++j) {
                if (!DefRows::read(ini, j, &t) || t.empty())
                    return false;
                // A later entry of a key replaces the earlier text.
                table.texts[t[0]] = t.size() > 1 ? QString::fromLatin1(t[1].c_str()) : QString();
            }
        }
        m_tables.push_back(std::move(table));
    }
    return true;
}

bool CDispStyle::builtInText(int16_t style, const uint8_t* b, int size, QString& out)
{
    if (!b || size < 1)
        return false;
    // At most the first four bytes count. Shorter values stay positive, so the byte FF is 255,
    // while FF FF FF FF becomes -1.
    uint32_t raw = 0;
    for (int i = 0; i < size && i < 4; ++i)
        raw = raw << 8 | b[i];
    // Numbers are 32-bit signed, wrapping like the instrument's own.
    const int64_t n = static_cast<int32_t>(raw);
    int64_t r = 0;
    switch (style) {
    case 1: {
        if (size < 4)
            return false;
        // Four bytes carry four bits each, the highest first. The text is the distance from 1024
        // without a sign: 00 03 0F 0F is 1023 and shows 1, and 00 04 00 01 is 1025 and also shows
        // 1.
        const int v = ((b[0] * 16 + b[1]) * 16 + b[2]) * 16 + b[3];
        out = QString::number(v >= 1024 ? v - 1024 : 1024 - v);
        return true;
    }
    case 2: {
        if (size < 2)
            return false;
        const int v = b[0] * 16 + b[1];
        out = QString::number(v >= 128 ? v - 128 : 128 - v);
        return true;
    }
    case 3:
        // The number is padded on the left to three characters, so byte 0 shows as two spaces and
        // a 1.
        out = QStringLiteral("%1").arg(static_cast<int>(b[0]) + 1, 3);
        return true;
    case 4:
    case 5:
        out = QStringLiteral("%1").arg(static_cast<int>(b[0]), 3);
        return true;
    case 6:
        // The value counts tenths: 125 shows as 12.5.
        out = QString::number(static_cast<float>(n) / 10.0f, 'f', 1);
        return true;
    case 7:
        out = QString::number(static_cast<float>(n) / 100.0f, 'f', 2);
        return true;
    case 8: r = n - 64; break;
    case 9: r = n - 128; break;
    case 10: r = n - 256; break;
    case 11: r = 3 * n - 192; break;
    case 12: r = n - 100; break;
    case 13: r = n - 200; break;
    case 14: r = 2 * n; break;
    case 15: r = 3 * n; break;
    case 16: r = n + 64; break;
    case 17: r = n + 128; break;
    case 18: r = n + 256; break;
    case 19: r = 3 * n + 192; break;
    case 20: r = n + 100; break;
    case 21: r = n + 200; break;
    case 22: r = n + 1; break;
    case 23: r = -n; break;
    case 24: r = n - 512; break;
    case 25: r = n - 1024; break;
    case 26: r = n - 2048; break;
    case 27: r = n - 4096; break;
    case 28: r = n - 8192; break;
    case 29: r = n - 16384; break;
    case 30: r = n - 32768; break;
    case 31: r = n - 65536; break;
    case 33: r = n - 262144; break;
    case 34: r = n - 524288; break;
    case 35: r = n - 1048576; break;
    case 36: r = 10 * n; break;
    case 37: r = 100 * n; break;
    default:
        return false;
    }
    // The 64-bit result is cut back to 32 bits here, so the arithmetic above cannot overflow and
    // the wrap happens in one place.
    out = QString::number(static_cast<int32_t>(static_cast<uint32_t>(r)));
    return true;
}

bool CDispStyle::tableText(const DSOBJ& table, const uint8_t* value, int size, QString& out)
{
    if (!value || size < 0)
        return false;
    std::string key = CinitLink::valueKey(value, size);
    // One byte is two hex characters. With szPrm 1 the value 00 05 has the key "0005", of which
    // "05" is looked up; a shorter key is used whole.
    const std::size_t keep = 2u * table.szPrm;
    if (table.szPrm && key.size() > keep)
        key.erase(0, key.size() - keep);
    const auto it = table.texts.find(key);
    if (it == table.texts.end())
        return false;
    out = it->second;
    return true;
}

bool CDispStyle::text(int16_t style, const uint8_t* value, int size, QString& out,
                      const CEditorBlk* memory) const
{
    if (style < kFirstTable)
        return builtInText(style, value, size, out);
    // Style 100 is table 0. Style 500 gives 400 here, which is table 0 of the board, but only when
    // the loaded list has no entry 400, since the list is asked first.
    const int i = style - kFirstTable;
    if (const DSOBJ* table = entry(i))
        return tableText(*table, value, size, out);
    const CPlugInBoardBlk* boards = memory ? memory->boardSubstitution() : nullptr;
    const DSOBJ* boardTable = boards ? boards->currentDispStyle(i - kFirstBoardTable) : nullptr;
    return boardTable && tableText(*boardTable, value, size, out);
}
