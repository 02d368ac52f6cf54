/*
 * Gives the editor one facade over parameter memory, plug-in boards, voice banks, bulk transfers
 * and host settings. createMemoryMap builds the controller and sets m_ready on success; the public
 * calls then pass through to the controller or return an empty result while the flag is off.
 * Values travel as numbers, which readValue and writeRawValue turn into the instrument's packed
 * bytes and back. The board parameters are the exception, as callers see list positions there
 * instead of stored codes. Transfers connect the receiver before they start, and bulkSendStep
 * sends the queued messages under a lock shared with stopBulkRequest.
 */
#include "CSynthMemory.h"

#include "CMidiCtrl.h"
#include "CRemoteCtrlMng.h"

#include "NS_Utilities.h"
#include "SessionImage.h"

#include <MPHostInterfaces.h>
#include <com/stream.h>
#include <winui/winui.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The bank table as the remote control's voice-select fields see it: the
// codes (a, b) of an entry are its bank select MSB and LSB.
class RemoteVoiceBanks final : public IRemoteVoiceBanks {
public:
    // Holds a reference and no copy, so the bank table has to outlive this object; a reload of the
    // table is seen without building a new adapter.
    explicit RemoteVoiceBanks(const CVoiceBanks& banks) : m_banks(banks) {}

    int size() const override { return m_banks.bankCount(); }
    bool shortName(unsigned a, unsigned b, QString* text, unsigned* index) const override
    {
        QString name;
        unsigned position = 0;
        const bool found = m_banks.shortName(int(a), int(b), name, &position);
        if (text)
            *text = found ? name : QString();
        // When the bank is not found, the index is the size of the table, one past its last entry,
        // and the text is empty.
        if (index)
            *index = found ? position : unsigned(size());
        return found;
    }
    bool categoryName(unsigned a, int b, int n, QString* text) const override
    {
        if (n < 0 || n >= m_banks.count(int(a), b))
            return false;
        QString name;
        if (!m_banks.voiceName(int(a), b, n, name))
            return false;
        if (text)
            *text = name;
        return true;
    }
    int count(unsigned a, int b) const override { return m_banks.count(int(a), b); }
    bool displayEntry(unsigned i, unsigned* out1, unsigned* a, unsigned* b, QString* text,
                      QString* text2) const override
    {
        int type = 0, msb = 0, lsb = 0, table = 0;
        QString shortText, name;
        // A failed lookup returns before any output is written; each output may be null.
        if (!m_banks.displayEntry(int(i), &type, &msb, &lsb, shortText, name, &table))
            return false;
        if (out1)
            *out1 = unsigned(type);
        if (a)
            *a = unsigned(msb);
        if (b)
            *b = unsigned(lsb);
        if (text)
            *text = shortText;
        if (text2)
            *text2 = name;
        return true;
    }

private:
    const CVoiceBanks& m_banks;
};

constexpr uint16_t kMidiType = 0;
constexpr unsigned int kLoadMode = 0;
// The board selection parameters.
constexpr uint8_t kBoardHigh = 0x4C;
constexpr uint8_t kBoardMiddle = 0x20, kBoardLow = 0x40;
constexpr uint8_t kVoiceMiddle = 0x10, kMsbLow = 0x00, kLsbLow = 0x01, kProgramLow = 0x02;
constexpr int kBoardNotified = 64; // 4C 20 00 .. 4C 20 3F
constexpr int kVoicesPerBank = 128;
// Part bank-select parameters 37 p 00 / 01.
constexpr uint8_t kPartHigh = 0x37;
constexpr int kParts = 16;
constexpr char kEditBufferTag[] = "TLM_EDIT_BUF";
constexpr char kImageTag = 'u';
// The header is the tag, the bank, the first and the last voice, one byte each. copyVoices writes
// it and pasteVoices skips it.
constexpr int kImageHeader = 4;

const char* const kMapFailureTitle = "Corliss Voice Editor";
const char* const kMapFailureText = "Failed creating memory map!\n - Check your HTEditor folder is installed correctly";

// The facade's boxes belong to the GUI thread; a facade created elsewhere
// posts them there and goes on.
void showBox(QMessageBox::Icon icon, const QString& text)
{
    const QString title = QCoreApplication::translate("@default", kMapFailureTitle);
    // Title and text are captured by value, because a queued call runs after this function has
    // returned.
    auto show = [icon, title, text] { WinUI::messageBox(nullptr, icon, title, text, QMessageBox::Ok); };
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop to post to, so the box is shown
    // directly.
    if (!app || NS_Utilities::mainThreadRunning())
        show();
    else
        QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
}

void showMapFailure()
{
    showBox(QMessageBox::Critical, QCoreApplication::translate("@default", kMapFailureText));
}

// Parts of the definition files that load without failing the memory map
// but leave a feature unusable: the user is told, as for the map itself.
void showDefinitionWarning(const QStringList& problems)
{
    QString text = QCoreApplication::translate("@default", "Some of the instrument's definition files are damaged:");
    for (const QString& p : problems)
        text += QStringLiteral("\n - ") + p;
    text += QStringLiteral("\n\n")
        + QCoreApplication::translate("@default", "Check your HTEditor folder is installed correctly");
    showBox(QMessageBox::Warning, text);
}

// The inverse of bytesToValue: the high byte comes first and unused places are 0, so 0x0123 in
// three bytes gives 00 01 23. Bits that do not fit are dropped: in one byte the same value gives
// 23.
void writeValueBytes(unsigned int value, int size, uint8_t* out)
{
    for (int i = size - 1; i >= 0; --i) {
        out[i] = static_cast<uint8_t>(value);
        value >>= 8;
    }
}

} // namespace

const GUID CSynthMemory::kThruSetting = {0xEF742C81, 0xEFCD, 0x11D5, {0x92, 0xD4, 0x00, 0xB0, 0xD0, 0xD2, 0xCE, 0xA4}};

QString moduleFolder()
{
    // The address of a static that lives in this module leads to the module's own file, where
    // asking for the program's file would give the host's folder.
    static const char anchor = 0;
    const QString file = NS_Utilities::moduleLocation(reinterpret_cast<HINSTANCE>(const_cast<char*>(&anchor)));
    if (file.isEmpty())
        return QString();
    return QFileInfo(QUrl::fromLocalFile(file).toLocalFile()).absolutePath();
}

void trimTrailingSpaces(QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    s.truncate(n);
}

// ---- life cycle ---------------------------------------------------------------

CSynthMemory::CSynthMemory(IMemAPI* owner)
    : m_owner(owner)
{
    createMemoryMap();
}

// With a folder given, the controller loads its definitions from there; the other constructor
// leaves the choice to the controller's init.
CSynthMemory::CSynthMemory(IMemAPI* owner, const QString& folder)
    : m_owner(owner)
    , m_folder(folder)
{
    createMemoryMap();
}

CSynthMemory::~CSynthMemory() = default;

// Runs for the first build and again for a rebuild. The controller is made once and kept, so
// pointers to it stay good across a rebuild, while definitions, links and voice banks are read
// again.
void CSynthMemory::createMemoryMap()
{
    const bool rebuild = m_ctrl != nullptr;
    if (!rebuild)
        m_ctrl = std::make_unique<CPrmCtrl>(m_owner);
    int ok;
    if (m_folder.isEmpty()) {
        ok = m_ctrl->init(kLoadMode);
    } else {
        m_ctrl->setModuleFolder(m_folder);
        ok = m_ctrl->load();
    }
    if (rebuild) {
        // A rebuild after a failed first load does not make the facade
        // ready: its voice side was never set up.
        if (!m_ready)
            return;
    } else if (!ok) {
        // m_ready stays false here, and the methods that test it then refuse their work although
        // m_ctrl exists.
        showMapFailure();
        return;
    } else {
        m_ready = true;
    }
    m_ctrl->applyAllInitLinks();
    const bool banksRead = voiceBanks.load(m_ctrl.get(), m_ctrl->dataFolder() + QStringLiteral("parts.ini"));
    // Damage is reported for the first build and not repeated with each rebuild. None of these
    // problems stops the editor.
    if (!rebuild) {
        QStringList problems;
        // The image object is made just to ask for its size: 0 or less means that the file layout
        // could not be used.
        if (SessionImage(m_ctrl.get(), QStringLiteral("check")).fileSize() <= 0)
            problems << QCoreApplication::translate("@default",
                                                    "the voice library file layout: library files cannot be opened or saved");
        for (const QString& file : m_ctrl->boards().failedFiles())
            problems << QCoreApplication::translate("@default", "the plug-in board file %1: the board is left out").arg(file);
        if (!banksRead)
            problems << QCoreApplication::translate("@default", "the voice bank file parts.ini: bank and voice names are missing");
        if (!problems.isEmpty())
            showDefinitionWarning(problems);
    }
    if (!m_remoteBanks)
        m_remoteBanks = std::make_unique<RemoteVoiceBanks>(voiceBanks);
    RemoteGate::linkVoiceBanks(m_ctrl.get(), m_remoteBanks.get());
    for (int i = 0; i < m_ctrl->categoryCount(); ++i) {
        const VCEMEM_CATEGORY c = m_ctrl->vceMemInfo(i);
        if (c.templ == 2)
            for (int v = 0; v < c.voiceCount; ++v)
                m_ctrl->initVoice(i, v);
    }
    // sendProgress reads this pointer, so it is set even before a transfer has been started.
    m_transferCtrl = m_ctrl.get();
}

// ---- session stream and library files -----------------------------------------

bool CSynthMemory::saveViaStream(QDataStream& s)
{
    if (!m_ready)
        return false;
    SessionImage image(m_ctrl.get(), QStringLiteral("saveViaStream"));
    const bool ok = image.saveToStream(s) != 0;
    // The tag separates the library image from the edit buffer part, and loadViaStream compares it
    // before it reads further. The order tag, kind, bytes has to stay the same in both methods.
    s << kEditBufferTag;
    // The cast through int16_t turns the kind 0xFFFF into -1 in the stream;
    // restoreEditBufferOfKind casts it back to 0xFFFF.
    s << static_cast<qint32>(static_cast<int16_t>(m_ctrl->editBufferKind()));
    QByteArray edit;
    m_ctrl->vceMem().saveEditBuffer(&edit, false);
    s << edit;
    return ok && s.status() == QDataStream::Ok;
}

bool CSynthMemory::loadViaStream(QDataStream& s)
{
    if (!m_ready)
        return false;
    SessionImage image(m_ctrl.get(), QStringLiteral("loadViaStream"));
    const int size = image.fileSize();
    // A negative size would become a huge count when converted, so it is raised to 0 and the read
    // below is then left out.
    std::vector<uint8_t> buffer(static_cast<std::size_t>(std::max(size, 0)));
    const bool imageRead = size > 0 && image.loadFromStream(s, buffer.data()) != 0;
    // A library image that was read is taken whatever follows it.
    if (imageRead) {
        image.applyToMemory(buffer.data());
        RemoteGate::refreshAfterLoad(m_ctrl.get());
    }
    // A stream may end after the image; the result then tells of the image alone.
    if (s.atEnd() || s.status() != QDataStream::Ok)
        return imageRead;
    // Starts as null because the stream operator allocates the text with new[]; delete[] below
    // frees it, and on null it does nothing.
    char* tag = nullptr;
    s >> tag;
    const bool editPart = s.status() == QDataStream::Ok && tag && std::strcmp(tag, kEditBufferTag) == 0;
    delete[] tag;
    // Any other tag ends the stream: the image stands alone.
    if (!editPart)
        return imageRead;
    qint32 kind = -1;
    QByteArray edit;
    s >> kind >> edit;
    // A cut edit-buffer part changes nothing of the edit buffer.
    if (s.status() != QDataStream::Ok)
        return imageRead;
    // The remembered kind follows the stream only when the edit buffer was accepted.
    if (restoreEditBufferOfKind(kind, edit))
        rememberedEditKind = kind;
    m_ctrl->applyAllInitLinks();
    return imageRead;
}

// Sets the kind before the bytes are restored, because the kind decides the size that the bytes
// must have. If they do not fit, the former kind, bank and voice are put back. An empty byte array
// changes the kind alone and counts as success.
bool CSynthMemory::restoreEditBufferOfKind(qint32 kind, const QByteArray& edit)
{
    unsigned short id = 0, bank = 0, voice = 0;
    // A result of 0 means that a stored origin was given back, so hadSource == 0 is the case with
    // an origin. Without one, 0xFFFF stands for the bank.
    const int hadSource = m_ctrl->getEditBufferVoice(&id, &bank, &voice);
    const unsigned short oldId = m_ctrl->editBufferKind();
    const unsigned short oldBank = hadSource == 0 ? bank : 0xFFFF;
    const unsigned short newId = static_cast<unsigned short>(kind);
    // The stream names the kind of its edit buffer, not where it came
    // from: a stored origin of that kind stays, any other gives way to the
    // kind alone, so that the voice is restored into a buffer of its size.
    const VCEMEM_INFO* origin = hadSource == 0 ? m_ctrl->vceMem().category(bank) : nullptr;
    if (origin && origin->templ == newId)
        m_ctrl->setEditBufferKind(newId);
    else
        m_ctrl->setEditBufferSource(newId, 0xFFFF, 0);
    if (!edit.isEmpty() && !m_ctrl->vceMem().restoreEditBuffer(&edit, false)) {
        // Not the size of its kind's voices: the edit buffer keeps its origin.
        m_ctrl->setEditBufferSource(oldId, oldBank, hadSource == 0 ? voice : 0);
        return false;
    }
    return true;
}

bool CSynthMemory::loadFromIStream(IStream* s)
{
    if (!m_ready)
        return false;
    SessionImage image(m_ctrl.get(), QStringLiteral("loadViaStream"));
    const int size = std::max(image.fileSize(), 0);
    std::vector<uint8_t> buffer(static_cast<std::size_t>(size), 0);
    ULONG read = 0;
    // A null stream or an empty layout becomes a failure code, so the test below needs no case of
    // its own.
    const HRESULT hr = s && size > 0 ? s->Read(buffer.data(), static_cast<ULONG>(size), &read) : E_FAIL;
    // A short read is no image.
    const bool ok = hr == S_OK && read == static_cast<ULONG>(size);
    if (ok)
        image.applyToMemory(buffer.data());
    // The edit buffer is reloaded whatever the read gave, and the surface
    // then shows it.
    m_ctrl->vceMem().refreshVoice(0, 0, false);
    m_ctrl->applyAllInitLinks();
    RemoteGate::refreshAfterLoad(m_ctrl.get());
    m_ctrl->clearSoloMute();
    return ok;
}

bool CSynthMemory::openLibraryFile(const QString& path)
{
    // Reset before the first return, so that a refused open does not leave the shortfall of an
    // earlier file standing.
    m_openShortfall = LibraryShortfall();
    if (!m_ready)
        return false;
#if CORLISS_HAS_LIBRARY_FILE
    CLibraryFile file(m_ctrl.get(), path);
    const bool opened = file.openFile();
    // Taken before the result is tested: the file object is gone on return, and the caller may
    // want to know what is missing after a failed open as well.
    m_openShortfall = file.shortfall();
    if (!opened) {
        // Voices that a failed open still took in count as opened.
        if (file.memorySize() == 0)
            return false;
        RemoteGate::refreshAfterLoad(m_ctrl.get());
        return true;
    }
    m_ctrl->vceMem().refreshVoice(0, 0, false);
    m_ctrl->applyAllInitLinks();
    RemoteGate::refreshAfterLoad(m_ctrl.get());
    // A file that brings its own solo and mute states keeps them; for any other, the states from
    // before the open are cleared.
    if (!file.carriesSoloMute())
        m_ctrl->clearSoloMute();
    return true;
#else
    Q_UNUSED(path);
    return false;
#endif
}

bool CSynthMemory::saveLibraryFile(const QString& path)
{
    if (!m_ready)
        return false;
#if CORLISS_HAS_LIBRARY_FILE
    CLibraryFile file(m_ctrl.get(), path);
    return file.saveFile();
#else
    Q_UNUSED(path);
    return false;
#endif
}

CLibraryFile* CSynthMemory::openImportFile(const QString& path)
{
    if (!m_ready)
        return nullptr;
#if CORLISS_HAS_LIBRARY_FILE
    // On success the object passes to the caller, who has to delete it; on failure the unique_ptr
    // deletes it here.
    auto file = std::make_unique<CLibraryFile>(m_ctrl.get(), path);
    return file->openImportFile() ? file.release() : nullptr;
#else
    Q_UNUSED(path);
    return nullptr;
#endif
}

// ---- blocks and addresses -------------------------------------------------------

unsigned int CSynthMemory::bytesToValue(int n, const uint8_t* bytes)
{
    // Reads the bytes high byte first: 01 05 gives 5 + 256 = 261, and n = 0 gives 0. The remainder
    // by 32 keeps the shift defined when n is above 4.
    unsigned int v = 0;
    for (int k = 0; k < n; ++k)
        v += static_cast<unsigned int>(bytes[n - 1 - k]) << ((8 * k) % 32);
    return v;
}

bool CSynthMemory::isValidAddress(unsigned int high, uint8_t middle, uint8_t low, uint8_t) const
{
    // Addresses with high 1 or 2 count as valid without a lookup, even before the memory map is
    // ready.
    if (high == 1 || high == 2)
        return true;
    if (!m_ready)
        return false;
    const uint8_t adrs[3] = {static_cast<uint8_t>(high), middle, low};
    return m_ctrl->paramExists(kMidiType, adrs);
}

int CSynthMemory::blockCount() const
{
    return m_ready ? m_ctrl->blockCount() : 0;
}

int CSynthMemory::blockParamCount(int block) const
{
    return m_ready ? m_ctrl->blockParamCount(block) : 0;
}

int CSynthMemory::blockParamFlags(int block, int index) const
{
    // Blocks 1 and 2 answer -1, any other number 0; the block number is not checked against
    // blockCount.
    if (block == 1 || block == 2)
        return -1;
    // The memory blocks of this instrument carry no per-parameter flags.
    Q_UNUSED(index);
    return 0;
}

unsigned int CSynthMemory::blockInfo(int block, unsigned int* firstByte, const uint8_t** flagList) const
{
    // A result of 0 leaves the outputs as they were, so callers should not read them then.
    if (!m_ready || block < 0 || block >= m_ctrl->blockCount())
        return 0;
    if (firstByte)
        *firstByte = 0;
    if (flagList)
        *flagList = nullptr;
    return static_cast<unsigned int>(m_ctrl->blockParamCount(block));
}

bool CSynthMemory::blockParamAdrs(int block, int n, uint8_t adrs[3]) const
{
    return m_ready && m_ctrl->blockParamAddress(block, n, adrs);
}

// ---- values -------------------------------------------------------------------

bool CSynthMemory::prmInfo(uint8_t high, uint8_t middle, uint8_t low, PRM_INFO* out) const
{
    // The readiness test stands here for callers such as readValue and paramMin, which go on to
    // use m_ctrl once this has returned true.
    const uint8_t adrs[3] = {high, middle, low};
    return m_ready && m_ctrl->paramInfo(kMidiType, adrs, out);
}

// Fetches the packed data, decodes it into value bytes and joins info.size of them into a number.
// A failure gives 0, which callers cannot tell from a stored 0.
unsigned int CSynthMemory::readValue(uint8_t high, uint8_t middle, uint8_t low) const
{
    PRM_INFO info;
    if (!prmInfo(high, middle, low, &info))
        return 0;
    const uint8_t adrs[3] = {high, middle, low};
    uint8_t data[256] = {};
    uint8_t value[256] = {};
    const uint8_t n = m_ctrl->readParamData(kMidiType, adrs, data);
    if (n == 0 || !m_ctrl->decodeValue(kMidiType, adrs, data, value))
        return 0;
    return bytesToValue(info.size, value);
}

// Names the four addresses with their own handling: 4C 20 40 for the board and 4C 10 00, 01 and 02
// for its bank MSB, bank LSB and program. The getters, limits, texts and setParamValue all ask
// here, so they agree on which values are positions.
bool CSynthMemory::isBoardParam(int high, int middle, int low) const
{
    if (high != kBoardHigh)
        return false;
    return (middle == kBoardMiddle && low == kBoardLow)
        || (middle == kVoiceMiddle && (low == kMsbLow || low == kLsbLow || low == kProgramLow));
}

// Callers take the result as a number from 1, with anything below 1 meaning no board, and so pass
// b - 1 to the board lists.
int CSynthMemory::selectedBoard() const
{
    return m_ctrl->boards().boardIndexOfCode(static_cast<int>(readValue(kBoardHigh, kBoardMiddle, kBoardLow)));
}

int CSynthMemory::paramValue(int high, unsigned int middle, unsigned int low) const
{
    if (!m_ready)
        return 0;
    if (isBoardParam(high, static_cast<int>(middle), static_cast<int>(low))) {
        const CPlugInBoardBlk& boards = m_ctrl->boards();
        const int b = selectedBoard();
        const int msb = static_cast<int>(readValue(kBoardHigh, kVoiceMiddle, kMsbLow));
        if (middle == kBoardMiddle)
            return b;
        // The program is handed out as stored and needs no board, so it is answered before the
        // test for one.
        if (low == kProgramLow)
            return static_cast<int>(readValue(kBoardHigh, kVoiceMiddle, kProgramLow));
        if (b < 1)
            return 0;
        // The stored code is turned into its position in the board's list: if the list holds 63
        // and 79 and 79 is stored, the result is 1. setParamValue goes the other way.
        if (low == kMsbLow)
            return boards.msbIndexOf(b - 1, msb);
        return boards.lsbIndexOf(b - 1, msb, static_cast<int>(readValue(kBoardHigh, kVoiceMiddle, kLsbLow)));
    }
    return static_cast<int>(readValue(static_cast<uint8_t>(high), static_cast<uint8_t>(middle), static_cast<uint8_t>(low)));
}

int CSynthMemory::paramMin(int high, int middle, int low) const
{
    // Board parameters are positions, or a program number, and start at 0.
    if (isBoardParam(high, middle, low))
        return 0;
    PRM_INFO info;
    if (!prmInfo(static_cast<uint8_t>(high), static_cast<uint8_t>(middle), static_cast<uint8_t>(low), &info))
        return 0;
    const uint8_t adrs[3] = {static_cast<uint8_t>(high), static_cast<uint8_t>(middle), static_cast<uint8_t>(low)};
    uint8_t value[256] = {};
    if (!m_ctrl->minValue(kMidiType, adrs, value))
        return 0;
    return static_cast<int>(bytesToValue(info.size, value));
}

int CSynthMemory::paramMax(int high, int middle, unsigned int low) const
{
    if (!m_ready)
        return 0;
    if (isBoardParam(high, middle, static_cast<int>(low))) {
        const CPlugInBoardBlk& boards = m_ctrl->boards();
        // Not reduced by one, because 0 stands for no board: with two boards the values run from 0
        // to 2.
        if (middle == kBoardMiddle)
            return boards.boardCount();
        if (low == kProgramLow)
            return kVoicesPerBank - 1;
        const int b = selectedBoard();
        if (b < 1)
            return 0;
        if (low == kMsbLow)
            return boards.msbCount(b - 1) - 1;
        // The number of LSB entries depends on the stored MSB, so this limit has to be asked for
        // again after the MSB has changed.
        return boards.lsbCount(b - 1, static_cast<int>(readValue(kBoardHigh, kVoiceMiddle, kMsbLow))) - 1;
    }
    PRM_INFO info;
    if (!prmInfo(static_cast<uint8_t>(high), static_cast<uint8_t>(middle), static_cast<uint8_t>(low), &info))
        return 0;
    const uint8_t adrs[3] = {static_cast<uint8_t>(high), static_cast<uint8_t>(middle), static_cast<uint8_t>(low)};
    uint8_t value[256] = {};
    if (!m_ctrl->maxValue(kMidiType, adrs, value))
        return 0;
    return static_cast<int>(bytesToValue(info.size, value));
}

bool CSynthMemory::paramValueText(int high, int middle, unsigned int low, QString& out, unsigned int value) const
{
    if (!m_ready)
        return false;
    if (isBoardParam(high, middle, static_cast<int>(low))) {
        const CPlugInBoardBlk& boards = m_ctrl->boards();
        const int v = static_cast<int>(value);
        if (middle == kBoardMiddle) {
            // A value equal to the number of boards is still valid, since 0 is the entry without a
            // board.
            if (value > static_cast<unsigned int>(boards.boardCount()))
                return false;
            return m_ctrl->boardNameText(value, out);
        }
        const int b = selectedBoard();
        const int msb = static_cast<int>(readValue(kBoardHigh, kVoiceMiddle, kMsbLow));
        if (b < 1)
            return false;
        if (low == kMsbLow) {
            // A count below 0 is raised to 0 first; converted to unsigned as it is, it would let
            // any value through.
            if (value >= static_cast<unsigned int>(std::max(boards.msbCount(b - 1), 0)))
                return false;
            out = QString::number(boards.msbValue(b - 1, v));
            return true;
        }
        if (low == kLsbLow) {
            if (value >= static_cast<unsigned int>(std::max(boards.lsbCount(b - 1, msb), 0)))
                return false;
            out = QString::number(boards.lsbValue(b - 1, msb, v));
            return true;
        }
        if (value >= static_cast<unsigned int>(kVoicesPerBank))
            return false;
        const int lsb = static_cast<int>(readValue(kBoardHigh, kVoiceMiddle, kLsbLow));
        // Programs are shown from 1 with three digits: value 4 gives "005: " and then the voice
        // name.
        out = QStringLiteral("%1: ").arg(v + 1, 3, 10, QLatin1Char('0')) + boards.voiceName(b - 1, msb, lsb, v);
        return true;
    }
    PRM_INFO info;
    if (!prmInfo(static_cast<uint8_t>(high), static_cast<uint8_t>(middle), static_cast<uint8_t>(low), &info))
        return false;
    const uint8_t adrs[3] = {static_cast<uint8_t>(high), static_cast<uint8_t>(middle), static_cast<uint8_t>(low)};
    uint8_t bytes[256] = {};
    writeValueBytes(value, info.size, bytes);
    return m_ctrl->valueText(static_cast<int16_t>(kMidiType), adrs, bytes, out) != 0;
}

// Ordinary parameters go straight to writeRawValue. For board parameters the value is a position,
// which is turned into the stored code, and the parameters that depend on it are set anew: a board
// resets MSB and LSB, an MSB resets the LSB, and an LSB writes the program again.
bool CSynthMemory::setParamValue(int high, unsigned int middle, unsigned int low, unsigned int value,
                                 unsigned int flags)
{
    if (!m_ready)
        return false;
    if (!isBoardParam(high, static_cast<int>(middle), static_cast<int>(low)))
        return writeRawValue(static_cast<uint8_t>(high), static_cast<uint8_t>(middle), static_cast<uint8_t>(low),
                             value, flags);
    CPlugInBoardBlk& boards = m_ctrl->boards();
    const int v = static_cast<int>(value);
    if (middle == kBoardMiddle) {
        // A number past the boards is refused before anything changes: the
        // stored board, the current one and the voice list stay as they were.
        const PLUGIN_BOARD_DATA* board = v >= 1 ? boards.boardData(v - 1) : nullptr;
        if (v != 0 && !board)
            return false;
        if (board)
            m_ctrl->selectPluginBoard(v - 1, 0);
        // The code is stored and not the position; 0 is stored for no board, and the MSB, LSB and
        // native bytes then stay as they are.
        const unsigned int code = board ? static_cast<unsigned int>(board->code()) : 0;
        writeRawValue(kBoardHigh, kBoardMiddle, kBoardLow, code, flags);
        if (!board)
            return true;
        // The new board starts with the first MSB of its list and the first LSB under that MSB; an
        // empty list gives 0. The MSB has to be settled first, because it selects the LSB list.
        int m = 0;
        if (boards.msbCount(v - 1) > 0)
            m = boards.msbValue(v - 1, 0);
        writeRawValue(kBoardHigh, kVoiceMiddle, kMsbLow, static_cast<unsigned int>(m), flags);
        int l = 0;
        if (boards.lsbCount(v - 1, m) > 0)
            l = boards.lsbValue(v - 1, m, 0);
        writeRawValue(kBoardHigh, kVoiceMiddle, kLsbLow, static_cast<unsigned int>(l), flags);
        // The instrument keeps the native bytes it had before the board
        // changed, while the windows now show the chosen board's own: they
        // follow the board's selection so that both hold the same.
        sendBoardNativeBlock();
        // Marked even where the stored number came out the same, since the same number can have
        // another text and range on the new board.
        m_ctrl->addPending({kBoardHigh, kVoiceMiddle, kMsbLow});
        m_ctrl->addPending({kBoardHigh, kVoiceMiddle, kLsbLow});
        for (uint32_t a = 0; a < kBoardNotified; ++a)
            m_ctrl->addPending({kBoardHigh, kBoardMiddle, a});
        return true;
    }
    const int b = selectedBoard();
    if (low == kMsbLow) {
        if (b >= 1 && v < boards.msbCount(b - 1)) {
            writeRawValue(kBoardHigh, kVoiceMiddle, kMsbLow, static_cast<unsigned int>(boards.msbValue(b - 1, v)), flags);
            // The old LSB may not exist under the new MSB, so position 0 of the new list is
            // chosen. This call goes through the LSB branch, which also writes the program again,
            // so the order is MSB, LSB, program.
            setParamValue(kBoardHigh, kVoiceMiddle, kLsbLow, 0, flags);
            return true;
        }
        // Without a board, or with a position past the list, the code 0 is stored and the LSB is
        // left alone.
        return writeRawValue(kBoardHigh, kVoiceMiddle, kMsbLow, 0, flags);
    }
    if (low == kLsbLow) {
        const int m = static_cast<int>(readValue(kBoardHigh, kVoiceMiddle, kMsbLow));
        if (b >= 1 && v < boards.lsbCount(b - 1, m)) {
            writeRawValue(kBoardHigh, kVoiceMiddle, kLsbLow, static_cast<unsigned int>(boards.lsbValue(b - 1, m, v)),
                          flags);
            // The program is written with the value it already has, so that its write and the copy
            // rule run by writeRawValue come after the new bank bytes.
            return writeRawValue(kBoardHigh, kVoiceMiddle, kProgramLow,
                                 readValue(kBoardHigh, kVoiceMiddle, kProgramLow), flags);
        }
        return writeRawValue(kBoardHigh, kVoiceMiddle, kLsbLow, 0, flags);
    }
    return writeRawValue(kBoardHigh, kVoiceMiddle, kProgramLow, value, flags);
}

// Sends the whole block that starts at 4C 20 00 as one message, built from the current image in
// memory. It must run after selectPluginBoard, or the image would still be that of the former
// board. A missing or empty block sends nothing.
void CSynthMemory::sendBoardNativeBlock()
{
    const uint8_t first[3] = {kBoardHigh, kBoardMiddle, 0x00};
    BLK* blk = nullptr;
    if (!m_ctrl->editorBlk().findBlockOf(kMidiType, first, nullptr, &blk) || blk->curImage.empty())
        return;
    CMidiCtrl midi(m_ctrl.get(), 0);
    int length = 0;
    unsigned char* message = midi.buildMessage(static_cast<int16_t>(blk->midiFormat), first, blk->curImage.data(),
                                               static_cast<uint16_t>(blk->curImage.size()), &length);
    if (!message)
        return;
    midi.send(message, length);
    // buildMessage hands over an array that this method has to free, and send needs it until here.
    delete[] message;
}

// Each write of a value passes through here: the number is split into bytes, packed, stored, and
// followed by its links and copy rule. A failed step ends the write with false, and after the
// store has succeeded the value stays stored even so.
bool CSynthMemory::writeRawValue(uint8_t high, uint8_t middle, uint8_t low, unsigned int value, unsigned int)
{
    PRM_INFO info;
    if (!prmInfo(high, middle, low, &info))
        return false;
    const uint8_t adrs[3] = {high, middle, low};
    uint8_t bytes[256] = {};
    uint8_t data[256] = {};
    writeValueBytes(value, info.size, bytes);
    if (!m_ctrl->encodeValue(kMidiType, adrs, bytes, data))
        return false;
    // setParamData reports through this whether links are to be run, which spares the work for a
    // parameter without them.
    unsigned int linked = 0;
    if (!m_ctrl->setParamData(kMidiType, adrs, data, &linked, 1, 1))
        return false;
    if (linked && !m_ctrl->applyInitLinks(kMidiType, adrs, data, info.size, info.link))
        return false;
    // Comes after the store because the rule reads the bank bytes from memory. The result is not
    // used: a parameter that triggers no rule gives false, and that is no failure.
    m_ctrl->applyCopyRule(kMidiType, adrs, 3, info.size, data);
    return true;
}

bool CSynthMemory::paramNameText(int high, uint8_t middle, int low, QString& out) const
{
    PRM_INFO info;
    if (!prmInfo(static_cast<uint8_t>(high), middle, static_cast<uint8_t>(low), &info))
        return false;
    // A parameter with dispStyle -1 exists but has no name to show: the text is empty and the
    // result still true. False is kept for an unknown address.
    QString name = info.dispStyle != -1 ? info.name : QString();
    // The same condition switches the parameter off in paramState, so the two should be changed
    // together.
    if (high == 0x4A && low < 8 && readValue(0x47, middle, 0x01) == 1)
        name = QString();
    out = name.trimmed();
    return true;
}

bool CSynthMemory::paramState(int high, unsigned int middle, int low, uint8_t* available, uint8_t* compare) const
{
    // Filled in before the lookup, so the caller gets it even when the address is unknown and the
    // result is false.
    if (compare)
        *compare = compareMode ? 1 : 0;
    PRM_INFO info;
    if (!prmInfo(static_cast<uint8_t>(high), static_cast<uint8_t>(middle), static_cast<uint8_t>(low), &info))
        return false;
    bool on = info.dispStyle != -1;
    if (high == 0x4A) {
        if (low < 8 && readValue(0x47, static_cast<uint8_t>(middle), 0x01) == 1)
            on = false;
        // The parameters after the first depend on the first one's value: above 1 they are not
        // available, while 4A p 00 itself stays so and can be set back.
        if (low > 0 && readValue(0x4A, static_cast<uint8_t>(middle), 0x00) > 1)
            on = false;
    }
    // Replaces what dispStyle gave: a program can be chosen just while a board is selected.
    if (high == kBoardHigh && middle == kVoiceMiddle && low == kProgramLow)
        on = selectedBoard() >= 1;
    if (available)
        *available = on ? 1 : 0;
    return true;
}

// ---- texts --------------------------------------------------------------------

void CSynthMemory::voiceNumberText(int, unsigned int number, unsigned int msb, unsigned int lsb, QString& out) const
{
    // Before the map is ready the text is left as the caller passed it, not cleared.
    if (m_ready)
        voiceBanks.voiceNumberText(static_cast<int>(msb), static_cast<int>(lsb), static_cast<int>(number), out);
}

void CSynthMemory::partVoiceNumberText(uint8_t part, unsigned int number, QString& out) const
{
    // The part's bank comes from its own bank select parameters, 37 p 00 for MSB and 37 p 01 for
    // LSB, so the text follows the bank that is set at the time of the call.
    voiceNumberText(0, number, readValue(kPartHigh, part, 0x00), readValue(kPartHigh, part, 0x01), out);
}

void CSynthMemory::partVoiceNameText(uint8_t part, unsigned int number, QString& out) const
{
    if (m_ready)
        voiceBanks.voiceName(static_cast<int>(readValue(kPartHigh, part, 0x00)),
                             static_cast<int>(readValue(kPartHigh, part, 0x01)), static_cast<int>(number), out);
}

void CSynthMemory::partBankShortName(uint8_t part, QString& out) const
{
    // shortName also gives the entry's position, which has no use here.
    unsigned int position = 0;
    if (m_ready)
        voiceBanks.shortName(static_cast<int>(readValue(kPartHigh, part, 0x00)),
                             static_cast<int>(readValue(kPartHigh, part, 0x01)), out, &position);
}

void CSynthMemory::partBankTableID(uint8_t part, unsigned int* id) const
{
    if (m_ready)
        voiceBanks.tableId(static_cast<int>(readValue(kPartHigh, part, 0x00)),
                           static_cast<int>(readValue(kPartHigh, part, 0x01)), id);
}

bool CSynthMemory::bulkRequestName(int i, QString& out) const
{
    // Cleared first, so that each refusal leaves an empty text and not the caller's old one.
    out.clear();
    if (!m_ready || i < 0 || i >= m_ctrl->bulk().bulkReqListSize())
        return false;
    // The names are those of the bulk-out list; an index it does not have
    // has no name.
    if (i >= m_ctrl->bulk().bulkOutListSize())
        return false;
    out = m_ctrl->bulk().listItemName(i);
    return true;
}

bool CSynthMemory::bulkOutItemName(int i, QString& out) const
{
    out.clear();
    if (!m_ready || i < 0 || i >= m_ctrl->bulk().bulkOutListSize())
        return false;
    out = m_ctrl->bulk().listItemName(i);
    return true;
}

bool CSynthMemory::voiceName(int bank, int voice, QString& out) const
{
    if (!m_ready)
        return false;
    const VCEMEM_CATEGORY c = m_ctrl->vceMemInfo(bank);
    if (voice < 0 || voice >= c.voiceCount)
        return false;
    QString text;
    // The items are joined in the order 1, 2, 0, each followed by a space, so the text also ends
    // with one. voiceNameCategory takes item 0 as the name and item 2 as the category.
    for (int item : {1, 2, 0}) {
        QString t;
        m_ctrl->voiceHeaderText(t, c.templ, static_cast<unsigned short>(bank), item, static_cast<unsigned int>(voice));
        text += t + QLatin1Char(' ');
    }
    out = text;
    return true;
}

bool CSynthMemory::voiceNameCategory(int bank, int voice, QString& name, QString& category) const
{
    if (!m_ready)
        return false;
    const VCEMEM_CATEGORY c = m_ctrl->vceMemInfo(bank);
    if (voice < 0 || voice >= c.voiceCount)
        return false;
    m_ctrl->voiceHeaderText(name, c.templ, static_cast<unsigned short>(bank), 0, static_cast<unsigned int>(voice));
    m_ctrl->voiceHeaderText(category, c.templ, static_cast<unsigned short>(bank), 2, static_cast<unsigned int>(voice));
    return true;
}

bool CSynthMemory::shortBankName(int msb, int lsb, QString& out) const
{
    unsigned int position = 0;
    return m_ready && voiceBanks.shortName(msb, lsb, out, &position);
}

bool CSynthMemory::nthDisplayBank(short n, QString& text, unsigned int& type, unsigned int& msb, unsigned int& lsb,
                                  unsigned int& table) const
{
    int t = 0, m = 0, l = 0, tab = 0;
    QString shortName, name;
    // The results go into locals first, so a number outside the table leaves the caller's
    // variables untouched.
    if (!m_ready || !voiceBanks.displayEntry(n, &t, &m, &l, shortName, name, &tab))
        return false;
    type = static_cast<unsigned int>(t);
    msb = static_cast<unsigned int>(m);
    lsb = static_cast<unsigned int>(l);
    table = static_cast<unsigned int>(tab);
    // An entry of type 0 shows its full name, the other types the short one.
    text = t == 0 ? name : shortName;
    return true;
}

bool CSynthMemory::bankName(int bank, QString& out) const
{
    const VCEMEM_INFO* c = m_ready ? m_ctrl->categoryRecord(bank) : nullptr;
    // An unknown bank gives an empty text and the result is still true, so callers have to test
    // the text.
    out = c ? QString::fromLatin1(c->name.c_str()) : QString();
    return true;
}

int CSynthMemory::bankType(int bank) const
{
    // -1 marks a number that is no bank, or a map that is not ready.
    if (!m_ready || bank < 0 || bank >= m_ctrl->categoryCount())
        return -1;
    return m_ctrl->vceMemInfo(bank).templ;
}

bool CSynthMemory::isBankEditable(int bank) const
{
    if (!m_ready || bank < 0 || bank >= m_ctrl->categoryCount())
        return false;
    return m_ctrl->vceMemInfo(bank).edit != 0;
}

// ---- voices -------------------------------------------------------------------

void CSynthMemory::setVoiceName(unsigned short bank, unsigned short voice, const QString& name)
{
    if (m_ready)
        m_ctrl->renameVoice(bank, voice, name);
}

bool CSynthMemory::loadToEditBuffer(unsigned short bank, unsigned short voice)
{
    if (!m_ready || !m_ctrl->vceMem().refreshVoice(bank, voice, false))
        return false;
    // The origin is noted after the voice has been loaded; a failed load keeps the former origin.
    m_ctrl->setEditBufferSource(m_ctrl->vceMemInfo(bank).templ, bank, voice);
    return true;
}

bool CSynthMemory::storeEditBuffer(unsigned short bank, unsigned short voice)
{
    return m_ready && m_ctrl->vceMem().storeImageToVoice(bank, voice);
}

bool CSynthMemory::moveVoices(short bank, short first, short last, short dest)
{
    if (!m_ready || bank < 0 || bank >= m_ctrl->categoryCount() || first < 0 || dest < 0 || last < first)
        return false;
    const int voices = m_ctrl->vceMemInfo(bank).voiceCount;
    // The range includes both ends, and the whole of it has to fit at the target. In a bank of
    // 128, voices 10 to 19 can go to 118, where the last lands on 127, but not to 119.
    if (last >= voices || dest + (last - first) >= voices)
        return false;
    m_ctrl->moveVoices(bank, first, dest, last - first + 1);
    return true;
}

// Builds a block of the four header bytes and then the voices one after another. Voices 3 to 5 of
// 100 bytes each give 304 bytes. out is set at the very end, so a failure leaves it unchanged.
bool CSynthMemory::copyVoices(short bank, short first, short last, QByteArray& out) const
{
    if (!m_ready || first > last || first < 0 || last < 0 || bank < 0 || bank >= m_ctrl->categoryCount())
        return false;
    const int voices = m_ctrl->vceMemInfo(bank).voiceCount;
    if (first >= voices || last >= voices)
        return false;
    uint32_t s = 0;
    if (!m_ctrl->voiceData(bank, first, &s))
        return false;
    QByteArray image;
    image.reserve(static_cast<int>((last - first + 1) * s) + kImageHeader);
    image.append(kImageTag);
    image.append(static_cast<char>(bank));
    image.append(static_cast<char>(first));
    image.append(static_cast<char>(last));
    for (int v = first; v <= last; ++v) {
        uint32_t size = 0;
        const uint8_t* data = m_ctrl->voiceData(bank, v, &size);
        // pasteVoices works out the length from one voice size, so a voice that is missing or has
        // another size makes the whole copy fail.
        if (!data || size != s)
            return false;
        image.append(reinterpret_cast<const char*>(data), static_cast<int>(s));
    }
    out = image;
    return true;
}

// Takes a block made by copyVoices and stores its voices from the given one on. The bank byte is
// not compared with the target: what counts is that the length fits the target bank's voice size,
// so a block from a bank with voices of the same size is taken.
bool CSynthMemory::pasteVoices(unsigned short bank, unsigned short voice, const QByteArray& in)
{
    if (!m_ready || in.size() < kImageHeader || in.at(0) != kImageTag)
        return false;
    uint32_t s = 0;
    if (!m_ctrl->voiceData(bank, voice, &s) || s == 0)
        return false;
    // The cast to signed char gives the same number on platforms where a plain char is unsigned.
    const int first = static_cast<signed char>(in.at(2));
    const int last = static_cast<signed char>(in.at(3));
    // The length has to match exactly, which keeps the loop below from reading past the block.
    // Voices 3 to 5 at 100 bytes need 3 * 100 + 4 = 304.
    if (last < first || in.size() != static_cast<int>((last - first + 1) * s) + kImageHeader)
        return false;
    const int voices = m_ctrl->vceMemInfo(bank).voiceCount;
    const char* at = in.constData() + kImageHeader;
    int stored = 0;
    // Voices that would go past the end of the bank are dropped: five voices pasted at 126 in a
    // bank of 128 store two.
    for (int n = 0; n <= last - first && voice + n < voices; ++n, at += s)
        stored += m_ctrl->vceMem().copyVoiceNamed(bank, reinterpret_cast<const uint8_t*>(at), bank, voice + n) ? 1 : 0;
    // A paste that stored nothing failed, whatever the image looked like.
    return stored > 0;
}

bool CSynthMemory::initVoice(unsigned short bank, unsigned short voice)
{
    if (m_ready)
        m_ctrl->initVoice(bank, voice);
    return true;
}

// Gives the template that new voices of the bank are made from, not a stored voice. The memory
// belongs to the controller, so the caller must not free it. Without a template the result is null
// and the size 0.
uint8_t* CSynthMemory::bankVoiceData(unsigned short bank, unsigned int* voiceSize)
{
    if (!m_ready)
        return nullptr;
    uint32_t size = 0;
    m_ctrl->voiceData(bank, 0, &size);
    const QByteArray* init = m_ctrl->vceMem().initialData(bank);
    // A caller copies this many bytes from the template: never more than it holds.
    if (init)
        size = std::min<uint32_t>(size, static_cast<uint32_t>(init->size()));
    if (voiceSize)
        *voiceSize = init ? size : 0;
    return init ? reinterpret_cast<uint8_t*>(const_cast<char*>(init->constData())) : nullptr;
}

void CSynthMemory::getVoiceParameterData()
{
    // Keeps the voice data in the controller until resetVoiceParameterData writes it back or
    // deleteVoiceParameterData drops it.
    if (m_ready)
        m_ctrl->vceMem().getVoiceData(0, m_ctrl->savedParamData());
}

void CSynthMemory::resetVoiceParameterData()
{
    if (!m_ready)
        return;
    m_ctrl->vceMem().setVoiceData(0, m_ctrl->savedParamData());
    // Cleared after use, so a state that was saved once is restored once.
    m_ctrl->savedParamData().clear();
    for (int p = 0; p < kParts; ++p) {
        // Set again for each part, because applyCopyRule clears the flag as soon as a rule has
        // run.
        m_ctrl->setCopyRefresh(true);
        const uint8_t adrs[3] = {kPartHigh, static_cast<uint8_t>(p), 0x02};
        uint8_t* data = nullptr;
        uint8_t size = 0;
        // Read for its effect, not its result: with the refresh due, reading the trigger 37 p 02
        // makes the copy rule send the part's values to the instrument.
        m_ctrl->paramData(kMidiType, adrs, &data, &size);
    }
}

void CSynthMemory::deleteVoiceParameterData()
{
    if (m_ready)
        m_ctrl->savedParamData().clear();
}

// ---- bulk transfers -------------------------------------------------------------

// Made unique so that a receiver asked again is told once per event. The
// progress slots run on the thread that reports (they post to the GUI
// thread themselves when they must); the others are delivered in the
// receiver's thread.
void CSynthMemory::connectReceive(QObject* receiver)
{
    // A null receiver is allowed: the transfer then runs without telling anyone.
    if (!receiver)
        return;
    CBulk* bulk = &m_ctrl->bulk();
    QObject::connect(bulk, SIGNAL(bulkRcvProgressChanged(int)), receiver, SLOT(onRcvProgressChanged(int)),
                     Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
    // Signal and slot names are matched as text at run time, so the receiver's slot has to be
    // spelled exactly like this; a difference shows up as a failed connection and not as a build
    // error.
    QObject::connect(bulk, SIGNAL(bulkRcvErrorOccurred(int)), receiver, SLOT(OnRcvErrorOccured(int)),
                     Qt::UniqueConnection);
    QObject::connect(bulk, SIGNAL(bulkRecieved()), receiver, SLOT(onRcvBulk()), Qt::UniqueConnection);
}

void CSynthMemory::connectSendProgress(QObject* receiver)
{
    if (!receiver)
        return;
    QObject::connect(&m_ctrl->bulk(), SIGNAL(bulkSendProgressChanged(int,int)), receiver,
                     SLOT(onSendProgressChanged(int,int)),
                     Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
    // A receiver that can hear of a send the output did not take.
    if (receiver->metaObject()->indexOfSlot("onSendErrorOccurred(int)") >= 0)
        QObject::connect(&m_ctrl->bulk(), SIGNAL(bulkSendErrorOccurred(int)), receiver,
                         SLOT(onSendErrorOccurred(int)),
                         Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
}

void CSynthMemory::startTransfer(QObject* receiver)
{
    // Set before the sending starts, so that sendProgress asks the controller that does the
    // transfer.
    m_transferCtrl = m_ctrl.get();
    connectSendProgress(receiver);
}

int CSynthMemory::requestPresetVoiceBulk(QObject* receiver, int arg)
{
    if (!m_ready)
        return 0;
    connectReceive(receiver);
    // 0 stands for a request that did not start as well as for a map that is not ready.
    return m_ctrl->bulk().requestPresetVoiceBulk(0, arg) ? 1 : 0;
}

void CSynthMemory::requestMultiBulk(QObject* receiver, int arg)
{
    if (!m_ready)
        return;
    // The engine stores the edit buffer into voice 0 of bank 0 itself, so
    // that a failed transfer can put that voice back.
    connectReceive(receiver);
    m_ctrl->clearSoloMute();
    m_ctrl->bulk().requestMultiBulk(arg);
}

void CSynthMemory::requestCurrentVoiceBulk(QObject* receiver, int arg)
{
    if (!m_ready)
        return;
    connectReceive(receiver);
    m_ctrl->bulk().requestCurrentVoiceBulk(arg);
}

void CSynthMemory::requestUserVoiceBulk(int bank, QObject* receiver, int arg)
{
    if (!m_ready)
        return;
    connectReceive(receiver);
    m_ctrl->bulk().requestUserVoiceBulk(bank, arg);
}

void CSynthMemory::stopBulkRequest()
{
    if (!m_ready)
        return;
    // The same mutex is held by bulkSendStep, so a stop waits for a running step and does not fall
    // into the middle of it.
    QMutexLocker lock(&m_mutex);
    m_ctrl->bulk().stopBulkRequest();
}

void CSynthMemory::receiveSysEx(const uint8_t* data, unsigned int len, bool addF0)
{
    if (!m_ready || !data || len == 0)
        return;
    // The engine is told the message's length, so a message without its
    // closing F7 is never read past its end.
    if (!addF0) {
        m_ctrl->bulk().receiveMIDI(data, static_cast<int>(len));
        return;
    }
    // Some callers pass the message without its leading F0: it is put in front of a copy, so 5
    // bytes go on as 6. The copy lives until receiveMIDI has returned.
    std::vector<uint8_t> copy(len + 1);
    copy[0] = 0xF0;
    std::memcpy(copy.data() + 1, data, len);
    m_ctrl->bulk().receiveMIDI(copy.data(), static_cast<int>(copy.size()));
}

int CSynthMemory::sendMultiBulk(QObject* receiver)
{
    if (!m_ready)
        return 0;
    startTransfer(receiver);
    // The edit buffer is stored into voice 0 of bank 0 before the bulk is queued, so that the data
    // sent contains the latest edits.
    m_ctrl->vceMem().storeImageToVoice(0, 0);
    return m_ctrl->bulk().sendMultiBulk() ? 1 : 0;
}

void CSynthMemory::sendUserVoiceBulk(int bank, QObject* receiver)
{
    if (!m_ready)
        return;
    startTransfer(receiver);
    m_ctrl->bulk().sendUserVoiceBulk(bank);
}

void CSynthMemory::sendBulkHeader()
{
    if (m_ready)
        m_ctrl->bulk().sendMultipleHeader();
}

void CSynthMemory::sendBulkFooter(QObject* receiver)
{
    if (!m_ready)
        return;
    connectSendProgress(receiver);
    m_ctrl->bulk().sendMultipleFooter();
}

void CSynthMemory::requestIdentity(QObject* receiver)
{
    if (!m_ready)
        return;
    if (receiver)
        QObject::connect(&m_ctrl->bulk(), SIGNAL(identityReplyRecieved()), receiver, SLOT(onRcvIdentityReply()),
                         Qt::UniqueConnection);
    m_ctrl->bulk().sendIdentityRequest();
}

bool CSynthMemory::bulkSendStep()
{
    if (!m_ready)
        return false;
    // The step's progress goes out once this lock is let go.
    CBulk::ReportScope reports;
    QMutexLocker lock(&m_mutex);
    return m_ctrl->bulk().sendQueuedMessages();
}

void CSynthMemory::sendCurrentVoice(QObject* receiver)
{
    if (!m_ready)
        return;
    unsigned short kind = m_ctrl->editBufferKind();
    // 0xFFFF means that the edit buffer has no kind yet, and it is sent as kind 0.
    const int k = kind == 0xFFFF ? 0 : kind;
    int bank = 0;
    // The first bank whose templ equals the kind is taken; the kind alone does not say which bank
    // the voice belongs to.
    while (bank < m_ctrl->categoryCount() && m_ctrl->vceMemInfo(bank).templ != k)
        ++bank;
    // No bank of that kind: nothing to send it as.
    if (bank >= m_ctrl->categoryCount())
        return;
    startTransfer(receiver);
    m_ctrl->bulk().sendEditBufferBulk(k, bank);
}

bool CSynthMemory::monitorVoice(unsigned short bank, unsigned short voice, QObject* receiver)
{
    if (!m_ready)
        return false;
    startTransfer(receiver);
    return m_ctrl->bulk().sendVoiceBulk(bank, voice);
}

bool CSynthMemory::monitorEditBuffVoice(QObject* receiver, short bank)
{
    if (!m_ready)
        return false;
    startTransfer(receiver);
    // The kind comes from the given bank here, while sendCurrentVoice goes from the edit buffer's
    // kind to a bank.
    return m_ctrl->bulk().sendEditBufferBulk(m_ctrl->vceMemInfo(bank).templ, bank);
}

int CSynthMemory::sendProgress() const
{
    return m_transferCtrl ? m_transferCtrl->bulk().sendProgress() : 0;
}

// ---- MIDI, host and remote control ----------------------------------------------

void CSynthMemory::setMidiChannel(uint8_t ch)
{
    if (m_ready)
        m_ctrl->setMidiChannel(ch);
}

// Switches the host's thru setting off and later puts back the bytes found before. The state flag
// changes after the host has taken the write, so a failed call can be repeated. Asking for the
// state that already holds returns false and does not touch the host.
bool CSynthMemory::setThruPort(IUnknown* host, bool suppress)
{
    if (suppress == m_thruSuppressed || !host)
        return false;
    IMPPreferences* prefs = nullptr;
    // On this return there is no interface to release; from here on each path has to reach the
    // Release at the end.
    if (host->QueryInterface(IID_IMPPreferences, reinterpret_cast<void**>(&prefs)) < 0 || !prefs)
        return false;
    bool ok = false;
    if (suppress) {
        uint8_t saved[sizeof m_savedThruSetting] = {};
        if (prefs->readSetting(&kThruSetting, 0, 0, sizeof saved, saved) >= 0) {
            uint8_t off[sizeof saved];
            std::memcpy(off, saved, sizeof off);
            // The first four bytes are zeroed and the rest is written back as it was read.
            std::memset(off, 0, 4);
            if (prefs->writeSetting(&kThruSetting, 0, sizeof off, off) >= 0) {
                // The saved bytes are taken over once the write has succeeded, so a failed attempt
                // does not replace what a later restore would write.
                std::memcpy(m_savedThruSetting, saved, sizeof saved);
                m_thruSuppressed = true;
                ok = true;
            }
        }
    } else if (prefs->writeSetting(&kThruSetting, 0, sizeof m_savedThruSetting, m_savedThruSetting) >= 0) {
        m_thruSuppressed = false;
        ok = true;
    }
    prefs->Release();
    return ok;
}

// Remote-control input: every action stands behind the controller's gate,
// which is shut in this editor (the test switch opens it).
const uint8_t* CSynthMemory::receiveRemoteMessage(const uint8_t* data, int len, void*)
{
    // Null is also the answer before the map is ready.
    return m_ready ? RemoteGate::receiveRemoteMessage(m_ctrl.get(), data, len) : nullptr;
}

void CSynthMemory::connectOpenGuiWindow(QObject* receiver, const char* member)
{
    if (m_ready)
        RemoteGate::connectOpenGuiWindow(m_ctrl.get(), receiver, member);
}
