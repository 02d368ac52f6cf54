/*
 * Keeps voices as flat byte buffers grouped by category and moves them between these buffers, the
 * images of the parameter blocks and a preset file. init hands over the block table and the
 * formats; load then builds the layout from a definition file and fills the buffers from the
 * images. Reads and writes by parameter address go through blockPlace, which turns an address into
 * an offset in the category's layout, while gatherImage and scatterImage copy whole voices by the
 * same layout. Categories marked current have empty buffers and live in the images alone. The
 * blocks found for each layout are cached under a mutex and looked up again when the plug-in board
 * changes.
 */
#include "CVceMem.h"

#include "CEditorBlk.h"
#include "CMidiFormat.h"
#include "CPrmCtrl.h"
#include "DefRows.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

using DefRows::Tokens;

namespace {

// Bytes of one voice a definition file may ask for: a damaged file must not
// exhaust memory.
constexpr uint32_t kMaxVoiceSize = 1u << 20;
// A voiceNameDefLen of this value leaves the name of an initialised voice at its full length.
constexpr uint16_t kNoLimit = 65535;
// The preset file's stream holds only integers and raw bytes; its version is
// fixed all the same.
constexpr QDataStream::Version kPresetStreamVersion = QDataStream::Qt_6_0;

// A type without a positive address length fails here, before any token is converted.
bool readAddress(const Tokens& t, std::size_t i, int len, VceBytes* out)
{
    return len > 0 && DefRows::toBytes(t, i, len, out);
}

} // namespace

CVceMem::~CVceMem()
{
    clear();
}

// Must run before load, which fails without blocks and formats. The pointers are only borrowed:
// neither clear nor the destructor frees them, so the objects have to outlive their use here.
void CVceMem::init(CEditorBlk* blocks, const CMidiFormat* formats, CPrmCtrl* ctrl)
{
    m_blocks = blocks;
    m_formats = formats;
    m_ctrl = ctrl;
}

void CVceMem::clear()
{
    {
        // The cache goes first and under its own mutex, since it holds block pointers in the order
        // of the categories dropped below. m_backup is not touched.
        std::lock_guard<std::mutex> lock(m_resolvedMutex);
        m_resolvedValid = false;
        m_resolved.clear();
    }
    m_categories.clear();
    m_initial.clear();
    m_duplicates.clear();
    m_templateNames.clear();
    m_templates.clear();
    m_memory.clear();
}

// Clears the old content first, so a failed load does not bring it back. On failure the categories
// read up to that point can remain until the next clear.
bool CVceMem::load(const QString& path)
{
    clear();
    m_path = path;
    if (!m_blocks || !m_formats)
        return false;
    CIniFileJob ini(path);
    std::vector<std::string> names;
    if (!readSectionNames(ini, "voice_memory_category", &names))
        return false;
    int lastType = 0;
    for (const std::string& name : names) {
        VCEMEM_INFO c;
        VCEMEM_MEM_INFO mem;
        if (!readCategory(ini, name.c_str(), &c, &mem))
            return false;
        lastType = c.cateType;
        m_categories.push_back(std::move(c));
        m_memory.push_back(std::move(mem));
    }
    // Every stored voice starts as the parameter memory's initial data.
    for (int i = 0; i < categoryCount(); ++i) {
        // Needs the complete category list and must come before the initial data are taken from
        // voice 0 at the end. Current categories have no buffer to fill.
        for (int v = 0; v < m_categories[i].voiceCount && !m_categories[i].current; ++v)
            storeImageToVoice(i, v);
    }

    Tokens t;
    int size = 0;
    // The section may be missing; a row that cannot be read or names an unknown block still fails
    // the load.
    if (ini.findSection("duplicate_blk")) {
        if (!DefRows::readCount(ini, "size", &size))
            return false;
        uint32_t total = 0;
        // Only the low 8 bits of the count are used: a size of 258 reads 2 rows.
        for (int i = 0; i < (size & 0xFF); ++i) {
            VCEMEM_DUPLICATE_ADRS d;
            if (!DefRows::read(ini, i, &t))
                return false;
            d.midiType = static_cast<uint16_t>(DefRows::toInt(t, 0));
            const int len = m_formats->adrsLen(d.midiType);
            BLK* blk = nullptr;
            if (!readAddress(t, 1, len, &d.adrs) || !readAddress(t, 2, len, &d.dupAdrs)
                || !m_blocks->findBlock(d.midiType, d.adrs.data(), &blk))
                return false;
            // total is a running sum that includes the row's own block: blocks of 16 and 8 bytes
            // give 16 and 24.
            total += static_cast<uint32_t>(blk->memSize);
            d.total = total;
            m_duplicates.push_back(std::move(d));
        }
    }

    if (!readSectionNames(ini, "voice_memory_template", &m_templateNames))
        return false;
    // Keeps the count within 8 bits by its remainder: 300 names leave the first 44, and 256 leave
    // none.
    if (m_templateNames.size() > 255)
        m_templateNames.resize(m_templateNames.size() & 0xFF);
    // The template addresses all use the address length of the last category's cateType.
    const int len = m_formats->adrsLen(static_cast<uint16_t>(lastType));
    for (const std::string& name : m_templateNames) {
        std::vector<PARAM_BLKADRINFO> list;
        // A name without a section still gets an empty list, so m_templates and m_templateNames
        // keep the same index.
        if (ini.findSection(name.c_str(), "voice_memory_template")) {
            if (!DefRows::readCount(ini, "size", &size))
                return false;
            for (int i = 0; i < size; ++i) {
                PARAM_BLKADRINFO p;
                if (!DefRows::read(ini, i, &t))
                    return false;
                p.number = static_cast<uint16_t>(DefRows::toInt(t, 0));
                for (int k = 0; k < 4; ++k) {
                    if (!readAddress(t, 1 + k, len, &p.adrs[k]))
                        return false;
                }
                p.value = static_cast<uint32_t>(DefRows::toInt(t, 5));
                list.push_back(std::move(p));
            }
        }
        m_templates.push_back(std::move(list));
    }

    for (int i = 0; i < categoryCount(); ++i) {
        const VCEMEM_INFO& c = m_categories[i];
        if (c.edit && !c.voices.empty() && !c.voices[0].empty()) {
            const VceBytes& first = c.voices[0];
            // QByteArray copies the bytes, so later edits of voice 0 do not change the initial
            // data that initVoice puts back.
            m_initial.push_back({static_cast<uint32_t>(i),
                                 QByteArray(reinterpret_cast<const char*>(first.data()), static_cast<int>(first.size()))});
        }
    }
    return true;
}

// Reads one category section into c and mem. A missing required key fails the whole category,
// while an optional one keeps the value the struct started with. load appends c and mem together,
// so both lists share one index.
bool CVceMem::readCategory(CIniFileJob& ini, const char* section, VCEMEM_INFO* c, VCEMEM_MEM_INFO* mem)
{
    Tokens t;
    int v = 0;
    char text[kRowSize];
    if (!ini.findSection(section) || !ini.readInt("current", &c->current) || !ini.readString("name", text))
        return false;
    c->name = text;

    if (!DefRows::read(ini, "voice_name_adrs", &t))
        return false;
    c->nameType = static_cast<uint8_t>(DefRows::toInt(t, 0));
    if (!readAddress(t, 1, m_formats->adrsLen(c->nameType), &c->nameAdrs))
        return false;
    c->nameLength = static_cast<uint8_t>(DefRows::toInt(t, 2));
    c->nameValue2 = static_cast<uint16_t>(DefRows::toInt(t, 3));
    if (!DefRows::read(ini, "voice_cate_adrs", &t))
        return false;
    c->cateType = static_cast<uint8_t>(DefRows::toInt(t, 0));
    if (!readAddress(t, 1, m_formats->adrsLen(c->cateType), &c->cateAdrs))
        return false;
    c->cateValue1 = static_cast<uint8_t>(DefRows::toInt(t, 2));
    c->cateValue2 = static_cast<uint16_t>(DefRows::toInt(t, 3));

    if (!ini.readInt("voice_num", &v))
        return false;
    // The count is kept in 8 bits, so a category has at most 255 voices.
    c->voiceCount = static_cast<uint8_t>(v);
    if (!ini.readInt("template", &v))
        return false;
    c->templ = static_cast<uint8_t>(v);
    if (!ini.readInt("edit", &v))
        return false;
    c->edit = static_cast<uint8_t>(v);
    if (ini.readInt("name_duplicate", &v))
        c->nameDuplicate = v;
    if (ini.readInt("voice_def_no", &v))
        c->voiceDefNo = static_cast<uint16_t>(v);
    if (ini.readInt("preset_voice", &v))
        c->presetVoice = v;
    if (ini.readInt("bulk_out_list", &v))
        c->bulkOutList = static_cast<uint16_t>(v);
    if (ini.readInt("voice_name_def_len", &v))
        c->voiceNameDefLen = static_cast<uint16_t>(v);

    int blocks = 0;
    if (!DefRows::readCount(ini, "size", &blocks))
        return false;
    for (int i = 0; i < blocks; ++i) {
        VCEMEM_ADRS a;
        BLK* blk = nullptr;
        if (!DefRows::read(ini, i, &t))
            return false;
        a.midiType = static_cast<uint16_t>(DefRows::toInt(t, 0));
        // A block address must lie in a block of its type: the voice's
        // layout is made of those blocks' sizes.
        if (!readAddress(t, 1, m_formats->adrsLen(a.midiType), &a.adrs)
            || !m_blocks->findBlock(a.midiType, a.adrs.data(), &blk) || blk->memSize < 0)
            return false;
        // Blocks lie one after another in file order: sizes 40 and 24 get offsets 0 and 40, and
        // voiceSize becomes 64. Address lookup, whole-voice copies and preset sizes all rest on
        // this layout.
        a.offset = c->voiceSize;
        a.size = static_cast<uint32_t>(blk->memSize);
        c->voiceSize += a.size;
        if (c->voiceSize > kMaxVoiceSize)
            return false;
        c->blocks.push_back(std::move(a));
    }
    // A current category gets its voiceCount of empty buffers: its voice numbers are valid, but
    // voicePointer returns null for them.
    c->voices.assign(c->voiceCount, c->current ? VceBytes() : VceBytes(c->voiceSize, 0));

    // Without MemoryMaxSize the memory area is not read.
    if (ini.readInt("MemoryMaxSize", &v)) {
        mem->maxSize = static_cast<uint32_t>(v);
        if (DefRows::read(ini, "MemoryAddress", &t)) {
            mem->midiType = static_cast<uint16_t>(DefRows::toInt(t, 0));
            if (!readAddress(t, 1, m_formats->adrsLen(mem->midiType), &mem->adrs))
                return false;
        }
    }
    return true;
}

VCEMEM_CATEGORY CVceMem::categoryInfo(int i) const
{
    VCEMEM_CATEGORY out;
    const VCEMEM_INFO* c = category(i);
    if (!c)
        return out;
    // For a long name strncpy writes no terminator and leaves the last byte alone, so the struct
    // must start zeroed for the name to end there.
    std::strncpy(out.name, c->name.c_str(), sizeof out.name - 1);
    out.templ = c->templ;
    out.voiceCount = c->voiceCount;
    out.edit = c->edit;
    out.nameLength = c->nameLength;
    return out;
}

// The pointer leads into m_categories and is no longer valid after clear or load.
const VCEMEM_INFO* CVceMem::category(int i) const
{
    return i >= 0 && i < categoryCount() ? &m_categories[static_cast<std::size_t>(i)] : nullptr;
}

bool CVceMem::validVoice(int i, int voice) const
{
    const VCEMEM_INFO* c = category(i);
    return c && voice >= 0 && voice < static_cast<int>(c->voices.size());
}

// Null for a bad index and also for an empty buffer. In the second case size is still written, so
// test the pointer and not the size.
uint8_t* CVceMem::voicePointer(int i, int voice, uint32_t* size)
{
    if (!validVoice(i, voice))
        return nullptr;
    VCEMEM_INFO& c = m_categories[static_cast<std::size_t>(i)];
    if (size)
        *size = c.voiceSize;
    VceBytes& buffer = c.voices[static_cast<std::size_t>(voice)];
    return buffer.empty() ? nullptr : buffer.data();
}

const QByteArray* CVceMem::initialData(int i) const
{
    for (const VCEMEM_INIT_INFO& init : m_initial) {
        if (static_cast<int>(init.category) == i)
            return &init.data;
    }
    return nullptr;
}

// The caller must hold m_resolvedMutex while it uses the returned list, and category must be a
// valid index. The cache is rebuilt when the board number or the number of categories differs from
// the last time.
const std::vector<BLK*>& CVceMem::resolvedBlocks(int category)
{
    const CPlugInBoardBlk* boards = m_blocks->boardSubstitution();
    const int board = boards ? boards->currentBoard() : -2;
    if (!m_resolvedValid || board != m_resolvedBoard || m_resolved.size() != m_categories.size()) {
        m_resolved.assign(m_categories.size(), {});
        m_resolvedLen.assign(m_categories.size(), {});
        for (std::size_t k = 0; k < m_categories.size(); ++k) {
            for (const VCEMEM_ADRS& b : m_categories[k].blocks) {
                m_resolvedLen[k].push_back(m_formats->adrsLen(b.midiType));
                BLK* blk = nullptr;
                BLKPRM* prm = nullptr;
                // A block that is not found is stored as null instead of being left out, so entry
                // k still belongs to block k of the category.
                m_resolved[k].push_back(m_blocks->findParam(b.midiType, b.adrs.data(), &blk, &prm) ? blk : nullptr);
            }
        }
        m_resolvedBoard = board;
        m_resolvedValid = true;
    }
    return m_resolved[static_cast<std::size_t>(category)];
}

// Gives the place of a parameter in a stored voice. size is the number of bytes up to the end of
// its block, not the parameter's own size. The outputs are written only on success.
bool CVceMem::voiceDataLocation(int i, int voice, const uint8_t* adrs, uint8_t** out, int* size, uint8_t* byte)
{
    uint32_t voiceSize = 0;
    uint8_t* buffer = voicePointer(i, voice, &voiceSize);
    VoiceBlockPlace at;
    if (!buffer || !blockPlace(i, adrs, &at))
        return false;
    *out = buffer + at.offset;
    if (size)
        *size = at.size;
    if (byte)
        *byte = at.range;
    return true;
}

// Walks the category's blocks and uses the first one that holds the address and knows a parameter
// for it. out->prm and out->index are filled before the last range check, so after a false they
// may already have changed.
bool CVceMem::blockPlace(int i, const uint8_t* adrs, VoiceBlockPlace* out)
{
    if (!category(i) || !adrs || !out)
        return false;
    const VCEMEM_INFO& c = m_categories[static_cast<std::size_t>(i)];
    // Held for the whole walk, because another thread's lookup could otherwise rebuild the lists
    // in use here.
    std::lock_guard<std::mutex> lock(m_resolvedMutex);
    const std::vector<BLK*>& resolved = resolvedBlocks(i);
    const std::vector<int>& lens = m_resolvedLen[static_cast<std::size_t>(i)];
    for (std::size_t k = 0; k < c.blocks.size(); ++k) {
        const VCEMEM_ADRS& b = c.blocks[k];
        const int len = k < lens.size() ? lens[k] : m_formats->adrsLen(b.midiType);
        if (len <= 0)
            return false;
        BLK* blk = k < resolved.size() ? resolved[k] : nullptr;
        if (!blk || !m_blocks->adrsInBlock(adrs, *blk, nullptr))
            continue;
        BLK* pblk = nullptr;
        BLKPRM* prm = nullptr;
        if (!m_blocks->findParam(b.midiType, adrs, &pblk, &prm) || prm->rangeIndex >= pblk->ranges.size())
            continue;
        const int index = CEditorBlk::adrsIndex(adrs, len, pblk->ranges[prm->rangeIndex]);
        // Repeated parameters lie one size apart: offset 3, size 2 and index 4 give place 11.
        const long place = prm->offset + static_cast<long>(prm->size) * index;
        out->prm = prm;
        out->index = index;
        // The rest of the block from the parameter's place: what a block
        // dump or a library record of the block holds.
        if (place < 0 || place >= static_cast<long>(b.size))
            return false;
        // With a block at offset 40 of 24 bytes, place 11 becomes offset 51 in the voice, and 13
        // bytes remain.
        out->offset = static_cast<long>(b.offset) + place;
        out->size = static_cast<int>(b.size - place);
        out->range = prm->rangeIndex;
        return true;
    }
    return false;
}

// A negative length copies everything up to the block's end, so bytes must then hold that much.
// Otherwise length is cut to what remains of the block, and the next block of the voice is not
// touched.
bool CVceMem::writeVoiceBytes(int i, int voice, const uint8_t* adrs, const uint8_t* bytes, int length)
{
    uint8_t* at = nullptr;
    int size = 0;
    if (!bytes || !voiceDataLocation(i, voice, adrs, &at, &size, nullptr))
        return false;
    if (length >= 0)
        size = std::min(size, length);
    std::memcpy(at, bytes, static_cast<std::size_t>(size));
    return true;
}

bool CVceMem::storeVoiceBytes(int i, int voice, const uint8_t* adrs, const uint8_t* bytes, bool* changed,
                              int length)
{
    uint8_t* at = nullptr;
    int size = 0;
    if (!bytes || !voiceDataLocation(i, voice, adrs, &at, &size, nullptr))
        return false;
    if (length >= 0)
        size = std::min(size, length);
    // Compared before the copy, since afterwards both sides would be equal. Only the bytes about
    // to be written count, and on failure changed is not set.
    if (changed)
        *changed = std::memcmp(at, bytes, static_cast<std::size_t>(size)) != 0;
    std::memcpy(at, bytes, static_cast<std::size_t>(size));
    return true;
}

// Tries the address itself first. With tryDuplicates, the first duplicate row whose leading len
// bytes match supplies its dupAdrs instead, and the result of that one lookup is final.
bool CVceMem::findVoiceAddress(int i, int voice, const uint8_t* adrs, uint8_t** out, int* size, uint8_t* byte,
                               bool tryDuplicates, int len)
{
    if (voiceDataLocation(i, voice, adrs, out, size, byte))
        return true;
    if (!tryDuplicates || !adrs || len < 0)
        return false;
    for (const VCEMEM_DUPLICATE_ADRS& d : m_duplicates) {
        if (d.adrs.size() >= static_cast<std::size_t>(len) && std::memcmp(d.adrs.data(), adrs, len) == 0)
            return voiceDataLocation(i, voice, d.dupAdrs.data(), out, size, byte);
    }
    return false;
}

// Rewrites adrs in place, from adrs to dupAdrs of a row or the other way round with reverse. It
// stops after one match, so a mapped address is not mapped a second time; without a match adrs
// stays as it was.
void CVceMem::mapDuplicateAddress(uint16_t midiType, uint8_t* adrs, int len, bool reverse) const
{
    if (!adrs || len < 0)
        return;
    for (const VCEMEM_DUPLICATE_ADRS& d : m_duplicates) {
        const VceBytes& from = reverse ? d.dupAdrs : d.adrs;
        const VceBytes& to = reverse ? d.adrs : d.dupAdrs;
        if (d.midiType == midiType && from.size() >= static_cast<std::size_t>(len)
            && to.size() >= static_cast<std::size_t>(len) && std::memcmp(from.data(), adrs, len) == 0) {
            std::memcpy(adrs, to.data(), static_cast<std::size_t>(len));
            return;
        }
    }
}

// out must have room for voiceSize bytes. A block that is not found is skipped, and its part of
// out keeps what was there.
bool CVceMem::gatherImage(const VCEMEM_INFO& c, uint8_t* out) const
{
    for (const VCEMEM_ADRS& b : c.blocks) {
        BLK* blk = nullptr;
        if (!m_blocks->findBlockOf(b.midiType, b.adrs.data(), nullptr, &blk))
            continue;
        std::memcpy(out + b.offset, blk->curImage.data(), std::min<std::size_t>(b.size, blk->curImage.size()));
    }
    return true;
}

// The reverse of gatherImage, by the same offsets; in must hold a whole voice. Copies are cut to
// the smaller of the layout size and the image, so neither side is overrun.
void CVceMem::scatterImage(const VCEMEM_INFO& c, const uint8_t* in, bool allImages)
{
    for (const VCEMEM_ADRS& b : c.blocks) {
        BLK* blk = nullptr;
        if (!m_blocks->findBlockOf(b.midiType, b.adrs.data(), nullptr, &blk))
            continue;
        const std::size_t n = std::min<std::size_t>(b.size, blk->curImage.size());
        std::memcpy(blk->curImage.data(), in + b.offset, n);
        if (allImages) {
            std::memcpy(blk->initImage.data(), in + b.offset, std::min(n, blk->initImage.size()));
            std::memcpy(blk->secondImage.data(), in + b.offset, std::min(n, blk->secondImage.size()));
        }
    }
}

bool CVceMem::storeImageToVoice(int i, int voice)
{
    uint8_t* buffer = voicePointer(i, voice, nullptr);
    if (!buffer)
        return false;
    return gatherImage(m_categories[static_cast<std::size_t>(i)], buffer);
}

// Loads a stored voice into the images. allImages also resets initImage and secondImage, whereas
// curImage is written either way.
bool CVceMem::refreshVoice(int i, int voice, bool allImages)
{
    uint8_t* buffer = voicePointer(i, voice, nullptr);
    if (!buffer || m_categories[static_cast<std::size_t>(i)].current)
        return false;
    scatterImage(m_categories[static_cast<std::size_t>(i)], buffer, allImages);
    // Blocks that must hold the same data take the duplicate's bytes.
    const BLK* lastSource = nullptr;
    const BLK* lastTarget = nullptr;
    // In each row the block at dupAdrs is the source and the block at adrs the target. This has to
    // follow scatterImage, which has just written the images being copied.
    for (const VCEMEM_DUPLICATE_ADRS& d : m_duplicates) {
        BLK* target = nullptr;
        BLK* source = nullptr;
        if (!m_blocks->findBlockOf(d.midiType, d.adrs.data(), nullptr, &target)
            || !m_blocks->findBlockOf(d.midiType, d.dupAdrs.data(), nullptr, &source))
            continue;
        // A copy covers whole images, so a following row with the same pair of blocks has nothing
        // left to do.
        if (source == lastSource && target == lastTarget)
            continue;
        const std::size_t n = std::min(target->curImage.size(), source->curImage.size());
        std::memcpy(target->curImage.data(), source->curImage.data(), n);
        std::memcpy(target->secondImage.data(), source->secondImage.data(),
                    std::min(target->secondImage.size(), source->secondImage.size()));
        lastSource = source;
        lastTarget = target;
    }
    return true;
}

// Reads from the images and not from a stored voice, so it works for current categories too. Parts
// without a block come out as zero.
bool CVceMem::getVoiceData(int i, QByteArray& out) const
{
    const VCEMEM_INFO* c = category(i);
    if (!c || !m_blocks)
        return false;
    out = QByteArray(static_cast<int>(c->voiceSize), '\0');
    return gatherImage(*c, reinterpret_cast<uint8_t*>(out.data()));
}

// The size must match exactly, because the data carry no layout of their own that could be
// checked.
bool CVceMem::setVoiceData(int i, const QByteArray& in)
{
    const VCEMEM_INFO* c = category(i);
    if (!c || c->current || in.size() != static_cast<int>(c->voiceSize))
        return false;
    scatterImage(*c, reinterpret_cast<const uint8_t*>(in.constData()), false);
    return true;
}

// The bank reported by m_ctrl is used as the category index. The result goes to target, or to
// m_backup when target is null; if anything fails before that, neither is changed.
void CVceMem::saveEditBuffer(QByteArray* target, bool withBoards)
{
    unsigned short id = 0, bank = 0, voice = 0;
    if (!m_ctrl || m_ctrl->getEditBufferVoice(&id, &bank, &voice) == -1)
        return;
    QByteArray image;
    if (!getVoiceData(bank, image))
        return;
    QByteArray boards;
    // Board state goes behind the voice bytes, where restoreEditBuffer looks for it at voiceSize.
    if (withBoards && m_ctrl->boards().getVoiceState(boards))
        image += boards;
    (target ? *target : m_backup) = image;
}

// withBoards must be the same as when the data were saved, since it decides the expected size: a
// voice of 64 bytes with 10 bytes of board state needs exactly 74.
bool CVceMem::restoreEditBuffer(const QByteArray* source, bool withBoards)
{
    unsigned short id = 0, bank = 0, voice = 0;
    if (!m_ctrl || m_ctrl->getEditBufferVoice(&id, &bank, &voice) == -1)
        return false;
    const VCEMEM_INFO* c = category(bank);
    if (!c)
        return false;
    const QByteArray& in = source ? *source : m_backup;
    const int boardBytes = withBoards ? m_ctrl->boards().voiceStateSize() : 0;
    if (in.size() != static_cast<int>(c->voiceSize) + boardBytes)
        return false;
    // The board selection is changed before the images are written, and the saved board state is
    // set last.
    if (withBoards)
        m_ctrl->selectPluginBoard(-1, 0);
    scatterImage(*c, reinterpret_cast<const uint8_t*>(in.constData()), false);
    if (boardBytes > 0)
        m_ctrl->boards().setVoiceState(in.mid(static_cast<int>(c->voiceSize)));
    return true;
}

// Moves count voices to stand before the voice now at index to, counted in the old order; to may
// equal the number of voices, which means the end. From A B C D E, moving 2 from 1 to 4 gives A D
// B C E. A target inside the moved run is refused.
void CVceMem::moveVoices(int i, int from, int to, int count)
{
    if (!category(i) || count < 1 || from < 0 || to < 0 || to == from || (to > from && to < from + count))
        return;
    std::vector<VceBytes>& voices = m_categories[static_cast<std::size_t>(i)].voices;
    const int n = static_cast<int>(voices.size());
    if (from + count > n || to > n)
        return;
    // The buffers move, not their bytes.
    if (to > from)
        std::rotate(voices.begin() + from, voices.begin() + from + count, voices.begin() + to);
    else
        std::rotate(voices.begin() + to, voices.begin() + from, voices.begin() + from + count);
}

// Succeeds only if nameLength bytes fit between the name's place and the end of its block, so
// callers can read and write the full field.
bool CVceMem::nameField(int i, int voice, uint8_t** field)
{
    uint8_t* at = nullptr;
    int size = 0;
    const VCEMEM_INFO* c = category(i);
    if (!c || c->nameAdrs.empty() || !voiceDataLocation(i, voice, c->nameAdrs.data(), &at, &size, nullptr)
        || size < c->nameLength)
        return false;
    *field = at;
    return true;
}

QString CVceMem::voiceName(int i, int voice)
{
    uint8_t* field = nullptr;
    if (!nameField(i, voice, &field))
        return QString();
    const int length = m_categories[static_cast<std::size_t>(i)].nameLength;
    const bool blankPadded = m_blocks->voiceNameTerminator() == ' ';
    // Only a zero terminator ends a name early: with blank padding a zero
    // byte is one of the name's bytes.
    int n = 0;
    while (n < length && (blankPadded || field[n]))
        ++n;
    QString name = QString::fromLatin1(reinterpret_cast<const char*>(field), n);
    // Trailing blanks are padding in this mode and are cut. With another terminator they belong to
    // the name and stay.
    if (blankPadded) {
        while (name.endsWith(QLatin1Char(' ')))
            name.chop(1);
    }
    return name;
}

// Text beyond nameLength is cut. A voice with no usable name field gives false and is not changed.
bool CVceMem::setVoiceName(int i, int voice, const QString& text)
{
    uint8_t* field = nullptr;
    if (!nameField(i, voice, &field))
        return false;
    const int length = m_categories[static_cast<std::size_t>(i)].nameLength;
    const uint8_t terminator = m_blocks->voiceNameTerminator();
    QByteArray name = text.toLatin1().left(length);
    if (terminator == ' ') {
        while (name.endsWith(' '))
            name.chop(1);
    }
    // The field is blanked first so that nothing of a longer old name remains. In 8 bytes with a
    // zero terminator, Bass takes bytes 0 to 3, the zero byte 4, and blanks fill 5 to 7; a name of
    // full length gets no terminator.
    std::memset(field, ' ', static_cast<std::size_t>(length));
    std::memcpy(field, name.constData(), static_cast<std::size_t>(name.size()));
    if (name.size() < length)
        field[name.size()] = terminator;
    return true;
}

// True means the name is taken by a voice other than skip, ignoring case. A category whose
// nameDuplicate is not 0 permits equal names, so the answer there is false; a skip of -1 leaves no
// voice out.
bool CVceMem::findVoiceByName(int i, const QString& name, int skip)
{
    const VCEMEM_INFO* c = category(i);
    if (!c || c->nameDuplicate != 0)
        return false;
    const QString wanted = name.toUpper();
    for (int v = 0; v < static_cast<int>(c->voices.size()); ++v) {
        if (v != skip && voiceName(i, v).left(c->nameLength).toUpper() == wanted)
            return true;
    }
    return false;
}

bool CVceMem::uniqueVoiceName(int i, QString& name, int maxLength)
{
    if (!category(i))
        return false;
    // The trip through Latin-1 gives the candidates the form that setVoiceName stores, so they are
    // compared as they would later be read.
    QString base = QString::fromLatin1(name.toLatin1());
    // Room for the three counter characters comes out of the name, not out of the counter.
    if (base.size() + 3 > maxLength)
        base = base.left(std::max(0, maxLength - 3));
    for (int counter = 1; counter <= 999; ++counter) {
        // The counter is padded with blanks to three places: with a maxLength of 8, Grand Piano is
        // cut to Grand and the first candidate is Grand, two blanks and 1. name changes only when
        // a free candidate is found.
        const QString candidate = QStringLiteral("%1%2").arg(base).arg(counter, 3);
        if (!findVoiceByName(i, candidate, -1)) {
            name = candidate;
            return true;
        }
    }
    return false;
}

bool CVceMem::makeUniqueIfTaken(int i, int voice)
{
    QString name = voiceName(i, voice);
    // The voice itself is skipped, otherwise it would find its own name and be renamed each time.
    if (!findVoiceByName(i, name, voice))
        return true;
    return uniqueVoiceName(i, name, m_categories[static_cast<std::size_t>(i)].nameLength)
        && setVoiceName(i, voice, name);
}

bool CVceMem::copyVoiceNamed(int sourceCategory, const uint8_t* data, int i, int voice)
{
    const VCEMEM_INFO* src = category(sourceCategory);
    uint32_t size = 0;
    uint8_t* buffer = voicePointer(i, voice, &size);
    // The data are a voice of the source category: it must hold a whole
    // voice of the target.
    if (!src || !data || !buffer || src->voiceSize < size)
        return false;
    // Only the target's size is copied, so a larger source voice gives its leading bytes. If no
    // free name is found the result is false, but the copied data stay.
    std::memcpy(buffer, data, size);
    return makeUniqueIfTaken(i, voice);
}

// Works only for categories that load recorded initial data for: those marked edit that own at
// least one stored voice.
bool CVceMem::initVoice(int i, int voice)
{
    uint32_t size = 0;
    uint8_t* buffer = voicePointer(i, voice, &size);
    const QByteArray* init = initialData(i);
    if (!buffer || !init || init->size() != static_cast<int>(size))
        return false;
    std::memcpy(buffer, init->constData(), size);
    const uint16_t limit = m_categories[static_cast<std::size_t>(i)].voiceNameDefLen;
    const QString name = voiceName(i, voice);
    // The name is shortened before the check for duplicates, because shortening can make it equal
    // to another voice's name.
    if (limit < kNoLimit && name.size() > limit)
        setVoiceName(i, voice, name.left(limit));
    return makeUniqueIfTaken(i, voice);
}

// True only for the exact start address of the category's memory area, with the same length. A
// maxSize of 0 means the category has no such area.
bool CVceMem::isMemoryAreaAddress(int i, const uint8_t* adrs, int len) const
{
    if (i < 0 || i >= static_cast<int>(m_memory.size()) || !adrs || !m_formats)
        return false;
    const VCEMEM_MEM_INFO& m = m_memory[static_cast<std::size_t>(i)];
    return m.maxSize != 0 && !m.adrs.empty() && m_formats->adrsLen(m.midiType) == len
        && m.adrs.size() == static_cast<std::size_t>(len) && std::memcmp(m.adrs.data(), adrs, len) == 0;
}

const std::vector<PARAM_BLKADRINFO>* CVceMem::templateList(int i) const
{
    return i >= 0 && i < templateCount() ? &m_templates[static_cast<std::size_t>(i)] : nullptr;
}

// QSaveFile puts the new file in place only at commit, so a failed write leaves an existing preset
// file as it was.
bool CVceMem::savePresets(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(kPresetStreamVersion);
    out.setByteOrder(QDataStream::BigEndian);
    for (int i = 0; i < categoryCount(); ++i) {
        const VCEMEM_INFO& c = m_categories[static_cast<std::size_t>(i)];
        // Current categories own no voices to save.
        if (!c.presetVoice || c.current)
            continue;
        // A category takes 9 bytes here, then 4 length bytes and the data for each voice: 2 voices
        // of 64 bytes make 145 bytes. loadPresets reads the same fields in the same order and
        // widths, so change both together.
        out << qint32(i) << quint32(c.voiceSize) << quint8(c.voiceCount);
        for (const VceBytes& v : c.voices) {
            out << quint32(v.size());
            out.writeRawData(reinterpret_cast<const char*>(v.data()), static_cast<int>(v.size()));
        }
    }
    if (out.status() != QDataStream::Ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CVceMem::loadPresets(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(kPresetStreamVersion);
    in.setByteOrder(QDataStream::BigEndian);
    // Read and check every record first; only a whole file is taken.
    std::vector<std::pair<int, std::vector<VceBytes>>> staged;
    for (int i = 0; i < categoryCount(); ++i) {
        const VCEMEM_INFO& c = m_categories[static_cast<std::size_t>(i)];
        // Must skip the same categories as savePresets, or the records no longer line up with the
        // categories.
        if (!c.presetVoice || c.current)
            continue;
        qint32 index = 0;
        quint32 size = 0;
        quint8 count = 0;
        in >> index >> size >> count;
        // The record must fit the loaded definitions exactly, so a preset file saved under another
        // voice layout or voice count is refused.
        if (in.status() != QDataStream::Ok || index != i || size != c.voiceSize || count != c.voiceCount)
            return false;
        std::vector<VceBytes> voices(count);
        for (VceBytes& v : voices) {
            quint32 length = 0;
            in >> length;
            // Checked before the resize, so a damaged length cannot ask for a huge buffer.
            if (in.status() != QDataStream::Ok || length != c.voiceSize)
                return false;
            v.resize(length);
            if (in.readRawData(reinterpret_cast<char*>(v.data()), static_cast<int>(length)) != static_cast<int>(length))
                return false;
        }
        staged.emplace_back(i, std::move(voices));
    }
    // Reached only when every record passed. Swapping the buffers cannot fail halfway, so the
    // presets change all together or not at all; pointers from voicePointer into the replaced
    // voices are no longer valid afterwards.
    for (auto& s : staged)
        m_categories[static_cast<std::size_t>(s.first)].voices.swap(s.second);
    return true;
}
