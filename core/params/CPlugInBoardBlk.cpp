/*
 * Reads plug-in board files into a list and answers questions about their blocks, display styles
 * and voice names. load passes each file to readBoard, which ends with the board's voice file and
 * the recursive walk through its sections; a board joins the list only when all of that succeeds.
 * Lookups take a board index, or use the current one, and go through boardData, so a bad index
 * gives null, 0, false or "Silent". The voice state is the block images of the boards laid end to
 * end, which ties a saved state to the same boards in the same order.
 */
#include "CPlugInBoardBlk.h"

#include "DefRows.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

using DefRows::Tokens;

namespace {

// The two texts differ on purpose of use: "Silence" fills the unnamed voices of a bank that
// exists, "Silent" answers for a place that does not.
const QString kSilence = QStringLiteral("Silence");
const QString kSilent = QStringLiteral("Silent");
// Sub-sections one voice file may read in all: a file whose sections name
// each other many times over must not take unbounded time.
constexpr int kMaxVoiceSections = 1024;
// Bank-select MSB and LSB are seven-bit MIDI values: a voice file naming a
// bank outside them names one the instrument cannot select, and since every
// new pair gets a bank of 128 names, a few lines of unbounded numbers would
// make millions of them.
constexpr int kMaxBankSelect = 127;

bool isBankSelect(int value)
{
    return value >= 0 && value <= kMaxBankSelect;
}

// A voice file is named by a plain file name inside the board's folder.
bool voiceFileInFolder(const QString& folder, const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    // canonicalFilePath resolves links and is empty for a file that does not exist, so a missing
    // voice file is turned down here, before it is opened.
    const QFileInfo file(folder + QLatin1Char('/') + name);
    const QString dir = QFileInfo(folder).canonicalFilePath();
    // A link that leads out of the folder is refused as well.
    const QString target = file.canonicalFilePath();
    // The resolved file must lie directly in the folder; a link into one of its subfolders does
    // not pass either.
    return !dir.isEmpty() && !target.isEmpty() && QFileInfo(target).absolutePath() == dir;
}

} // namespace

CPlugInBoardBlk::~CPlugInBoardBlk() = default;

// The board's position in the list becomes its index, and a null pointer is ignored.
void CPlugInBoardBlk::appendBoard(std::unique_ptr<PLUGIN_BOARD_DATA> board)
{
    if (board)
        m_boards.push_back(std::move(board));
}

// The current index is reset too, since it would otherwise name a board of the next list. Pointers
// obtained from boardData, boardBlocks or findBlockByName end here.
void CPlugInBoardBlk::clear()
{
    m_boards.clear();
    m_current = -1;
}

bool CPlugInBoardBlk::load(const QString& dataFolder, const CEditorBlk* blocks)
{
    // Kept without ownership and needed by readBoard, which fails without it, so it must be set
    // before the loop.
    m_memory = blocks;
    m_folder = dataFolder + QStringLiteral("PlugIn");
    clear();
    m_failed.clear();
    // Sorted by size, all entries (the toolkit's "All", value 7).
    const QDir dir(m_folder, QStringLiteral("*.tpm"), QDir::Size, QDir::AllEntries);
    // A board's index follows from this listing, so a change of file size or a file left out can
    // shift the boards after it. Indices are therefore no lasting name for a board; code() is what
    // boardIndexOfCode searches by.
    for (const QString& entry : dir.entryList()) {
        auto board = std::make_unique<PLUGIN_BOARD_DATA>();
        if (readBoard(m_folder + QLatin1Char('/') + entry, board.get()))
            appendBoard(std::move(board));
        else
            m_failed.append(entry);
    }
    return true;
}

// Fills board step by step and returns false at the first thing missing. The board may then be
// half filled, which does no harm because load discards it.
bool CPlugInBoardBlk::readBoard(const QString& path, PLUGIN_BOARD_DATA* board) const
{
    if (!m_memory)
        return false;
    CIniFileJob ini(path);
    if (!ini.isOpen() || !ini.findSection("PlugInBorad"))
        return false;
    char text[kRowSize];
    int msb = 0, lsb = 0, product = 0;
    if (!ini.readString("Name", text))
        return false;
    // Copied into a QString at once, since the same buffer takes the voice file's name below.
    board->name = QString::fromLatin1(text);
    if (!ini.readInt("MSB", &msb) || !ini.readInt("LSB", &lsb) || !ini.readInt("ProductNo", &product)
        || !ini.readString("VoiceFile", text))
        return false;
    board->msb = static_cast<uint8_t>(msb);
    board->lsb = static_cast<uint8_t>(lsb);
    board->productNo = static_cast<uint8_t>(product);
    board->voiceFile = QString::fromLatin1(text);
    board->path = path;

    if (!m_memory->loadBlocks(ini, board->blocks))
        return false;

    // Display styles: each table is found by its name alone.
    std::vector<std::string> names;
    // Section names are collected first, because each findSection in the loop leaves the list's
    // section.
    if (!readSectionNames(ini, "DispStyleList", &names))
        return false;
    Tokens t;
    for (const std::string& name : names) {
        DSOBJ table;
        int szPrm = 0, rows = 0;
        if (!ini.findSection(name.c_str()) || !ini.readInt("szPrm", &szPrm)
            || !DefRows::readCount(ini, "size", &rows))
            return false;
        table.name = name;
        table.szPrm = static_cast<uint8_t>(szPrm);
        for (int j = 0; j < rows; ++j) {
            if (!DefRows::read(ini, j, &t) || t.empty())
                return false;
            // A key alone has an empty text, as in the main tables; the
            // first text of a key stays.
            table.texts.emplace(t[0], t.size() > 1 ? QString::fromLatin1(t[1].c_str()) : QString());
        }
        board->dispStyles.push_back(std::move(table));
    }

    // Assign styles: read and kept with the board.
    int count = 0;
    if (!DefRows::findList(ini, "AssignStyleList", &count))
        return false;
    for (int j = 0; j < count; ++j) {
        if (!DefRows::read(ini, j, &t) || t.size() < 3)
            return false;
        AS_INFO info;
        info.min = static_cast<int16_t>(DefRows::toInt(t, 0));
        info.max = static_cast<int16_t>(DefRows::toInt(t, 1));
        info.dataIndex = static_cast<int16_t>(DefRows::toInt(t, 2));
        board->asList.push_back(info);
    }
    if (!readSectionNames(ini, "AssignStyleDataList", &names))
        return false;
    for (const std::string& name : names) {
        AS_DATA data;
        int prmSize = 0, entries = 0;
        // These limits make the narrowing casts below exact: prmSize fits a uint8_t and entries an
        // int16_t. They also bound the array to 255 * 32767 = 8355585 bytes.
        if (!ini.findSection(name.c_str()) || !ini.readInt("prmSize", &prmSize) || prmSize < 0 || prmSize > 255
            || !DefRows::readCount(ini, "size", &entries) || entries > 32767)
            return false;
        data.prmSize = static_cast<uint8_t>(prmSize);
        data.count = static_cast<int16_t>(entries);
        data.data.resize(static_cast<std::size_t>(prmSize) * entries);
        for (int j = 0; j < entries; ++j) {
            // Entries lie back to back: with a prmSize of 4, entry 3 fills bytes 12 to 15.
            if (!DefRows::read(ini, j, &t)
                || !DefRows::toBytes(t, 0, prmSize, data.data.data() + static_cast<std::size_t>(j) * prmSize))
                return false;
        }
        board->asData.push_back(std::move(data));
    }

    const QString folder = QFileInfo(path).absolutePath();
    // The voice file is looked for beside the board file, and one that is refused or fails to read
    // fails the whole board.
    if (!voiceFileInFolder(folder, board->voiceFile))
        return false;
    return readVoiceFile(folder + QLatin1Char('/') + board->voiceFile, &board->voices);
}

// Each row of the list gives an MSB and the section in which its voices start. Rows that repeat an
// MSB add to the same entry, so an MSB appears once in voices, in order of first mention.
bool CPlugInBoardBlk::readVoiceFile(const QString& path, std::vector<PLUG_VOICE_MSB>* voices) const
{
    CIniFileJob ini(path);
    int n = 0;
    if (!ini.isOpen() || !ini.findSection("vce_list") || !ini.readInt("size", &n))
        return false;
    // An empty list is valid: the board simply has no voices.
    if (n < 1)
        return true;
    // Checked before the count sizes the vector.
    if (n > DefRows::kMaxRows)
        return false;
    // Sub-sections change the reader's current section: take the rows first.
    std::vector<Tokens> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (!DefRows::read(ini, i, &rows[i]) || rows[i].size() < 2)
            return false;
    }
    // One budget is shared by the whole file, passed by reference through every level of the walk.
    int budget = kMaxVoiceSections;
    for (const Tokens& row : rows) {
        const int msb = DefRows::toInt(row, 0);
        if (!isBankSelect(msb))
            return false;
        auto it = std::find_if(voices->begin(), voices->end(), [&](const PLUG_VOICE_MSB& m) { return m.msb == msb; });
        if (it == voices->end()) {
            voices->push_back(PLUG_VOICE_MSB{msb, {}});
            // push_back may move the elements, so the iterator is taken anew.
            it = voices->end() - 1;
        }
        if (!readVoiceSection(ini, row[1], &it->banks, 0, kVoicesPerBank - 1, 0, budget))
            return false;
    }
    return true;
}

// Rows of type 0 give a voice range and a sub-section to read with it; rows of type 2 give a voice
// number, an LSB and a name. For example, a type 0 row 0, 63, A reads section A with from 0 and to
// 63; there a type 2 row 5, 2, B stores B as voice 5 of bank 2, while a row for voice 70 stores no
// name. The range of a type 0 row replaces the one its own section was given.
bool CPlugInBoardBlk::readVoiceSection(CIniFileJob& ini, const std::string& name, std::vector<PLUG_VOICE_LSB>* banks,
                                       int from, int to, int depth, int& budget) const
{
    // The section named by the voice file's list has depth 0, so depth 8 still passes and 9 fails.
    // Each section entered costs one from the budget, repeated ones included: the 1024th passes
    // and the next fails.
    if (depth > kMaxVoiceListDepth || --budget < 0)
        return false;
    int type = 0, size = 0;
    // An unknown type fails on its first line: a section without lines is
    // empty whatever its type.
    if (!ini.findSection(name.c_str()) || !ini.readInt("type", &type) || !DefRows::readCount(ini, "size", &size))
        return false;
    // All rows are taken before any is acted on, because the recursive call moves the reader to
    // another section.
    std::vector<Tokens> rows(static_cast<std::size_t>(size));
    for (int j = 0; j < size; ++j) {
        if (!DefRows::read(ini, j, &rows[j]) || rows[j].size() < 3)
            return false;
    }
    for (const Tokens& row : rows) {
        if (type == 0) {
            if (!readVoiceSection(ini, row[2], banks, DefRows::toInt(row, 0), DefRows::toInt(row, 1), depth + 1,
                                  budget))
                return false;
        } else if (type == 2) {
            const int voice = DefRows::toInt(row, 0);
            const int lsb = DefRows::toInt(row, 1);
            if (!isBankSelect(lsb))
                return false;
            // The bank is found or made before the voice number is tested, so a bank exists even
            // if its rows were all skipped. Its list gets the full 128 names at once, which lets
            // voiceName index it without a size check.
            auto it = std::find_if(banks->begin(), banks->end(), [&](const PLUG_VOICE_LSB& b) { return b.lsb == lsb; });
            if (it == banks->end()) {
                banks->push_back(PLUG_VOICE_LSB{lsb, std::vector<QString>(kVoicesPerBank, kSilence)});
                it = banks->end() - 1;
            }
            // A bank has 128 voices: a number past them is skipped like one
            // outside the range.
            if (voice >= from && voice <= to && voice >= 0 && voice < kVoicesPerBank)
                it->names[static_cast<std::size_t>(voice)] = QString::fromLatin1(row[2].c_str());
        } else {
            return false;
        }
    }
    return true;
}

// The bounds check the other lookups rely on; -1, the value for no current board, gives null. The
// list holds pointers, so a board stays at its address while others are appended.
PLUGIN_BOARD_DATA* CPlugInBoardBlk::boardData(int i) const
{
    return i >= 0 && i < boardCount() ? m_boards[static_cast<std::size_t>(i)].get() : nullptr;
}

// When there is no such board, out is left as it was.
bool CPlugInBoardBlk::boardInfo(int i, PLUGIN_BOARD_DATA& out) const
{
    const PLUGIN_BOARD_DATA* b = boardData(i);
    if (!b)
        return false;
    out.name = b->name;
    out.msb = b->msb;
    out.lsb = b->lsb;
    out.productNo = b->productNo;
    out.path = b->path;
    out.voiceFile = b->voiceFile;
    return true;
}

std::vector<BLK>* CPlugInBoardBlk::boardBlocks(int i) const
{
    PLUGIN_BOARD_DATA* b = boardData(i);
    return b ? &b->blocks : nullptr;
}

// The result is one higher than the index boardData takes, so that 0 can mean none. A board with
// MSB 1, LSB 2 and product 3 has the code 65536 + 512 + 3 = 66051.
int CPlugInBoardBlk::boardIndexOfCode(int code) const
{
    for (int i = 0; i < boardCount(); ++i) {
        if (m_boards[static_cast<std::size_t>(i)]->code() == code)
            return i + 1;
    }
    return 0;
}

// Only the name is compared. The pointer leads into the current board's own table, so changes made
// through it stay with that board.
BLK* CPlugInBoardBlk::findBlockByName(const BLK& blk) const
{
    PLUGIN_BOARD_DATA* b = current();
    if (!b)
        return nullptr;
    for (BLK& candidate : b->blocks) {
        if (candidate.name == blk.name)
            return &candidate;
    }
    return nullptr;
}

const DSOBJ* CPlugInBoardBlk::currentDispStyle(int i) const
{
    const PLUGIN_BOARD_DATA* b = current();
    if (!b || i < 0 || i >= static_cast<int>(b->dispStyles.size()))
        return nullptr;
    return &b->dispStyles[static_cast<std::size_t>(i)];
}

// Searches by bank-select value, not by position; readVoiceFile keeps the values unique, so the
// first match is the only one.
const PLUG_VOICE_MSB* CPlugInBoardBlk::msbEntry(int b, int msb) const
{
    const PLUGIN_BOARD_DATA* board = boardData(b);
    if (!board)
        return nullptr;
    for (const PLUG_VOICE_MSB& m : board->voices) {
        if (m.msb == msb)
            return &m;
    }
    return nullptr;
}

int CPlugInBoardBlk::msbCount(int b) const
{
    const PLUGIN_BOARD_DATA* board = boardData(b);
    return board ? static_cast<int>(board->voices.size()) : 0;
}

// Here j is a position in the list. The 0 for a bad position is also a valid MSB, so callers tell
// the two apart with msbCount.
int CPlugInBoardBlk::msbValue(int b, int j) const
{
    const PLUGIN_BOARD_DATA* board = boardData(b);
    if (!board || j < 0 || j >= static_cast<int>(board->voices.size()))
        return 0;
    return board->voices[static_cast<std::size_t>(j)].msb;
}

// Falls back to position 0 when the MSB is not found, which looks the same as a match on the first
// entry.
int CPlugInBoardBlk::msbIndexOf(int b, int msb) const
{
    const PLUGIN_BOARD_DATA* board = boardData(b);
    if (!board)
        return 0;
    for (std::size_t j = 0; j < board->voices.size(); ++j) {
        if (board->voices[j].msb == msb)
            return static_cast<int>(j);
    }
    return 0;
}

int CPlugInBoardBlk::lsbCount(int b, int msb) const
{
    const PLUG_VOICE_MSB* m = msbEntry(b, msb);
    return m ? static_cast<int>(m->banks.size()) : 0;
}

int CPlugInBoardBlk::lsbValue(int b, int msb, int k) const
{
    const PLUG_VOICE_MSB* m = msbEntry(b, msb);
    if (!m || k < 0 || k >= static_cast<int>(m->banks.size()))
        return 0;
    return m->banks[static_cast<std::size_t>(k)].lsb;
}

// Like msbIndexOf, gives 0 both for the first bank and for one that is not there.
int CPlugInBoardBlk::lsbIndexOf(int b, int msb, int lsb) const
{
    const PLUG_VOICE_MSB* m = msbEntry(b, msb);
    if (!m)
        return 0;
    for (std::size_t k = 0; k < m->banks.size(); ++k) {
        if (m->banks[k].lsb == lsb)
            return static_cast<int>(k);
    }
    return 0;
}

// A voice nobody named in an existing bank comes back as "Silence", since that text already fills
// the bank.
QString CPlugInBoardBlk::voiceName(int b, int msb, int lsb, int voice) const
{
    const PLUG_VOICE_MSB* m = msbEntry(b, msb);
    if (!m || voice < 0 || voice >= kVoicesPerBank)
        return kSilent;
    for (const PLUG_VOICE_LSB& bank : m->banks) {
        if (bank.lsb == lsb)
            return bank.names[static_cast<std::size_t>(voice)];
    }
    return kSilent;
}

int CPlugInBoardBlk::voiceStateSize() const
{
    int total = 0;
    for (const auto& b : m_boards) {
        for (const BLK& blk : b->blocks)
            total += blk.memSize;
    }
    return total;
}

// Writes the images without names or lengths between them: blocks of 16 and 32 bytes give 48
// bytes, the second starting at 16. With no bytes to save it returns false and leaves out alone.
bool CPlugInBoardBlk::getVoiceState(QByteArray& out) const
{
    const int total = voiceStateSize();
    if (total < 1)
        return false;
    out.resize(total);
    char* p = out.data();
    for (const auto& b : m_boards) {
        for (const BLK& blk : b->blocks) {
            // Relies on curImage holding at least memSize bytes, as does the copy in
            // setVoiceState.
            std::memcpy(p, blk.curImage.data(), static_cast<std::size_t>(blk.memSize));
            p += blk.memSize;
        }
    }
    return true;
}

// Walks boards and blocks in the same order as getVoiceState; the two loops must change together.
bool CPlugInBoardBlk::setVoiceState(const QByteArray& in)
{
    const int total = voiceStateSize();
    // The total is compared before the first copy, so a state of another size changes no block.
    if (total == 0 || total != in.size())
        return false;
    const char* p = in.constData();
    for (const auto& b : m_boards) {
        for (BLK& blk : b->blocks) {
            std::memcpy(blk.curImage.data(), p, static_cast<std::size_t>(blk.memSize));
            p += blk.memSize;
        }
    }
    return true;
}
