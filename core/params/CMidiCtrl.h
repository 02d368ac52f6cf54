#pragma once

// Builder of the messages sent to the instrument, made on the stack for one
// transmission: it lays a message out from the definition file's format of a
// MIDI type and sends it through one of the controller's ports, or keeps it
// for the caller while collecting.

#include "CMidiFormat.h"

#include <corliss_export.h>

#include <cstdint>

class CPrmCtrl;

class CORLISS_EXPORT CMidiCtrl {
public:
    // Why the last message was not sent (or built).
    enum Error {
        NoError = 0,
        UnknownType,   // the MIDI type or its format does not exist
        BadLayout,     // the format does not fit the message it lays out
        NotSevenBit,   // a byte of 0x80 or more between F0 and F7
        NoMemory,
    };

    CMidiCtrl(CPrmCtrl* ctrl, int portIndex = 0);
    virtual ~CMidiCtrl();
    CMidiCtrl(const CMidiCtrl&) = delete;
    CMidiCtrl& operator=(const CMidiCtrl&) = delete;

    // The next message is kept instead of sent.
    void startCollecting() { m_collecting = true; }
    // The kept message (the caller frees it with delete[]), or null.
    unsigned char* collected(int* length);

    void sendParam(int16_t midiType, const unsigned char* adrs, const unsigned char* data,
                   uint16_t dataLen, int16_t assignRule = -1);
    void sendMessage(int16_t midiType, const unsigned char* adrs, const unsigned char* data,
                     uint16_t dataLen);
    // A new dump message (free with delete[]), or null.
    unsigned char* buildMessage(int16_t midiType, const unsigned char* adrs, const unsigned char* data,
                                uint16_t dataLen, int* length);
    void sendIdentityRequest(uint8_t deviceNumber);

    static unsigned char checksum(const unsigned char* bytes, int16_t count);

    void send(const unsigned char* bytes, int length);

    Error lastError() const { return m_lastError; }
    // The last message was refused: it would not be safe on the wire.
    bool refused() const { return m_lastError == NotSevenBit; }

private:
    // Lays the message out into room (of roomSize bytes) when it fits there,
    // else into a new array, which the caller then frees.
    unsigned char* fillSysEx(const MIDI_FRMT& f, const unsigned char* adrs, const unsigned char* data,
                             uint16_t dataLen, int* length, unsigned char* room = nullptr, int roomSize = 0);
    void sendSysEx(const MIDI_FRMT& f, const unsigned char* adrs, const unsigned char* data,
                   uint16_t dataLen);
    void sendPatchedSysEx(const MIDI_FRMT& f, const unsigned char* adrs, const unsigned char* data,
                          uint16_t dataLen, int16_t assignRule);
    void sendChannelMessage(const MIDI_FRMT& f, const unsigned char* adrs, const unsigned char* data,
                            uint16_t dataLen);
    void sendShortMessage(const unsigned char* bytes, int length);
    void sendProgramMessage(const MIDI_FRMT& f, const unsigned char* adrs, const unsigned char* data,
                            uint16_t dataLen);
    void applyAssignRule(const MIDI_FRMT& f, unsigned char* message, int length, int16_t assignRule);
    // Sends a system-exclusive message only when it is safe on the wire.
    void sendChecked(const unsigned char* message, int length);
    bool sevenBitSafe(const unsigned char* message, int length);
    const MIDI_FRMT* formatOf(int16_t midiType, int which);

    CPrmCtrl* m_ctrl;
    const CMidiFormat* m_format;
    uint8_t m_deviceNumber;
    uint8_t m_midiChannel;
    uint8_t m_patchA;
    uint8_t m_patchB;
    uint16_t m_patchC;
    bool m_collecting = false;
    unsigned char* m_kept = nullptr;
    int m_keptLength = 0;
    int m_portIndex;
    Error m_lastError = NoError;
};
