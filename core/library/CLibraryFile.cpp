/*
 * A voice library is held as one flat byte image whose regions (header text, voice header text,
 * name directory, voice records) are placed by a definition file. The constructor reads that file
 * first, and the flat image can be allocated only once the description has been accepted. Saving
 * builds the image from voice memory and writes it out; opening reads it, checks the header and
 * copies the records back, or lets a converter write a foreign file into the image. Records are
 * copied by plans that pair image positions with voice buffer offsets, kept in the controller's
 * layout cache where possible. When the description asks for the container form, a container
 * object takes over the file and stream operations and this class's own image stays unallocated.
 */
#include "CLibraryFile.h"

#include "CEditorBlk.h"
#include "CHalvarFileConverter.h"
#include "CIniFileJob.h"
#include "CLibFileQBDX.h"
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

// A blank is not a separator, so a value field may contain one.
const char kDelims[] = "\t,";
constexpr int kTextBuffer = 1024;
constexpr int kMaxFieldText = 1024;
// A description asking for more is damaged; no library image comes near it.
constexpr int kMaxFileSize = 64 * 1024 * 1024;
// Foreign files are read whole; none that a converter knows is larger.
constexpr qint64 kMaxImportFile = 4 * 1024 * 1024;
// Parts 0 to 15 have their mute and solo cleared by loadFromStream.
constexpr int kParts = 16;

using WaitCursor = LibraryWaitCursor;

// Reads a key of the current section: its whole value text.
bool readText(CIniFileJob& ini, const char* key, char (&out)[kTextBuffer])
{
    return ini.readString(key, out);
}

using LibraryIni::readNumber;

// Takes only the first field of the value. When the key is missing, out keeps what it held.
bool readToken(CIniFileJob& ini, const char* key, QString* out)
{
    char text[kTextBuffer];
    if (!ini.readString(key, text))
        return false;
    char token[kTextBuffer];
    ini.firstToken(text, kDelims, token);
    *out = QString::fromLatin1(token);
    return true;
}

// An optional list "countKey" = n with the keys 0 to n-1, each a text.
bool readTextList(CIniFileJob& ini, const char* countKey, std::vector<QString>* out, bool firstTokenOnly)
{
    out->clear();
    int count = 0;
    // The list is optional: without its count key it is empty and the read still succeeds.
    if (!readNumber(ini, countKey, &count))
        return true;
    if (count < 0)
        return false;
    // A count of 2 needs the keys "0" and "1"; if one of them is missing the whole list fails, and
    // with it the description.
    for (int i = 0; i < count; ++i) {
        const QByteArray key = QByteArray::number(i);
        QString text;
        if (firstTokenOnly) {
            if (!readToken(ini, key.constData(), &text))
                return false;
        } else {
            char value[kTextBuffer];
            if (!readText(ini, key.constData(), value))
                return false;
            text = QString::fromLatin1(value);
        }
        out->push_back(text);
    }
    return true;
}

bool headerAt(const uint8_t* data, int fileSize, int offset, const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    // The sum is formed in 64 bits, so an offset near the int limit cannot wrap round and pass the
    // test. The test comes before memcmp, which has no bounds of its own.
    if (offset < 0 || static_cast<int64_t>(offset) + bytes.size() > fileSize)
        return false;
    return std::memcmp(data + offset, bytes.constData(), static_cast<size_t>(bytes.size())) == 0;
}

} // namespace

CLibraryFile::CLibraryFile(CPrmCtrl* controller, const QString& fileName)
    : m_fileName(fileName)
    , m_ctrl(controller)
{
    // This has to precede readDescription: the layout check measures voice records through these
    // address lists, and without them each record would measure 0 bytes. The pointer stays with
    // this first controller even if another one is set later.
    if (m_ctrl)
        m_blkAdrs = &m_ctrl->blkAdrs();
    readDescription();
    CHalvarFileConverter::registerConverters();
}

CLibraryFile::~CLibraryFile()
{
    m_dirEntries.clear();
    m_vdEntries.clear();
    // freeImage also calls the container, so it must run before the container is deleted.
    freeImage();
    delete m_container;
}

// Reads the sections in a fixed order and ends at the first required key that is missing. The
// result is 1 for a description that can be used and 0 otherwise, and m_usable follows it for the
// flat form, gating allocation, header checks and the reported size.
int CLibraryFile::readDescription()
{
    m_usable = false;
    if (!m_ctrl)
        return 0;
    m_descriptionPath = m_ctrl->definitionPath();
    CIniFileJob ini(m_descriptionPath);
    if (!ini.isOpen())
        return 0;

    char text[kTextBuffer];
    // Only a whole description whose regions all lie inside the image is
    // used: one that stops early would save files without voices and open
    // them as if they had been read.
    auto finish = [this](int result) {
        // In the container form the region fields stay unread and m_usable stays false; isUsable
        // and fileSize ask the container for its image size instead.
        if (m_wantsContainer)
            return 1;
        // The order matters: the layout check runs only after a complete read with a size in
        // range, since it compares each region with m_fileSize.
        m_usable = result == 1 && m_fileSize > 0 && m_fileSize <= kMaxFileSize
            && layoutInside();
        return m_usable ? 1 : 0;
    };

    if (!ini.findSection("libraryfile_Com"))
        return finish(0);
    if (!readText(ini, "file_extension", text))
        return finish(0);
    m_extension = QString::fromLatin1(text);
    if (!readText(ini, "file_filter_w", text))
        return finish(0);
    m_writeFilter = QString::fromLatin1(text);
    if (!readText(ini, "file_filter_r", text))
        return finish(0);
    m_readFilter = QString::fromLatin1(text);
    if (!readNumber(ini, "fileSize", &m_fileSize))
        return finish(0);
    if (!readTextList(ini, "ex_extensions_size", &m_extensions, false))
        return finish(0);
    // The format key is optional, and any value other than this exact one leads on to the flat
    // layout. The common keys above are therefore required for both forms.
    if (readText(ini, "fileFormat", text) && std::strcmp(text, "QBDX") == 0) {
        m_wantsContainer = true;
        delete m_container;
        m_container = new CLibFileQBDX(m_ctrl, m_fileName);
        return finish(1);
    }

    // The extra header texts have no offset of their own; they are alternatives looked for at the
    // same mem_offset as the main one.
    if (!ini.findSection("libraryfile_Header") || !readNumber(ini, "mem_offset", &m_headerOffset)
        || !readNumber(ini, "mem_size", &m_headerSize) || !readToken(ini, "header", &m_headerText)
        || !readTextList(ini, "ex_header_size", &m_extraHeaders, true))
        return finish(0);

    if (!ini.findSection("libraryfile_VoiceHeader") || !readNumber(ini, "mem_offset", &m_voiceHeaderOffset)
        || !readNumber(ini, "mem_size", &m_voiceHeaderSize) || !readToken(ini, "header", &m_voiceHeaderText))
        return finish(0);

    int count = 0;
    if (!ini.findSection("libraryfile_Directory") || !readNumber(ini, "mem_offset", &m_dirOffset)
        || !readNumber(ini, "mem_size", &m_dirSize) || !readNumber(ini, "directorySize", &m_dirRecordSize)
        || !readNumber(ini, "size", &count) || count < 0)
        return finish(0);
    m_dirEntries.clear();
    for (int i = 0; i < count; ++i) {
        if (!readText(ini, QByteArray::number(i).constData(), text))
            return finish(0);
        _DIRCTORY_INFO e;
        // The fields are read in order, each nextInt continuing from the one before. A value of
        // "2,128,4096" means category 2, 128 voices, names starting 4096 bytes into the directory
        // region.
        e.category = static_cast<uint16_t>(ini.firstInt(text, kDelims));
        e.voiceCount = static_cast<uint16_t>(ini.nextInt());
        e.offset = static_cast<uint32_t>(ini.nextInt());
        m_dirEntries.push_back(e);
    }

    if (!ini.findSection("library_Voice_Data") || !readNumber(ini, "mem_offset", &m_vdOffset)
        || !readNumber(ini, "mem_size", &m_vdSize) || !readNumber(ini, "size", &count))
        return finish(0);
    // Only the low 16 bits count, taken as signed: 40000 becomes -25536 and is refused by the next
    // test.
    count = static_cast<int16_t>(count);
    if (count < 0)
        return finish(0);
    m_vdEntries.clear();
    for (int i = 0; i < count; ++i) {
        if (!readText(ini, QByteArray::number(i).constData(), text))
            return finish(0);
        // The entry's position in the list, not its id, serves as the category in writeVoiceData
        // and applyAllVoices, so the order of these keys carries meaning. A value of
        // "0,128,0,64,2" describes 128 voices, one every 64 bytes from the start of the region,
        // laid out by address list 2.
        VOICEDATA_DATA e;
        e.id = static_cast<uint16_t>(ini.firstInt(text, kDelims));
        e.voiceCount = static_cast<uint16_t>(ini.nextInt());
        e.offset = static_cast<uint32_t>(ini.nextInt());
        e.stride = static_cast<uint32_t>(ini.nextInt());
        e.adrsList = static_cast<uint32_t>(ini.nextInt());
        m_vdEntries.push_back(e);
    }
    return finish(1);
}

// ---- layout ------------------------------------------------------------------

bool CLibraryFile::inside(int64_t position, int64_t length) const
{
    // The end is exclusive: with a file size of 100, position 92 and length 8 fit, position 96 and
    // length 8 do not, and a length of 0 at position 100 still passes.
    return position >= 0 && length >= 0 && position + length <= m_fileSize;
}

// Lays out one record block by block and calls visit with each block's address, position and size.
// It returns false at the first block that is unknown or leaves the limit; blocks visited before
// that have already been acted on, so callers must accept a partial walk.
template <class Visit>
bool CLibraryFile::walkRecord(uint32_t list, int64_t start, int64_t limit, Visit&& visit) const
{
    if (!m_blkAdrs || !m_ctrl)
        return false;
    const CEditorBlk& blocks = m_ctrl->editorBlk();
    int64_t position = start;
    const int count = m_blkAdrs->adrsCount(list);
    for (int i = 0; i < count; ++i) {
        LIBVCEDATA_ADRS a{nullptr, 0};
        BLK* blk = nullptr;
        BLKPRM* prm = nullptr;
        if (!m_blkAdrs->adrs(&a, list, i) || !a.adrs
            || !blocks.findParam(static_cast<uint16_t>(a.midiType), a.adrs, &blk, &prm))
            return false;
        // The offset is a gap counted from the end of the previous block, not from the start of
        // the record. Offsets 0 and 2 with sizes 16 and 8 put the blocks at 0 and 18, and the walk
        // ends at 26.
        position += prm->offset;
        // The size is taken as a signed 16-bit number, so anything above 32767 turns negative and
        // ends the walk below.
        const int64_t size = static_cast<int16_t>(blk->memSize);
        if (position < 0 || size < 0 || position + size > limit)
            return false;
        visit(a, position, static_cast<int>(size));
        position += size;
    }
    return true;
}

// Gives the number of bytes from the record's start to the furthest block end. If the walk breaks
// off, this covers the blocks reached until then, which are also the ones a copy plan would hold.
int64_t CLibraryFile::recordExtent(uint32_t list) const
{
    const bool kept = keepsLayout();
    LibraryLayoutCache::Key key;
    if (kept) {
        key = layoutKey();
        int64_t known = 0;
        if (m_ctrl->libraryLayoutCache().extent(key, list, &known))
            return known;
    }
    int64_t end = 0;
    // A quarter of the 64-bit range is no limit in practice, yet leaves room to add offsets and
    // sizes without overflow. The maximum is kept so that the result does not depend on the blocks
    // lying in rising order.
    walkRecord(list, 0, INT64_MAX / 4,
               [&](const LIBVCEDATA_ADRS&, int64_t at, int size) { end = std::max(end, at + size); });
    if (kept)
        m_ctrl->libraryLayoutCache().storeExtent(key, list, end);
    return end;
}

// When this is false, extents and plans are worked out afresh and the cache is neither read nor
// filled.
bool CLibraryFile::keepsLayout() const
{
    // An object handed another controller still walks its first one's
    // address lists: what it works out is not that controller's.
    return m_ctrl && m_blkAdrs == &m_ctrl->blkAdrs();
}

// Needs a controller, which callers ensure through keepsLayout. The flag keeps "no substitution",
// which also passes board 0, apart from a substitution whose current board is 0.
LibraryLayoutCache::Key CLibraryFile::layoutKey() const
{
    const CPlugInBoardBlk* boards = m_ctrl->editorBlk().boardSubstitution();
    return m_ctrl->libraryLayoutCache().key(boards != nullptr, boards ? boards->currentBoard() : 0);
}

// Checks each region against m_fileSize once, when the description is read, so that a damaged
// description is refused before an image exists.
bool CLibraryFile::layoutInside() const
{
    if (!inside(m_headerOffset, m_headerText.toLatin1().size())
        || !inside(m_voiceHeaderOffset, m_voiceHeaderText.toLatin1().size()))
        return false;
    for (const QString& h : m_extraHeaders) {
        if (!inside(m_headerOffset, h.toLatin1().size()))
            return false;
    }
    // The sign needs its own test: for an entry without voices the product below is 0 whatever the
    // record size, and a negative one would pass.
    if (m_dirRecordSize < 0)
        return false;
    for (const _DIRCTORY_INFO& e : m_dirEntries) {
        // The directory is written by the category's voice count and read by
        // the entry's: both must fit.
        int64_t voices = e.voiceCount;
        if (m_ctrl) {
            if (const VCEMEM_INFO* c = m_ctrl->vceMem().category(e.category))
                voices = std::max<int64_t>(voices, c->voiceCount);
        }
        if (!inside(static_cast<int64_t>(m_dirOffset) + e.offset, voices * m_dirRecordSize))
            return false;
    }
    for (const VOICEDATA_DATA& e : m_vdEntries) {
        // An entry without voices occupies nothing, and its count less one would be -1 in the
        // formula below.
        if (e.voiceCount == 0)
            continue;
        const int64_t extent = recordExtent(e.adrsList);
        const int64_t first = static_cast<int64_t>(m_vdOffset) + e.offset;
        // The last voice needs only its extent, not a full stride. Three voices with stride 64 and
        // extent 50 need 2 * 64 + 50 = 178 bytes from the first one.
        if (!inside(first, static_cast<int64_t>(e.voiceCount - 1) * e.stride + extent))
            return false;
    }
    return true;
}

bool CLibraryFile::isUsable() const
{
    return m_container ? m_container->imageSize() > 0 : m_usable;
}

// Reports 0 for a description that was refused, even if a size was read from it.
int CLibraryFile::fileSize() const
{
    if (m_container)
        return m_container->imageSize();
    return m_usable ? m_fileSize : 0;
}

int CLibraryFile::imported() const
{
    return m_container ? m_container->imported() : m_imported;
}

CHalvarFileConverter* CLibraryFile::converterUsed() const
{
    return m_container ? m_container->converterUsed() : m_converterUsed;
}

int CLibraryFile::contentType() const
{
    return m_container ? m_container->contentType() : m_contentType;
}

// ---- small operations ----------------------------------------------------------

int CLibraryFile::fileTypeOfName(const QString& path)
{
    // Only the last three characters are compared, in lower case, so "SONG.HQ3" gives 3. Several
    // extensions share one type, and an unlisted ending gives -1.
    const QString ext = path.right(3).toLower();
    static const struct {
        const char* ext;
        int type;
    } kTypes[] = {
        {"hq3", 3}, {"hq9", 3}, {"hqb", 3}, {"hq2", 4}, {"hqa", 4}, {"hq6", 0},
        {"hq4", 2}, {"hq8", 2}, {"hqc", 2}, {"hq1", 5}, {"hq7", 5}, {"hq5", 1},
    };
    for (const auto& t : kTypes) {
        if (ext == QLatin1String(t.ext))
            return t.type;
    }
    return -1;
}

QString CLibraryFile::fieldText(const char* field, int length)
{
    if (!field || length < 0 || length > kMaxFieldText)
        return QString();
    // Only blanks at the end are cut: "AB C  " becomes "AB C". Other padding, such as zero bytes,
    // stays in the text because the length is passed on explicitly.
    int n = length;
    while (n > 0 && field[n - 1] == ' ')
        --n;
    QString text = QString::fromLatin1(field, n);
    if (text.isNull())
        text = QLatin1String("");
    return text;
}

// The data must be m_fileSize bytes long, because the offsets are tested against that size and not
// against a length given by the caller. The main header is tried first, then each alternative.
bool CLibraryFile::checkHeaderAt(const uint8_t* data) const
{
    if (!data || !m_usable)
        return false;
    if (headerAt(data, m_fileSize, m_headerOffset, m_headerText))
        return true;
    for (const QString& h : m_extraHeaders) {
        if (headerAt(data, m_fileSize, m_headerOffset, h))
            return true;
    }
    return false;
}

bool CLibraryFile::allocImage()
{
    if (m_container)
        return m_container->allocImage();
    return allocImage(true);
}

// Drops the image held before, so pointers handed out into it become invalid. Without zeroed the
// bytes are indeterminate and the caller must fill all of them before reading any. Returns false
// when memory runs out or the description was refused.
bool CLibraryFile::allocImage(bool zeroed)
{
    freeImage();
    if (!m_usable)
        return false;
    const size_t n = static_cast<size_t>(m_fileSize);
    m_image = zeroed ? new (std::nothrow) uint8_t[n]() : new (std::nothrow) uint8_t[n];
    return m_image != nullptr;
}

// Clearing the pointer makes a second call harmless and lets the accessors see that there is no
// image.
void CLibraryFile::freeImage()
{
    if (m_container)
        m_container->freeImage();
    delete[] m_image;
    m_image = nullptr;
}

// Writes just the text's bytes, with no terminator or padding; the rest of the header region keeps
// what the image held.
void CLibraryFile::putHeaderText()
{
    const QByteArray bytes = m_headerText.toLatin1();
    if (m_image && inside(m_headerOffset, bytes.size()))
        std::memcpy(m_image + m_headerOffset, bytes.constData(), static_cast<size_t>(bytes.size()));
}

void CLibraryFile::putVoiceHeaderText()
{
    const QByteArray bytes = m_voiceHeaderText.toLatin1();
    if (m_image && inside(m_voiceHeaderOffset, bytes.size()))
        std::memcpy(m_image + m_voiceHeaderOffset, bytes.constData(), static_cast<size_t>(bytes.size()));
}

// ---- image from voice memory -----------------------------------------------------

void CLibraryFile::writeDirectory()
{
    if (!m_image || !m_ctrl)
        return;
    CVceMem& vm = m_ctrl->vceMem();
    for (const _DIRCTORY_INFO& e : m_dirEntries) {
        const VCEMEM_INFO* c = vm.category(e.category);
        if (!c || c->nameAdrs.empty())
            continue;
        // The count comes from the category, not from the directory entry; layoutInside allowed
        // for the larger of the two.
        for (int v = 0; v < c->voiceCount; ++v) {
            const int64_t at = static_cast<int64_t>(m_dirOffset) + e.offset + static_cast<int64_t>(v) * m_dirRecordSize;
            uint8_t* name = nullptr;
            int size = 0;
            if (!inside(at, m_dirRecordSize)
                || !vm.findVoiceAddress(e.category, v, c->nameAdrs.data(), &name, &size, nullptr, false, 0))
                continue;
            // The shorter length wins: a 10-byte name in a 32-byte record fills 10 bytes and
            // leaves the other 22 as they were, while a longer name is cut so that it does not run
            // into the next record.
            std::memcpy(m_image + at, name, static_cast<size_t>(std::min(size, m_dirRecordSize)));
        }
    }
}

// Pairs each block of a record with its place in a voice's buffer. The result holds offsets
// instead of pointers, so one plan serves every voice of the category.
void CLibraryFile::buildPlan(uint32_t list, int category, LibraryRecordPlan* plan) const
{
    CVceMem& vm = m_ctrl->vceMem();
    // Every voice of a category has the same layout: voice 0 tells where
    // each block lies in a voice's buffer.
    uint32_t voiceSize = 0;
    const uint8_t* first = vm.voicePointer(category, 0, &voiceSize);
    plan->located = first != nullptr;
    plan->whole = walkRecord(list, 0, INT64_MAX / 4, [&](const LIBVCEDATA_ADRS& a, int64_t at, int size) {
        // A buffer offset of -1 marks a block that voice memory does not hold. It stays in the
        // plan because it still takes up room in the record.
        LibraryBlockCopy b{at, size, -1, 0};
        VoiceBlockPlace place;
        if (first && vm.blockPlace(category, a.adrs, &place)) {
            b.bufferOffset = place.offset;
            // If the sizes differ, only the common part moves: a 16-byte block in the record and
            // 12 bytes in memory move 12, while the next block still starts after all 16.
            b.bytes = std::min(size, place.size);
        }
        // These sizes are remembered so that recordPlan can notice when a parameter has changed
        // size and the plan no longer fits.
        if (place.prm && place.index != 0)
            plan->sizes.emplace_back(place.prm, place.prm->size);
        plan->blocks.push_back(b);
    });
    // Must follow the walk, since runs are made from the finished block list and refer back to it
    // by index.
    plan->joinRuns();
}

// The returned pointer is not null; without a controller the plan is empty and copies nothing.
// Shared ownership keeps a plan valid for its user even if the cache replaces it meanwhile.
std::shared_ptr<const LibraryRecordPlan> CLibraryFile::recordPlan(uint32_t list, int category) const
{
    auto plan = std::make_shared<LibraryRecordPlan>();
    if (!m_ctrl)
        return plan;
    if (!keepsLayout()) {
        buildPlan(list, category, plan.get());
        return plan;
    }
    LibraryLayoutCache& cache = m_ctrl->libraryLayoutCache();
    const LibraryLayoutCache::Key key = layoutKey();
    // A plan built while voice 0 could not be found has no buffer offsets. Comparing this state
    // with the stored one forces a rebuild once the voice becomes available, or when it no longer
    // is.
    const bool located = m_ctrl->vceMem().voicePointer(category, 0, nullptr) != nullptr;
    if (std::shared_ptr<const LibraryRecordPlan> known = cache.plan(key, list, category)) {
        bool current = known->located == located;
        for (const auto& [prm, size] : known->sizes)
            current = current && prm->size == size;
        if (current)
            return known;
    }
    buildPlan(list, category, plan.get());
    // Stored under the same key, list and category, so an outdated plan found above does not have
    // to be rejected and rebuilt on each call.
    cache.storePlan(key, list, category, plan);
    return plan;
}

// Moves one voice between the image and its buffer, in the direction given by toImage. Nothing
// happens without an image, a controller or a buffer for that voice.
void CLibraryFile::copyRecord(const LibraryRecordPlan& plan, int64_t start, int category, int voice, bool toImage)
{
    uint32_t voiceSize = 0;
    uint8_t* buffer = m_ctrl ? m_ctrl->vceMem().voicePointer(category, voice, &voiceSize) : nullptr;
    if (!m_image || !buffer)
        return;
    auto move = [&](int64_t recordPos, int64_t bufferOffset, int64_t bytes) {
        uint8_t* record = m_image + start + recordPos;
        uint8_t* data = buffer + bufferOffset;
        if (toImage)
            std::memcpy(record, data, static_cast<size_t>(bytes));
        else
            std::memcpy(data, record, static_cast<size_t>(bytes));
    };
    // A run that fits wholly in both the image and the buffer moves in one copy. Otherwise its
    // blocks are tested one by one, so that those which do fit are still copied.
    for (const LibraryBlockRun& r : plan.runs) {
        if (r.bufferOffset >= 0 && inside(start + r.recordPos, r.size)
            && r.bufferOffset + r.bytes <= static_cast<int64_t>(voiceSize)) {
            move(r.recordPos, r.bufferOffset, r.bytes);
            continue;
        }
        // Block by block: the copy ends at the first block outside the image.
        for (std::size_t i = r.first; i < r.first + r.count; ++i) {
            const LibraryBlockCopy& b = plan.blocks[i];
            // Leaving here ends the voice, later runs included. In a 100-byte image, a record at
            // 90 with two 8-byte blocks copies the first (90 to 97) and stops at the second, which
            // would end at 106.
            if (!inside(start + b.recordPos, b.size))
                return;
            // A block the voice memory cannot locate stays as it is.
            if (b.bufferOffset < 0 || b.bufferOffset + b.bytes > static_cast<int64_t>(voiceSize))
                continue;
            move(b.recordPos, b.bufferOffset, b.bytes);
        }
    }
}

// With the region at 1000, an entry offset of 200 and a stride of 64, slot 3 starts at 1000 + 200
// + 192 = 1392.
int64_t CLibraryFile::recordStart(const VOICEDATA_DATA& e, int slot) const
{
    return static_cast<int64_t>(m_vdOffset) + e.offset + static_cast<int64_t>(slot) * e.stride;
}

// The plan is fetched once for each entry; its voices differ only in where their records start.
int CLibraryFile::writeVoiceData()
{
    for (size_t k = 0; k < m_vdEntries.size(); ++k) {
        const VOICEDATA_DATA& e = m_vdEntries[k];
        const std::shared_ptr<const LibraryRecordPlan> plan = recordPlan(e.adrsList, static_cast<int>(k));
        for (int v = 0; v < e.voiceCount; ++v)
            copyRecord(*plan, recordStart(e, v), static_cast<int>(k), v, true);
    }
    return 1;
}

// The source category and the target entry are separate, so a voice can be stored in an entry
// other than its own. The entry's address list sets the record's layout, and the category decides
// where the bytes come from.
void CLibraryFile::voiceToImage(int category, int voice, int entryIndex, int slot)
{
    if (category < 0 || category >= static_cast<int>(m_vdEntries.size()) || entryIndex < 0
        || entryIndex >= static_cast<int>(m_vdEntries.size()) || slot < 0)
        return;
    const VOICEDATA_DATA& e = m_vdEntries[static_cast<size_t>(entryIndex)];
    copyRecord(*recordPlan(e.adrsList, category), recordStart(e, slot), category, voice, true);
}

// Bytes between the regions are not written here, so saving relies on a zeroed image to give them
// a fixed value.
void CLibraryFile::buildImage()
{
    putHeaderText();
    putVoiceHeaderText();
    writeDirectory();
    writeVoiceData();
}

// ---- image to voice memory -------------------------------------------------------

void CLibraryFile::copyVoiceToMemory(int srcBank, int srcVoice, int dstCategory, int dstVoice, int makeUnique)
{
    if (m_container) {
        m_container->copyVoiceToMemory(static_cast<short>(srcBank), static_cast<short>(srcVoice),
                                       static_cast<unsigned short>(dstCategory), static_cast<unsigned short>(dstVoice));
        if (makeUnique)
            makeVoiceNameUnique(dstCategory, dstVoice);
        return;
    }
    if (srcBank < 0 || srcBank >= static_cast<int>(m_vdEntries.size()) || srcVoice < 0)
        return;
    const VOICEDATA_DATA& e = m_vdEntries[static_cast<size_t>(srcBank)];
    // The plan joins the source bank's record layout with the target category's buffer, which need
    // not be the same category.
    const std::shared_ptr<const LibraryRecordPlan> plan = recordPlan(e.adrsList, dstCategory);
    copyRecord(*plan, recordStart(e, srcVoice), dstCategory, dstVoice, false);
    // A plan that broke off may not have brought the name over, so the name is left alone in that
    // case.
    if (plan->whole && makeUnique)
        makeVoiceNameUnique(dstCategory, dstVoice);
}

// Renames the voice only if its name is already found in the category. If the category is unknown
// or no unique name results, the voice keeps the name it has.
void CLibraryFile::makeVoiceNameUnique(int category, int voice)
{
    if (!m_ctrl)
        return;
    CVceMem& vm = m_ctrl->vceMem();
    QString name = vm.voiceName(category, voice);
    if (!vm.findVoiceByName(category, name, voice))
        return;
    const VCEMEM_INFO* c = vm.category(category);
    if (c && vm.uniqueVoiceName(category, name, c->nameLength))
        vm.setVoiceName(category, voice, name);
}

// Copies only the voice records into voice memory; the directory in the image is not read back.
// Callers check the header first or have a converter fill the image.
void CLibraryFile::applyAllVoices()
{
    WaitCursor wait;
    for (size_t k = 0; k < m_vdEntries.size(); ++k) {
        const VOICEDATA_DATA& e = m_vdEntries[k];
        const std::shared_ptr<const LibraryRecordPlan> plan = recordPlan(e.adrsList, static_cast<int>(k));
        for (int v = 0; v < e.voiceCount; ++v)
            copyRecord(*plan, recordStart(e, v), static_cast<int>(k), v, false);
    }
}

// ---- files -----------------------------------------------------------------------

bool CLibraryFile::writeFile(const char* data, const QString& path, uint32_t length)
{
    return LibraryFileIO::writeWhole(data, path, length);
}

bool CLibraryFile::readFile(char* out, uint32_t length)
{
    if (m_container)
        return m_container->readFile(out, length);
    return LibraryFileIO::readStart(m_fileName, out, length);
}

qint64 CLibraryFile::readWhole(const QString& path, std::vector<uint8_t>* out, qint64 limit) const
{
    return LibraryFileIO::readWhole(path, out, limit);
}

bool CLibraryFile::saveFile()
{
    if (m_container)
        return m_container->saveFile();
    // The image is only a work buffer here: one left by an earlier import is replaced, and none
    // remains after saving.
    if (!allocImage())
        return false;
    buildImage();
    const bool ok = writeFile(reinterpret_cast<const char*>(m_image), m_fileName, static_cast<uint32_t>(m_fileSize));
    freeImage();
    return ok;
}

bool CLibraryFile::openFile()
{
    // Cleared first, so that each failing path leaves a memory size of 0.
    m_memorySize = 0;
    if (m_container) {
        const bool ok = m_container->openFile();
        m_memorySize = ok ? fileSize() : 0;
        return ok;
    }
    m_imported = 0;
    m_converterUsed = nullptr;
    m_contentType = -1;
    // The image is zero-filled past what the file gives, not before it.
    if (!allocImage(false))
        return false;
    const qint64 got = LibraryFileIO::readStartCount(m_fileName, reinterpret_cast<char*>(m_image),
                                                     static_cast<uint32_t>(m_fileSize));
    if (got < 0 || got > m_fileSize) {
        freeImage();
        return false;
    }
    // A file of 3000 bytes for an image of 4096 gets 1096 zero bytes at its end. This must precede
    // the header check, which may read any part of the image.
    std::memset(m_image + got, 0, static_cast<size_t>(m_fileSize - got));
    bool ok = false;
    if (checkHeader()) {
        // Files of an earlier, shorter layout carry the header too: what
        // they lack is read as zero. Bytes past the image are not ours.
        WaitCursor wait;
        applyAllVoices();
        m_contentType = kOwnType;
        ok = true;
    } else if (allocImage()) {
        WaitCursor wait;
        // Starts from the current voice memory, so that what a converter
        // does not write comes back unchanged.
        buildImage();
        if (readAndImport()) {
            applyAllVoices();
            ok = true;
        }
    }
    // After opening, the voices live in voice memory alone. openImportFile, by contrast, keeps its
    // image for browsing.
    freeImage();
    m_memorySize = ok ? m_fileSize : 0;
    return ok;
}

// ---- streams ---------------------------------------------------------------------

bool CLibraryFile::saveToStream(QDataStream& s)
{
    if (m_container)
        return m_container->saveToStream(s);
    if (!allocImage())
        return false;
    buildImage();
    // writeBytes puts a 32-bit length before the data; loadFromStream reads that prefix to
    // recognise shorter and longer blocks.
    s.writeBytes(reinterpret_cast<const char*>(m_image), m_fileSize);
    freeImage();
    return s.status() == QDataStream::Ok;
}

// Reads one block and reports whether its header matches, without changing voice memory;
// applyToMemory does that from the copy in out. That buffer must have room for m_fileSize bytes,
// whatever the length of the block.
bool CLibraryFile::loadFromStream(QDataStream& s, uint8_t* out)
{
    if (m_container)
        return m_container->loadFromStream(s, out);
    if (!allocImage())
        return false;
    quint32 length = 0;
    s >> length;
    bool ok = s.status() == QDataStream::Ok;
    if (ok && length > static_cast<quint32>(m_fileSize)) {
        // Longer than any image of this layout; it is passed over so that
        // what follows it in the stream can still be read.
        s.skipRawData(static_cast<int>(std::min<quint32>(length, INT32_MAX)));
        ok = false;
    } else if (ok) {
        // A shorter block (an earlier layout) fills the start of the
        // zero-filled image.
        const int n = static_cast<int>(length);
        ok = s.readRawData(reinterpret_cast<char*>(m_image), n) == n;
    }
    // Mute and solo are reset whether or not the block could be read.
    if (m_ctrl) {
        for (int part = 0; part < kParts; ++part) {
            m_ctrl->setPartMute(part, 0, false);
            m_ctrl->setPartSolo(part, 0, false);
        }
    }
    bool result = false;
    if (ok) {
        result = checkHeader();
        // The copy is made even when the header does not match, so the caller must go by the
        // result and not by the contents of out.
        if (out)
            std::memcpy(out, m_image, static_cast<size_t>(m_fileSize));
    }
    freeImage();
    return result;
}

bool CLibraryFile::applyToMemory(const uint8_t* data)
{
    if (m_container)
        return m_container->applyToMemory(data);
    if (!data || !allocImage())
        return false;
    // The data must be m_fileSize bytes long. It is copied because the record copies work on
    // m_image alone; voice memory is touched only after the header has matched.
    std::memcpy(m_image, data, static_cast<size_t>(m_fileSize));
    const bool ok = checkHeader();
    if (ok)
        applyAllVoices();
    freeImage();
    return ok;
}

// ---- import ----------------------------------------------------------------------

bool CLibraryFile::import(const uint8_t* data, uint32_t size)
{
    // Success needs both a true result and a converter named in used. The converter writes into
    // m_image, which the caller must have allocated and prepared, as bytes it does not write stay
    // as they are.
    CHalvarFileConverter* used = nullptr;
    if (data && m_image
        && CHalvarFileConverter::tryConvert(data, size, m_image, static_cast<uint32_t>(m_fileSize), &used) && used) {
        m_imported = 1;
        m_converterUsed = used;
        m_contentType = CHalvarFileConverter::sourceType(used);
        return true;
    }
    // The three results are reset together, so that a failed import does not leave those of an
    // earlier one.
    m_imported = 0;
    m_converterUsed = nullptr;
    m_contentType = -1;
    return false;
}

bool CLibraryFile::readAndImport()
{
    std::vector<uint8_t> bytes;
    const qint64 size = readWhole(m_fileName, &bytes, kMaxImportFile);
    // A negative size means that the file could not be read within the limit, and no converter is
    // tried.
    if (size < 0)
        return false;
    return import(bytes.data(), static_cast<uint32_t>(size));
}

// Prepares a file for browsing: on success the image stays allocated for the name and data
// accessors until it is freed or replaced, and voice memory is not changed.
bool CLibraryFile::openImportFile()
{
    if (m_container)
        return m_container->openImportFile();
    m_imported = 0;
    m_converterUsed = nullptr;
    m_contentType = -1;
    freeImage();
    if (!m_usable)
        return false;
    // The file goes into a separate buffer first, so no image exists until its kind is known.
    std::vector<uint8_t> buffer(static_cast<size_t>(m_fileSize), 0);
    if (!readFile(reinterpret_cast<char*>(buffer.data()), static_cast<uint32_t>(m_fileSize)))
        return false;
    if (checkHeaderAt(buffer.data())) {
        // A shorter library file is used zero-filled, as when opened.
        if (!allocImage())
            return false;
        std::memcpy(m_image, buffer.data(), buffer.size());
        m_contentType = kOwnType;
        return true;
    }
    if (!allocImage())
        return false;
    WaitCursor wait;
    std::memcpy(m_image, buffer.data(), buffer.size());
    // These writes must follow the copy above, which would otherwise cover the header and names
    // with the foreign file's bytes. The converter then runs last, over both.
    putHeaderText();
    putVoiceHeaderText();
    writeDirectory();
    if (readAndImport())
        return true;
    // Without this the accessors would serve names and data from an image that no converter has
    // filled.
    freeImage();
    return false;
}

// Finds the entry by its category value; the first match wins. A category not below the number of
// entries is refused before the search. On success records points into m_image and is valid only
// as long as the image; on failure the outputs are untouched.
bool CLibraryFile::findDirectoryEntry(int category, _DIRCTORY_INFO* out, uint8_t** records) const
{
    if (category < 0 || category >= static_cast<int>(m_dirEntries.size()) || !m_image)
        return false;
    for (const _DIRCTORY_INFO& e : m_dirEntries) {
        if (e.category != category)
            continue;
        // The entry's own offset: the names lie where writeDirectory and
        // the converters put them, whatever the entries before it count.
        *out = e;
        *records = m_image + m_dirOffset + e.offset;
        return true;
    }
    return false;
}

// Gives the count stored in the directory entry, or 0 when there is no image or no such entry.
int CLibraryFile::bankVoiceCount(unsigned short bank) const
{
    if (m_container)
        return m_container->bankVoiceCount(static_cast<short>(bank));
    _DIRCTORY_INFO e;
    uint8_t* records = nullptr;
    return findDirectoryEntry(bank, &e, &records) ? e.voiceCount : 0;
}

void CLibraryFile::importVoiceName(QString* out, unsigned short bank, unsigned short voice) const
{
    if (m_container) {
        m_container->importVoiceName(out, static_cast<short>(bank), static_cast<short>(voice));
        return;
    }
    if (!out)
        return;
    *out = QString();
    _DIRCTORY_INFO e;
    uint8_t* records = nullptr;
    if (!m_ctrl || !findDirectoryEntry(bank, &e, &records) || voice >= e.voiceCount)
        return;
    const VCEMEM_INFO* c = m_ctrl->vceMem().category(bank);
    // The name is the part both sides agree on: a name length of 16 in a 32-byte record reads 16
    // bytes. An unknown category gives length 0 and so an empty name.
    const int length = c ? c->nameLength : 0;
    const int64_t at = static_cast<int64_t>(m_dirOffset) + e.offset + static_cast<int64_t>(voice) * m_dirRecordSize;
    if (!inside(at, std::min(length, m_dirRecordSize)))
        return;
    *out = fieldText(reinterpret_cast<const char*>(m_image + at), std::min(length, m_dirRecordSize));
}

// Returns a pointer into the image, not a copy: the caller must not free it or use it after the
// image is freed. When the result is null, list is not written.
uint8_t* CLibraryFile::voiceDataPointer(short bank, short voice, uint32_t* list)
{
    if (m_container)
        return m_container->voiceDataPointer(bank, voice, list);
    if (!m_image || bank < 0 || bank >= static_cast<int>(m_vdEntries.size()))
        return nullptr;
    const VOICEDATA_DATA& e = m_vdEntries[static_cast<size_t>(bank)];
    if (voice < 0 || voice >= e.voiceCount)
        return nullptr;
    if (list)
        *list = e.adrsList;
    return m_image + m_vdOffset + e.offset + static_cast<size_t>(voice) * e.stride;
}

LIBVCEDATA_ADRS* CLibraryFile::blockAddress(LIBVCEDATA_ADRS* out, uint32_t list, uint32_t i) const
{
    if (m_container)
        return m_container->blockAddress(out, list, i);
    if (!out)
        return out;
    // A null address tells the caller that the list has no block at this index, so out never keeps
    // an old value.
    if (!m_blkAdrs || !m_blkAdrs->adrs(out, list, static_cast<int>(i)))
        *out = LIBVCEDATA_ADRS{nullptr, 0};
    return out;
}

// Here bank is a position in the entry list. The source must supply a full record of
// m_dirRecordSize bytes, padding included, since that many are copied.
void CLibraryFile::setDirectoryRecord(short bank, short voice, const uint8_t* src)
{
    if (!m_image || !src || bank < 0 || bank >= static_cast<int>(m_dirEntries.size()) || voice < 0)
        return;
    const _DIRCTORY_INFO& e = m_dirEntries[static_cast<size_t>(bank)];
    if (voice >= e.voiceCount)
        return;
    const int64_t at = static_cast<int64_t>(m_dirOffset) + e.offset + static_cast<int64_t>(voice) * m_dirRecordSize;
    if (inside(at, m_dirRecordSize))
        std::memcpy(m_image + at, src, static_cast<size_t>(m_dirRecordSize));
}

bool CLibraryFile::setVoiceData(short bank, short voice, const uint8_t* src, uint32_t length)
{
    if (m_container || !m_image || !src || bank < 0 || bank >= static_cast<int>(m_vdEntries.size()) || voice < 0)
        return false;
    const VOICEDATA_DATA& e = m_vdEntries[static_cast<size_t>(bank)];
    if (voice >= e.voiceCount)
        return false;
    const int64_t at = static_cast<int64_t>(m_vdOffset) + e.offset + static_cast<int64_t>(voice) * e.stride;
    // With a stride of 64, a source of 50 bytes replaces the first 50 and leaves 14 unchanged,
    // while one of 80 is cut to 64 so that the next voice is not overwritten.
    const int64_t n = std::min<int64_t>(e.stride, length);
    if (!inside(at, n))
        return false;
    std::memcpy(m_image + at, src, static_cast<size_t>(n));
    return true;
}

// Returns the previous controller so that the caller can put it back; neither is owned here. The
// description, the address lists and the container stay those of the first controller, and the
// layout cache is bypassed while a different one is set.
CPrmCtrl* CLibraryFile::setParamController(CPrmCtrl* controller)
{
    CPrmCtrl* previous = m_ctrl;
    m_ctrl = controller;
    return previous;
}
