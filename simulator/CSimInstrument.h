#pragma once

// The simulated instrument: a peer for the editor's tests that speaks the
// instrument's system exclusive. Its parameter memory and voice memory are
// built from the same definition files as the editor's (through the core's
// reader and memory map), so a transfer is proven by comparing the two.
//
// It answers the identity request and dump requests (header, the stored
// voice's block dumps, footer), stores received parameter changes and dumps
// (framed voices into their slot, anything else into its edit buffer), and
// can be told to misbehave. It is driven one message at a time by receive();
// what it answers goes to the output, in order. Thread-safe: receive and
// the memory accessors take one lock.

#include <corliss_export.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CPrmCtrl;

class CORLISS_EXPORT CSimInstrument {
public:
    enum class Fault {
        None,
        NoReply,        // requests and the identity request go unanswered
        WrongChecksum,  // one data dump carries a wrong checksum
        TruncatedDump,  // one data dump loses its last data byte, its count unchanged
        ShortDump,      // one data dump is a byte short, its count and checksum made to agree
        MissingDump,    // one data dump of a voice is left out
        MissingFooter,  // the footer of the answer is left out
        SlowReply,      // every answer is held back by the reply delay (the MIDI port does it)
    };
    using Output = std::function<void(const QByteArray& message)>;

    CSimInstrument();
    ~CSimInstrument();
    CSimInstrument(const CSimInstrument&) = delete;
    CSimInstrument& operator=(const CSimInstrument&) = delete;

    // Loads the definition file (its folder also gives the plug-in boards);
    // false when the load fails.
    bool load(const QString& definitionPath);
    bool loaded() const;

    void setOutput(Output output);
    void setDeviceNumber(uint8_t device);
    uint8_t deviceNumber() const;

    // The fault applies to the data dump number `at` (0-based, counted over
    // every data dump sent from now on) or, for the others, to every answer.
    void setFault(Fault fault, int at = 0);
    Fault fault() const;
    void setReplyDelayMs(int ms);
    int replyDelayMs() const;

    // One message from the editor, F0 to F7 or a short message.
    void receive(const unsigned char* bytes, int length);

    // Fills every stored voice of the user and preset banks, and the edit
    // buffer, as an instrument holds them: every parameter a value of its
    // own range (a named one where its display names values, chosen after
    // its selectors), a readable name that suits its main category, and the
    // bytes no parameter uses as the definition starts them. The same seed
    // gives the same voices.
    void fillVoices(uint32_t seed);
    // Fills the same memory with bytes of a seeded sequence, each of 0 to
    // 127 whatever the parameter's range: an instrument whose memory the
    // editor cannot trust, for the tests of its robustness.
    void fillVoicesWithNoise(uint32_t seed);

    // Runs f with the instrument's memory under its lock.
    void withMemory(const std::function<void(CPrmCtrl&)>& f);
    // A copy of one stored voice; empty for a voice that does not exist.
    QByteArray voice(int category, int voice);

    // What it has counted.
    int requestsAnswered() const;
    int dumpsStored() const;
    int voicesStored() const;
    int parameterChanges() const;
    int rejectedMessages() const;

private:
    struct Data;
    void answerRequest(const unsigned char* adrs, int len);
    void storeDump(const unsigned char* m, int length);
    void storeParameterChange(const unsigned char* m, int length);
    void emitMessage(const QByteArray& m);
    QByteArray dumpMessage(const uint8_t* adrs, const uint8_t* data, int dataLen);
    void emitDataDump(const uint8_t* adrs, const uint8_t* data, int dataLen);

    std::unique_ptr<Data> d;
};
