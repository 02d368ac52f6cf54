#pragma once

// The parameter controller. This is the start of the class: the two output
// ports and the transmission values that the message builder reads, and the
// MIDI formats it owns. The table classes, the load order and the value
// operations join it as they are built.

#include "AssignRule.h"
#include "CMidiFormat.h"

#include <corliss_export.h>

#include <cstdint>

class HalvarIMemAPI;
class TMIDIProxyInOut;

class CORLISS_EXPORT CPrmCtrl {
public:
    explicit CPrmCtrl(HalvarIMemAPI* owner = nullptr);
    virtual ~CPrmCtrl();
    CPrmCtrl(const CPrmCtrl&) = delete;
    CPrmCtrl& operator=(const CPrmCtrl&) = delete;

    // Port 0 is the main pair, 1 the remote pair; other indices are ignored.
    void setPort(TMIDIProxyInOut* port, unsigned int i);
    // Null while MIDI is suppressed and for i > 1.
    TMIDIProxyInOut* port(unsigned int i) const;
    void suppressMIDI(bool suppress) { m_suppressMIDI = suppress ? 1 : 0; }

    unsigned int deviceNumber() const { return m_deviceNumber; }
    void setDeviceNumber(unsigned int device) { m_deviceNumber = device; }
    uint8_t midiChannel() const { return m_midiChannel; }
    void setMidiChannel(uint8_t channel) { m_midiChannel = channel; }
    // The patch values of the formats; they start at 0 and stay there.
    uint8_t patchValueA() const { return m_patchA; }
    uint8_t patchValueB() const { return m_patchB; }
    uint16_t patchValueC() const { return m_patchC; }

    CMidiFormat& midiFormat() { return m_midiFormat; }
    const CMidiFormat& midiFormat() const { return m_midiFormat; }

    // Assign rule i of the memory blocks, or null. Until the parameter
    // memory exists the rules are handed over as a borrowed list.
    const ASSIGN_RULE_DATA* assignRule(int index) const;
    void setAssignRules(const ASSIGN_RULE_DATA* rules, int count);

    HalvarIMemAPI* owner() const { return m_owner; }

private:
    HalvarIMemAPI* m_owner;
    CMidiFormat m_midiFormat;
    unsigned int m_deviceNumber = 0;
    uint8_t m_midiChannel = 0;
    uint8_t m_patchA = 0;
    uint8_t m_patchB = 0;
    uint16_t m_patchC = 0;
    const ASSIGN_RULE_DATA* m_assignRules = nullptr;
    int m_assignRuleCount = 0;
    TMIDIProxyInOut* m_ports[2] = {nullptr, nullptr};
    uint8_t m_suppressMIDI = 0;
};
