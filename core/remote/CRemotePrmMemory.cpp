#include "CRemotePrmMemory.h"

#include "CPrmCtrl.h"

#include <cstring>

bool CRemotePrmMemory::paramInfo(uint16_t midiType, const uint8_t* adrs, REMOTE_PRM_INFO* out)
{
    PRM_INFO info;
    if (!out || !m_ctrl->paramInfo(midiType, adrs, &info))
        return false;
    out->name = info.name;
    out->size = info.size;
    out->assignStyle = uint16_t(info.assignStyle);
    // A negative display style in the definitions means none.
    out->dispStyle = info.dispStyle < 0 ? 0xFFFF : uint16_t(info.dispStyle);
    return true;
}

bool CRemotePrmMemory::decodeValue(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, uint8_t* value)
{
    return m_ctrl->decodeValue(midiType, adrs, data, value) != 0;
}

bool CRemotePrmMemory::encodeValue(uint16_t midiType, const uint8_t* adrs, const uint8_t* value, uint8_t* data)
{
    return m_ctrl->encodeValue(midiType, adrs, value, data) != 0;
}

bool CRemotePrmMemory::readParamData(uint16_t midiType, const uint8_t* adrs, uint8_t* out)
{
    return m_ctrl->readParamData(midiType, adrs, out) != 0;
}

bool CRemotePrmMemory::readParamBytes(uint16_t midiType, const uint8_t* adrs, uint8_t* out, unsigned k)
{
    return m_ctrl->editorBlk().readParamBytes(midiType, adrs, out, int(k));
}

bool CRemotePrmMemory::paramOffset(uint16_t midiType, const uint8_t* adrs, const uint8_t** data, uint8_t* size)
{
    uint8_t* p = nullptr;
    if (!data || !m_ctrl->editorBlk().paramData(midiType, adrs, &p, size))
        return false;
    *data = p;
    return true;
}

bool CRemotePrmMemory::applyInitLinks(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, uint8_t size)
{
    PRM_INFO info;
    return m_ctrl->paramInfo(midiType, adrs, &info) && m_ctrl->applyInitLinks(midiType, adrs, data, size, info.link);
}

bool CRemotePrmMemory::paramBlockData(uint16_t midiType, const uint8_t* adrs, unsigned k, uint8_t* out)
{
    // The parameter k bytes after the addressed one: same block and
    // instance, low byte k further on; it must be a parameter of the memory.
    if (!adrs || !out || unsigned(adrs[2]) + k > 0x7F)
        return false;
    const uint8_t next[3] = {adrs[0], adrs[1], uint8_t(adrs[2] + k)};
    PRM_INFO info;
    if (!m_ctrl->paramInfo(midiType, next, &info))
        return false;
    std::memcpy(out, next, sizeof next);
    return true;
}

bool CRemotePrmMemory::valueText(uint16_t midiType, const uint8_t* adrs, const uint8_t* value, QString* out)
{
    return out && m_ctrl->valueText(int16_t(midiType), adrs, value, *out) != 0;
}

bool CRemotePrmMemory::minValue(uint16_t midiType, const uint8_t* adrs, uint8_t* value)
{
    return m_ctrl->minValue(midiType, adrs, value) != 0;
}

bool CRemotePrmMemory::maxValue(uint16_t midiType, const uint8_t* adrs, uint8_t* value)
{
    return m_ctrl->maxValue(midiType, adrs, value) != 0;
}

bool CRemotePrmMemory::paramData(uint16_t midiType, const uint8_t* adrs, uint8_t** data, uint8_t* size)
{
    return m_ctrl->editorBlk().paramData(midiType, adrs, data, size);
}

bool CRemotePrmMemory::setParamData(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, unsigned* changed,
                                    bool applySpecial, bool send, bool, uint8_t)
{
    return m_ctrl->setParamData(midiType, adrs, data, changed, applySpecial ? 1 : 0, send ? 1 : 0);
}

bool CRemotePrmMemory::applyCopyRule(uint16_t midiType, const uint8_t* adrs, unsigned size, const uint8_t* data)
{
    return m_ctrl->applyCopyRule(midiType, adrs, 3, size, data);
}

void CRemotePrmMemory::styleText(QString* out, unsigned style, unsigned value)
{
    if (out)
        m_ctrl->styleText(*out, style, value);
}

void CRemotePrmMemory::addPending(uint8_t high, uint8_t middle, uint8_t low)
{
    m_ctrl->addPending({high, middle, low});
}

int CRemotePrmMemory::switchBit(unsigned bit)
{
    return m_ctrl->switchBit(bit);
}

void CRemotePrmMemory::setSwitchBit(unsigned bit, unsigned on)
{
    m_ctrl->setSwitchBit(bit, on);
}

bool CRemotePrmMemory::isPartMuted(unsigned part)
{
    return m_ctrl->isPartMuted(int(part));
}

bool CRemotePrmMemory::isPartSoloed(unsigned part)
{
    return m_ctrl->isPartSoloed(int(part));
}

void CRemotePrmMemory::setPartMute(unsigned part, unsigned on, bool send)
{
    m_ctrl->setPartMute(part, on, send);
}

void CRemotePrmMemory::setPartSolo(unsigned part, unsigned on, bool send)
{
    m_ctrl->setPartSolo(part, on, send);
}
