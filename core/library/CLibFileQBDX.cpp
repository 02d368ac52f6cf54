/*
 * Moves voices between the editor's voice memory and a library container, working on a whole
 * container image held in m_image. readDescription first learns the layout from the definition
 * file and the template, which fixes the image size. Saving fills the image from the template and
 * writes the voice list, names and data over it; loading checks the header and runs the same block
 * copy the other way. A file with a different header goes through the converters on top of a
 * freshly built image. openFile and saveFile free the image when done, while openImportFile leaves
 * it for the accessors.
 */
#include "CLibFileQBDX.h"

#include "CEditorBlk.h"
#include "CHalvarFileConverter.h"
#include "CIniFileJob.h"
#include "CLibraryFile.h"
#include "CPrmCtrl.h"
#include "CVceMem.h"
#include "LibraryFileIO.h"
#include "LibraryIni.h"
#include "LibraryWaitCursor.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

using LibraryIni::kDelims;
using LibraryIni::kTextBuffer;
using LibraryIni::readNumber;
using LibraryIni::readValue;
// A template larger than this is no container of ours.
constexpr qint64 kMaxImageSize = 64 * 1024 * 1024;
// Foreign files are read whole; none that a converter knows is larger.
constexpr qint64 kMaxImportFile = 4 * 1024 * 1024;
constexpr int kChunkIdLength = 4;
constexpr int kChunkEntrySize = 8;
constexpr uint32_t kAbsentChunk = 0xFFFFFFFFu;
// The header item whose value goes into the root list, and the name item.
constexpr int kNameItem = 0;
constexpr int kRootValueItem = 2;

uint32_t bigEndian32(const uint8_t* p)
{
    // The casts come before the shifts, since a first byte of 128 or more would not fit a signed
    // int after moving 24 places. The bytes 0, 0, 18, 52 give 4660.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

} // namespace

CLibFileQBDX::CLibFileQBDX(CPrmCtrl* controller, const QString& fileName)
    : m_fileName(fileName)
    , m_ctrl(controller)
{
    if (m_ctrl)
        m_blkAdrs = &m_ctrl->blkAdrs();
    readDescription();
    m_imported = 0;
    m_converterUsed = nullptr;
}

CLibFileQBDX::~CLibFileQBDX()
{
    freeImage();
    delete[] m_templateHead;
    m_templateHead = nullptr;
    m_chunkPairs.clear();
    m_bankEntries.clear();
}

// Returns 1 when the description was read and the template measured, else 0. m_imageSize is set
// near the end, so a failure on the way leaves it 0 and allocImage then refuses to work with a
// half-read layout.
int CLibFileQBDX::readDescription()
{
    // Read again, the template decides afresh: an image of the old size
    // goes with it.
    freeImage();
    delete[] m_templateHead;
    m_templateHead = nullptr;
    m_imageSize = 0;
    if (!m_ctrl)
        return 0;
    m_descriptionPath = m_ctrl->definitionPath();
    CIniFileJob ini(m_descriptionPath);
    if (!ini.isOpen())
        return 0;

    if (!ini.findSection("libraryfile_Com") || !readValue(ini, "file_extension", &m_extension)
        || !readValue(ini, "file_filter_w", &m_writeFilter) || !readValue(ini, "file_filter_r", &m_readFilter))
        return 0;

    if (!ini.findSection("QBDX_Format") || !readValue(ini, "DataFile", &m_dataFile)
        || !readValue(ini, "DuplicateFile", &m_duplicateFile) || !readNumber(ini, "FileHeaderSize", &m_headerSize)
        || !readNumber(ini, "ChunkInformationSize", &m_chunkInfoSize))
        return 0;

    char text[kTextBuffer];
    char token[kTextBuffer];
    if (!ini.findSection("QBDX_CHUNK_INFO") || !ini.readString("root", text))
        return 0;
    // firstToken starts on a line and nextToken and nextInt carry on from there, so the reads must
    // follow the order of the fields: root name, list id, value position.
    ini.firstToken(text, kDelims, token);
    m_rootName = QString::fromLatin1(token);
    ini.nextToken(token);
    m_rootListId = QString::fromLatin1(token);
    m_rootValuePosition = static_cast<uint32_t>(ini.nextInt());
    int count = 0;
    if (!readNumber(ini, "size", &count))
        return 0;
    m_chunkPairs.clear();
    for (int i = 0; i < count; ++i) {
        // Entries are stored under the keys 0, 1, 2 and so on up to count - 1; a gap ends the
        // reading with a failure.
        if (!ini.readString(QByteArray::number(i).constData(), text))
            return 0;
        QBDX_CHUNK c;
        ini.firstToken(text, kDelims, token);
        c.nameId = QString::fromLatin1(token);
        ini.nextToken(token);
        c.dataId = QString::fromLatin1(token);
        m_chunkPairs.push_back(c);
    }

    if (!ini.findSection("QBDX_DATA_INFO") || !readNumber(ini, "size", &count))
        return 0;
    m_bankEntries.clear();
    for (int i = 0; i < count; ++i) {
        if (!ini.readString(QByteArray::number(i).constData(), text))
            return 0;
        QBDX_DATA d;
        // pair is an index into m_chunkPairs and is not tested here; pairOf does that when the
        // bank is used.
        d.pair = static_cast<int16_t>(ini.firstInt(text, kDelims));
        d.firstRecord = static_cast<int16_t>(ini.nextInt());
        m_bankEntries.push_back(d);
    }

    QFile tpl(m_ctrl->dataFolder() + m_dataFile);
    if (!tpl.open(QIODevice::ReadOnly))
        return 0;
    const qint64 size = tpl.size();
    if (size <= 0 || size > kMaxImageSize)
        return 0;
    m_imageSize = static_cast<int>(size);
    const int64_t head = static_cast<int64_t>(m_headerSize) + m_chunkInfoSize;
    // The head is kept for comparing files later. If it cannot be held or read, the result is
    // still 1, but checkHeaderAt then answers false for any data.
    if (m_headerSize >= 0 && m_chunkInfoSize >= 0 && m_imageSize > head) {
        m_templateHead = new (std::nothrow) uint8_t[static_cast<size_t>(head)]();
        if (m_templateHead && tpl.read(reinterpret_cast<char*>(m_templateHead), head) != head) {
            delete[] m_templateHead;
            m_templateHead = nullptr;
        }
    }
    return 1;
}

// ---- layout ------------------------------------------------------------------

int CLibFileQBDX::findChunk(const QString& id) const
{
    if (!m_image || m_headerSize < 0 || m_chunkInfoSize < 0)
        return -1;
    const QByteArray wanted = id.toLatin1();
    if (wanted.size() > kChunkIdLength)
        return -1;
    // An entry counts when it starts inside the chunk information area; its
    // last bytes may lie past that area, but never past the image: the
    // search ends at an entry the image does not hold whole.
    const int64_t end = static_cast<int64_t>(m_headerSize) + m_chunkInfoSize;
    // Entries begin one byte after the header: with a header size of 80 they lie at 81, 89, 97 and
    // so on. The first entry with a matching id decides, even if its offset is then rejected.
    for (int64_t p = static_cast<int64_t>(m_headerSize) + 1; p < end; p += kChunkEntrySize) {
        if (p + kChunkEntrySize > m_imageSize)
            return -1;
        const char* entry = reinterpret_cast<const char*>(m_image + p);
        // A shorter id is closed by a zero byte; a four-character one has no terminator.
        const int length = static_cast<int>(std::find(entry, entry + kChunkIdLength, '\0') - entry);
        if (length != wanted.size() || std::memcmp(entry, wanted.constData(), static_cast<size_t>(length)) != 0)
            continue;
        const uint32_t offset = bigEndian32(m_image + p + kChunkIdLength);
        if (offset == kAbsentChunk || static_cast<int64_t>(offset) + kChunkHeadSize > m_imageSize)
            return -1;
        return static_cast<int>(offset + kChunkHeadSize);
    }
    return -1;
}

int64_t CLibFileQBDX::recordAt(int body, int64_t r) const
{
    // A failed findChunk gives -1, which passes through here as -1, so callers can hand the result
    // on untested.
    if (body < 0 || r < 0)
        return -1;
    const int64_t at = body + r * kRecordSize;
    return at + kRecordSize <= m_imageSize ? at : -1;
}

const QBDX_CHUNK* CLibFileQBDX::pairOf(int bank) const
{
    if (bank < 0 || bank >= static_cast<int>(m_bankEntries.size()))
        return nullptr;
    const int pair = m_bankEntries[static_cast<size_t>(bank)].pair;
    if (pair < 0 || pair >= static_cast<int>(m_chunkPairs.size()))
        return nullptr;
    return &m_chunkPairs[static_cast<size_t>(pair)];
}

// Banks of the container and categories of the voice memory share their numbers, so the bank
// indexes categoryInfo directly.
int CLibFileQBDX::voiceCount(int bank) const
{
    return m_ctrl ? m_ctrl->vceMem().categoryInfo(bank).voiceCount : 0;
}

int CLibFileQBDX::nameLength(int bank) const
{
    return m_ctrl ? static_cast<int>(m_ctrl->vceMem().categoryInfo(bank).nameLength) : 0;
}

QString CLibFileQBDX::voiceName(int bank, int voice) const
{
    QString name;
    if (m_ctrl) {
        const unsigned int type = m_ctrl->vceMem().categoryInfo(bank).templ;
        m_ctrl->voiceHeaderText(name, type, static_cast<unsigned short>(bank), kNameItem,
                                static_cast<unsigned int>(voice));
    }
    return name;
}

void CLibFileQBDX::putName(uint8_t* field, int bank, int voice) const
{
    // Cut to the field: a longer name or name length would run into the
    // record's other bytes, or into the next record.
    const QByteArray name = voiceName(bank, voice).toLatin1().left(kNameField);
    std::memcpy(field, name.constData(), static_cast<size_t>(name.size()));
    // With a name length of 10, "Pad" becomes three letters and seven spaces. Bytes after that are
    // left alone, which is why both callers clear the field first.
    const int padded = std::min(nameLength(bank), kNameField);
    for (int i = static_cast<int>(name.size()); i < padded; ++i)
        field[i] = ' ';
}

int64_t CLibFileQBDX::voiceDataAt(int bank, int voice, uint32_t* list) const
{
    const QBDX_CHUNK* pair = pairOf(bank);
    if (!pair || !m_image)
        return -1;
    const QBDX_DATA& e = m_bankEntries[static_cast<size_t>(bank)];
    if (list)
        *list = static_cast<uint32_t>(e.pair);
    const int body = findChunk(pair->dataId);
    // Bytes 8 to 11 of the data record hold a position counted from the start of the chunk, not
    // from its body: 300 in a chunk starting at 1000 means image byte 1300.
    const int64_t rec = recordAt(body, static_cast<int64_t>(e.firstRecord) + voice);
    if (rec < 0)
        return -1;
    // The position comes from the file: it is only used inside the image.
    const int64_t at = static_cast<int64_t>(body - kChunkHeadSize) + bigEndian32(m_image + rec + 8);
    // Only the voice's first byte is known to be inside; copyVoice tests the extent block by
    // block.
    return at < m_imageSize ? at : -1;
}

bool CLibFileQBDX::planVoice(uint32_t list, int category, std::vector<BlockCopy>* plan) const
{
    // Lists, in image order, how much room each block takes and where its bytes lie in a voice
    // buffer. On false the plan keeps the blocks found before the failure, and the callers still
    // use that part.
    plan->clear();
    if (!m_ctrl || !m_blkAdrs)
        return false;
    const CEditorBlk& blocks = m_ctrl->editorBlk();
    CVceMem& vm = m_ctrl->vceMem();
    // Every voice of a category has the same layout: voice 0 tells where
    // each block lies in a voice's buffer.
    uint32_t voiceSize = 0;
    const uint8_t* first = vm.voicePointer(category, 0, &voiceSize);
    const int count = m_blkAdrs->adrsCount(list);
    for (int i = 0; i < count; ++i) {
        LIBVCEDATA_ADRS a{nullptr, 0};
        BLK* blk = nullptr;
        BLKPRM* prm = nullptr;
        if (!m_blkAdrs->adrs(&a, list, i) || !a.adrs
            || !blocks.findParam(static_cast<uint16_t>(a.midiType), a.adrs, &blk, &prm))
            return false;
        const int size = static_cast<int16_t>(blk->memSize);
        if (size < 0)
            return false;
        BlockCopy b{size, -1, 0};
        uint8_t* data = nullptr;
        int available = 0;
        if (first && vm.voiceDataLocation(category, 0, a.adrs, &data, &available, nullptr) && data) {
            b.bufferOffset = data - first;
            // size is the room in the image, bytes what is really copied: with a size of 40 and 30
            // bytes available, 30 are copied and the next block still starts 40 further on.
            b.bytes = std::clamp(available, 0, size);
        }
        plan->push_back(b);
    }
    return true;
}

void CLibFileQBDX::copyVoice(int64_t start, const std::vector<BlockCopy>& plan, int category, int voice,
                             bool toImage)
{
    // A start of -1 from voiceDataAt is accepted and means that nothing is copied.
    if (start < 0 || !m_image || !m_ctrl)
        return;
    uint32_t voiceSize = 0;
    uint8_t* buffer = m_ctrl->vceMem().voicePointer(category, voice, &voiceSize);
    int64_t position = start;
    for (const BlockCopy& b : plan) {
        // Blocks before this one have already been dealt with, so a voice cut off by the image's
        // end is moved in part.
        if (position + b.size > m_imageSize)
            return;
        // A block the voice memory cannot locate is not copied; the next
        // block still lies where the writer put it.
        if (buffer && b.bufferOffset >= 0 && b.bufferOffset + b.bytes <= static_cast<int64_t>(voiceSize)) {
            if (toImage)
                std::memcpy(m_image + position, buffer + b.bufferOffset, static_cast<size_t>(b.bytes));
            else
                std::memcpy(buffer + b.bufferOffset, m_image + position, static_cast<size_t>(b.bytes));
        }
        position += b.size;
    }
}

// ---- small operations ----------------------------------------------------------

bool CLibFileQBDX::checkHeaderAt(const uint8_t* data) const
{
    if (!data || !m_templateHead)
        return false;
    // data must hold the whole head. m_templateHead exists only if both sizes were non-negative
    // and the read was complete, so the length needs no test here.
    return std::memcmp(data, m_templateHead, static_cast<size_t>(m_headerSize) + m_chunkInfoSize) == 0;
}

bool CLibFileQBDX::allocImage()
{
    freeImage();
    // Without a template no image byte exists to test, read or write.
    if (m_imageSize <= 0)
        return false;
    // The trailing parentheses clear the memory, so the part a short file does not fill reads as
    // zeros.
    m_image = new (std::nothrow) uint8_t[static_cast<size_t>(m_imageSize)]();
    return m_image != nullptr;
}

void CLibFileQBDX::freeImage()
{
    delete[] m_image;
    m_image = nullptr;
}

void CLibFileQBDX::readTemplate()
{
    if (!m_image || !m_ctrl)
        return;
    QFile tpl(m_ctrl->dataFolder() + m_dataFile);
    if (!tpl.open(QIODevice::ReadOnly))
        return;
    tpl.read(reinterpret_cast<char*>(m_image), m_imageSize);
}

// ---- image from voice memory -----------------------------------------------------

void CLibFileQBDX::writeVoiceList()
{
    const int body = findChunk(m_rootListId);
    if (body < 0 || !m_ctrl)
        return;
    // r runs on through the banks without restarting: if bank 0 has 128 voices, voice 0 of bank 1
    // gets record 128. The banks' firstRecord plays no part in this list.
    int64_t r = 0;
    for (int k = 0; k < static_cast<int>(m_bankEntries.size()); ++k) {
        const unsigned int type = m_ctrl->vceMem().categoryInfo(k).templ;
        for (int v = 0; v < voiceCount(k); ++v, ++r) {
            const int64_t at = recordAt(body, r);
            if (at < 0)
                return;
            uint8_t* record = m_image + at;
            uint8_t value[256] = {};
            // The value belongs to the record's first 16 bytes; the name
            // half is written next.
            if (m_rootValuePosition > 0 && m_rootValuePosition < static_cast<uint32_t>(kNameField)
                && m_ctrl->voiceHeaderValue(type, static_cast<unsigned short>(k), kRootValueItem,
                                            static_cast<unsigned long>(v), value))
                record[m_rootValuePosition] = value[0];
            std::memset(record + kNameField, 0, kRecordSize - kNameField);
            putName(record + kNameField, k, v);
        }
    }
}

void CLibFileQBDX::writeBankNames(int bank)
{
    const QBDX_CHUNK* pair = pairOf(bank);
    if (!pair || !m_image)
        return;
    const int body = findChunk(pair->nameId);
    const int first = m_bankEntries[static_cast<size_t>(bank)].firstRecord;
    for (int v = 0; v < voiceCount(bank); ++v) {
        const int64_t at = recordAt(body, static_cast<int64_t>(first) + v);
        if (at < 0)
            continue;
        // Only the name field is renewed; the rest of the record stays as the template gave it.
        std::memset(m_image + at, 0, kNameField);
        putName(m_image + at, bank, v);
    }
}

void CLibFileQBDX::writeBankData(int bank)
{
    moveBank(bank, true);
}

void CLibFileQBDX::moveBank(int bank, bool toImage)
{
    // Shared by saving and loading; toImage gives the direction. The plan is made once, since it
    // depends on the bank and not on the voice.
    const QBDX_CHUNK* pair = pairOf(bank);
    if (!pair || findChunk(pair->dataId) < 0)
        return;
    std::vector<BlockCopy> plan;
    const bool whole = planVoice(static_cast<uint32_t>(m_bankEntries[static_cast<size_t>(bank)].pair), bank, &plan);
    for (int v = 0; v < voiceCount(bank); ++v) {
        copyVoice(voiceDataAt(bank, v, nullptr), plan, bank, v, toImage);
        // An address the parameter model does not know ends the bank at
        // that block: the voices after it are not touched.
        if (!whole)
            break;
    }
}

void CLibFileQBDX::writeAllBankNames()
{
    for (int k = 0; k < static_cast<int>(m_bankEntries.size()); ++k)
        writeBankNames(k);
}

void CLibFileQBDX::writeAllBankData()
{
    for (int k = 0; k < static_cast<int>(m_bankEntries.size()); ++k)
        writeBankData(k);
}

// The template has to come first: it overwrites the image and brings the chunk directory in which
// the later steps look up their positions.
void CLibFileQBDX::buildImage()
{
    readTemplate();
    writeVoiceList();
    writeAllBankNames();
    writeAllBankData();
}

// Tells the first voice of the bank that the file's first bytes do not hold completely, or the
// voice count if none is cut. A voice counts as held when its name field, its data record and its
// planned blocks end within that length: blocks of 600 bytes at 1300 end at 1900 and fail for a
// file of 1500.
int CLibFileQBDX::firstVoiceBeyond(int bank, int64_t bytes) const
{
    const QBDX_CHUNK* pair = pairOf(bank);
    const int count = voiceCount(bank);
    if (!pair || !m_image)
        return count;
    std::vector<BlockCopy> plan;
    planVoice(static_cast<uint32_t>(m_bankEntries[static_cast<size_t>(bank)].pair), bank, &plan);
    int64_t extent = 0;
    for (const BlockCopy& b : plan)
        extent += b.size;
    const int names = findChunk(pair->nameId);
    const int data = findChunk(pair->dataId);
    const int first = m_bankEntries[static_cast<size_t>(bank)].firstRecord;
    for (int v = 0; v < count; ++v) {
        const int64_t name = recordAt(names, static_cast<int64_t>(first) + v);
        const int64_t record = recordAt(data, static_cast<int64_t>(first) + v);
        if (name < 0 || name + kNameField > bytes || record < 0 || record + kRecordSize > bytes)
            return v;
        // Only a record the file gave says where the voice's blocks are.
        const int64_t at = voiceDataAt(bank, v, nullptr);
        if (at < 0 || at + extent > bytes)
            return v;
    }
    return count;
}

// ---- image to voice memory -------------------------------------------------------

void CLibFileQBDX::applyBank(int bank)
{
    moveBank(bank, false);
}

void CLibFileQBDX::applyAllBanks()
{
    LibraryWaitCursor wait;
    for (int k = 0; k < static_cast<int>(m_bankEntries.size()); ++k)
        applyBank(k);
}

void CLibFileQBDX::copyVoiceToMemory(short srcBank, short srcVoice, unsigned short dstCategory,
                                     unsigned short dstVoice)
{
    uint32_t list = 0;
    const int64_t at = voiceDataAt(srcBank, srcVoice, &list);
    if (at < 0)
        return;
    // The address list comes from the source bank but the buffer offsets from the destination
    // category; a block the destination cannot locate is stepped over.
    std::vector<BlockCopy> plan;
    planVoice(list, dstCategory, &plan);
    copyVoice(at, plan, dstCategory, dstVoice, false);
}

// ---- files -----------------------------------------------------------------------

bool CLibFileQBDX::writeFile(const char* data, const QString& path, uint32_t length)
{
    return LibraryFileIO::writeWhole(data, path, length);
}

bool CLibFileQBDX::readFile(char* out, uint32_t length)
{
    return LibraryFileIO::readStart(m_fileName, out, length);
}

bool CLibFileQBDX::saveFile()
{
    if (!allocImage())
        return false;
    bool ok = false;
    {
        LibraryWaitCursor wait;
        buildImage();
        ok = writeFile(reinterpret_cast<const char*>(m_image), m_fileName, static_cast<uint32_t>(m_imageSize));
    }
    freeImage();
    return ok;
}

bool CLibFileQBDX::openFile()
{
    // State from an earlier open is cleared first, so after a failure no old import result or
    // shortfall remains.
    m_imported = 0;
    m_converterUsed = nullptr;
    m_contentType = -1;
    m_shortfall = LibraryShortfall();
    if (!allocImage())
        return false;
    const qint64 got = LibraryFileIO::readStartCount(m_fileName, reinterpret_cast<char*>(m_image),
                                                     static_cast<uint32_t>(m_imageSize));
    if (got < 0) {
        freeImage();
        return false;
    }
    bool ok = false;
    if (checkHeader()) {
        // A shorter container is read zero-filled; every position taken
        // from it stays inside the image. Which banks it cut short is kept
        // for the musician to be told.
        if (got < m_imageSize) {
            m_shortfall.fileBytes = got;
            m_shortfall.libraryBytes = m_imageSize;
            for (int k = 0; k < static_cast<int>(m_bankEntries.size()); ++k) {
                // firstVoiceBeyond answers the voice count for a bank that is complete, so such a
                // bank is not recorded.
                const int first = firstVoiceBeyond(k, got);
                if (first < voiceCount(k))
                    m_shortfall.banks.emplace_back(k, first);
            }
        }
        applyAllBanks();
        m_contentType = CLibraryFile::kOwnType;
        ok = true;
    } else {
        LibraryWaitCursor wait;
        // The converter writes over an image of the current library, so bytes it leaves alone hold
        // present voices and come back unchanged when the banks are applied.
        buildImage();
        if (readAndImport()) {
            applyAllBanks();
            ok = true;
        } else {
            std::memset(m_image, 0, static_cast<size_t>(m_imageSize));
        }
    }
    freeImage();
    return ok;
}

// Loads a file for browsing without changing the voice memory. On success the image stays
// allocated, because bankVoiceCount, importVoiceName, voiceDataPointer and copyVoiceToMemory read
// from it.
bool CLibFileQBDX::openImportFile()
{
    m_imported = 0;
    m_converterUsed = nullptr;
    m_contentType = -1;
    freeImage();
    if (m_imageSize <= 0)
        return false;
    std::vector<uint8_t> buffer(static_cast<size_t>(m_imageSize), 0);
    if (!readFile(reinterpret_cast<char*>(buffer.data()), static_cast<uint32_t>(m_imageSize)))
        return false;
    if (checkHeaderAt(buffer.data())) {
        if (!allocImage())
            return false;
        std::memcpy(m_image, buffer.data(), buffer.size());
        m_contentType = CLibraryFile::kOwnType;
        return true;
    }
    if (!allocImage())
        return false;
    LibraryWaitCursor wait;
    std::memcpy(m_image, buffer.data(), buffer.size());
    buildImage();
    if (readAndImport())
        return true;
    freeImage();
    return false;
}

bool CLibFileQBDX::readAndImport()
{
    std::vector<uint8_t> bytes;
    CHalvarFileConverter* used = nullptr;
    // The file is read again in full, since a converter tests its exact length and the image is
    // limited to the library size; an hq2 file, at 551424 bytes, is longer than the 522624-byte
    // image.
    if (m_image && LibraryFileIO::readWhole(m_fileName, &bytes, kMaxImportFile) >= 0
        && CHalvarFileConverter::tryConvert(bytes.data(), static_cast<uint32_t>(bytes.size()), m_image,
                                            static_cast<uint32_t>(m_imageSize), &used)
        && used) {
        m_imported = 1;
        m_converterUsed = used;
        m_contentType = CHalvarFileConverter::sourceType(used);
        return true;
    }
    m_imported = 0;
    m_converterUsed = nullptr;
    m_contentType = -1;
    return false;
}

// ---- streams ---------------------------------------------------------------------

bool CLibFileQBDX::saveToStream(QDataStream& s)
{
    if (!allocImage())
        return false;
    buildImage();
    // writeBytes puts a 32-bit length before the data, which loadFromStream reads and compares.
    s.writeBytes(reinterpret_cast<const char*>(m_image), static_cast<uint32_t>(m_imageSize));
    freeImage();
    return s.status() == QDataStream::Ok;
}

// Takes one block from the stream and tells whether its header fits this library; voice memory is
// not changed. The caller can have the bytes in out, which must have room for m_imageSize bytes,
// and pass them to applyToMemory later.
bool CLibFileQBDX::loadFromStream(QDataStream& s, uint8_t* out)
{
    if (!s.device())
        return false;
    quint32 length = 0;
    s >> length;
    if (s.status() != QDataStream::Ok)
        return false;
    if (length != static_cast<quint32>(m_imageSize) || !allocImage()) {
        // Passed over, so that what follows the block can still be read.
        s.skipRawData(static_cast<int>(std::min<quint32>(length, INT32_MAX)));
        freeImage();
        return false;
    }
    bool ok = s.readRawData(reinterpret_cast<char*>(m_image), m_imageSize) == m_imageSize;
    // out is filled whenever the block was read in full, even if its header then fails, so the
    // result must be looked at before the bytes are used.
    if (ok) {
        ok = checkHeader();
        if (out)
            std::memcpy(out, m_image, static_cast<size_t>(m_imageSize));
    }
    freeImage();
    return ok;
}

// data must hold m_imageSize bytes. It is copied because the bank code works on m_image, and the
// header is tested before any voice changes.
bool CLibFileQBDX::applyToMemory(const uint8_t* data)
{
    if (!data || !allocImage())
        return false;
    std::memcpy(m_image, data, static_cast<size_t>(m_imageSize));
    const bool ok = checkHeader();
    if (ok)
        applyAllBanks();
    freeImage();
    return ok;
}

// ---- the import-file object's accessors ----------------------------------------

int CLibFileQBDX::bankVoiceCount(short bank) const
{
    return m_image ? voiceCount(bank) : 0;
}

void CLibFileQBDX::importVoiceName(QString* out, short bank, short voice) const
{
    if (!out)
        return;
    *out = QString();
    const QBDX_CHUNK* pair = pairOf(bank);
    if (!pair || !m_image)
        return;
    const int body = findChunk(pair->nameId);
    const int64_t at = recordAt(body, static_cast<int64_t>(m_bankEntries[static_cast<size_t>(bank)].firstRecord) + voice);
    if (at < 0)
        return;
    *out = CLibraryFile::fieldText(reinterpret_cast<const char*>(m_image + at),
                                   std::clamp(nameLength(bank), 0, kNameField));
}

// The result points into m_image and is valid until the image is freed or allocated anew. list is
// set for a known bank even when the result is null.
uint8_t* CLibFileQBDX::voiceDataPointer(short bank, short voice, uint32_t* list)
{
    uint32_t pair = 0;
    const int64_t at = voiceDataAt(bank, voice, &pair);
    if (list && pairOf(bank))
        *list = pair;
    if (at < 0 || !m_ctrl || !m_blkAdrs)
        return nullptr;
    // The caller walks the whole voice: all its blocks must lie inside.
    std::vector<BlockCopy> plan;
    planVoice(pair, bank, &plan);
    int64_t end = at;
    for (const BlockCopy& b : plan)
        end += b.size;
    return end <= m_imageSize ? m_image + at : nullptr;
}

LIBVCEDATA_ADRS* CLibFileQBDX::blockAddress(LIBVCEDATA_ADRS* out, uint32_t list, uint32_t i) const
{
    if (!out)
        return out;
    // A failed lookup gives a null address and type 0 rather than leaving the caller's old entry
    // in place.
    if (!m_blkAdrs || !m_blkAdrs->adrs(out, list, static_cast<int>(i)))
        *out = LIBVCEDATA_ADRS{nullptr, 0};
    return out;
}
