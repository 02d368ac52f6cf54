#pragma once

// Ends a document's MIDI suppression when the scope that switched it on is
// left before switching it off itself (by an exception, say): the guard is
// armed right after suppressMIDI(true) and disarmed just before the
// matching suppressMIDI(false).

class IHalvarVoiceData;

class MidiSuppressGuard {
public:
    explicit MidiSuppressGuard(IHalvarVoiceData* document = nullptr) : m_document(document) {}
    ~MidiSuppressGuard();
    MidiSuppressGuard(const MidiSuppressGuard&) = delete;
    MidiSuppressGuard& operator=(const MidiSuppressGuard&) = delete;

    void arm(IHalvarVoiceData* document) { m_document = document; }
    void disarm() { m_document = nullptr; }
    IHalvarVoiceData* document() const { return m_document; }

private:
    IHalvarVoiceData* m_document;
};
