/*
 * Builds MIDI messages from a format table and passes them to CPrmCtrl, or keeps a copy for the
 * caller to collect. The midiType selects a format through formatOf, and the format's kind decides
 * how a parameter change is laid out. System-exclusive messages are filled in by fillSysEx and
 * must pass sevenBitSafe before they reach send; channel and program messages go to send directly.
 * Failures are not returned by the send operations but left in m_lastError.
 */
#include "CMidiCtrl.h"

#include "CPrmCtrl.h"

#include <TMIDIProxyInOut.h>

#include <QtGlobal>

#include <cstring>
#include <new>

namespace {

// Tells formatOf which of the three format indices of a MIDI_TYPE to follow.
enum WhichFormat { kParamFormat, kRequestFormat, kDumpFormat };

// A parameter change or a request is laid out on the stack when it fits:
// no allocation per message.
constexpr int kRoomSize = 512;

} // namespace

// The device number, channel and patch values are copied here rather than asked for per message.
// The format table is only pointed to, so it has to outlive this object. With a null ctrl there is
// no table, and each format lookup ends in UnknownType.
CMidiCtrl::CMidiCtrl(CPrmCtrl* ctrl, int portIndex)
    : m_ctrl(ctrl),
      m_format(ctrl ? &ctrl->midiFormat() : nullptr),
      m_deviceNumber(ctrl ? static_cast<uint8_t>(ctrl->deviceNumber() & 0xFF) : 0),
      m_midiChannel(ctrl ? ctrl->midiChannel() : 0),
      m_patchA(ctrl ? ctrl->patchValueA() : 0),
      m_patchB(ctrl ? ctrl->patchValueB() : 0),
      m_patchC(ctrl ? ctrl->patchValueC() : 0),
      m_portIndex(portIndex)
{
}

CMidiCtrl::~CMidiCtrl()
{
    delete[] m_kept;
}

// Hands the kept message over: the caller must free it with delete[], and a second call answers
// null with length 0 until another message has been kept.
unsigned char* CMidiCtrl::collected(int* length)
{
    unsigned char* message = m_kept;
    if (length)
        *length = message ? m_keptLength : 0;
    m_kept = nullptr;
    m_keptLength = 0;
    return message;
}

const MIDI_FRMT* CMidiCtrl::formatOf(int16_t midiType, int which)
{
    const MIDI_TYPE* t = m_format ? m_format->typeAt(midiType) : nullptr;
    if (!t) {
        m_lastError = UnknownType;
        return nullptr;
    }
    const uint8_t index = which == kParamFormat ? t->param : which == kRequestFormat ? t->request : t->dump;
    // The index is stored unsigned but looked up signed, so 0xFF is passed on as -1.
    const MIDI_FRMT* f = m_format->formatAt(static_cast<int8_t>(index));
    if (!f)
        m_lastError = UnknownType;
    return f;
}

unsigned char CMidiCtrl::checksum(const unsigned char* bytes, int16_t count)
{
    if (count < 1 || !bytes)
        return 0;
    // Only the low eight bits of the sum count: eight bytes at a time go
    // into four 16-bit lanes, each kept to its low eight bits.
    constexpr uint64_t kLanes = 0x00FF00FF00FF00FFULL;
    // Adding the even and the odd bytes to a lane gives at most 3 * 255 = 765, so no carry reaches
    // the neighbouring lane before the mask. All lanes are summed in the end, so the byte order of
    // the machine does not matter.
    uint64_t lanes = 0;
    int i = 0;
    for (uint64_t word; i + 8 <= count; i += 8) {
        std::memcpy(&word, bytes + i, 8);
        lanes = (lanes + (word & kLanes) + ((word >> 8) & kLanes)) & kLanes;
    }
    unsigned int sum = static_cast<unsigned int>((lanes + (lanes >> 16) + (lanes >> 32) + (lanes >> 48)) & 0xFF);
    for (; i < count; ++i)
        sum += bytes[i];
    // Gives the value that brings the low seven bits of the sum to zero. For the bytes 0x41 and
    // 0x10 the sum is 0x51, 0x100 - 0x51 is 0xAF, and the mask leaves 0x2F; 0x51 + 0x2F is 0x80.
    return static_cast<unsigned char>((0x100 - (sum & 0xFF)) & 0x7F);
}

// Lays out one system-exclusive message. Every position of the format is
// checked against the message length, so a damaged format cannot write
// outside the buffer.
unsigned char* CMidiCtrl::fillSysEx(const MIDI_FRMT& f, const unsigned char* adrs, const unsigned char* data,
                                    uint16_t dataLen, int* length, unsigned char* room, int roomSize)
{
    const bool hasChecksum = f.checksumStart != kMidiNoPosition;
    const bool hasCount = f.byteCountPos != kMidiNoPosition;
    // The data follows the address directly. With adrsPos 6, adrsLen 3, one data byte and a
    // checksum, dataStart is 9, dataEnd is 10 and len is 12: the checksum lands at 10 and the
    // closing F7 at 11.
    const int dataStart = f.adrsPos + f.adrsLen;
    const int dataEnd = dataStart + dataLen; // one past the last data byte
    const int len = dataEnd + 1 + (hasChecksum ? 1 : 0);
    if (f.adrsLen < 0 || f.headerLen < 0 || len <= 0 || f.headerLen > len || f.deviceNumPos >= len ||
        (hasCount && f.byteCountPos + 1 >= len) || (hasChecksum && f.checksumStart > dataEnd) ||
        f.dataPos >= len || (f.adrsLen > 0 && !adrs) || (dataLen > 0 && !data)) {
        m_lastError = BadLayout;
        return nullptr;
    }
    // The result is either the caller's room or a new array, so a caller that passes a room must
    // compare the two pointers before freeing.
    unsigned char* m = room && len <= roomSize ? room : new (std::nothrow) unsigned char[len];
    if (!m) {
        m_lastError = NoMemory;
        return nullptr;
    }
    // Positions that no later step writes stay 0. The steps below run in a fixed order, and where
    // fields overlap the later one wins.
    std::memset(m, 0, len);
    if (f.headerLen)
        std::memcpy(m, f.header, f.headerLen);
    // Merged into what the header put there, so it has to follow the header copy: 0x10 with device
    // number 2 becomes 0x12.
    m[f.deviceNumPos] |= m_deviceNumber;
    if (hasCount) {
        // High byte first: a dataLen of 300 is written as 0x01 0x2C.
        m[f.byteCountPos] = static_cast<unsigned char>(dataLen >> 8);
        m[f.byteCountPos + 1] = static_cast<unsigned char>(dataLen & 0xFF);
    }
    if (f.adrsLen)
        std::memcpy(m + f.adrsPos, adrs, f.adrsLen);
    if (dataLen)
        std::memcpy(m + dataStart, data, dataLen);
    // Position 0 means that the format has no patch field.
    if (f.dataPos != 0) {
        const uint8_t value = static_cast<uint8_t>((f.dataStatus != 0 ? m_patchC : m_patchA) + f.dataOffset);
        unsigned char& b = m[f.dataPos];
        // Selects the whole byte, the high half or the low half. With value 0x05 and a byte of
        // 0x23, case 1 gives 0x53 and case 2 gives 0x25; another status leaves the byte alone.
        switch (f.dataLenStatus) {
        case 0: b = value; break;
        case 1: b = static_cast<unsigned char>((value << 4) | (b & 0x0F)); break;
        case 2: b = static_cast<unsigned char>((b & 0xF0) | (value & 0x0F)); break;
        default: break;
        }
    }
    // Comes after the patch field, so that the sum includes it when it lies in the checked range.
    if (hasChecksum)
        m[dataEnd] = checksum(m + f.checksumStart, static_cast<int16_t>(dataEnd - f.checksumStart));
    m[len - 1] = 0xF7;
    *length = len;
    return m;
}

// A byte of 0x80 or more ends a system-exclusive message on the wire, so
// such a message (a count, an address, a data byte or a device number out of
// range) is never sent: the instrument would take a cut message.
bool CMidiCtrl::sevenBitSafe(const unsigned char* message, int length)
{
    // The frame is tested first: a message that does not start with F0 and end with F7 is refused
    // as well.
    bool safe = length >= 2 && message[0] == 0xF0 && message[length - 1] == 0xF7;
    for (int i = 1; safe && i < length - 1; ++i)
        safe = message[i] < 0x80;
    if (!safe) {
        m_lastError = NotSevenBit;
        qWarning("CMidiCtrl: refused a system-exclusive message of %d bytes that carries a byte of 0x80 "
                 "or more between F0 and F7",
                 length);
    }
    return safe;
}

void CMidiCtrl::sendChecked(const unsigned char* message, int length)
{
    if (sevenBitSafe(message, length))
        send(message, length);
}

void CMidiCtrl::send(const unsigned char* bytes, int length)
{
    if (!bytes || length <= 0)
        return;
    // Collecting takes one message and then switches itself off, so the next one goes out again. A
    // copy is needed because the bytes may lie in a stack buffer of the caller. An earlier message
    // that nobody collected is freed, and if the allocation fails it is kept and collecting stays
    // on.
    if (m_collecting) {
        unsigned char* copy = new (std::nothrow) unsigned char[length];
        if (!copy) {
            m_lastError = NoMemory;
            return;
        }
        std::memcpy(copy, bytes, length);
        delete[] m_kept;
        m_kept = copy;
        m_keptLength = length;
        m_collecting = false;
        return;
    }
    if (m_ctrl)
        m_ctrl->sendOut(static_cast<unsigned int>(m_portIndex), bytes, length);
}

void CMidiCtrl::sendSysEx(const MIDI_FRMT& f, const unsigned char* adrs, const unsigned char* data,
                          uint16_t dataLen)
{
    int len = 0;
    unsigned char room[kRoomSize];
    unsigned char* m = fillSysEx(f, adrs, data, dataLen, &len, room, kRoomSize);
    if (!m)
        return;
    sendChecked(m, len);
    if (m != room)
        delete[] m;
}

void CMidiCtrl::sendPatchedSysEx(const MIDI_FRMT& f, const unsigned char* adrs, const unsigned char* data,
                                 uint16_t dataLen, int16_t assignRule)
{
    // A negative rule number means no rule, and the message goes out as a plain system-exclusive
    // one.
    if (assignRule < 0) {
        sendSysEx(f, adrs, data, dataLen);
        return;
    }
    int len = 0;
    unsigned char room[kRoomSize];
    unsigned char* m = fillSysEx(f, adrs, data, dataLen, &len, room, kRoomSize);
    if (!m)
        return;
    applyAssignRule(f, m, len, assignRule);
    sendChecked(m, len);
    if (m != room)
        delete[] m;
}

void CMidiCtrl::applyAssignRule(const MIDI_FRMT& f, unsigned char* message, int length, int16_t assignRule)
{
    const ASSIGN_RULE_DATA* rule = m_ctrl ? m_ctrl->assignRule(assignRule) : nullptr;
    if (!rule)
        return;
    for (const ASSIGN_RULE_INFO& e : rule->entries) {
        // Rule positions count from the end of the header: pos 2 with a headerLen of 5 addresses
        // byte 7. Entries that fall outside the message are skipped and the rest still apply.
        const long at = static_cast<long>(e.pos) + f.headerLen;
        if (at < 0 || at >= length)
            continue;
        switch (e.source) {
        case kAssignSourcePatchC: message[at] = static_cast<unsigned char>(m_patchC & 0xFF); break;
        case kAssignSourcePatchA: message[at] = m_patchA; break;
        case kAssignSourcePatchB: message[at] = m_patchB; break;
        case kAssignSourceChannel: message[at] = m_midiChannel; break;
        default: break;
        }
    }
}

void CMidiCtrl::sendShortMessage(const unsigned char* bytes, int length)
{
    // Bypasses sevenBitSafe, which would refuse a message without the F0 and F7 frame.
    send(bytes, length);
}

void CMidiCtrl::sendChannelMessage(const MIDI_FRMT& f, const unsigned char* adrs, const unsigned char* data,
                                   uint16_t dataLen)
{
    const unsigned char channel = m_midiChannel & 0x0F;
    unsigned char m[3];
    // The status byte comes from the address or from the header, depending on the lengths. With
    // one address byte and one data byte it is the header's: header 0xB0, channel 2, address 7 and
    // data 100 give B2 07 64. In the other two forms adrs[0] is the status.
    if (dataLen == 2 && adrs && data) {
        m[0] = channel | adrs[0];
        m[1] = data[0];
        m[2] = data[1];
    } else if (dataLen == 1 && f.adrsLen == 1 && adrs && data && f.headerLen > 0) {
        m[0] = channel | f.header[0];
        m[1] = adrs[0];
        m[2] = data[0];
    } else if (dataLen == 1 && f.adrsLen == 2 && adrs && data) {
        m[0] = channel | adrs[0];
        m[1] = adrs[1];
        m[2] = data[0];
    } else {
        m_lastError = BadLayout;
        return;
    }
    sendShortMessage(m, 3);
}

void CMidiCtrl::sendProgramMessage(const MIDI_FRMT& f, const unsigned char* adrs, const unsigned char* data,
                                   uint16_t dataLen)
{
    if (!data || dataLen < 1 || f.headerLen < 1) {
        m_lastError = BadLayout;
        return;
    }
    unsigned char v = data[0];
    // A value above 0x7F does not fit a MIDI data byte, so the first address byte is sent in its
    // place when the format has an address.
    if (f.adrsLen != 0 && adrs && data[0] > 0x7F)
        v = adrs[0];
    const unsigned char m[3] = {static_cast<unsigned char>((m_midiChannel & 0x0F) | f.header[0]), v, 0};
    sendShortMessage(m, 3);
}

void CMidiCtrl::sendParam(int16_t midiType, const unsigned char* adrs, const unsigned char* data, uint16_t dataLen,
                          int16_t assignRule)
{
    // Cleared first, so that the error afterwards belongs to this call.
    m_lastError = NoError;
    const MIDI_FRMT* f = formatOf(midiType, kParamFormat);
    if (!f)
        return;
    switch (f->kind) {
    case kMidiKindSysEx: sendSysEx(*f, adrs, data, dataLen); break;
    case kMidiKindChannel:
    case kMidiKindChannel2: sendChannelMessage(*f, adrs, data, dataLen); break;
    case kMidiKindProgram: sendProgramMessage(*f, adrs, data, dataLen); break;
    // The only kind that uses assignRule.
    case kMidiKindPatchedSysEx: sendPatchedSysEx(*f, adrs, data, dataLen, assignRule); break;
    default: m_lastError = UnknownType; break;
    }
}

void CMidiCtrl::sendMessage(int16_t midiType, const unsigned char* adrs, const unsigned char* data,
                            uint16_t dataLen)
{
    m_lastError = NoError;
    // Requests are laid out as system-exclusive whatever the kind of the format says.
    if (const MIDI_FRMT* f = formatOf(midiType, kRequestFormat))
        sendSysEx(*f, adrs, data, dataLen);
}

unsigned char* CMidiCtrl::buildMessage(int16_t midiType, const unsigned char* adrs, const unsigned char* data,
                                       uint16_t dataLen, int* length)
{
    m_lastError = NoError;
    if (length)
        *length = 0;
    const MIDI_FRMT* f = formatOf(midiType, kDumpFormat);
    if (!f)
        return nullptr;
    int len = 0;
    // No room is passed, so the message is allocated and the caller has to free it with delete[].
    unsigned char* m = fillSysEx(*f, adrs, data, dataLen, &len);
    if (!m)
        return nullptr;
    if (!sevenBitSafe(m, len)) {
        delete[] m;
        return nullptr;
    }
    if (length)
        *length = len;
    return m;
}

void CMidiCtrl::sendIdentityRequest(uint8_t deviceNumber)
{
    m_lastError = NoError;
    const unsigned char m[6] = {0xF0, 0x7E, deviceNumber, 0x06, 0x01, 0xF7};
    // Goes through the check too, so a deviceNumber of 0x80 or more is refused with NotSevenBit.
    sendChecked(m, 6);
}
