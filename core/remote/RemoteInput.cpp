// Surface input: the entry of remote messages with the remote-mode switch,
// and the decoding of buttons, faders, encoders and value categories.

#include "CRemoteCtrlMng.h"

#include "CPrmCtrl.h"

#include <QMutexLocker>

#include <cstring>

namespace {
// Traces of the surface logic go nowhere.
void trace(const char*, ...) {}

constexpr int kKeyLookup = 61;

QString categoryName(const PARAM_SELECT_CATEGORY_DATA& c, bool longName)
{
    const char* t = longName ? c.name : c.shortName;
    const size_t n = longName ? sizeof c.name : sizeof c.shortName;
    return QString::fromLatin1(t, int(strnlen(t, n)));
}

uint32_t faderPosition(uint8_t data1, uint8_t data2)
{
    const uint32_t pos = (uint32_t(data1) >> 4) + uint32_t(data2) * 8;
    return pos > 1023 ? 1023 : pos;
}
}  // namespace

const uint8_t* CRemoteCtrlMng::receiveMIDI(uint8_t status, uint8_t data1, uint8_t data2, bool fromRemotePort,
                                           const uint8_t** focusOut)
{
    QMutexLocker lock(&m_lock);
    m_pReply = nullptr;
    checkModeKeys(status, data1, data2);
    if (fromRemotePort) {
        if (m_iRemoteMode == 1) {
            if (status == 0x90) {
                const int key = keyIndex(data1, data2);
                if (key < 0) {
                    trace("UNKNOWN! KEY-ID : %2X-%2X\n", data1, data2);
                } else if (data2 == 127) {
                    keyPressed(key);
                } else if (key == 44) {
                    m_bShiftUsed = 0;
                }
            } else if ((status & 0xF0) == 0xE0) {
                faderInput(status & 0x0F, data1, data2);
            } else if (status == 0xB0) {
                encoderInput(data1, data2);
            }
        }
    } else if ((status & 0xF0) == 0xE0) {
        if ((data1 >> 4) > 7)
            trace("VALUE ERRAR : m2 = %d\n", data1 >> 4);
        if (data2 >= 128)
            trace("VALUE ERRAR : m3 = %d\n", data2);
        if ((uint32_t(data1) >> 4) + uint32_t(data2) * 8 > 1023)
            trace("VALUE ERRAR : uiValue = %d\n", (data1 >> 4) + data2 * 8);
        faderInput(status & 0x0F, data1, data2);
    }
    processInput();
    if (focusOut)
        *focusOut = m_pReply;
    return m_pReply;
}

void CRemoteCtrlMng::checkModeKeys(uint8_t status, uint8_t note, uint8_t velocity)
{
    if (status != 0x90 || velocity != 127)
        return;
    if (m_keyInfo.size() > 41 && note == m_keyInfo[41].note) {
        if (m_iRemoteMode == 0) {
            m_iRemoteMode = 1;
            enterRemoteMode();
        }
        setLed(41, 127);
        return;
    }
    for (int b : {39, 40, 42, 43}) {
        if (b < m_keyInfo.size() && note == m_keyInfo[b].note) {
            if (remotePortPresent() && m_iRemoteMode == 1) {
                setLed(41, 0);
                m_iRemoteMode = 0;
            }
            return;
        }
    }
}

int CRemoteCtrlMng::keyIndex(uint8_t note, uint8_t velocity)
{
    const int n = std::min<int>(kKeyLookup, m_keyInfo.size());
    for (int i = 0; i < n; ++i) {
        if (m_keyInfo[i].note == note) {
            m_keyInfo[i].pressValue = velocity;
            return i;
        }
    }
    return -1;
}

int CRemoteCtrlMng::setKeyLed(uint8_t note, uint8_t led)
{
    const int n = std::min<int>(kKeyLookup, m_keyInfo.size());
    for (int i = 0; i < n; ++i) {
        if (m_keyInfo[i].note == note) {
            m_keyInfo[i].ledState = led;
            return i;
        }
    }
    return -1;
}

bool CRemoteCtrlMng::isLed26Off() const
{
    return m_keyInfo.size() <= 26 || m_keyInfo[26].ledState == 0;
}

void CRemoteCtrlMng::faderInput(unsigned channel, uint8_t data1, uint8_t data2)
{
    const uint32_t pos = faderPosition(data1, data2);
    if (channel == 8) {
        m_uiMasterFader = pos;
        m_bMasterFaderMoved = 1;
        return;
    }
    const int64_t part = int64_t(channel) + 8 * int64_t(m_iCurrentBank);
    if (part >= 0 && part < m_partInfo.size()) {
        m_partInfo[int(part)].faderPos = pos;
        m_partInfo[int(part)].faderMoved = 1;
    }
}

void CRemoteCtrlMng::encoderInput(uint8_t controller, uint8_t value)
{
    if ((controller & 0xF0) != 0x10 || (controller & 0x0F) >= 8)
        return;
    const int direction = value >> 4;
    if (direction != 0 && direction != 4)
        return;
    const unsigned amount = value & 0x0F;
    if (amount != 1 && amount != 4 && amount != 8 && amount != 12 && amount != 15)
        return;
    stepEncoder(controller & 0x0F, direction == 0, amount);
}

void CRemoteCtrlMng::stepEncoder(unsigned encoder, bool up, unsigned amount)
{
    for (ENCODER_INFO& e : m_encoderInfo) {
        if ((e.number & 0xFF) == encoder) {
            // A plain step count: wraps like the 32-bit word it is.
            const uint32_t v = uint32_t(e.value);
            e.value = int32_t(up ? v + amount : v - amount);
            return;
        }
    }
}

void CRemoteCtrlMng::resetEncoders()
{
    for (ENCODER_INFO& e : m_encoderInfo)
        e.value = 0;
}

int CRemoteCtrlMng::findKnobComb(uint32_t value, int which) const
{
    for (int i = 0; i < m_knobCombInfo.size(); ++i) {
        const KNOB_COMB_INFO& k = m_knobCombInfo[i];
        if ((which == 1 ? k.first : k.second) == value)
            return i;
    }
    return -1;
}

void CRemoteCtrlMng::toggleChannel(int channel)
{
    const int64_t p = int64_t(channel) + 8 * int64_t(m_iCurrentBank);
    if (p < 0 || p >= m_partInfo.size())
        return;
    const int part = int(p);
    auto state = [this](PART_INFO& info) -> uint8_t& { return m_bSoloMode ? info.solo : info.sounding; };
    auto tell = [this](int q, uint8_t s) {
        IRemotePrmAccess* access = prm();
        if (!access)
            return;
        if (m_bSoloMode)
            access->setPartSolo(unsigned(q), s == 127 ? 1 : 0, true);
        else
            access->setPartMute(unsigned(q), s == 0 ? 1 : 0, true);
    };

    if (!isHeld(44)) {
        uint8_t& s = state(m_partInfo[part]);
        s = s == 127 ? 0 : 127;
        setLed(9 + channel, s);
        tell(part, s);
        return;
    }

    uint8_t& s = state(m_partInfo[part]);
    if (m_bShiftUsed == 0)
        m_bShiftUsed = 1;
    else
        s = s == 127 ? 0 : 127;
    const uint8_t all = s;
    for (int q = 0; q < m_partInfo.size(); ++q) {
        state(m_partInfo[q]) = all;
        tell(q, all);
    }
    for (int b = 9; b <= 16; ++b)
        setLed(b, all);
    if (m_bSoloMode)
        m_cSoloIndicator = 127;
    else
        m_cMuteIndicator = 127;
    if (m_keyInfo.size() >= 18)
        setLed(17, 127);
}

bool CRemoteCtrlMng::categoryText(PRM_REQUEST& req, bool longName, QString* text, unsigned table, uint8_t* bytes,
                                  unsigned count)
{
    if (table >= 10 || m_paramSelectCategory[table].isEmpty() || !bytes)
        return false;
    IRemotePrmAccess* access = prm();
    if (!access || !access->decodeValue(req.midiType, req.address, bytes, bytes))
        return false;
    const int64_t value = bytesToValue(count, bytes);
    for (const PARAM_SELECT_CATEGORY_DATA& c : m_paramSelectCategory[table]) {
        if (c.first <= value && value <= c.last) {
            req.value = int32_t(value);
            req.valid = 1;
            if (text) {
                QString style;
                access->styleText(&style, unsigned(c.dispStyle), unsigned(value));
                *text = categoryName(c, longName) + style;
            }
            return true;
        }
    }
    return false;
}

bool CRemoteCtrlMng::stepCategory(PRM_REQUEST& req, bool longName, QString* text, unsigned table, uint8_t* bytes,
                                  unsigned count, int mode)
{
    if (table >= 10 || m_paramSelectCategory[table].isEmpty() || !bytes)
        return false;
    const QVector<PARAM_SELECT_CATEGORY_DATA>& cats = m_paramSelectCategory[table];
    IRemotePrmAccess* access = prm();
    if (!access)
        return false;
    int chosen = 0;
    int64_t target = 0;
    if (mode == 2) {
        target = cats[0].first;
    } else if (mode == 0) {
        if (!access->readParamBytes(req.midiType, req.address, bytes, 0))
            return false;
        if (!access->decodeValue(req.midiType, req.address, bytes, bytes))
            return false;
        const int64_t current = bytesToValue(count, bytes);
        int k = -1;
        for (int i = 0; i < cats.size(); ++i) {
            if (cats[i].first <= current && current <= cats[i].last) {
                k = i;
                break;
            }
        }
        if (k < 0)
            return false;
        target = current + req.value;
        chosen = k;
        if (target < cats[k].first) {
            if (k > 0) {
                chosen = k - 1;
                target = cats[k - 1].last;
            } else {
                target = cats[0].first;
            }
        } else if (target > cats[k].last) {
            if (k + 1 < cats.size()) {
                chosen = k + 1;
                target = cats[k + 1].first;
            } else {
                target = cats[k].last;
            }
        }
    } else {
        return false;
    }

    const PARAM_SELECT_CATEGORY_DATA& c = cats[chosen];
    req.valid = 1;
    req.value = int32_t(target);
    if (text) {
        QString style;
        access->styleText(&style, unsigned(c.dispStyle), unsigned(target));
        *text = categoryName(c, longName) + style;
    }
    for (unsigned i = 0; i < count; ++i)
        bytes[i] = uint8_t(uint32_t(target) >> (8 * (count - 1 - i)));
    return writeRawParam(req, bytes, count);
}
