#pragma once

// The interfaces between the studio host and the editor component: what the
// host calls on the component, what the component calls on the host, and
// the records both exchange (MIDI events, port tables). Operations are
// counted with the three IUnknown operations first, so "the fourth
// operation" of an interface is its first own one.

#include <com/com.h>
#include <com/ole.h>
#include <corliss_export.h>

#include <cstddef>
#include <cstdint>

// {0958ECA1-6709-4267-9696-33D56FEC4F6A}
constexpr IID IID_IMPInitialise = {0x0958ECA1, 0x6709, 0x4267, {0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A}};
// {0958ECA3-6709-4267-9696-33D56FEC4F6A}
constexpr IID IID_IMPEventFilter = {0x0958ECA3, 0x6709, 0x4267, {0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A}};
// {0958ECA9-6709-4267-9696-33D56FEC4F6A}
constexpr IID IID_IMPPortTable = {0x0958ECA9, 0x6709, 0x4267, {0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A}};
// {0958ECAA-6709-4267-9696-33D56FEC4F6A}
constexpr IID IID_IMPPreferences = {0x0958ECAA, 0x6709, 0x4267, {0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A}};
// {0958ECAB-6709-4267-9696-33D56FEC4F6A}
constexpr IID IID_IMPNotificationSink = {0x0958ECAB, 0x6709, 0x4267, {0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A}};
// {D2CB5842-C52D-421A-8547-F5CB3AEB2E6C}
constexpr IID IID_IMPPortConnection = {0xD2CB5842, 0xC52D, 0x421A, {0x85, 0x47, 0xF5, 0xCB, 0x3A, 0xEB, 0x2E, 0x6C}};
// {FF804522-7B40-44D4-8C42-BEB656A28101}
constexpr IID IID_IMPServices = {0xFF804522, 0x7B40, 0x44D4, {0x8C, 0x42, 0xBE, 0xB6, 0x56, 0xA2, 0x81, 0x01}};
// Host event: the host's MIDI ports changed. {9DD48DE6-9F3F-4E80-BCB5-4482A5B5240A}
constexpr GUID GUID_MPEventPortsChanged = {0x9DD48DE6, 0x9F3F, 0x4E80, {0xBC, 0xB5, 0x44, 0x82, 0xA5, 0xB5, 0x24, 0x0A}};

// Bit of the initialisation flag word that the component keeps.
constexpr int kMPInitialiseKeptFlag = 0x40;

// One MIDI event as host and component exchange it, both directions.
struct MPEvent {
    enum Kind : uint32_t {
        Empty = 0x1,
        NoteOff = 0x20,
        NoteOn = 0x40,
        PolyPressure = 0x80,
        ControlChange = 0x100,
        ProgramChange = 0x200,
        ChannelPressure = 0x400,
        PitchBend = 0x800,
        SystemExclusive = 0x10000,
    };
    // Kinds whose record carries a data pointer.
    static constexpr uint32_t kDataKinds = 0x3F0000;
    // The kinds the component asks the host's event list for.
    static constexpr uint32_t kFilterKindMask = 0x3F0FFF;

    uint32_t kind;
    uint32_t reserved4;
    uint64_t reserved8;
    uint64_t port;       // host port handle
    uint32_t channel;    // 0-15, 0 for system exclusive
    uint32_t unused28;
    uint64_t reserved32;
    uint64_t sequence;   // one counter for the whole sending module
    uint32_t one;        // always 1
    uint32_t unused52;
    uint32_t length;     // system exclusive: bytes at data
    uint8_t bytes[4];    // channel messages: data bytes 1 to 4
    uint8_t* data;       // system exclusive: the bytes after F0 (task memory when incoming)
    uint64_t unused72;
};
static_assert(sizeof(MPEvent) == 80, "MPEvent keeps its 80-byte layout");
static_assert(offsetof(MPEvent, port) == 16 && offsetof(MPEvent, channel) == 24 &&
                  offsetof(MPEvent, sequence) == 40 && offsetof(MPEvent, one) == 48 &&
                  offsetof(MPEvent, length) == 56 && offsetof(MPEvent, bytes) == 60 &&
                  offsetof(MPEvent, data) == 64,
              "MPEvent field offsets");

// One port of a host port table.
struct MPPortEntry {
    uint64_t handle;     // never 0 for a listed port
    GUID id;
    OLECHAR* name;       // zero-terminated, task memory
};
static_assert(sizeof(MPPortEntry) == 32, "MPPortEntry keeps its 32-byte layout");

// The ports of one direction; entries and names are task memory that the
// receiver frees (names first, then the array).
struct MPPortTable {
    int count;
    MPPortEntry* entries;
};

// Frees a table's names and array and empties it.
inline void MPFreePortTable(MPPortTable& t)
{
    if (t.entries) {
        for (int i = 0; i < t.count; ++i)
            CoTaskMemFree(t.entries[i].name);
        CoTaskMemFree(t.entries);
    }
    t.count = 0;
    t.entries = nullptr;
}

// The record the host hands with each batch of events; the component looks
// only at the byte at offset 24.
struct MPFilterInfo {
    uint8_t reserved[24];
    uint8_t flags;
    uint8_t reserved25[7];
    static constexpr uint8_t kDeliverMIDI = 0x40;
};
static_assert(offsetof(MPFilterInfo, flags) == 24, "MPFilterInfo flag byte");

// Operations of IMPPortConnection::connectPort.
enum MPPortOperation : int { MPPortDisconnect = 0, MPPortConnect = 1, MPPortSwitch = 3 };

// --- the component's side, called by the host ---

class IMPMIDIOutput;

class CORLISS_EXPORT IMPInitialise : public IUnknown {
public:
    // flags: the component keeps bit 0x40 only; host and flags must be given.
    virtual HRESULT Initialise(IUnknown* host, IMPMIDIOutput* hostMidi, void* reserved1, void* reserved2,
                               int* flags) = 0;
    virtual HRESULT Uninitialise() = 0;

protected:
    ~IMPInitialise() = default;
};

class CORLISS_EXPORT IMPNotificationSink : public IUnknown {
public:
    virtual HRESULT notify(const GUID* event) = 0;

protected:
    ~IMPNotificationSink() = default;
};

class IMPEventList;

class CORLISS_EXPORT IMPEventFilter : public IUnknown {
public:
    virtual HRESULT filterEvents(IMPEventList* events, const MPFilterInfo* info) = 0;
    virtual HRESULT filterInfo(int* a, int* b, int* c) = 0;
    virtual HRESULT acceptsKinds(int kinds) = 0;

protected:
    ~IMPEventFilter() = default;
};

class CORLISS_EXPORT IMPServices : public IUnknown {
public:
    virtual HRESULT startRecall(unsigned char kind, void* progress, unsigned int item) = 0;
    virtual HRESULT recallItemName(unsigned int n, BSTR* out) = 0;
    virtual HRESULT cancelRecall() = 0;
    virtual HRESULT statusIcons(BSTR* off, BSTR* on) = 0;
    virtual HRESULT recallItems(int* count, BSTR* names, int* a, bool* offline, int* b) = 0;

protected:
    ~IMPServices() = default;
};

// --- the host's side, called by the component ---

class CORLISS_EXPORT IMPPortTable : public IUnknown {
public:
    // Fills the table of one direction.
    virtual HRESULT portTable(bool output, MPPortTable* table) = 0;

protected:
    ~IMPPortTable() = default;
};

class CORLISS_EXPORT IMPPortConnection : public IUnknown {
public:
    // Operations of the host the component does not use.
    virtual HRESULT unused3() = 0;
    virtual HRESULT unused4() = 0;
    virtual HRESULT unused5() = 0;
    virtual HRESULT unused6() = 0;
    // Connects, disconnects or switches the component's use of a port;
    // suffix names the port pair in the host's display (may be null).
    virtual HRESULT connectPort(int operation, const GUID* port, BSTR suffix, const GUID* clsid,
                                IUnknown* component, int portIndexMinusOne) = 0;

protected:
    ~IMPPortConnection() = default;
};

// The host's settings; the component only hands it on to the core.
class CORLISS_EXPORT IMPPreferences : public IUnknown {
public:
    virtual HRESULT unused3() = 0;
    virtual HRESULT unused4() = 0;
    // Reads a setting of `size` bytes into out; negative on failure.
    virtual HRESULT readSetting(const GUID* setting, int reserved1, int reserved2, unsigned int size,
                                void* out) = 0;
    // Writes a setting of `size` bytes.
    virtual HRESULT writeSetting(const GUID* setting, int reserved, unsigned int size, const void* in) = 0;

protected:
    ~IMPPreferences() = default;
};

// The host's MIDI object: sends events to its ports.
class CORLISS_EXPORT IMPMIDIOutput : public IUnknown {
public:
    virtual HRESULT sendEvents(const MPEvent* events, int count) = 0;

protected:
    ~IMPMIDIOutput() = default;
};

// A batch of incoming events handed to the filter.
class CORLISS_EXPORT IMPEventList : public IUnknown {
public:
    virtual int eventCount() = 0;
    // Each delivers one record and answers 0; more says whether another follows.
    virtual HRESULT firstEvent(void** handle, MPEvent* event, bool* more, uint32_t kindMask) = 0;
    virtual HRESULT nextEvent(void** handle, MPEvent* event, bool* more, uint32_t kindMask) = 0;

protected:
    ~IMPEventList() = default;
};
