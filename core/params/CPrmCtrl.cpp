/*
 * Loads the tables that describe one instrument's parameters and answers questions by combining
 * them: an address is looked up in the editor block for its size and style numbers, and the
 * display or assign style tables then convert its bytes. Messages go through sendOut into the
 * outbox, which sends them at once or keeps them while the calling thread holds the owner's mutex;
 * releaseWork later sends what was kept and wakes the memory task. The paths must be set, by
 * setModuleFolder or by the load that takes a path, before the plain load() runs. The value, voice
 * and board queries then work on the tables that load filled.
 */
#include "CPrmCtrl.h"

#include "CRemoteCtrlMng.h"
#include "CRemotePrmMemory.h"

#include <MemAPITask.h>
#include <StdIMemAPI.h>

#include <winui/winui.h>

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// Carries no slash at either end; setModuleFolder adds both, so a slash added here would be
// doubled.
const char kDataSubfolder[] = "HTEDITOR/CORLISS";
const char kBaseName[] = "TLMCORLISS";
const char kPresetsFile[] = "CORLISSPRESETS";
const char kNoBoard[] = "----------";

// Writes exactly n bytes, filling from the last one backwards. With v = 0x1234, n = 2 gives 12 34,
// n = 4 gives 00 00 12 34, and n = 1 keeps only 34, the higher bits being dropped.
void writeBigEndian(unsigned int v, uint8_t* out, int n)
{
    for (int i = n - 1; i >= 0; --i) {
        out[i] = static_cast<uint8_t>(v);
        v >>= 8;
    }
}

} // namespace

// The remote access and the remote manager receive this object while the styles, the header table
// and the ports, declared after them, are not constructed yet. Their constructors may therefore
// keep the pointer but must not call back into anything that uses those members. The pending
// cursor can start at end() because the map is declared before it.
CPrmCtrl::CPrmCtrl(IMemAPI* owner)
    : m_baseCtrl(this), m_pendingCursor(m_pending.end()), m_owner(owner),
      m_ownRemoteAccess(std::make_unique<CRemotePrmMemory>(this)),
      m_remoteCtrl(std::make_unique<CRemoteCtrlMng>(this))
{
    m_baseName = QString::fromLatin1(kBaseName);
    m_editorBlk.setup(this, &m_midiFormat);
    // Only a StdIMemAPI yields a mutex here. With another kind of owner, or none, m_ownerMutex
    // stays null and holdBack answers false, so messages go out at once.
    if (auto* std = dynamic_cast<StdIMemAPI*>(owner))
        m_ownerMutex = &std->mutex();
}

// All three conditions are needed: unless the owner runs releaseWork after each release, a message
// held back would have nobody to send it. A thread that does not hold the mutex itself gets false
// even while another thread holds it.
bool CPrmCtrl::holdBack() const
{
    return m_releaseWorkRun.load(std::memory_order_acquire) && m_ownerMutex && m_ownerMutex->heldByCurrentThread();
}

CPrmCtrl::~CPrmCtrl()
{
    // The manager may switch the surface's mode LED off through port 1.
    m_remoteCtrl.reset();
    // Comes after the manager is gone, so that its last messages and any held back earlier still
    // leave; the outbox is destroyed with this object.
    m_outbox.flush();
}

bool CPrmCtrl::remoteControlAvailable() const
{
    return RemoteGate::opened();
}

IRemotePrmAccess* CPrmCtrl::remotePrmAccess() const
{
    return m_remotePrmAccess ? m_remotePrmAccess : m_ownRemoteAccess.get();
}

// ---- paths and loading -----------------------------------------------------

int CPrmCtrl::init(unsigned int mode)
{
    m_presetsLoaded = 0;
    m_remoteAvailable = 0;
    m_remoteEnable = 0;
    m_deviceNumber = 0;
    m_boardCheck = 0;
    m_copyRefresh = 0;
    m_loadMode = mode;
    // The data lie beside the core's own module file.
    static const char anchor = 0;
    // The address of a static object in this module identifies the module's own file, which need
    // not be the host program's.
    setModuleFolder(QFileInfo(WinUI::moduleFileOf(&anchor)).absolutePath());
    return load();
}

// Only sets paths; nothing is read until load() runs. It also undoes the paths that a load from
// elsewhere had put in place.
void CPrmCtrl::setModuleFolder(const QString& folder)
{
    m_moduleFolder = folder;
    m_baseName = QString::fromLatin1(kBaseName);
    m_dataFolder = folder + QLatin1Char('/') + QLatin1String(kDataSubfolder) + QLatin1Char('/');
    m_definitionPath = m_dataFolder + m_baseName + QStringLiteral(".tpm");
    m_presetsPath = folder + QLatin1Char('/') + QLatin1String(kDataSubfolder) + QLatin1Char('/')
        + QLatin1String(kPresetsFile);
}

// The module folder and the base name keep their values here; just the three paths that load()
// reads are moved.
int CPrmCtrl::load(const QString& definitionPath)
{
    m_definitionPath = definitionPath;
    m_dataFolder = QFileInfo(definitionPath).absolutePath() + QLatin1Char('/');
    m_presetsPath = m_dataFolder + QLatin1String(kPresetsFile);
    return load();
}

int CPrmCtrl::load()
{
    // Emptied before the first step that can fail, so layouts worked out from the previous map do
    // not outlive even a load that breaks off.
    m_libraryLayout.clear();
    const QString& path = m_definitionPath;
    if (!m_hdr.load(path) || !m_midiFormat.load(path))
        return 0;
    m_editorBlk.setup(this, &m_midiFormat);
    if (!m_editorBlk.load(path))
        return 0;
    m_blkAdrs.setMidiFormat(&m_midiFormat);
    if (!m_blkAdrs.load(path))
        return 0;
    m_vceMem.init(&m_editorBlk, &m_midiFormat, this);
    if (!m_vceMem.load(path))
        return 0;
    // The bulk definitions come after the editor block and the voice memory, since both are handed
    // over here and are filled by this point.
    m_bulk.init(this, &m_editorBlk, &m_vceMem, &m_midiFormat);
    if (!m_bulk.loadDefinitions(path))
        return 0;
    if (m_boardsFlag) {
        // The display and assign styles build their board entries from the
        // boards, so the boards come first.
        if (!m_boards.load(m_dataFolder, &m_editorBlk))
            return 0;
        m_editorBlk.setBoardSubstitution(&m_boards);
        if (!m_dispStyle.load(path, &m_boards) || !m_asgnStyle.load(path, &m_boards))
            return 0;
    }
    m_copyBlk.setContext(&m_midiFormat, this);
    if (!m_copyBlk.load(path))
        return 0;
    m_copyPrm.setContext(&m_midiFormat, this);
    if (!m_copyPrm.load(path))
        return 0;
    m_special.setContext(&m_midiFormat, this);
    if (!m_special.load(path))
        return 0;
    // The result is ignored on purpose of the return value: a map without a readable presets file
    // still counts as loaded, and presetsLoaded() tells the difference.
    loadPresets();
    return 1;
}

// ---- ports -----------------------------------------------------------------

void CPrmCtrl::setPort(TMIDIProxyInOut* port, unsigned int i)
{
    if (i >= 2)
        return;
    // The new port is stored before the old one is forgotten, so later sends already pick the new
    // one while forgetPort waits. A port that still serves the other index is left alone: with P
    // at both indices, putting Q at 0 keeps P's queued messages, because index 1 still uses it.
    TMIDIProxyInOut* old = m_ports[i];
    m_ports[i] = port;
    // The old port may go once this returns: nothing may still be on its
    // way to it.
    if (old && old != port && old != m_ports[1 - i])
        m_outbox.forgetPort(old, 3000);
}

void CPrmCtrl::sendOut(unsigned int i, const uint8_t* bytes, int length)
{
    // port(i) is null for any index above 1, which also keeps the m_sendFailures[i] access below
    // in range. A message dropped here, for instance while MIDI is suppressed, does not count as a
    // failure.
    TMIDIProxyInOut* p = port(i);
    if (!p || !bytes || length <= 0)
        return;
    m_outbox.post(p, bytes, length, holdBack(), &m_sendFailures[i]);
}

// The exchange takes the due alert and clears it in one step, so of two threads arriving together
// only one wakes the task. Because the flag is cleared before the alert, an address that becomes
// due during it sets the flag afresh and is not lost.
void CPrmCtrl::releaseWork()
{
    // The task first: a send may wait for a stalled device, and the bound
    // controls should not wait with it.
    if (m_alertDue.exchange(false, std::memory_order_acq_rel) && m_owner) {
        if (MemAPITask* task = m_owner->MAPI_task(nullptr))
            task->alert();
    }
    // The cheap atomic test comes first because this runs after every outermost release of the
    // mutex, mostly with nothing to send.
    if (m_outbox.hasQueued())
        m_outbox.flush();
}

TMIDIProxyInOut* CPrmCtrl::port(unsigned int i) const
{
    if (m_suppressMIDI || i > 1)
        return nullptr;
    return m_ports[i];
}

const ASSIGN_RULE_DATA* CPrmCtrl::assignRule(int index) const
{
    // A list handed over replaces the editor block's rules completely: an index outside it gives
    // null and does not fall back to them.
    if (!m_assignRules)
        return m_editorBlk.assignRule(index);
    if (index < 0 || index >= m_assignRuleCount)
        return nullptr;
    return &m_assignRules[index];
}

// Keeps the pointer and copies nothing, so the array must stay alive while it is in use. Passing
// null returns to the editor block's rules.
void CPrmCtrl::setAssignRules(const ASSIGN_RULE_DATA* rules, int count)
{
    m_assignRules = rules;
    m_assignRuleCount = rules ? count : 0;
}

// ---- presets and boards ----------------------------------------------------

bool CPrmCtrl::savePresets()
{
    // The received presets are in memory whether or not the file is.
    m_presetsLoaded = 1;
    return m_vceMem.savePresets(m_presetsPath);
}

int CPrmCtrl::loadPresets()
{
    m_presetsLoaded = m_vceMem.loadPresets(m_presetsPath) ? 1 : 0;
    return static_cast<int>(m_presetsLoaded);
}

void CPrmCtrl::setEditBufferSource(unsigned short id, unsigned short bank, unsigned short voice)
{
    m_editSourceId = id;
    m_editSourceBank = bank;
    m_editSourceVoice = voice;
}

// Works on copies, so the recorded source stays as it is, and each out pointer may be null.
int CPrmCtrl::getEditBufferVoice(unsigned short* id, unsigned short* bank, unsigned short* voice) const
{
    unsigned short i = m_editSourceId, b = m_editSourceBank, v = m_editSourceVoice;
    int answer = 0;
    if (b == 0xFFFF) {
        if (i == 0xFFFF) {
            i = b = v = 0;
            answer = -1; // 0xFFFFFFFF: no source
        } else {
            // Only the id is known, so the bank is searched for. With id 5 and categories whose
            // templates are 2, 5 and 7, the loop stops at c = 1 and the answer is bank 1, voice 0.
            // If no category matches, the bank equals categoryCount().
            int c = 0;
            while (c < m_vceMem.categoryCount() && m_vceMem.category(c)->templ != i)
                ++c;
            b = static_cast<unsigned short>(c);
            v = 0;
            answer = 1;
        }
    }
    if (id)
        *id = i;
    if (bank)
        *bank = b;
    if (voice)
        *voice = v;
    return answer;
}

void CPrmCtrl::initPluginBoardData()
{
    for (int b = 0; b < m_boards.boardCount(); ++b) {
        std::vector<BLK>* blocks = m_boards.boardBlocks(b);
        if (!blocks)
            continue;
        for (BLK& blk : *blocks) {
            blk.curImage = blk.initImage;
            blk.secondImage = blk.initImage;
        }
    }
}

void CPrmCtrl::selectPluginBoard(int board, unsigned int check, bool flag)
{
    m_boardCheck = check;
    std::vector<BLK>* blocks = m_boards.boardBlocks(board);
    if (check == 0 && flag && blocks) {
        for (BLK& blk : *blocks) {
            BLK* main = nullptr;
            // The two images may differ in size, so the smaller bounds the copy: a board block of
            // 40 bytes matched with a main block of 32 takes 32 and keeps its last 8. Board blocks
            // without a match keep their data.
            if (m_editorBlk.matchBlock(blk, &main))
                std::memcpy(blk.curImage.data(), main->curImage.data(),
                            std::min(blk.curImage.size(), main->curImage.size()));
        }
    }
    m_boards.setCurrentBoard(board);
}

bool CPrmCtrl::boardNameText(unsigned int board, QString& out) const
{
    if (board == 0) {
        out = QString::fromLatin1(kNoBoard);
        return true;
    }
    const PLUGIN_BOARD_DATA* b = m_boards.boardData(static_cast<int>(board) - 1);
    if (!b)
        return false;
    out = b->name;
    return true;
}

// ---- values ----------------------------------------------------------------

int CPrmCtrl::valueText(int16_t midiType, const uint8_t* adrs, const uint8_t* value, QString& out) const
{
    PRM_INFO info;
    if (!value || !m_editorBlk.paramInfo(static_cast<uint16_t>(midiType), adrs, &info))
        return 0;
    if (m_dispStyle.text(info.dispStyle, value, info.size, out, &m_editorBlk))
        return 1;
    // The test against this avoids asking the same styles twice when the controller is its own
    // base, as the constructor sets it. The base's styles are given the base's editor block, while
    // the size still comes from this map.
    if (m_baseCtrl && m_baseCtrl != this
        && m_baseCtrl->m_dispStyle.text(info.dispStyle, value, info.size, out, &m_baseCtrl->m_editorBlk))
        return 1;
    return 0;
}

int CPrmCtrl::valueText(int16_t midiType, const uint8_t* adrs, const uint8_t* value, char* out,
                        std::size_t outSize) const
{
    QString text;
    // Rejecting a size of 0 matters for the subtraction below, which would wrap to a huge count.
    // With outSize 4, the text "Piano" is cut to "Pia" and its terminator.
    if (!out || outSize == 0 || !valueText(midiType, adrs, value, text))
        return 0;
    const QByteArray bytes = text.toLatin1();
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), outSize - 1);
    std::memcpy(out, bytes.constData(), n);
    out[n] = '\0';
    return 1;
}

// The address yields the parameter's assign style and size, and the style does the conversion.
// encodeValue, minValue and maxValue follow the same two steps.
int CPrmCtrl::decodeValue(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, uint8_t* value) const
{
    PRM_INFO info;
    if (!m_editorBlk.paramInfo(midiType, adrs, &info))
        return 0;
    return m_asgnStyle.decode(info.assignStyle, data, value, info.size) ? 1 : 0;
}

int CPrmCtrl::encodeValue(uint16_t midiType, const uint8_t* adrs, const uint8_t* value, uint8_t* data) const
{
    PRM_INFO info;
    if (!m_editorBlk.paramInfo(midiType, adrs, &info))
        return 0;
    return m_asgnStyle.encode(info.assignStyle, value, data, info.size) ? 1 : 0;
}

int CPrmCtrl::minValue(uint16_t midiType, const uint8_t* adrs, uint8_t* value) const
{
    PRM_INFO info;
    if (!m_editorBlk.paramInfo(midiType, adrs, &info))
        return 0;
    return m_asgnStyle.minValue(info.assignStyle, info.minimum, value, info.size) ? 1 : 0;
}

int CPrmCtrl::maxValue(uint16_t midiType, const uint8_t* adrs, uint8_t* value) const
{
    PRM_INFO info;
    if (!m_editorBlk.paramInfo(midiType, adrs, &info))
        return 0;
    return m_asgnStyle.maxValue(info.assignStyle, info.maximum, value, info.size) ? 1 : 0;
}

// The bytes 01 2C with n = 2 give 0x012C, that is 300. A null pointer or n of 0 gives 0, and with
// more bytes than an unsigned int holds, the leading ones are shifted out.
unsigned int CPrmCtrl::bytesToValue(int n, const uint8_t* bytes)
{
    unsigned int v = 0;
    for (int i = 0; bytes && i < n; ++i)
        v = v << 8 | bytes[i];
    return v;
}

// Handles three kinds of item: text copied from the voice, a coded value turned into text, and the
// voice number itself. The output is cleared first, so each early return leaves it empty.
void CPrmCtrl::voiceHeaderText(QString& out, unsigned int type, unsigned short bank, int item, unsigned int voice)
{
    out.clear();
    LIBHDRDATA d{};
    if (!m_hdr.data(&d, static_cast<int>(type), item))
        return;
    uint8_t* data = nullptr;
    int size = 0;
    uint8_t range = 0;
    if (d.kind != 0) {
        // A text item: the voice's bytes at the item's address.
        if (!d.adrs || !m_vceMem.voiceDataLocation(bank, static_cast<int>(voice), d.adrs, &data, &size, &range))
            return;
        // The item's size is limited to the bytes that the voice data has at that address, so the
        // copy does not run past them.
        const int n = std::min<int>(d.size, size);
        QByteArray text(reinterpret_cast<const char*>(data), n);
        // Blank-padded names end in their padding; a zero byte there is a
        // byte of the name as the instrument sent it.
        if (m_editorBlk.voiceNameTerminator() == 32) {
            while (!text.isEmpty() && text.endsWith(' '))
                text.chop(1);
        } else if (const int end = text.indexOf('\0'); end >= 0) {
            text.truncate(end);
        }
        out = QString::fromLatin1(text);
        return;
    }
    if (d.adrsLen > 0) {
        // A coded item: the value text of the voice's bytes.
        if (!d.adrs || !m_vceMem.voiceDataLocation(bank, static_cast<int>(voice), d.adrs, &data, &size, &range))
            return;
        uint8_t value[256] = {};
        if (!decodeValue(d.midiType, d.adrs, data, value))
            return;
        QString text;
        if (valueText(static_cast<int16_t>(d.midiType), d.adrs, value, text)) {
            out = QStringLiteral("%1").arg(text);
            return;
        }
        PRM_INFO info;
        const int n = m_editorBlk.paramInfo(d.midiType, d.adrs, &info) ? info.size : d.size;
        // No display style had a text, so the plain number is shown. For a type that is a
        // category's template, the copy block's offset is taken off first: a value of 70 with an
        // offset of 64 shows 6. The signed type lets a smaller value come out negative instead of
        // wrapping.
        long number = static_cast<long>(bytesToValue(n, value));
        for (int c = 0; c < m_vceMem.categoryCount(); ++c) {
            if (m_vceMem.category(c)->templ == type) {
                number -= m_copyBlk.memoryOffsetSize(static_cast<int>(type));
                break;
            }
        }
        out = QStringLiteral("%1").arg(number);
        return;
    }
    // A number item: the voice number through the item's display style.
    uint8_t value[4] = {};
    // The clamp matches the four-byte buffer. Voice 300 in an item of size 2 becomes 01 2C; an
    // item of size 0 is treated as size 1.
    const int n = std::clamp<int>(d.size, 1, 4);
    writeBigEndian(voice, value, n);
    m_dispStyle.text(static_cast<int16_t>(d.further), value, n, out, &m_editorBlk);
}

// True means that the item exists and is not text, not that out was written: when the voice's data
// cannot be found or decoded, the call still answers true. Callers should fill out beforehand. A
// number item writes one to four bytes.
bool CPrmCtrl::voiceHeaderValue(unsigned int type, unsigned short bank, int item, unsigned long voice, uint8_t* out)
{
    LIBHDRDATA d{};
    if (!out || !m_hdr.data(&d, static_cast<int>(type), item) || d.kind != 0)
        return false;
    if (d.adrsLen > 0) {
        uint8_t* data = nullptr;
        int size = 0;
        uint8_t range = 0;
        if (d.adrs && m_vceMem.voiceDataLocation(bank, static_cast<int>(voice), d.adrs, &data, &size, &range))
            decodeValue(d.midiType, d.adrs, data, out);
        return true;
    }
    writeBigEndian(static_cast<unsigned int>(voice), out, std::clamp<int>(d.size, 1, 4));
    return true;
}

void CPrmCtrl::styleText(QString& out, unsigned int style, unsigned int value) const
{
    out.clear();
    // Here style counts the tables from 0, whereas text() below expects the number shifted by
    // kFirstTableStyle. The value is written in the table's own parameter size, limited to the
    // four bytes of the buffer.
    const DSOBJ* table = m_dispStyle.entry(static_cast<int>(style));
    if (style >= static_cast<unsigned int>(m_dispStyle.count()) || !table)
        return;
    uint8_t bytes[4] = {};
    const int n = std::clamp<int>(table->szPrm, 1, 4);
    writeBigEndian(value, bytes, n);
    m_dispStyle.text(static_cast<int16_t>(style + kFirstTableStyle), bytes, n, out, &m_editorBlk);
}

// ---- block queries and forwarding --------------------------------------------

int CPrmCtrl::blockParamCount(int block) const
{
    const BLK* b = m_editorBlk.block(block);
    return b ? b->lineCount : 0;
}

int CPrmCtrl::blockFlag(int, int) const
{
    return 0;
}

// For a block that does not exist the out pointers are left untouched; otherwise each may be null.
unsigned int CPrmCtrl::blockInfo(int block, uint8_t* firstFlag, const uint8_t** flagList) const
{
    const BLK* b = m_editorBlk.block(block);
    if (!b)
        return 0;
    if (firstFlag)
        *firstFlag = 0;
    if (flagList)
        *flagList = nullptr;
    return static_cast<unsigned int>(b->lineCount);
}

bool CPrmCtrl::findBlock(uint16_t midiType, const uint8_t* adrs, BLK** out) const
{
    return m_editorBlk.findBlock(midiType, adrs, out);
}

bool CPrmCtrl::setParamData(uint16_t midiType, const uint8_t* adrs, const uint8_t* data,
                            unsigned int* linked, int applyLinks, int transmit)
{
    // The special functions run only after the store has succeeded, so a refused change triggers
    // none of them.
    if (!m_editorBlk.setParamData(midiType, adrs, data, linked, applyLinks, transmit))
        return false;
    m_special.onParamChanged(midiType, adrs, 3);
    return true;
}

bool CPrmCtrl::paramExists(uint16_t midiType, const uint8_t* adrs) const
{
    return m_editorBlk.paramExists(midiType, adrs);
}

uint8_t CPrmCtrl::readParamData(uint16_t midiType, const uint8_t* adrs, uint8_t* out) const
{
    return m_editorBlk.readParamData(midiType, adrs, out);
}

bool CPrmCtrl::readParamBytes(uint16_t midiType, const uint8_t* adrs, uint8_t* out, int delta) const
{
    return m_editorBlk.readParamBytes(midiType, adrs, out, delta);
}

bool CPrmCtrl::paramInfo(uint16_t midiType, const uint8_t* adrs, PRM_INFO* out) const
{
    return m_editorBlk.paramInfo(midiType, adrs, out);
}

bool CPrmCtrl::blockParamAddress(int block, int n, uint8_t out[3]) const
{
    return m_editorBlk.blockParamAddress(block, n, out);
}

// Unlike setParamData, this goes straight to the editor block and does not itself call the special
// functions.
bool CPrmCtrl::applyInitLinks(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, uint8_t size,
                              uint16_t link)
{
    return m_editorBlk.applyInitLinks(midiType, adrs, data, size, link);
}

void CPrmCtrl::applyAllInitLinks()
{
    m_editorBlk.applyAllInitLinks();
}
