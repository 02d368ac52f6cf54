/*
 * Holds an editor's parameter memory: blocks of bytes described by a definition file, reached by
 * MIDI type and address. Loading reads the sections in a fixed order, checks every parameter
 * against its block's images and then builds search indexes over the result. Most lookups and
 * value calls go through one path, which finds the block, reduces the address to its first
 * repetition, finds the parameter and works out the byte position of the wanted repetition.
 * Setting a value writes the current image, sends the message unless solo or mute holds it back,
 * undoes the write if sending is refused, and then applies links. The indexes are shortcuts only:
 * when their recorded sizes no longer fit the data, the lists are searched in order with the same
 * outcome.
 */
#include "CEditorBlk.h"

#include "CByteAlloc.h"
#include "CIniFileJob.h"
#include "CMidiCtrl.h"
#include "CMidiFormat.h"
#include "CPlugInBoardBlk.h"
#include "DefRows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using DefRows::Tokens;

namespace {

// Address lengths the lookups can hold on the stack; a MIDI type with a
// longer address is refused by the loader.
constexpr int kMaxAdrsLen = 16;
// Bytes of one block image; a larger "MemSize" is taken as damage.
constexpr int kMaxMemSize = 0x100000;

// Each byte is held against its own bounds, not the address as one number. With bounds 10 00 to 12
// 7F the address 11 05 is inside, but 11 80 is not, although it lies between the two as a number.
bool inRange(const uint8_t* adrs, const BLKADRINFO& r, int len)
{
    for (int i = 0; i < len; ++i) {
        if (adrs[i] < r.lowest[i] || adrs[i] > r.highest[i])
            return false;
    }
    return true;
}

// Replaces each repeating byte by the range's lowest, so all repetitions of a parameter share one
// address. With lowest 10 00 00 and a middle byte repeating 0 to 15, 10 05 07 becomes 10 00 07.
// The out buffer may be adrs itself, which the loader makes use of.
void canonicalOf(const uint8_t* adrs, const BLKADRINFO& r, int len, uint8_t* out)
{
    for (int i = 0; i < len; ++i)
        out[i] = r.repeatLow[i] != r.repeatHigh[i] ? r.lowest[i] : adrs[i];
}

// The instance index weighs each byte by the span of the next byte only.
// That numbers the instances one to one only when every varying byte's
// weight is the product of all later spans; anything else makes instances
// share their data, so such a range is refused at load.
bool instancesDistinct(const BLKADRINFO& r, int len)
{
    for (int i = 0; i < len; ++i) {
        if (r.repeatLow[i] == r.repeatHigh[i])
            continue;
        // The last byte has weight 0 against a product of 1, so a range that repeats in its last
        // byte is refused. With spans 4, 16 and 1 the first byte weighs 16 and the second 1, which
        // equals both products and passes.
        const int weight = i <= len - 2 ? static_cast<uint8_t>(r.repeatHigh[i + 1] - r.repeatLow[i + 1] + 1) : 0;
        long product = 1;
        for (int j = i + 1; j < len; ++j)
            product *= r.repeatHigh[j] - r.repeatLow[j] + 1;
        if (weight != product)
            return false;
    }
    return true;
}

// An address that a range holds but whose instance lies outside its repeat
// bounds has no data of its own.
bool validInstance(const uint8_t* adrs, const BLKADRINFO& r, int len, int index)
{
    if (index < 0 || index >= r.instances)
        return false;
    // The index alone does not prove the address. With repeat spans 4, 16 and 1, a second byte of
    // 16 gives index 16, the same as first byte 1 and second byte 0, so each byte is also held to
    // its own span.
    for (int i = 0; i < len; ++i) {
        if (r.repeatLow[i] != r.repeatHigh[i]
            && adrs[i] - r.lowest[i] > r.repeatHigh[i] - r.repeatLow[i])
            return false;
    }
    return true;
}

// Addresses of at most this many bytes are indexed (packed into 64 bits).
constexpr int kMaxIndexedLen = 8;

// The first byte ends up highest, so 01 02 03 becomes 0x010203. The length is not part of the key,
// so only addresses of equal length may be compared.
uint64_t packed(const uint8_t* adrs, int len)
{
    uint64_t key = 0;
    for (int i = 0; i < len; ++i)
        key = key << 8 | adrs[i];
    return key;
}

} // namespace

CEditorBlk::CEditorBlk() = default;

CEditorBlk::~CEditorBlk() = default;

// Drops the cached address lengths, which belong to the previous formats; until the next load each
// length is asked from the new ones.
void CEditorBlk::setup(CPrmCtrl* owner, const CMidiFormat* formats)
{
    m_owner = owner;
    m_formats = formats;
    m_lenKnown = false;
}

// Returns 0 for an unknown type, for missing formats and for a length over the stack buffers'
// size. Callers treat 0 as a failed lookup, and that is what keeps those buffers from overflowing.
int CEditorBlk::adrsLen(uint16_t midiType) const
{
    if (m_lenKnown && midiType < 256)
        return m_lenOfType[midiType];
    if (!m_formats)
        return 0;
    const int len = m_formats->adrsLen(midiType);
    return len > 0 && len <= kMaxAdrsLen ? len : 0;
}

BLK* CEditorBlk::block(int i)
{
    return i >= 0 && i < blockCount() ? &m_blocks[i] : nullptr;
}

const BLK* CEditorBlk::block(int i) const
{
    return i >= 0 && i < blockCount() ? &m_blocks[i] : nullptr;
}

const CStrArray* CEditorBlk::blockNames(int i) const
{
    return i >= 0 && i < static_cast<int>(m_blockNames.size()) ? &m_blockNames[i] : nullptr;
}

const ASSIGN_RULE_DATA* CEditorBlk::assignRule(int n) const
{
    return n >= 0 && n < assignRuleCount() ? &m_assignRules[n] : nullptr;
}

// ---------------------------------------------------------------------------
// Address arithmetic

int CEditorBlk::instanceCount(const uint8_t* repeatLow, const uint8_t* repeatHigh, int len)
{
    // The product of the spans of all bytes: repeat bounds 0 to 3 and 0 to 15 make 64 instances,
    // and a byte with equal bounds counts as 1.
    int n = 1;
    for (int i = 0; i < len; ++i)
        n *= repeatHigh[i] - repeatLow[i] + 1;
    return n;
}

// Gives the number of the repetition that an address means, counted from 0. The last byte adds
// nothing itself; only its span weighs the byte before it. With lowest 10 00 00, a middle byte
// repeating 0 to 15 and a fixed last byte, 10 05 07 gives 5 * 1 = 5.
int CEditorBlk::adrsIndex(const uint8_t* adrs, int len, const BLKADRINFO& range)
{
    int index = 0;
    for (int i = 0; i + 1 < len; ++i) {
        const uint8_t span = static_cast<uint8_t>(range.repeatHigh[i + 1] - range.repeatLow[i + 1] + 1);
        index += (adrs[i] - range.lowest[i]) * span;
    }
    return index;
}

// Parses n bytes of hex and copies them to count places, stride bytes apart: n 2, stride 4 and
// count 3 fill offsets 0, 4 and 8. The target must have room for the last copy, and stride must be
// at least n, or the copies would overlap their source.
bool CEditorBlk::fillRepeated(const char* hex, uint8_t* target, int n, int stride, int count)
{
    if (!hex || !target || n < 0 || std::strlen(hex) < static_cast<std::size_t>(2 * n))
        return false;
    if (!CByteAlloc::parseHex(hex, target, n))
        return false;
    for (int k = 1; k < count; ++k)
        std::memcpy(target + stride * k, target, n);
    return true;
}

// Builds a sorted list of packed address and position in params. Positions are stored rather than
// pointers, so the list does not depend on where the records lie in memory.
void CEditorBlk::indexParams(BLK& blk, int len)
{
    blk.paramIndex.clear();
    blk.indexedParams = 0;
    blk.indexedLen = 0;
    if (len <= 0 || len > kMaxIndexedLen)
        return;
    blk.paramIndex.reserve(blk.params.size());
    for (std::size_t p = 0; p < blk.params.size(); ++p) {
        const AdrsBytes& a = blk.params[p].adrs;
        if (a.size() != static_cast<std::size_t>(len))
            continue; // a search would pass over it as well
        blk.paramIndex.emplace_back(packed(a.data(), len), static_cast<int>(p));
    }
    // Stable, then the first of equal addresses kept: the search finds the
    // first parameter of the list with the address.
    std::stable_sort(blk.paramIndex.begin(), blk.paramIndex.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    blk.paramIndex.erase(std::unique(blk.paramIndex.begin(), blk.paramIndex.end(),
                                     [](const auto& x, const auto& y) { return x.first == y.first; }),
                         blk.paramIndex.end());
    // paramOf compares these two values with the live list and uses the index only when both
    // agree. The zeros set at the start therefore turn the index off for addresses too long to
    // pack.
    blk.indexedParams = blk.params.size();
    blk.indexedLen = len;
}

// Builds, for each MIDI type, a table from the first two address bytes to the blocks that may hold
// such an address. The lists of all keys lie in one array, and start[key] to start[key + 1] marks
// one key's part.
void CEditorBlk::indexBlocks()
{
    m_blockIndex.clear();
    m_indexedBlocks = 0;
    // Block numbers are stored in 16 bits. With more blocks the recorded count stays 0, which
    // makes findBlock search the list instead.
    if (m_blocks.size() > 0xFFFF)
        return;
    std::vector<uint16_t> types;
    for (const BLK& blk : m_blocks) {
        const auto type = static_cast<uint16_t>(blk.midiType);
        if (std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
    }
    constexpr int kKeys = 0x10000;
    for (const uint16_t type : types) {
        const int len = adrsLen(type);
        BlockIndex index;
        index.midiType = type;
        // Counted first, then filled, so that each list is in block order.
        std::vector<uint32_t> count(kKeys + 1, 0);
        // Visits each two-byte key that a block's ranges cover. An address of one byte uses 0 as
        // its second byte, and findBlock must form its key in the same way.
        auto forEachKey = [&](const BLK& blk, auto&& visit) {
            std::vector<bool> seen; // a key once per block, however many ranges hold it
            for (const BLKADRINFO& r : blk.ranges) {
                if (r.lowest.empty() || r.highest.empty())
                    continue;
                const int lo1 = len >= 2 ? r.lowest[1] : 0;
                const int hi1 = len >= 2 ? r.highest[1] : 0;
                for (int a = r.lowest[0]; a <= r.highest[0]; ++a) {
                    for (int b = lo1; b <= hi1; ++b) {
                        const int key = a << 8 | b;
                        if (seen.empty())
                            seen.assign(kKeys, false);
                        if (seen[key])
                            continue;
                        seen[key] = true;
                        visit(key);
                    }
                }
            }
        };
        for (const BLK& blk : m_blocks) {
            // Counted one place higher, so that the running sum below turns counts into starts. If
            // key 5 has two blocks and key 7 has one, start[5] is 0, start[6] and start[7] are 2
            // and start[8] is 3.
            if (static_cast<uint16_t>(blk.midiType) == type)
                forEachKey(blk, [&](int key) { ++count[key + 1]; });
        }
        for (int k = 0; k < kKeys; ++k)
            count[k + 1] += count[k];
        // The starts are copied before the fill, because the fill uses count[key] as a write
        // position and moves it on with each block.
        index.start = count;
        index.blocks.assign(count[kKeys], 0);
        for (int b = 0; b < blockCount(); ++b) {
            if (static_cast<uint16_t>(m_blocks[b].midiType) == type)
                forEachKey(m_blocks[b], [&](int key) { index.blocks[count[key]++] = static_cast<uint16_t>(b); });
        }
        m_blockIndex.push_back(std::move(index));
    }
    m_indexedBlocks = m_blocks.size();
}

// ---------------------------------------------------------------------------
// Loading

bool CEditorBlk::load(const QString& path)
{
    // A map is loaded once; a second load starts from an empty one.
    m_blocks.clear();
    m_blockNames.clear();
    m_assignRules.clear();
    m_partMode = EDITBLK_PART_MODE();
    m_disabledCommands.clear();
    m_partAddresses.clear();
    m_blockIndex.clear();
    m_indexedBlocks = 0;
    m_lenKnown = false;
    // The table is filled through adrsLen itself, which looks into the table once m_lenKnown is
    // set. The flag must therefore stay false until all 256 entries are written.
    if (m_formats) {
        for (int t = 0; t < 256; ++t)
            m_lenOfType[t] = static_cast<int8_t>(adrsLen(static_cast<uint16_t>(t)));
        m_lenKnown = true;
    }
    m_path = path;
    CIniFileJob ini(path);
    if (!ini.isOpen() || !loadCommonInfo(ini))
        return false;
    // The modes read from common_info decide which sections are required: voice_mode and part_mode
    // must exist only when their mode is not 0, while missing voice name data is never an error.
    if (m_common.voiceMode && !loadVoiceMode(ini))
        return false;
    loadVoiceNameInfo(ini);
    if (m_common.partMode && !loadPartMode(ini))
        return false;
    if (!loadDisabledCommands(ini) || !loadAssignRules(ini))
        return false;
    const bool blocksRead = loadBlocks(ini, m_blocks, m_common.editMode ? &m_blockNames : nullptr);
    // Done before the result is looked at, so that blocks read ahead of a failure are indexed too.
    indexBlocks();
    if (!blocksRead)
        return false;
    if (!loadSaveInfo(ini) || !loadSoloMuteInfo(ini))
        return false;
    return m_links.load(path, m_formats);
}

// Only edit_mode is required. The part, store and voice modes fall back to 0, while init_file,
// lib_mode and initial_edit keep the value they had when their key is missing.
bool CEditorBlk::loadCommonInfo(CIniFileJob& ini)
{
    if (!ini.findSection("common_info") || !ini.readInt("edit_mode", &m_common.editMode))
        return false;
    char text[512];
    if (ini.readString("init_file", text))
        m_common.initFile = QString::fromLatin1(text);
    if (!ini.readInt("part_mode", &m_common.partMode))
        m_common.partMode = 0;
    Tokens t;
    if (DefRows::read(ini, "lib_mode", &t)) {
        m_common.libMode[0] = DefRows::toInt(t, 0);
        m_common.libMode[1] = DefRows::toInt(t, 1);
    }
    if (DefRows::read(ini, "initial_edit", &t)) {
        m_common.initialEdit[0] = DefRows::toInt(t, 0);
        m_common.initialEdit[1] = DefRows::toInt(t, 1);
    }
    if (!ini.readInt("store_mode", &m_common.storeMode))
        m_common.storeMode = 0;
    if (!ini.readInt("voice_mode", &m_common.voiceMode))
        m_common.voiceMode = 0;
    return true;
}

bool CEditorBlk::loadVoiceMode(CIniFileJob& ini)
{
    Tokens t;
    int mode = 0;
    if (!ini.findSection("voice_mode") || !DefRows::read(ini, "midi_format", &t))
        return false;
    // The first token is the length of the message and the second holds that many bytes; a
    // negative length is refused before it can reach the conversion.
    const int n = DefRows::toInt(t, 0);
    if (n < 0 || !DefRows::toBytes(t, 1, n, &m_voiceMode.message))
        return false;
    if (!ini.readInt("data_pos", &m_voiceMode.dataPos))
        return false;
    if (!ini.readInt("mode_on", &mode))
        return false;
    m_voiceMode.modeOn = static_cast<uint8_t>(mode);
    if (!ini.readInt("mode_off", &mode))
        return false;
    m_voiceMode.modeOff = static_cast<uint8_t>(mode);
    return true;
}

void CEditorBlk::loadVoiceNameInfo(CIniFileJob& ini)
{
    if (!ini.findSection("voice_name_info"))
        return;
    int v = 0;
    if (ini.readInt("terminator", &v))
        m_nameTerminator = static_cast<uint8_t>(v);
    // Character lists: a missing key leaves 0 in its place.
    auto readChars = [&](const char* countKey, const char* format, std::vector<uint8_t>& out) {
        // A count that is missing or not positive leaves the list as it was, and one over 256 is
        // cut to 256. The keys are the plain numbers for the one list and "head0", "head1" and so
        // on for the other, so both fit in the same section.
        int n = 0;
        if (!ini.readInt(countKey, &n) || n <= 0)
            return;
        n = std::min(n, 256);
        out.assign(n, 0);
        char key[32];
        for (int i = 0; i < n; ++i) {
            std::snprintf(key, sizeof key, format, i);
            if (ini.readInt(key, &v))
                out[i] = static_cast<uint8_t>(v);
        }
    };
    readChars("invalid_num", "%d", m_invalidChars);
    readChars("invalid_head_num", "head%d", m_invalidHeadChars);
}

bool CEditorBlk::loadPartMode(CIniFileJob& ini)
{
    EDITBLK_PART_MODE& pm = m_partMode;
    int v = 0;
    if (!ini.findSection("part_mode"))
        return false;
    if (!ini.readInt("part_max", &v))
        return false;
    pm.partMax = static_cast<uint8_t>(v);
    if (!ini.readInt("board_max", &v))
        return false;
    pm.boardMax = static_cast<uint8_t>(v);
    if (!ini.readInt("automatic_midi_ch", &pm.automaticMidiCh))
        pm.automaticMidiCh = 0;
    if (!ini.readInt("data_pos", &pm.dataPos) || !ini.readInt("data_status", &pm.dataStatus)
        || !ini.readInt("waitTime", &pm.waitTime))
        return false;
    int n = 0;
    if (!DefRows::readCount(ini, "size", &n))
        return false;
    Tokens t;
    for (int i = 0; i < n; ++i) {
        if (!DefRows::read(ini, i, &t) || t.size() < 4)
            return false;
        PARTASSIGN_DATA a;
        a.midiType = static_cast<int16_t>(DefRows::toInt(t, 0));
        // The type has to be read first, because it decides how many address bytes the next token
        // must give. In the same way the data length in token 2 is needed before token 3 can be
        // converted.
        const int len = adrsLen(static_cast<uint16_t>(a.midiType));
        if (!len || !DefRows::toBytes(t, 1, len, &a.adrs))
            return false;
        a.dataLen = static_cast<uint8_t>(DefRows::toInt(t, 2));
        if (!DefRows::toBytes(t, 3, a.dataLen, &a.data))
            return false;
        // The fifth token is optional, and 65535 stands for an entry without a number.
        a.number = t.size() > 4 ? static_cast<uint16_t>(DefRows::toInt(t, 4)) : 65535;
        pm.assignments.push_back(std::move(a));
    }
    return true;
}

// The section may be absent, but once it is there each number from 0 to size - 1 must have a
// value, or the load fails.
bool CEditorBlk::loadDisabledCommands(CIniFileJob& ini)
{
    if (!ini.findSection("disable_cmd"))
        return true;
    int n = 0;
    if (!DefRows::readCount(ini, "size", &n))
        return false;
    for (int i = 0; i < n; ++i) {
        int v = 0;
        if (!ini.readInt(std::to_string(i).c_str(), &v))
            return false;
        m_disabledCommands.push_back(static_cast<unsigned int>(v));
    }
    return true;
}

bool CEditorBlk::loadAssignRules(CIniFileJob& ini)
{
    std::vector<std::string> names;
    if (!ini.findSection("AssignRule"))
        return true;
    if (!readSectionNames(ini, "AssignRule", &names))
        return false;
    const int n = static_cast<int>(names.size());
    // All rules are created before their entries are read, so that rule i always belongs to
    // names[i], including a rule that turns out to have no section.
    for (int i = 0; i < n; ++i) {
        ASSIGN_RULE_DATA rule;
        rule.name = QString::fromLatin1(names[i].c_str());
        m_assignRules.push_back(std::move(rule));
    }
    Tokens t;
    for (int i = 0; i < n; ++i) {
        if (!ini.findSection(names[i].c_str()))
            continue; // a rule without a section of its own has no entries
        int m = 0;
        if (!DefRows::readCount(ini, "size", &m))
            return false;
        // Declared outside the entry loop so that it carries over from one entry to the next. If
        // entry 0 itself is missing, it is stored as 0, 0.
        ASSIGN_RULE_INFO entry{0, 0};
        for (int j = 0; j < m; ++j) {
            // A missing entry repeats the one before it.
            if (DefRows::read(ini, j, &t)) {
                entry.pos = DefRows::toInt(t, 0);
                entry.source = DefRows::toInt(t, 1);
            }
            m_assignRules[i].entries.push_back(entry);
        }
    }
    return true;
}

bool CEditorBlk::loadBlocks(CIniFileJob& ini, std::vector<BLK>& blocks,
                            std::vector<CStrArray>* nameLists) const
{
    std::vector<std::string> names;
    if (!readSectionNames(ini, "block_list", &names))
        return false;
    const int n = static_cast<int>(names.size());
    // The records are kept by pointer by the lookups: the table must not
    // move once it is filled.
    blocks.reserve(blocks.size() + n);
    if (nameLists)
        nameLists->reserve(nameLists->size() + n);
    for (int i = 0; i < n; ++i) {
        if (!ini.findSection(names[i].c_str()))
            return false;
        // The block joins the list before it is read. If reading fails, it stays as the last one
        // with whatever was filled in, and the name list, where kept, still has one entry per
        // block.
        blocks.emplace_back();
        CStrArray* list = nullptr;
        if (nameLists) {
            nameLists->emplace_back();
            list = &nameLists->back();
        }
        const bool read = loadBlock(ini, blocks.back(), list);
        indexParams(blocks.back(), adrsLen(static_cast<uint16_t>(blocks.back().midiType)));
        if (!read)
            return false;
    }
    return true;
}

// Expects ini to stand at the block's own section. The order is fixed by need: the type gives the
// address length, the length is needed for the ranges, and the parameter lines are checked against
// both the ranges and the image size.
bool CEditorBlk::loadBlock(CIniFileJob& ini, BLK& blk, CStrArray* names) const
{
    Tokens t;
    int v = 0;
    if (!ini.readInt("MemSize", &v) || v < 0 || v > kMaxMemSize)
        return false;
    blk.memSize = v;
    // Three images of equal size share one layout, so a position worked out for one is valid in
    // the others.
    blk.initImage.assign(v, 0);
    blk.curImage.assign(v, 0);
    blk.secondImage.assign(v, 0);

    if (!DefRows::read(ini, "midi", &t))
        return false;
    blk.midiType = static_cast<int16_t>(DefRows::toInt(t, 0) & 0xFF);
    const int len = adrsLen(static_cast<uint16_t>(blk.midiType));
    if (!len)
        return false;
    // Lookups go by midiType, while setParamData sends with midiFormat; without a key of its own
    // the block sends in the type it is found by.
    blk.midiFormat = ini.readInt("midiformat", &v) ? static_cast<uint16_t>(v)
                                                   : static_cast<uint16_t>(blk.midiType);

    if (!DefRows::read(ini, "adrsInfoSize", &t))
        return false;
    const int rangeCount = DefRows::toInt(t, 0) & 0xFF;
    char key[32];
    for (int r = 0; r < rangeCount; ++r) {
        std::snprintf(key, sizeof key, "info%d", r);
        if (!DefRows::read(ini, key, &t) || t.size() < 5)
            return false;
        BLKADRINFO info;
        if (!DefRows::toBytes(t, 0, len, &info.lowest) || !DefRows::toBytes(t, 1, len, &info.highest)
            || !DefRows::toBytes(t, 2, len, &info.repeatLow)
            || !DefRows::toBytes(t, 3, len, &info.repeatHigh))
            return false;
        // The distance in bytes between the data of two neighbouring instances.
        info.step = static_cast<uint8_t>(DefRows::toInt(t, 4));
        // Reversed bounds are refused here, because the span arithmetic that follows counts on
        // every span being at least 1.
        for (int i = 0; i < len; ++i) {
            if (info.repeatHigh[i] < info.repeatLow[i] || info.highest[i] < info.lowest[i])
                return false;
        }
        if (!instancesDistinct(info, len))
            return false;
        info.instances = instanceCount(info.repeatLow.data(), info.repeatHigh.data(), len);
        blk.ranges.push_back(std::move(info));
    }

    char name[512];
    if (!ini.readString("Name", name))
        return false;
    blk.name = name;
    if (!DefRows::read(ini, "BlkPrmSize", &t))
        return false;
    // Parameters and lines are counted apart, since a parameter takes one line per byte: three
    // parameters of 1, 2 and 1 bytes need a BlkPrmSize of 3 and a size of 4.
    const int prmCount = DefRows::toInt(t, 0) & 0xFF;
    if (!DefRows::read(ini, "size", &t))
        return false;
    blk.lineCount = static_cast<int16_t>(DefRows::toInt(t, 0));
    if (blk.lineCount < 0)
        return false;

    int j = 0;
    int p = 0;
    while (j < blk.lineCount && p < prmCount) {
        // A parameter's first line holds, in this order, address, range number, offset, size,
        // minimum, maximum, initial value, assign style, display style, link and, if present, a
        // name.
        if (!DefRows::read(ini, j, &t) || t.size() < 10)
            return false;
        BLKPRM prm;
        prm.rangeIndex = static_cast<uint8_t>(DefRows::toInt(t, 1));
        if (prm.rangeIndex >= blk.ranges.size())
            return false;
        const BLKADRINFO& r = blk.ranges[prm.rangeIndex];
        prm.adrs.assign(len, 0);
        if (!DefRows::toBytes(t, 0, len, prm.adrs.data()) || !inRange(prm.adrs.data(), r, len))
            return false;
        // The address is stored in its reduced form, because lookups reduce theirs in the same way
        // and then compare for equality. A record stored otherwise would never be found.
        canonicalOf(prm.adrs.data(), r, len, prm.adrs.data());
        prm.offset = static_cast<int16_t>(DefRows::toInt(t, 2));
        prm.size = prm.layoutSize = static_cast<uint8_t>(DefRows::toInt(t, 3));
        const int size = prm.size;
        const int count = r.instances;
        // Every instance's data must lie inside the images, one apart from
        // the next.
        if (size == 0 || prm.offset < 0 || (count > 1 && r.step < size)
            || prm.offset + static_cast<long>(r.step) * (count - 1) + size > blk.memSize)
            return false;
        // The limits lie instance after instance, size bytes each, so byte k of instance i is at k
        // + size * i.
        prm.minimum.assign(static_cast<std::size_t>(size) * count, 0);
        prm.maximum.assign(static_cast<std::size_t>(size) * count, 0);
        // Stores the limits and initial value of byte k for all instances, as the file gives them
        // only once. With offset 4 and step 8, byte 1 of instance 2 lies at 4 + 1 + 16 = 21 in the
        // images.
        auto putByte = [&](int k, const Tokens& line) {
            const uint8_t lo = static_cast<uint8_t>(DefRows::toHex(line, 4));
            const uint8_t hi = static_cast<uint8_t>(DefRows::toHex(line, 5));
            const uint8_t init = static_cast<uint8_t>(DefRows::toHex(line, 6));
            for (int i = 0; i < count; ++i) {
                prm.minimum[k + size * i] = lo;
                prm.maximum[k + size * i] = hi;
                const int place = prm.offset + k + r.step * i;
                blk.initImage[place] = blk.curImage[place] = blk.secondImage[place] = init;
            }
        };
        putByte(0, t);
        prm.assignStyles.assign(count, static_cast<int16_t>(DefRows::toInt(t, 7)));
        prm.dispStyles.assign(count, static_cast<int16_t>(DefRows::toInt(t, 8)));
        prm.link = static_cast<uint16_t>(DefRows::toInt(t, 9));
        const QString prmName = t.size() > 10 ? QString::fromLatin1(t[10].c_str()) : QString();
        for (int i = 0; i < count; ++i)
            prm.names.append(prmName);
        if (names)
            names->append(prmName);
        ++j;
        // The further lines of a parameter supply only tokens 4 to 6 for one more byte each;
        // everything else was settled by the first line. Running out of lines within a parameter
        // fails the load.
        for (int k = 1; k < size; ++k, ++j) {
            if (j >= blk.lineCount || !DefRows::read(ini, j, &t) || t.size() < 7)
                return false;
            putByte(k, t);
        }
        blk.params.push_back(std::move(prm));
        ++p;
    }
    // The lines must hold exactly the declared parameters.
    return p == prmCount && j == blk.lineCount;
}

// An absent section is no error and leaves the modes as they are; a present one must give both
// keys.
bool CEditorBlk::loadSaveInfo(CIniFileJob& ini)
{
    if (!ini.findSection("save_info"))
        return true;
    int v = 0;
    if (!ini.readInt("custom_mode", &v))
        return false;
    m_customMode = v != 0;
    return ini.readInt("save_mode", &m_saveMode);
}

bool CEditorBlk::loadSoloMuteInfo(CIniFileJob& ini)
{
    if (!ini.findSection("solo_mute_info"))
        return true;
    int v = 0;
    if (!ini.readInt("solo_mode", &v))
        return false;
    m_soloMode = v != 0;
    if (!ini.readInt("mute_mode", &v))
        return false;
    m_muteMode = v != 0;
    if (!ini.readInt("midi_format", &m_soloMuteType))
        return false;
    const int len = adrsLen(static_cast<uint16_t>(m_soloMuteType));
    int n = 0;
    if (!len || !ini.readInt("size", &n) || n < 0 || n > 256)
        return false;
    // The flags get their full size even if some address rows are missing, so there can be fewer
    // part addresses than flags.
    m_soloFlags.assign(n, 0);
    m_muteFlags.assign(n, 0);
    Tokens t;
    for (int i = 0; i < n; ++i) {
        // A missing key appends nothing: later parts move up one place.
        if (!DefRows::read(ini, i, &t))
            continue;
        AdrsBytes a;
        if (!DefRows::toBytes(t, 0, len, &a))
            return false;
        m_partAddresses.push_back(std::move(a));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Lookups

bool CEditorBlk::adrsInBlock(const uint8_t* adrs, const BLK& blk, uint8_t* canonical) const
{
    const int len = adrsLen(static_cast<uint16_t>(blk.midiType));
    if (!len || !adrs)
        return false;
    // The first range that holds the address wins and also decides the reduced form, so the order
    // of the ranges matters where they overlap.
    for (const BLKADRINFO& r : blk.ranges) {
        if (inRange(adrs, r, len)) {
            if (canonical)
                canonicalOf(adrs, r, len, canonical);
            return true;
        }
    }
    return false;
}

// Finds the block for an address, gives the reduced address and lets a plug-in board take the
// block's place. On failure *out is left untouched.
bool CEditorBlk::findBlockOf(uint16_t midiType, const uint8_t* adrs, uint8_t* canonical,
                             BLK** out) const
{
    BLK* found = nullptr;
    if (!findBlock(midiType, adrs, &found) || !adrsInBlock(adrs, *found, canonical))
        return false;
    // The board is asked with the block already found, and the reduced address comes from that
    // block's ranges and not from the board's. A board without a matching block leaves the map's
    // own one in use.
    if (m_boards) {
        if (BLK* board = m_boards->findBlockByName(*found))
            found = board;
    }
    *out = found;
    return true;
}

bool CEditorBlk::findBlock(uint16_t midiType, const uint8_t* adrs, BLK** out) const
{
    const int len = adrsLen(midiType);
    if (!len || !adrs)
        return false;
    // The index counts only while it covers as many blocks as the list holds. Both ways return the
    // first block in list order whose type and range fit.
    if (m_indexed && m_indexedBlocks == m_blocks.size()) {
        for (const BlockIndex& type : m_blockIndex) {
            if (type.midiType != midiType)
                continue;
            const int key = adrs[0] << 8 | (len >= 2 ? adrs[1] : 0);
            // The key covers just two bytes, so these are candidates, and each one's ranges are
            // still tested over the full length.
            for (uint32_t i = type.start[key]; i < type.start[key + 1]; ++i) {
                const BLK& blk = m_blocks[type.blocks[i]];
                for (const BLKADRINFO& r : blk.ranges) {
                    if (inRange(adrs, r, len)) {
                        *out = const_cast<BLK*>(&blk);
                        return true;
                    }
                }
            }
            return false;
        }
        return false;
    }
    for (const BLK& blk : m_blocks) {
        if (static_cast<uint16_t>(blk.midiType) != midiType)
            continue;
        for (const BLKADRINFO& r : blk.ranges) {
            if (inRange(adrs, r, len)) {
                *out = const_cast<BLK*>(&blk);
                return true;
            }
        }
    }
    return false;
}

// Turns a type and address into block, parameter, repetition and byte position. The value calls
// below rely on its checks: after success the parameter's bytes lie wholly inside the current
// image. *out is written only then.
bool CEditorBlk::locate(uint16_t midiType, const uint8_t* adrs, Located* out) const
{
    const int len = adrsLen(midiType);
    uint8_t canonical[kMaxAdrsLen];
    BLK* blk = nullptr;
    if (!len || !findBlockOf(midiType, adrs, canonical, &blk))
        return false;
    if (BLKPRM* found = paramOf(*blk, canonical, len)) {
        BLKPRM& prm = *found;
        if (prm.rangeIndex >= blk->ranges.size())
            return false;
        const BLKADRINFO& r = blk->ranges[prm.rangeIndex];
        // Taken from the full address, since the reduced one has lost the repetition.
        const int index = adrsIndex(adrs, len, r);
        if (!validInstance(adrs, r, len, index))
            return false;
        // With offset 4, step 8 and repetition 5 the data starts at 4 + 40 = 44.
        const int place = prm.offset + r.step * index;
        if (place < 0 || place + prm.size > static_cast<int>(blk->curImage.size()))
            return false;
        out->blk = blk;
        out->prm = &prm;
        out->index = index;
        out->place = place;
        return true;
    }
    return false;
}

// Expects an address already reduced by canonicalOf. Where several parameters share an address,
// the index and the plain search both give the first of the list.
BLKPRM* CEditorBlk::paramOf(BLK& blk, const uint8_t* canonical, int len) const
{
    if (m_indexed && blk.indexedLen == len && blk.indexedParams == blk.params.size()) {
        const uint64_t key = packed(canonical, len);
        const auto it = std::lower_bound(blk.paramIndex.begin(), blk.paramIndex.end(), key,
                                         [](const auto& x, uint64_t k) { return x.first < k; });
        return it != blk.paramIndex.end() && it->first == key ? &blk.params[it->second] : nullptr;
    }
    for (BLKPRM& prm : blk.params) {
        if (prm.adrs.size() == static_cast<std::size_t>(len) && std::memcmp(prm.adrs.data(), canonical, len) == 0)
            return &prm;
    }
    return nullptr;
}

bool CEditorBlk::findParam(uint16_t midiType, const uint8_t* adrs, BLK** blk, BLKPRM** prm) const
{
    Located at;
    if (!locate(midiType, adrs, &at))
        return false;
    // Either result pointer may be null. What is returned points into the map itself, so it must
    // not be kept across a new load.
    if (blk)
        *blk = at.blk;
    if (prm)
        *prm = at.prm;
    return true;
}

bool CEditorBlk::paramExists(uint16_t midiType, const uint8_t* adrs) const
{
    Located at;
    return locate(midiType, adrs, &at);
}

bool CEditorBlk::paramInfo(uint16_t midiType, const uint8_t* adrs, PRM_INFO* out) const
{
    Located at;
    if (!out || !locate(midiType, adrs, &at))
        return false;
    const BLKPRM& prm = *at.prm;
    const std::size_t x = at.index;
    out->size = prm.size;
    out->link = prm.link;
    // Styles and names are held once per instance, so they are picked by the repetition the
    // address stands for.
    out->assignStyle = prm.assignStyles[x];
    out->dispStyle = prm.dispStyles[x];
    out->name = prm.names.at(at.index);
    out->minimum = prm.minimum.data() + prm.size * x;
    out->maximum = prm.maximum.data() + prm.size * x;
    return true;
}

// Finds the counterpart of a block by type, memory size, line count and name, which must all
// agree. Parameters and image contents are not compared, and the first match is returned.
bool CEditorBlk::matchBlock(const BLK& key, BLK** out) const
{
    for (const BLK& blk : m_blocks) {
        if (blk.midiType == key.midiType && blk.memSize == key.memSize
            && blk.lineCount == key.lineCount && blk.name == key.name) {
            *out = const_cast<BLK*>(&blk);
            return true;
        }
    }
    return false;
}

bool CEditorBlk::nthParamAddress(uint16_t midiType, const uint8_t* adrs, int n, AdrsBytes* out) const
{
    Located at;
    if (!out || !locate(midiType, adrs, &at))
        return false;
    // The parameter's place in the list comes from its address in the array; n then moves from
    // there, and may be negative. The result is the stored address, so it names the first
    // repetition whichever one adrs named.
    const long m = at.prm - at.blk->params.data();
    const long target = m + n;
    if (target < 0 || target >= static_cast<long>(at.blk->params.size()))
        return false;
    *out = at.blk->params[target].adrs;
    return true;
}

bool CEditorBlk::blockParamAddress(int block, int n, uint8_t out[3]) const
{
    const BLK* blk = this->block(block);
    if (!blk || n < 0 || n >= blk->memSize || blk->params.empty())
        return false;
    const int count = static_cast<int>(blk->params.size());
    // n runs through all parameters once for each repetition: with 10 parameters, n 23 is
    // parameter 3 of repetition 2.
    const int r = n / count;
    const int k = n % count;
    const AdrsBytes& a = blk->params[k].adrs;
    for (int i = 0; i < 3; ++i)
        out[i] = i < static_cast<int>(a.size()) ? a[i] : 0;
    if (r != 0) {
        if (blk->ranges.empty())
            return false;
        const BLKADRINFO& range = blk->ranges[0];
        // The repetition goes into the first of the three bytes whose upper repeat bound in range
        // 0 is not 0. Without such a byte only the first round of parameters has an address.
        int j = -1;
        for (int i = 0; i < 3 && i < static_cast<int>(range.repeatHigh.size()); ++i) {
            if (range.repeatHigh[i] != 0) {
                j = i;
                break;
            }
        }
        if (j < 0)
            return false;
        out[j] = static_cast<uint8_t>(range.repeatLow[j] + r);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Values

bool CEditorBlk::imageBytes(uint16_t midiType, const uint8_t* adrs, bool initial, uint8_t** data,
                            uint8_t* size)
{
    Located at;
    if (!locate(midiType, adrs, &at))
        return false;
    // The caller gets a pointer into the image and not a copy. Writing through it changes the
    // stored value without a message or any links, and the pointer ends with the next load.
    if (data)
        *data = (initial ? at.blk->initImage : at.blk->curImage).data() + at.place;
    if (size)
        *size = at.prm->size;
    return true;
}

bool CEditorBlk::paramData(uint16_t midiType, const uint8_t* adrs, uint8_t** data, uint8_t* size)
{
    return imageBytes(midiType, adrs, false, data, size);
}

bool CEditorBlk::paramInitData(uint16_t midiType, const uint8_t* adrs, uint8_t** data, uint8_t* size)
{
    return imageBytes(midiType, adrs, true, data, size);
}

// Copies the current bytes and returns how many; 0 means that the address is unknown. The out
// buffer needs room for the parameter's size, which can be up to 255.
uint8_t CEditorBlk::readParamData(uint16_t midiType, const uint8_t* adrs, uint8_t* out) const
{
    Located at;
    if (!out || !locate(midiType, adrs, &at))
        return 0;
    std::memcpy(out, at.blk->curImage.data() + at.place, at.prm->size);
    return at.prm->size;
}

bool CEditorBlk::readParamBytes(uint16_t midiType, const uint8_t* adrs, uint8_t* out, int delta) const
{
    Located at;
    if (!out || !locate(midiType, adrs, &at))
        return false;
    // delta moves the start of the read in bytes while the length stays the parameter's own. The
    // check is against the whole image, so the read may reach the data of other parameters but
    // never leaves the block.
    const long from = static_cast<long>(at.place) + delta;
    if (from < 0 || from + at.prm->size > static_cast<long>(at.blk->curImage.size()))
        return false;
    std::memcpy(out, at.blk->curImage.data() + from, at.prm->size);
    return true;
}

bool CEditorBlk::transmit(uint16_t midiFormat, const uint8_t* adrs, const uint8_t* data, int size) const
{
    // Without an owner there is nobody to send through, and that counts as success, so values can
    // still be set.
    if (!m_owner)
        return true;
    CMidiCtrl ctrl(m_owner, 0);
    ctrl.sendParam(static_cast<int16_t>(midiFormat), adrs, data, static_cast<uint16_t>(size), -1);
    return !ctrl.refused();
}

bool CEditorBlk::setParamData(uint16_t midiType, const uint8_t* adrs, const uint8_t* data,
                              unsigned int* linked, int applyLinks, int transmitIt)
{
    // Cleared before any check, so the caller finds 0 after a failure as well.
    if (linked)
        *linked = 0;
    Located at;
    if (!data || !locate(midiType, adrs, &at))
        return false;
    // The size is held in a byte, so it is at most 255 and fits the 256-byte buffers below.
    const int size = at.prm->size;
    const uint16_t link = at.prm->link;
    // The caller may hand over the image's own bytes.
    uint8_t copy[256];
    std::memcpy(copy, data, size);
    uint8_t old[256];
    // The old bytes must be saved before the new ones go in, as they are the only way back if the
    // message is refused.
    std::memcpy(old, at.blk->curImage.data() + at.place, size);
    std::memcpy(at.blk->curImage.data() + at.place, copy, size);
    // A part silenced by solo or mute skips the sending, not the change: the new value stays in
    // the image and the call succeeds.
    if (transmitIt && soloMuteAllows(midiType, adrs, adrsLen(midiType))
        && !transmit(at.blk->midiFormat, adrs, copy, size)) {
        // A value whose message cannot go out is not taken: the editor
        // would show what the instrument never got.
        std::memcpy(at.blk->curImage.data() + at.place, old, size);
        return false;
    }
    // Links come last, so a refused value never spreads to other parameters. They work from the
    // copy and not from the image.
    if (applyLinks && link != kNoLink) {
        applyLinkValues(midiType, adrs, copy, size, link);
        if (linked)
            *linked = 1;
    }
    return true;
}

// Replaces the whole current image of the block that holds the address, whichever of its addresses
// is given. No message is sent and no links are applied. Longer data is accepted and its tail
// ignored.
bool CEditorBlk::setBlockData(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, int length)
{
    BLK* blk = nullptr;
    uint8_t canonical[kMaxAdrsLen];
    if (!data || !findBlockOf(midiType, adrs, canonical, &blk))
        return false;
    if (length < blk->memSize)
        return false;
    std::memcpy(blk->curImage.data(), data, blk->memSize);
    return true;
}

// Changes limits, styles, names, link and size of a parameter. The size may shrink below
// layoutSize but never grow past it, since the next instance's data may begin there.
bool CEditorBlk::replaceParam(uint16_t midiType, const uint8_t* adrs, const BLKPRM& prm)
{
    Located at;
    if (!locate(midiType, adrs, &at))
        return false;
    BLKPRM& old = *at.prm;
    // The record must keep the layout the images and arrays were made for.
    if (prm.adrs != old.adrs || prm.rangeIndex != old.rangeIndex || prm.offset != old.offset
        || prm.layoutSize != old.layoutSize || prm.size == 0 || prm.size > old.layoutSize
        || prm.minimum.size() != old.minimum.size() || prm.maximum.size() != old.maximum.size()
        || prm.assignStyles.size() != old.assignStyles.size()
        || prm.dispStyles.size() != old.dispStyles.size() || prm.names.count() != old.names.count())
        return false;
    // Overwritten in place: pointers to the record stay valid, and the address index still fits
    // because the address cannot have changed.
    old = prm;
    return true;
}

// ---------------------------------------------------------------------------
// Solo and mute

bool CEditorBlk::setSolo(int part, bool on)
{
    // Refused while solo is not enabled by the file, and for a part outside the declared size.
    if (!m_soloMode || part < 0 || part >= static_cast<int>(m_soloFlags.size()))
        return false;
    m_soloFlags[part] = on ? 1 : 0;
    return true;
}

bool CEditorBlk::setMute(int part, bool on)
{
    if (!m_muteMode || part < 0 || part >= static_cast<int>(m_muteFlags.size()))
        return false;
    m_muteFlags[part] = on ? 1 : 0;
    return true;
}

bool CEditorBlk::isSolo(int part) const
{
    // Flags count only while the mode is on, and an unknown part reads as not solo.
    return m_soloMode && part >= 0 && part < static_cast<int>(m_soloFlags.size()) && m_soloFlags[part];
}

bool CEditorBlk::isMute(int part) const
{
    return m_muteMode && part >= 0 && part < static_cast<int>(m_muteFlags.size()) && m_muteFlags[part];
}

bool CEditorBlk::anySolo() const
{
    return m_soloMode && std::any_of(m_soloFlags.begin(), m_soloFlags.end(), [](uint8_t f) { return f; });
}

bool CEditorBlk::anyMute() const
{
    return m_muteMode && std::any_of(m_muteFlags.begin(), m_muteFlags.end(), [](uint8_t f) { return f; });
}

// Decides whether a change at this address may be sent. An address that belongs to no part is
// always let through, and the type plays no role.
bool CEditorBlk::soloMuteAllows(uint16_t, const uint8_t* adrs, int len) const
{
    int part = -1;
    for (int p = 0; p < partAddressCount(); ++p) {
        const AdrsBytes& a = m_partAddresses[p];
        // Compared over the given length; a shorter part address cannot
        // match and is not read past its end.
        if (len > 0 && static_cast<int>(a.size()) >= len && std::memcmp(a.data(), adrs, len) == 0) {
            part = p;
            break;
        }
    }
    if (part < 0)
        return true;
    // The order of these tests sets the priority: solo beats mute, and any solo silences all parts
    // that are not solo. With parts 0 and 1 and solo on 1, part 0 is held back even when not
    // muted, and part 1 is sent even when muted.
    if (isSolo(part))
        return true;
    if (anySolo())
        return false;
    if (isMute(part))
        return false;
    return true;
}

// Sends a part's current value, or zeros of the same length to silence it. The image is not
// touched, so a later call without silence brings the real value back. It goes straight to
// transmit and does not look at the solo and mute flags, so the caller decides which parts to
// silence.
void CEditorBlk::sendPartState(int part, bool silence)
{
    if (part < 0 || part >= partAddressCount())
        return;
    const uint16_t type = static_cast<uint16_t>(m_soloMuteType);
    const AdrsBytes& a = m_partAddresses[part];
    Located at;
    if (!locate(type, a.data(), &at))
        return;
    uint8_t zeros[256] = {};
    const uint8_t* data = silence ? zeros : at.blk->curImage.data() + at.place;
    transmit(type, a.data(), data, at.prm->size);
}
