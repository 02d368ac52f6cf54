#pragma once

// The abstract MIDI transport: a port accessor, observers that receive
// incoming MIDI, reassembly of system-exclusive messages that arrive in
// pieces, and an event-push thread that a concrete transport wakes when
// input is waiting.

#include "IMIDIPortAccessor.h"
#include "TMIDIProxyInOut.h"

#include <com/com.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>
#include <QThread>

#include <atomic>

// One received message.
typedef QByteArray TMIDIEvent;

// One port of a list made by TMIDITransport::MIDIPorts. The name is in COM
// task memory; the caller frees every name and then the array.
struct TMIDIPortEntry {
    int32_t index; // the 1-based device number
    GUID id;
    OLECHAR* name;
};

struct TMIDIPortList {
    int32_t count = 0;
    TMIDIPortEntry* entries = nullptr;
};

class TMIDITransport;
class TMIDIWakeEvent;

class TMIDIEventPushThread : public QThread {
    Q_OBJECT
public:
    explicit TMIDIEventPushThread(TMIDITransport* transport);
    void requestStop() { m_stop = true; }

protected:
    void run() override;

private:
    TMIDITransport* m_transport;
    std::atomic<bool> m_stop{false};
};

class CORLISS_EXPORT TMIDITransport : public QObject, public TMIDIReaderRefConInterface {
    Q_OBJECT
public:
    // The most a system-exclusive message in pieces may grow to.
    static constexpr qsizetype kMaxPendingSysEx = 1 << 20;

    explicit TMIDITransport(IMIDIPortAccessor* accessor);
    ~TMIDITransport() override;
    // A copy would share the push thread and the wake-up event and free them
    // twice; nothing copies a transport.
    TMIDITransport(const TMIDITransport&) = delete;
    TMIDITransport& operator=(const TMIDITransport&) = delete;

    virtual int numberOfInputs() = 0;
    virtual int numberOfOutputs() = 0;
    virtual QUuid getInpPortDescriptor(int index) = 0;
    virtual QUuid getOutPortDescriptor(int index) = 0;
    // 1-based device numbers; the handle, or null on failure.
    virtual void* openInput(int device) = 0;
    virtual int closeInput() = 0;
    virtual void* openOutput(int device) = 0;
    virtual int closeOutput() = 0;
    virtual bool outputData(int length, const unsigned char* bytes) = 0;

    int AddRef();
    // At 0 the transport is destroyed; answers the new count.
    int Release();
    // Reading stops delivering.
    void terminate();
    bool valid() const;

    void registerMIDIobserver(TMIDIReaderRefConInterface* observer);
    void doEvent(const TMIDIEvent& event);

    // Receives raw bytes: a channel message, a whole system-exclusive
    // message, or a piece of one. Answers the length.
    int read(int length, const unsigned char* bytes, bool pieces, bool flag2) override;

    void startPusherThread();
    // From the push thread itself (an observer that closes input) the
    // thread is told to end and left to end by itself: a thread cannot wait
    // for its own end.
    void stopPusherThread();

    static int midi_msg_length(unsigned char status);

    // The port's name without the direction suffixes, or the GUID's text.
    QString friendlyName(const QUuid& id);
    // The index number of the port text; 0 when the GUID is not there.
    int getInpDescriptorPort(const QUuid& id);
    int getOutDescriptorPort(const QUuid& id);

    // Fills the list with the ports of that direction, sorted by port text;
    // nothing when the list already has entries or there is no accessor.
    static void MIDIPorts(IMIDIPortAccessor* accessor, bool output, TMIDIPortList* list);

protected:
    IMIDIPortAccessor* accessor() const { return m_accessor; }
    // Wakes the push thread; safe from a driver callback (no lock, no
    // allocation).
    void signalWakeEvent();
    // The last reference is gone (or terminate was asked): stop delivering.
    bool terminating() const { return m_terminate; }
    // The lock read takes. A concrete transport that hands over many
    // buffers at once holds it around them, so that each read only counts
    // itself in.
    QRecursiveMutex& readMutex() { return m_readMutex; }

private:
    friend class TMIDIEventPushThread;
    struct Observers {
        QList<TMIDIReaderRefConInterface*> list;
        TMIDIEvent* pending = nullptr;
        // A channel message cut off at the end of a buffer.
        TMIDIEvent* partialChannel = nullptr;
    };
    void deliver(int length, const unsigned char* bytes, bool pieces);
    // One message of a buffer (or a piece of one).
    void receiveMessage(int length, const unsigned char* bytes, bool pieces, bool lastInBuffer);
    QString descriptorText(const QUuid& id, bool output) const;

    IMIDIPortAccessor* m_accessor;
    int m_refCount = 1;
    std::atomic<bool> m_terminate{false};
    // The last Release came on the push thread, inside a delivery: the push
    // thread destroys the transport once that delivery has returned.
    std::atomic<bool> m_destroyAfterDelivery{false};
    // The push thread while it delivers (it may have been retired by then).
    std::atomic<QThread*> m_delivering{nullptr};
    Observers* m_observers;
    TMIDIEventPushThread* m_pushThread = nullptr;
    TMIDIWakeEvent* m_wakeEvent;
    QRecursiveMutex m_readMutex;
};
