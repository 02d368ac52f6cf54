#pragma once

// What the remote-control manager needs of the parameter memory and of the
// voice-bank list. The parameter controller hands the manager an object of
// `IRemotePrmAccess` (until the parameter memory answers it, there is none
// and every parameter read or write of the surface fails); the voice-bank
// link is an `IRemoteVoiceBanks` that the synthesizer-memory facade sets.
// Addresses are three bytes (high, middle, low); value bytes are the decoded
// value over the parameter's data size, most significant byte first.

#include <corliss_export.h>

#include <QString>

#include <cstdint>

struct REMOTE_PRM_INFO {
    QString name;
    uint8_t size = 0;              // data size in bytes
    uint16_t assignStyle = 0;
    uint16_t dispStyle = 0xFFFF;   // 0xFFFF: no display style
};

class CORLISS_EXPORT IRemotePrmAccess {
public:
    virtual ~IRemotePrmAccess();

    // Description of the parameter at the address; false when there is none.
    virtual bool paramInfo(uint16_t midiType, const uint8_t* adrs, REMOTE_PRM_INFO* out) = 0;
    // Raw data to value bytes and back through the assign style; data and
    // value may be the same buffer.
    virtual bool decodeValue(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, uint8_t* value) = 0;
    virtual bool encodeValue(uint16_t midiType, const uint8_t* adrs, const uint8_t* value, uint8_t* data) = 0;
    // Raw data of the parameter (data size bytes) out of the memory image.
    virtual bool readParamData(uint16_t midiType, const uint8_t* adrs, uint8_t* out) = 0;
    // Raw data of the parameter of the same size k bytes after the address.
    virtual bool readParamBytes(uint16_t midiType, const uint8_t* adrs, uint8_t* out, unsigned k) = 0;
    // Where the stored data lies and its size.
    virtual bool paramOffset(uint16_t midiType, const uint8_t* adrs, const uint8_t** data, uint8_t* size) = 0;
    virtual bool applyInitLinks(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, uint8_t size) = 0;
    // The address of the parameter k bytes after the address (three bytes).
    virtual bool paramBlockData(uint16_t midiType, const uint8_t* adrs, unsigned k, uint8_t* out) = 0;
    // Text of value bytes through the parameter's display style.
    virtual bool valueText(uint16_t midiType, const uint8_t* adrs, const uint8_t* value, QString* out) = 0;
    virtual bool minValue(uint16_t midiType, const uint8_t* adrs, uint8_t* value) = 0;
    virtual bool maxValue(uint16_t midiType, const uint8_t* adrs, uint8_t* value) = 0;
    // Pointer into the memory image and the data size.
    virtual bool paramData(uint16_t midiType, const uint8_t* adrs, uint8_t** data, uint8_t* size) = 0;
    // Stores raw data; sends the parameter change and applies the special
    // parameter functions when asked.
    virtual bool setParamData(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, unsigned* changed,
                              bool applySpecial, bool send, bool flag, uint8_t byte) = 0;
    // The copy rule of the address, with the format of the MIDI type.
    virtual bool applyCopyRule(uint16_t midiType, const uint8_t* adrs, unsigned size, const uint8_t* data) = 0;
    // Text of a value under display style style + 100.
    virtual void styleText(QString* out, unsigned style, unsigned value) = 0;
    virtual void addPending(uint8_t high, uint8_t middle, uint8_t low) = 0;
    virtual int switchBit(unsigned bit) = 0;
    virtual void setSwitchBit(unsigned bit, unsigned on) = 0;
    virtual bool isPartMuted(unsigned part) = 0;
    virtual bool isPartSoloed(unsigned part) = 0;
    virtual void setPartMute(unsigned part, unsigned on, bool send) = 0;
    virtual void setPartSolo(unsigned part, unsigned on, bool send) = 0;
};

class CORLISS_EXPORT IRemoteVoiceBanks {
public:
    virtual ~IRemoteVoiceBanks();

    virtual int size() const = 0;
    // First entry with codes (a, b): short name and its position; false
    // (empty text, index = size) when there is none.
    virtual bool shortName(unsigned a, unsigned b, QString* text, unsigned* index) const = 0;
    // Name of voice n of the entry with codes (a, b); false when n is not
    // below its voice count or there is no such entry.
    virtual bool categoryName(unsigned a, int b, int n, QString* text) const = 0;
    virtual int count(unsigned a, int b) const = 0;
    virtual bool displayEntry(unsigned i, unsigned* out1, unsigned* a, unsigned* b, QString* text,
                              QString* text2) const = 0;
};
