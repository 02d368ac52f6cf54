// Parameter select and edit from the surface: button presses, reading and
// writing a parameter through the parameter memory, the special field
// functions, encoder and knob-button edits with their display feedback, and
// the faders.

#include "CRemoteCtrlMng.h"

#include "CPrmCtrl.h"
#include "DefRows.h"

#include <algorithm>
#include <cstring>

namespace {
void trace(const char*, ...) {}

// Largest parameter the surface reads or writes.
constexpr unsigned kMaxData = 16;

// Writes the value with the most significant byte first, the reverse of bytesToValue. 0x1234 in
// three bytes becomes 00 12 34.
void layOut(uint32_t value, unsigned size, uint8_t* out)
{
    for (unsigned i = 0; i < size; ++i) {
        const unsigned shift = 8 * (size - 1 - i);
        // Shifting a 32-bit value by 32 or more is undefined in C++, and sizes go up to 16, so the
        // leading bytes of long parameters are set to zero directly.
        out[i] = shift < 32 ? uint8_t(value >> shift) : 0;
    }
}

bool usableSize(const REMOTE_PRM_INFO& info)
{
    // The data buffers here are kMaxData bytes long, so this check is what keeps a parameter's
    // size within them.
    return info.size >= 1 && info.size <= kMaxData;
}
}  // namespace

bool CRemoteCtrlMng::describe(const PRM_REQUEST& req, REMOTE_PRM_INFO* info) const
{
    // Gate for the functions below: true means that parameter access exists, the address is not
    // null and the size fits the buffers. Those that call it go on to use prm() without testing it
    // again.
    IRemotePrmAccess* access = prm();
    return access && req.address && access->paramInfo(req.midiType, req.address, info) && usableSize(*info);
}

bool CRemoteCtrlMng::storedValue(const PRM_REQUEST& req, const REMOTE_PRM_INFO& info, uint32_t* value)
{
    // Reads the stored value as opposed to the current one; resending a parameter is based on it.
    // The caller must have passed describe first, because access is used unchecked. value is
    // written only on success.
    IRemotePrmAccess* access = prm();
    const uint8_t* stored = nullptr;
    uint8_t size = 0;
    if (!access->paramOffset(req.midiType, req.address, &stored, &size) || !stored)
        return false;
    uint8_t data[kMaxData] = {};
    // Copies no more than both sizes allow. If the stored data is shorter than the parameter, the
    // remaining bytes stay zero.
    std::memcpy(data, stored, std::min<unsigned>(size, info.size));
    access->decodeValue(req.midiType, req.address, data, data);
    *value = bytesToValue(info.size, data);
    return true;
}

PRM_REQUEST CRemoteCtrlMng::fieldRequest(uint16_t midiType, const QByteArray& address, uint32_t special)
{
    // Only a pointer into address is kept, not a copy, so the byte array must live as long as the
    // request.
    PRM_REQUEST req;
    req.midiType = midiType;
    req.address = reinterpret_cast<const uint8_t*>(address.constData());
    req.specialData = uint16_t(special & 0xFFFF);
    // The upper half selects the special function and the lower half is its argument: 0x00210005
    // gives kind 33 with data 5.
    req.specialKind = uint16_t(special >> 16);
    return req;
}

// ---- Button presses --------------------------------------------------------

void CRemoteCtrlMng::keyPressed(int button)
{
    // Runs the button's built-in action first and SetCurrentDisp last, so a configured jump can
    // follow any button and starts from the page the action chose. Buttons without an action here
    // go straight to the jump table.
    if (button >= 0 && button <= 7) {
        clearSelectLeds();
        setLed(button, 127);
        // Part numbers run across banks: button 3 in bank 1 selects part 11.
        m_iSelectedPart = button + 8 * m_iCurrentBank;
        ChangeLcdPage();
    } else if (button == 8) {
        clearSelectLeds();
        setLed(8, 127);
        // The first number after the last bank's parts. ChangeLcdPage tests for the same number in
        // its channel 8 rows, so the two must agree.
        m_iSelectedPart = 8 * m_iBankCount;
        ChangeLcdPage();
    } else if (button >= 9 && button <= 16) {
        toggleChannel(button - 9);
    } else if (button == 17) {
        lightIndicator();
    } else if (button >= 18 && button <= 25) {
        // Presses are only counted here, and the count stops at 255 instead of wrapping to 0,
        // which would look like no press.
        uint8_t& count = m_knobPressCount[button - 18];
        if (count < 255)
            ++count;
    } else if (button == 26) {
        setLed(26, isLed26Off() ? 127 : 0);
        ChangeLcdPage();
    } else if (button == 38) {
        // Flips between the two field sets of a page, or between the two views of a list, so the
        // page has to be drawn again.
        m_bAltSelect = m_bAltSelect ? 0 : 1;
        redrawCurrentWindow();
    } else if (button == 45) {
        toggleSoloMode();
    } else if (button == 47 || button == 48) {
        // Stepping stops at the first and last bank; there the LEDs, the display and the fader
        // flag are left alone.
        if (button == 47 ? m_iCurrentBank >= 1 : m_iCurrentBank < m_iBankCount - 1) {
            m_iCurrentBank += button == 47 ? -1 : 1;
            showChannelLeds();
            showSelectLed();
            redrawCurrentWindow();
            m_bFaderBankChanged = 1;
        }
    } else if (button == 50) {
        stepPage(-1);
    } else if (button == 51) {
        stepPage(+1);
    }
    SetCurrentDisp(button);
}

void CRemoteCtrlMng::toggleSoloMode()
{
    m_bSoloMode = m_bSoloMode ? 0 : 1;
    setLed(45, m_bSoloMode ? 127 : 0);
    showChannelLeds();
}

// ---- Reading and writing ---------------------------------------------------

uint32_t CRemoteCtrlMng::bytesToValue(unsigned count, const uint8_t* bytes)
{
    // The first byte is the most significant: 01 02 gives 258. With more than four bytes, the
    // earlier ones are shifted out and the last four remain.
    uint32_t v = 0;
    for (unsigned i = 0; i < count; ++i)
        v = (v << 8) | bytes[i];
    return v;
}

bool CRemoteCtrlMng::readParamText(PRM_REQUEST& req, QString* text, bool longText, int mode)
{
    // Reads a parameter into req.value and, if text is given, as display text. A true result does
    // not mean there is something to show: req.valid tells that, so display code has to test both.
    // Mode 2 fetches the stored value and leaves text alone; the other modes read the current one.
    IRemotePrmAccess* access = prm();
    REMOTE_PRM_INFO info;
    if (!describe(req, &info))
        return false;
    uint8_t data[kMaxData] = {};
    if (mode == 2) {
        uint32_t value = 0;
        if (!storedValue(req, info, &value))
            return false;
        req.value = int32_t(value);
        req.valid = 1;
        return true;
    }
    if (!access->readParamData(req.midiType, req.address, data))
        return false;
    QString result;
    // Special fields get the data before links and decoding are applied. True ends the read here,
    // even for a field that could not be read; false lets it go on as a plain parameter.
    if (specialText(req, &result, longText, data, info)) {
        if (text)
            *text = longText ? result : result.left(6);
        return true;
    }
    // Links are applied to the raw bytes, so this has to come before decodeValue, which then works
    // in place in the same buffer.
    access->applyInitLinks(req.midiType, req.address, data, info.size);
    access->decodeValue(req.midiType, req.address, data, data);
    req.value = int32_t(bytesToValue(info.size, data));
    // A parameter without its own text is shown as a decimal number.
    if (!access->valueText(req.midiType, req.address, data, &result))
        result = QString::number(req.value);
    // Display style 0xFFFF marks a parameter that is not shown. The value is still filled in and
    // the read still succeeds.
    req.valid = info.dispStyle != 0xFFFF ? 1 : 0;
    if (text)
        *text = longText ? result : result.left(6);
    return true;
}

bool CRemoteCtrlMng::paramRange(PRM_REQUEST& req, uint32_t* minimum, uint32_t* maximum)
{
    // Both limits are fetched before either output is written, so a failure leaves the caller's
    // variables as they were. writeParamValue uses them to stop steps at the ends of the range.
    IRemotePrmAccess* access = prm();
    REMOTE_PRM_INFO info;
    if (!describe(req, &info))
        return false;
    uint8_t lo[kMaxData] = {};
    uint8_t hi[kMaxData] = {};
    if (!access->minValue(req.midiType, req.address, lo) || !access->maxValue(req.midiType, req.address, hi))
        return false;
    *minimum = bytesToValue(info.size, lo);
    *maximum = bytesToValue(info.size, hi);
    req.valid = info.dispStyle != 0xFFFF ? 1 : 0;
    return true;
}

bool CRemoteCtrlMng::writeParamValue(PRM_REQUEST& req, QString* text, bool longText, int mode)
{
    // Three ways to write: mode 0 takes req.value as a step, mode 1 as the new value, and mode 2
    // ignores it and writes the stored value back. On success req.value holds what was read
    // afterwards, so a step passed in is lost.
    IRemotePrmAccess* access = prm();
    REMOTE_PRM_INFO info;
    if (!describe(req, &info))
        return false;
    uint8_t data[kMaxData] = {};
    // Special fields come first, because their value may be spread over several parameters or be a
    // switch bit, which the plain path below cannot write.
    switch (specialWrite(req, text, longText, data, info, mode)) {
    case SpecialWrite::Done:
        setReply(req.address);
        emit openGuiWindow(-1, -1, -1);
        return true;
    case SpecialWrite::Failed:
        // A special field whose write could not be done is not written as
        // a plain value either.
        return false;
    case SpecialWrite::NotSpecial:
        break;
    }
    int64_t value = 0;
    if (mode == 0) {
        const int32_t step = req.value;
        // Reading overwrites value and valid, so the current value and the range are fetched
        // through copies and req keeps its step and flags.
        PRM_REQUEST current = req;
        if (!readParamText(current, nullptr, false, 1))
            return false;
        uint32_t lo = 0;
        uint32_t hi = 0;
        PRM_REQUEST range = req;
        if (!paramRange(range, &lo, &hi))
            return false;
        // The sum is 64-bit so that it can go below zero before the limits apply. With a range of
        // 0..127, 120 plus 10 ends at 127, and 2 minus 10 gives -8 and ends at 0.
        value = int64_t(uint32_t(current.value)) + step;
        value = std::max<int64_t>(value, lo);
        value = std::min<int64_t>(value, hi);
    } else if (mode == 1) {
        // An absolute value is not limited to the range; the caller has to pass one that fits.
        value = req.value;
    } else if (mode == 2) {
        uint32_t stored = 0;
        if (!storedValue(req, info, &stored))
            return false;
        value = stored;
    } else {
        return false;
    }

    req.value = int32_t(value);
    uint8_t bytes[kMaxData] = {};
    layOut(uint32_t(value), info.size, bytes);
    uint8_t raw[kMaxData] = {};
    if (!access->encodeValue(req.midiType, req.address, bytes, raw))
        return false;
    uint8_t* image = nullptr;
    uint8_t size = 0;
    // The image pointer is not used afterwards. The call serves as a test: if it fails, nothing is
    // written.
    if (!access->paramData(req.midiType, req.address, &image, &size))
        return false;
    unsigned changed = 0;
    // When setParamData returns false, only the reply is left out. The GUI notice still goes out,
    // and the read below reports what the parameter holds now.
    if (access->setParamData(req.midiType, req.address, raw, &changed, true, true, true, 0))
        setReply(req.address);
    emit openGuiWindow(-1, -1, -1);
    return readParamText(req, text, longText, 1);
}

bool CRemoteCtrlMng::writeRawParam(const PRM_REQUEST& req, const uint8_t* bytes, unsigned count)
{
    // A bare write: no special functions, no range check, no reply and no GUI notice. The result
    // is that of setParamData.
    IRemotePrmAccess* access = prm();
    if (!access || !req.address || !bytes || count > kMaxData)
        return false;
    uint8_t raw[kMaxData] = {};
    if (!access->encodeValue(req.midiType, req.address, bytes, raw))
        return false;
    uint8_t* image = nullptr;
    uint8_t size = 0;
    if (!access->paramData(req.midiType, req.address, &image, &size))
        return false;
    // The value bytes stay the caller's: a failed write leaves them alone.
    unsigned changed = 0;
    return access->setParamData(req.midiType, req.address, raw, &changed, true, true, true, 0);
}

bool CRemoteCtrlMng::writeParamBytes(const PRM_REQUEST& req, unsigned offset, uint32_t value,
                                     const REMOTE_PRM_INFO& info, bool copyRule)
{
    // Writes one parameter of a block, found by its offset from the address in req. The value is
    // laid out in info.size bytes and not passed through encodeValue, so it has to be in raw form,
    // as offsetValue reads it.
    IRemotePrmAccess* access = prm();
    if (!access || !req.address || !usableSize(info))
        return false;
    uint8_t address[3] = {};
    if (!access->paramBlockData(req.midiType, req.address, offset, address))
        return false;
    uint8_t bytes[kMaxData] = {};
    layOut(value, info.size, bytes);
    unsigned changed = 0;
    if (!access->setParamData(req.midiType, address, bytes, &changed, true, true, true, 0))
        return false;
    // Runs only after a successful write. For a voice the caller asks for it with the last of the
    // three writes, when the whole selection is in place.
    if (copyRule)
        access->applyCopyRule(req.midiType, address, info.size, bytes);
    return true;
}

// ---- Special functions -----------------------------------------------------

bool CRemoteCtrlMng::offsetValue(const PRM_REQUEST& req, unsigned k, unsigned size, uint32_t* value)
{
    // Reads the parameter at offset k from the request's address without decoding it. On failure
    // value stays unchanged.
    IRemotePrmAccess* access = prm();
    uint8_t data[kMaxData] = {};
    if (!access || size > kMaxData || !access->readParamBytes(req.midiType, req.address, data, k))
        return false;
    *value = bytesToValue(size, data);
    return true;
}

bool CRemoteCtrlMng::specialText(PRM_REQUEST& req, QString* text, bool longText, uint8_t* bytes,
                                 const REMOTE_PRM_INFO& info)
{
    // Produces value and text for fields that are more than a single number. True means the field
    // was dealt with here, though perhaps without a usable value; false hands it to the plain
    // read.
    IRemotePrmAccess* access = prm();
    if (!access)
        return false;
    switch (req.specialKind) {
    case 17:
        return categoryText(req, longText, text, req.specialData, bytes, info.size);
    case 32: {
        bool on = false;
        // The field is on if one of four neighbouring parameters equals the special data. With
        // data 5 and the values 1, 5, 0, 0 the loop stops at the second and the result is 1.
        for (unsigned k = 0; k < 4 && !on; ++k) {
            uint32_t v = 0;
            // True without a value: the field is still a special one, so the plain read must not
            // take over and show a single byte of it.
            if (!offsetValue(req, k, info.size, &v))
                return true;
            on = v == req.specialData;
        }
        req.value = on ? 1 : 0;
        req.valid = 1;
        if (text)
            *text = on ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    }
    case 33: {
        if (!m_pVoiceBanks)
            return false;
        uint32_t a = 0, b = 0, n = 0;
        if (!offsetValue(req, 0, info.size, &a) || !offsetValue(req, 1, info.size, &b)
            || !offsetValue(req, 2, info.size, &n))
            return true;
        QString name;
        // Three neighbouring parameters name a voice: the first two pick the category and the
        // third is the position in it, which becomes the value. If no such voice is found the
        // result is false, and the parameter is shown as a plain number.
        if (m_pVoiceBanks->categoryName(a, int(b), int(n), &name)) {
            if (text)
                *text = name;
            req.value = int32_t(n);
            req.valid = 1;
            return true;
        }
        if (text)
            text->clear();
        req.value = 0;
        req.valid = 0;
        return false;
    }
    case 34: {
        if (!m_pVoiceBanks)
            return false;
        uint32_t a = 0, b = 0;
        if (!offsetValue(req, 0, info.size, &a) || !offsetValue(req, 1, info.size, &b))
            return true;
        QString name;
        unsigned index = 0;
        // Here the value is the position in the display list, which the matching case in
        // specialWrite steps through.
        m_pVoiceBanks->shortName(a, b, &name, &index);
        if (text)
            *text = name;
        req.value = int32_t(index);
        req.valid = 1;
        return true;
    }
    case 35: {
        // The field depends on a second parameter that shares its middle address byte. If that one
        // has display style 0xFFFF, the field counts as handled but not valid, and the display
        // shows it empty.
        const uint8_t hidden[3] = {0x37, req.address[1], 0x27};
        REMOTE_PRM_INFO h;
        if (access->paramInfo(0, hidden, &h) && h.dispStyle == 0xFFFF) {
            req.valid = 0;
            return true;
        }
        return false;
    }
    case 37:
        req.value = access->switchBit(req.specialData);
        req.valid = 1;
        if (text)
            *text = QString::number(req.value);
        return true;
    default:
        return false;
    }
}

bool CRemoteCtrlMng::applySwitchWrite(PRM_REQUEST& req, QString* text, int mode)
{
    // Serves kinds 32 and 37. A step sets the bit for zero or up and clears it for down; its size
    // does not matter. Mode 1 flips the bit and ignores req.value, and mode 2 clears it. The bit
    // is read back, so the display shows its real state.
    IRemotePrmAccess* access = prm();
    const unsigned bit = req.specialData;
    if (mode == 0)
        access->setSwitchBit(bit, req.value >= 0 ? 1 : 0);
    else if (mode == 1)
        access->setSwitchBit(bit, access->switchBit(bit) ? 0 : 1);
    else if (mode == 2)
        access->setSwitchBit(bit, 0);
    req.value = access->switchBit(bit);
    req.valid = 1;
    if (text)
        *text = QString::number(req.value);
    return true;
}

CRemoteCtrlMng::SpecialWrite CRemoteCtrlMng::specialWrite(PRM_REQUEST& req, QString* text, bool longText, uint8_t* bytes,
                                  const REMOTE_PRM_INFO& info, int mode)
{
    // The write counterpart of specialText. Done and Failed both end the write in writeParamValue,
    // while NotSpecial sends it on to the plain path. Modes have the same numbers as there.
    IRemotePrmAccess* access = prm();
    if (!access)
        return SpecialWrite::NotSpecial;
    // The helpers answer true when they took the field, false to leave it
    // to the plain write.
    auto asResult = [](bool handled) { return handled ? SpecialWrite::Done : SpecialWrite::NotSpecial; };
    // The three bytes of a voice selection are written only when all three
    // parameters are there, so a failed selection leaves no half voice.
    auto allThree = [&]() {
        uint8_t address[3] = {};
        for (unsigned k = 0; k < 3; ++k)
            if (!req.address || !access->paramBlockData(req.midiType, req.address, k, address))
                return false;
        return true;
    };
    // Queues the three neighbouring addresses as pending. It is called only after all three writes
    // have succeeded.
    auto queueThree = [&]() {
        for (uint8_t k = 0; k < 3; ++k)
            access->addPending(req.address[0], req.address[1], uint8_t(req.address[2] + k));
    };
    switch (req.specialKind) {
    case 17:
        return asResult(stepCategory(req, longText, text, req.specialData, bytes, info.size, mode));
    case 32:
    case 37:
        return asResult(applySwitchWrite(req, text, mode));
    case 33: {
        if (!m_pVoiceBanks)
            return SpecialWrite::NotSpecial;
        uint32_t a = 0, b = 0, n = 0;
        // A voice the field cannot read or find cannot be stepped: a
        // failure, not a selection.
        if (!offsetValue(req, 0, info.size, &a) || !offsetValue(req, 1, info.size, &b)
            || !offsetValue(req, 2, info.size, &n))
            return SpecialWrite::Failed;
        QString name;
        if (!m_pVoiceBanks->categoryName(a, int(b), int(n), &name))
            return SpecialWrite::Failed;
        if (text)
            *text = name;
        if (mode == 0) {
            // Steps through the voices of a category and runs over into the neighbouring display
            // entry. With ten voices, position 9 plus 1 is not found, so the next entry starts at
            // 0; position 0 minus 1 goes to the last voice of the previous entry. What is left of
            // a larger step is dropped: 8 plus 10 also lands on 0.
            const int64_t t = int64_t(n) + req.value;
            QString ignored;
            unsigned index = 0;
            // Stepping out of the category needs its place in the display list, and shortName
            // supplies that index for the current pair.
            m_pVoiceBanks->shortName(a, b, &ignored, &index);
            unsigned out1 = 0;
            if (t < 0) {
                if (index > 0 && m_pVoiceBanks->displayEntry(index - 1, &out1, &a, &b, &ignored, &ignored))
                    n = uint32_t(std::max(m_pVoiceBanks->count(a, int(b)) - 1, 0));
            } else if (m_pVoiceBanks->categoryName(a, int(b), int(t), &ignored)) {
                n = uint32_t(t);
            } else if (int(index) + 1 < m_pVoiceBanks->size()
                       && m_pVoiceBanks->displayEntry(index + 1, &out1, &a, &b, &ignored, &ignored)) {
                n = 0;
            }
        } else if (mode == 2) {
            // Goes to the first voice of the same category.
            n = 0;
        }
        // A voice that could not be written is no selection: say so, and
        // the field keeps showing what it showed.
        if (!allThree() || !writeParamBytes(req, 0, a, info, false) || !writeParamBytes(req, 1, b, info, false) ||
            !writeParamBytes(req, 2, n, info, true))
            return SpecialWrite::Failed;
        queueThree();
        req.value = int32_t(n);
        req.valid = 1;
        return SpecialWrite::Done;
    }
    case 34: {
        if (!m_pVoiceBanks)
            return SpecialWrite::NotSpecial;
        uint32_t a = 0, b = 0;
        if (!offsetValue(req, 0, info.size, &a) || !offsetValue(req, 1, info.size, &b))
            return SpecialWrite::Failed;
        QString name;
        unsigned index = 0;
        if (!m_pVoiceBanks->shortName(a, b, &name, &index))
            return SpecialWrite::Failed;
        if (text)
            *text = name;
        int64_t t = index;
        if (mode == 0) {
            // Steps over whole display entries and stops at both ends: in a list of 40, entry 38
            // plus 10 gives 39. The inner max keeps the upper limit at 0 for an empty list, since
            // std::clamp requires that it is not below the lower one.
            t = std::clamp<int64_t>(int64_t(index) + req.value, 0, std::max(m_pVoiceBanks->size() - 1, 0));
            // At the end of the list nothing is written, so turning on does not reset the third
            // parameter to 0 as a real change of entry does.
            if (t == int64_t(index)) {
                req.value = int32_t(index);
                req.valid = 1;
                return SpecialWrite::Done;
            }
        } else if (mode == 2) {
            t = 0;
        }
        unsigned out1 = 0;
        QString t1, t2;
        if (m_pVoiceBanks->displayEntry(unsigned(t), &out1, &a, &b, &t1, &t2)) {
            if (!allThree() || !writeParamBytes(req, 0, a, info, false) || !writeParamBytes(req, 1, b, info, false) ||
                !writeParamBytes(req, 2, 0, info, true))
                return SpecialWrite::Failed;
            queueThree();
            req.value = int32_t(t);
            req.valid = 1;
        }
        return SpecialWrite::Done;
    }
    case 35:
        // When the field is hidden, specialText answers true and the write ends without changing
        // anything. Otherwise the plain write takes over.
        return asResult(specialText(req, text, longText, bytes, info));
    default:
        return SpecialWrite::NotSpecial;
    }
}

// ---- Encoders and knob buttons ---------------------------------------------

bool CRemoteCtrlMng::fieldFor(int knob, const QVector<VARIA_STR_INFO>* page, const QVector<PARAM_STR_INFO>* list,
                              PRM_REQUEST* req, int* slot, int* width, uint32_t* table, int* mask) const
{
    // Finds the field a knob controls on the page or in the list, of which callers pass one at
    // most. A negative knob is refused first, because the cast to uint32_t would turn -1 into
    // 0xFFFFFFFF, which could equal a table value.
    if (knob < 0)
        return false;
    auto fill = [&](uint32_t s, uint32_t w, uint16_t midiType, const QByteArray& address, uint32_t special,
                    int32_t bitMask, uint32_t dispStyle) {
        // A matching field with a short address ends the search with false. The outputs are set
        // only for a usable field, so callers give them defaults first.
        if (address.size() < 3)
            return false;
        *req = fieldRequest(midiType, address, special);
        *slot = int(s);
        *width = int(w);
        *table = dispStyle;
        *mask = bitMask;
        return true;
    };
    if (page) {
        for (const VARIA_STR_INFO& f : *page) {
            // Page fields can be tied to a bank, so one knob may control a different parameter in
            // each. List fields have no such filter.
            if (f.knob == uint32_t(knob) && (f.bank == 0xFFFFFFFF || f.bank == uint32_t(m_iCurrentBank)))
                return fill(f.slot, f.width, f.midiType, f.address, f.special, f.bitMask, f.dispStyle);
        }
    } else if (list) {
        for (const PARAM_STR_INFO& f : *list) {
            if (f.knob == uint32_t(knob))
                return fill(f.slot, f.width, f.midiType, f.address, f.special, f.bitMask, f.dispStyle);
        }
    }
    return false;
}

void CRemoteCtrlMng::applyEncoderSteps(unsigned encoder, bool up, uint8_t amount)
{
    const int w = windowAt(m_cCurrentTreeRoute);
    if (w < 0 || w >= m_windowInfo.size())
        return;
    // Fader values are still on the display. The page is drawn first, so that the edited field
    // does not appear among them.
    if (m_bWindowPending == 1) {
        drawWindow(w);
        m_bWindowPending = 0;
        resetSlotWidths();
    }
    // The amount is unsigned, so it is widened before the sign is applied: 3 steps down give -3,
    // or -30 with button 44 pressed.
    int step = up ? amount : -int(amount);
    if (isPressed(44))
        step *= 10;
    const WINDOW_INFO info = m_windowInfo[w];
    if (info.kind == 0 && info.paramPage) {
        const REMOTE_FIELD_SET& set = m_bAltSelect == 1 ? info.paramPage->setB : info.paramPage->setA;
        editKnobParam(encoder, step, &set.variaStr, nullptr);
    } else if (info.kind == 1 && info.listPage) {
        editKnobParam(encoder, step, nullptr, &info.listPage->params);
    }
}

bool CRemoteCtrlMng::editKnobParam(unsigned encoder, int step, const QVector<VARIA_STR_INFO>* page,
                                   const QVector<PARAM_STR_INFO>* list)
{
    // The second argument tells encoders (2) from knob buttons (1). The result says only that a
    // field was found and tried, not that the write succeeded; toggleKnobParam and resendKnobParam
    // answer in the same way.
    const int knob = findKnobComb(encoder, 2);
    PRM_REQUEST req;
    int slot = 0, width = 0, mask = -1;
    uint32_t table = 0xFFFFFFFF;
    if (!fieldFor(knob, page, list, &req, &slot, &width, &table, &mask))
        return false;
    req.value = step;
    editAndShowParam(req, slot, width, table, mask);
    return true;
}

void CRemoteCtrlMng::knobButtonPressed(int button)
{
    // One press has two uses: with button 44 held the field's stored value is written back,
    // otherwise the field is toggled. As with an encoder turn, a page covered by fader values is
    // drawn first.
    const int knob = findKnobComb(uint32_t(button), 1);
    const int w = windowAt(m_cCurrentTreeRoute);
    if (w < 0 || w >= m_windowInfo.size())
        return;
    if (m_bWindowPending == 1) {
        drawWindow(w);
        m_bWindowPending = 0;
        resetSlotWidths();
    }
    const WINDOW_INFO info = m_windowInfo[w];
    const QVector<VARIA_STR_INFO>* page = nullptr;
    const QVector<PARAM_STR_INFO>* list = nullptr;
    if (info.kind == 0 && info.paramPage)
        page = m_bAltSelect == 1 ? &info.paramPage->setB.variaStr : &info.paramPage->setA.variaStr;
    else if (info.kind == 1 && info.listPage)
        list = &info.listPage->params;
    if (isHeld(44))
        resendKnobParam(knob, page, list);
    else
        toggleKnobParam(knob, page, list);
}

bool CRemoteCtrlMng::toggleKnobParam(int knob, const QVector<VARIA_STR_INFO>* page,
                                     const QVector<PARAM_STR_INFO>* list)
{
    PRM_REQUEST req;
    int slot = 0, width = 0, mask = -1;
    uint32_t table = 0xFFFFFFFF;
    if (!fieldFor(knob, page, list, &req, &slot, &width, &table, &mask))
        return false;
    toggleAndShowParam(req, slot, width, table, mask);
    return true;
}

bool CRemoteCtrlMng::resendKnobParam(int knob, const QVector<VARIA_STR_INFO>* page,
                                     const QVector<PARAM_STR_INFO>* list)
{
    PRM_REQUEST req;
    int slot = 0, width = 0, mask = -1;
    uint32_t table = 0xFFFFFFFF;
    if (!fieldFor(knob, page, list, &req, &slot, &width, &table, &mask))
        return false;
    resendAndShowParam(req, slot, width, table, mask);
    return true;
}

void CRemoteCtrlMng::showEditResult(PRM_REQUEST& req, QString& text, int slot, int width, uint32_t table, int mask)
{
    // Shows the edited field on its slot in the value line. It follows the same steps as
    // drawFieldValue, mask first and style text after, so an edited field looks as it does when
    // the whole page is drawn.
    uint8_t msg[kMaxFieldMessage];
    int n = -1;
    if (req.valid) {
        if (validMask(mask))
            req.value = (uint32_t(req.value) & m_bitMask[mask].mask) ? 1 : 0;
        if (table < uint32_t(m_dispStyleInfo.size()) && m_dispStyleInfo[int(table)]) {
            for (const DISP_STYLE& s : m_dispStyleInfo[int(table)]->values) {
                if (DefRows::toInt(s.number.constData()) == req.value)
                    text = QString::fromLatin1(s.text);
            }
        }
        n = textFieldMessage(msg, slot, 0, text, width);
    } else {
        // Seven characters per slot less the gap, limited to the size of the buffer below: width 2
        // gives 13, and width 0 gives 0.
        const int chars = std::clamp(width * 7 - 1, 0, int(kLineWidth));
        char empty[kLineWidth];
        fillEmpty(empty, chars);
        n = fieldMessage(msg, slot, 0, empty, chars);
    }
    if (n > 0) {
        sendBytes(n, msg);
        requestDeferredUpdate();
        m_bWindowPending = 0;
    }
}

void CRemoteCtrlMng::editAndShowParam(PRM_REQUEST& req, int slot, int width, uint32_t table, int mask)
{
    // A plain field is passed on as a step. A masked field shares its parameter with other bits,
    // so the new value is worked out here and written whole with mode 1.
    int mode = 0;
    if (validMask(mask)) {
        const int32_t step = req.value;
        PRM_REQUEST current = req;
        if (!readParamText(current, nullptr, false, 1))
            return;
        const uint32_t bits = m_bitMask[mask].mask;
        uint32_t value = uint32_t(current.value);
        // Up sets the bits and down clears them, whatever the step size. With mask 0x04, 0x11 and
        // a step up give 0x15; another step up leaves it at that.
        if (step >= 0 && (value & bits) == 0)
            value |= bits;
        else if (step < 0 && (value & bits) != 0)
            value &= ~bits;
        req.value = int32_t(value);
        mode = 1;
    }
    QString text;
    if (!writeParamValue(req, &text, true, mode))
        return;
    showEditResult(req, text, slot, width, table, mask);
}

void CRemoteCtrlMng::resendAndShowParam(PRM_REQUEST& req, int slot, int width, uint32_t table, int mask)
{
    // Puts the stored value back. Without a mask, mode 2 does this for the whole parameter. The
    // field is shown whatever the write returns, unlike in editAndShowParam.
    int mode = 2;
    if (validMask(mask)) {
        PRM_REQUEST stored = req;
        PRM_REQUEST current = req;
        if (!readParamText(stored, nullptr, false, 2) || !readParamText(current, nullptr, false, 1))
            return;
        const uint32_t bits = m_bitMask[mask].mask;
        uint32_t value = uint32_t(current.value);
        // Only the field's own bits come from the stored value, and the others keep their current
        // state. With mask 0x04, stored 0x04 and current 0x03 give 0x07.
        value = (uint32_t(stored.value) & bits) ? value | bits : value & ~bits;
        req.value = int32_t(value);
        mode = 1;
    }
    QString text;
    writeParamValue(req, &text, true, mode);
    showEditResult(req, text, slot, width, table, mask);
}

void CRemoteCtrlMng::toggleAndShowParam(PRM_REQUEST& req, int slot, int width, uint32_t table, int mask)
{
    // Works from a copy, so a failed read leaves req alone and nothing is written or drawn.
    PRM_REQUEST current = req;
    if (!readParamText(current, nullptr, false, 1))
        return;
    uint32_t value = uint32_t(current.value);
    if (validMask(mask)) {
        const uint32_t bits = m_bitMask[mask].mask;
        value = (value & bits) ? value & ~bits : value | bits;
    } else {
        // A field without a mask is treated as a switch: zero becomes 1 and any other value
        // becomes 0. Kinds 32 and 37 ignore this result and flip their own bit.
        value = value == 0 ? 1 : 0;
    }
    req.value = int32_t(value);
    QString text;
    writeParamValue(req, &text, false, 1);
    showEditResult(req, text, slot, width, table, mask);
}

// ---- Faders ------------------------------------------------------------------

void CRemoteCtrlMng::applyFaderToParam(uint8_t part, uint32_t position)
{
    PRM_REQUEST req;
    // The same rounding as in the fader display, so the number shown is the number written.
    // Positions above 1023 count as 1023 and give 127.
    req.value = int32_t((std::min<uint32_t>(position, 1023) * 127 + 511) / 1023);
    const QByteArray* address = nullptr;
    if (part == uint8_t(8 * m_iBankCount)) {
        address = &m_pMasterFaderAdrs;
        req.midiType = m_wMasterMidiType;
    } else {
        req.midiType = m_wFaderMidiType;
        // Each table entry holds two addresses, the second for the part eight higher. With eight
        // entries, part 3 uses the first of entry 3 and part 11 the second.
        if (part < m_faderAddrInfo.size())
            address = &m_faderAddrInfo[part].first;
        else if (part >= 8 && part - 8 < m_faderAddrInfo.size())
            address = &m_faderAddrInfo[part - 8].second;
    }
    if (!address || address->size() < 3)
        return;
    // The local copy keeps the address bytes alive for the whole write, which also emits a signal
    // to the GUI.
    const QByteArray bytes = *address;
    req.address = reinterpret_cast<const uint8_t*>(bytes.constData());
    writeParamValue(req, nullptr, false, 1);
}

void CRemoteCtrlMng::readFaderParams()
{
    // The way back from 0..127 to 0..1023, rounded down. It survives the round trip: 64 becomes
    // 515, and applyFaderToParam turns 515 into 64 again. Values above 127 stop at 1023.
    auto position = [](int32_t value) { return std::min<uint32_t>(uint32_t(value) * 1023 / 127, 1023); };
    for (int p = 0; p < m_partInfo.size(); ++p) {
        const QByteArray* address = nullptr;
        if (p < 8 && p < m_faderAddrInfo.size())
            address = &m_faderAddrInfo[p].first;
        else if (p >= 8 && p - 8 < m_faderAddrInfo.size())
            address = &m_faderAddrInfo[p - 8].second;
        // Ends the whole function, not just this part, so the table has to cover each part for the
        // master fader below to be read as well.
        if (!address)
            return;
        const QByteArray bytes = *address;
        PRM_REQUEST req;
        req.midiType = m_wFaderMidiType;
        // A short address becomes a null pointer, which describe refuses; the read then fails and
        // the position is set to 0.
        req.address = bytes.size() >= 3 ? reinterpret_cast<const uint8_t*>(bytes.constData()) : nullptr;
        if (!readParamText(req, nullptr, false, 1))
            req.value = 0;
        m_partInfo[p].faderPos = position(req.value);
        // The position now comes from the parameter and not from a hand on the fader, so the moved
        // mark is cleared with it.
        m_partInfo[p].faderMoved = 0;
        trace("FaderValue%d : %d\n", p, m_partInfo[p].faderPos);
    }
    const QByteArray master = m_pMasterFaderAdrs;
    PRM_REQUEST req;
    req.midiType = m_wMasterMidiType;
    req.address = master.size() >= 3 ? reinterpret_cast<const uint8_t*>(master.constData()) : nullptr;
    if (!readParamText(req, nullptr, false, 1))
        req.value = 0;
    m_uiMasterFader = position(req.value);
    m_bMasterFaderMoved = 0;
    trace("MasterFaderValue : %d\n", m_uiMasterFader);
}
