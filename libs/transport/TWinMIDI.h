#pragma once

// The direct MIDI transport over the midiIn/midiOut functions: one input and
// one output device at a time. Input moves from the driver callback to the
// push thread through a lock-free ring; output goes as short messages or
// through eight long-message buffers of 4096 bytes.

#include "TMIDITransport.h"

#include <cstdint>

class CORLISS_EXPORT TWinMIDI : public TMIDITransport {
    Q_OBJECT
public:
    explicit TWinMIDI(IMIDIPortAccessor* accessor);
    ~TWinMIDI() override;

    int numberOfInputs() override;
    int numberOfOutputs() override;
    QUuid getInpPortDescriptor(int index) override;
    QUuid getOutPortDescriptor(int index) override;
    void* openInput(int device) override;
    int closeInput() override;
    void* openOutput(int device) override;
    int closeOutput() override;
    bool outputData(int length, const unsigned char* bytes) override;

    // Drains the input ring into the base receiver (push thread); answers 0.
    int read(int length, const unsigned char* bytes, bool pieces, bool flag2) override;

    // The driver's input callback.
    static void MidiInProc(void* handle, unsigned int msg, uintptr_t instance, uintptr_t param1, uintptr_t param2);

    // How long a long message waits for one of the output buffers to come
    // back from the driver before the send fails (2000 ms unless set). The
    // GUI thread never waits: its message queues and goes when a buffer is
    // back, or is reported as not sent when the time is up, and the next
    // send (on any thread) then answers false.
    void setOutputBufferWait(int ms);

    static constexpr int kInputBuffers = 64;
    static constexpr int kOutputBuffers = 8;
    static constexpr int kBufferSize = 4096;
    static constexpr long kRingSize = 0x80000;

private:
    static void MidiOutProc(void* handle, unsigned int msg, uintptr_t instance, uintptr_t param1, uintptr_t param2);
    int findFreeOutputBuffer();
    bool sendOrQueue(int length, const unsigned char* bytes);
    // Sends at once under the mutex: 1 sent, 0 refused, -1 no free buffer.
    int sendLocked(int length, const unsigned char* bytes);
    // Ends every message of the backlog as not sent, and says so once.
    void failBacklog(const char* why);
    void runBacklog();
    int closeInputLocked();
    // Hands the device the buffers whose record the ring had no room for.
    void giveBackUnreturned();
    int closeOutputLocked();

    struct TransportData;
    TransportData* d;
};

// A new direct transport for the accessor (reference count 1); null when
// memory is short.
CORLISS_EXPORT TMIDITransport* MIDITransportInstance(IMIDIPortAccessor* accessor);
