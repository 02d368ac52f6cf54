#pragma once

// The instrument's MIDI message formats, read from the sections
// "midi_format" (one MIDI type per row: four format indices) and
// "midi_format_list" (one section per format).

#include <corliss_export.h>

#include <QString>

#include <cstdint>
#include <vector>

// One MIDI type: the formats of its parameter changes, its bulk requests and
// its bulk dumps (byte 1 is read and kept only).
struct MIDI_TYPE {
    uint8_t param;
    uint8_t second;
    uint8_t request;
    uint8_t dump;
};

// Kinds of message format.
enum MidiFormatKind : uint8_t {
    kMidiKindSysEx = 0,
    kMidiKindChannel = 1,
    kMidiKindChannel2 = 2,
    kMidiKindProgram = 3,
    kMidiKindPatchedSysEx = 4,
};

constexpr uint16_t kMidiNoPosition = 0xFFFF;

struct MIDI_FRMT {
    uint8_t kind;
    unsigned char* header; // owned by CMidiFormat
    int16_t headerLen;
    uint16_t deviceNumPos;
    uint16_t byteCountPos;  // kMidiNoPosition: no byte count
    uint16_t adrsPos;
    uint16_t checksumStart; // kMidiNoPosition: no checksum
    uint8_t checksumSecond;
    uint32_t headerValue;
    int16_t adrsLen;
    uint32_t modifyFlag;
    uint16_t dataPos; // 0: nothing patched
    uint16_t dataLenStatus;
    uint16_t dataStatus;
    uint16_t dataOffset;
};

class CORLISS_EXPORT CMidiFormat {
public:
    CMidiFormat() = default;
    virtual ~CMidiFormat();
    CMidiFormat(const CMidiFormat&) = delete;
    CMidiFormat& operator=(const CMidiFormat&) = delete;

    // 1 on success, 0 at the first missing file, section, key or row.
    int load(const QString& path);

    int typeCount() const { return static_cast<int>(m_types.size()); }
    int formatCount() const { return static_cast<int>(m_formats.size()); }
    // Copies type or format i; callers keep i below the count.
    void type(MIDI_TYPE* out, int index) const;
    void format(MIDI_FRMT* out, int index) const;
    // The address length of a type's parameter format; 0 for a type or
    // format that does not exist.
    int adrsLen(int midiType) const;

    // Null for a type or a format index that does not exist.
    const MIDI_TYPE* typeAt(int index) const;
    const MIDI_FRMT* formatAt(int index) const;

    const QString& path() const { return m_path; }

private:
    void clear();

    std::vector<MIDI_TYPE> m_types;
    std::vector<MIDI_FRMT> m_formats;
    QString m_path;
};
