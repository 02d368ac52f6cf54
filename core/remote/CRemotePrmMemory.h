#pragma once

// The parameter controller's own answer to the remote control's parameter
// access: reads and writes go to its parameter memory and styles, its
// pending set, part mute and solo, switch word and copy rules. What the
// controller does not hold yet (the address k bytes on) is answered with
// "not done": a false result or nothing.

#include "RemotePrmAccess.h"

class CPrmCtrl;

class CORLISS_EXPORT CRemotePrmMemory : public IRemotePrmAccess {
public:
    explicit CRemotePrmMemory(CPrmCtrl* ctrl) : m_ctrl(ctrl) {}

    bool paramInfo(uint16_t midiType, const uint8_t* adrs, REMOTE_PRM_INFO* out) override;
    bool decodeValue(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, uint8_t* value) override;
    bool encodeValue(uint16_t midiType, const uint8_t* adrs, const uint8_t* value, uint8_t* data) override;
    bool readParamData(uint16_t midiType, const uint8_t* adrs, uint8_t* out) override;
    bool readParamBytes(uint16_t midiType, const uint8_t* adrs, uint8_t* out, unsigned k) override;
    bool paramOffset(uint16_t midiType, const uint8_t* adrs, const uint8_t** data, uint8_t* size) override;
    bool applyInitLinks(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, uint8_t size) override;
    bool paramBlockData(uint16_t midiType, const uint8_t* adrs, unsigned k, uint8_t* out) override;
    bool valueText(uint16_t midiType, const uint8_t* adrs, const uint8_t* value, QString* out) override;
    bool minValue(uint16_t midiType, const uint8_t* adrs, uint8_t* value) override;
    bool maxValue(uint16_t midiType, const uint8_t* adrs, uint8_t* value) override;
    bool paramData(uint16_t midiType, const uint8_t* adrs, uint8_t** data, uint8_t* size) override;
    bool setParamData(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, unsigned* changed,
                      bool applySpecial, bool send, bool flag, uint8_t byte) override;
    bool applyCopyRule(uint16_t midiType, const uint8_t* adrs, unsigned size, const uint8_t* data) override;
    void styleText(QString* out, unsigned style, unsigned value) override;
    void addPending(uint8_t high, uint8_t middle, uint8_t low) override;
    int switchBit(unsigned bit) override;
    void setSwitchBit(unsigned bit, unsigned on) override;
    bool isPartMuted(unsigned part) override;
    bool isPartSoloed(unsigned part) override;
    void setPartMute(unsigned part, unsigned on, bool send) override;
    void setPartSolo(unsigned part, unsigned on, bool send) override;

private:
    CPrmCtrl* m_ctrl;
};
