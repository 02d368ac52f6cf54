#pragma once

// Internals of the MIDI device layer: open handles, the ports behind them,
// the virtual devices and the device list. Not exported.

#include "MidiBackend.h"
#include "VirtualMidiDevice.h"
#include "winmm_midi.h"

#include <QLoggingCategory>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcWinmm)

namespace corliss::winmm {

void setLastError(const std::string& text);
void clearLastError();

// How long a driver thread waits for an input buffer before it drops the
// rest of a long message, and how long reset and close wait for a driver
// thread to finish what it is doing.
constexpr auto kBufferWait = std::chrono::milliseconds(1000);
constexpr auto kDriverWait = std::chrono::milliseconds(2000);
// Idle driver threads wake up this often to look for the stop request.
constexpr auto kIdlePoll = std::chrono::milliseconds(100);

// Bytes of a short message with this status (running status: two data bytes);
// 0 for a status that has no short form.
int shortMessageLength(uint8_t status);

// Waits for a driver thread to end (or lets it go, when it is the caller).
void joinWorker(std::thread& worker);

class InHandle;
class OutHandle;

// What an open input handle reads from; destroying it stops the feed.
class PortIn {
public:
    virtual ~PortIn() = default;
    // Whether the device the port was opened on is still there. A port of
    // the MIDI system that went and came back under its name is another
    // port: the connection made to the first does not reach it.
    virtual bool reachesDevice() const = 0;
};

// Where an open output handle writes to.
class PortOut {
public:
    virtual ~PortOut() = default;
    // Hands one message on. With a header, OutHandle::completed is called
    // for it once the bytes have gone (possibly before send returns).
    virtual MMRESULT send(std::vector<uint8_t>&& bytes, MIDIHDR* hdr) = 0;
    // The longest message the port carries; 0 for no limit.
    virtual size_t limit() const = 0;
    // Drops what is queued and not yet gone, completing its headers.
    virtual void cancelPending() = 0;
    // As PortIn::reachesDevice.
    virtual bool reachesDevice() const = 0;
};

class InHandle {
public:
    InHandle(DWORD_PTR callback, DWORD_PTR instance);
    ~InHandle();
    InHandle(const InHandle&) = delete;
    InHandle& operator=(const InHandle&) = delete;

    void setPort(std::unique_ptr<PortIn> port);
    bool reachesDevice() const;
    // Input from the port, on any thread. A piece fills input buffers by
    // itself whatever its first byte; otherwise system exclusive (F0) goes
    // into buffers and anything else is a short message. False when the
    // input is not started (the bytes are dropped).
    bool feed(const uint8_t* bytes, size_t length, bool piece);
    bool waitIdle(std::chrono::steady_clock::time_point deadline);

    MMRESULT prepare(MIDIHDR* hdr);
    MMRESULT unprepare(MIDIHDR* hdr);
    MMRESULT addBuffer(MIDIHDR* hdr);
    MMRESULT start();
    MMRESULT stop();
    MMRESULT reset();
    MMRESULT close();

private:
    struct Item {
        std::vector<uint8_t> bytes;
        bool piece;
    };
    void run();
    void deliverLong(std::unique_lock<std::mutex>& lock, const uint8_t* bytes, size_t length);
    bool queuedBuffersHold(size_t length);
    static DWORD packShort(const uint8_t* bytes, size_t length);
    void returnAllHeaders(std::unique_lock<std::mutex>& lock);
    void call(UINT msg, DWORD_PTR p1, DWORD_PTR p2);
    DWORD timestamp() const;

    DWORD_PTR m_callback;
    DWORD_PTR m_instance;
    std::unique_ptr<PortIn> m_port;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<MIDIHDR*> m_headers;
    std::deque<Item> m_items;
    bool m_started = false;
    std::atomic<bool> m_stopping{false};
    bool m_busy = false; // a callback is under way (worker or feeding thread)
    std::atomic<int> m_bufferWaiters{0}; // deliveries waiting for a buffer to be added
    // Buffers given back, in order, not yet moved to m_headers: the reader
    // of the input gives a buffer back for every message, and would meet
    // the feeding thread on m_mutex each time.
    std::mutex m_returnMutex;
    std::vector<MIDIHDR*> m_returned;
    // Moves the buffers given back to the end of m_headers; m_mutex held.
    void takeReturned();
    std::thread::id m_direct; // the feeding thread while it delivers
    bool m_resetRequested = false;
    uint64_t m_resets = 0;
    int64_t m_startMs = 0; // coarse monotonic clock at the start
    std::thread m_worker;
};

class OutHandle : public std::enable_shared_from_this<OutHandle> {
public:
    OutHandle(DWORD_PTR callback, DWORD_PTR instance);
    ~OutHandle();
    OutHandle(const OutHandle&) = delete;
    OutHandle& operator=(const OutHandle&) = delete;

    void setPort(std::unique_ptr<PortOut> port);
    bool reachesDevice() const;

    MMRESULT shortMsg(DWORD msg);
    MMRESULT longMsg(MIDIHDR* hdr);
    MMRESULT prepare(MIDIHDR* hdr);
    MMRESULT unprepare(MIDIHDR* hdr);
    MMRESULT reset();
    MMRESULT close();

    // The port has finished with the header's bytes (any thread).
    void completed(MIDIHDR* hdr);

private:
    DWORD_PTR m_callback;
    DWORD_PTR m_instance;
    std::unique_ptr<PortOut> m_port;
    std::atomic<int> m_inFlight{0};
};

// The shared state of one virtual device. Its driver thread hands what is
// sent to the output to the sink (or, with loopback, to the input).
class VirtualDeviceCore : public std::enable_shared_from_this<VirtualDeviceCore> {
public:
    explicit VirtualDeviceCore(const QString& name);
    ~VirtualDeviceCore();

    const QString& name() const { return m_name; }
    bool unplugged() const { return m_unplugged.load(); }
    void unplug();

    MMRESULT attachIn(InHandle* in);
    void detachIn(InHandle* in);
    MMRESULT attachOut(OutHandle* out);
    void detachOut(OutHandle* out);
    bool inputOpen();
    bool outputOpen();

    MMRESULT enqueue(const std::shared_ptr<OutHandle>& owner, std::vector<uint8_t>&& bytes, MIDIHDR* hdr);
    void cancel(OutHandle* owner);
    bool feedInput(const uint8_t* bytes, size_t length, bool piece);

    void setSink(VirtualMidiDevice::Sink sink);
    void setLoopback(bool on);
    void setStalled(bool stalled);
    bool waitIdle(int timeoutMs);

private:
    struct Item {
        std::shared_ptr<OutHandle> owner;
        std::vector<uint8_t> bytes;
        MIDIHDR* hdr;
    };
    void run();
    void stopWorker();

    const QString m_name;
    std::atomic<bool> m_unplugged{false};

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Item> m_queue;
    OutHandle* m_delivering = nullptr;
    bool m_stalled = false;
    bool m_loopback = false;
    bool m_stopping = false;
    VirtualMidiDevice::Sink m_sink;
    InHandle* m_in = nullptr;
    OutHandle* m_out = nullptr;
    std::thread m_worker;
};

// One entry of a device list as the last count saw it.
struct DeviceEntry {
    std::shared_ptr<VirtualDeviceCore> device; // a virtual device, or
    MidiBackend backend = MidiBackend::None;   // a port of this system,
    QString name;                              // found again by this name
    int occurrence = 0;                        // and its place among ports of that name
};

// The ports of the real MIDI system (winmm_rtmidi.cpp).
struct BackendPort {
    QString name;
};
std::vector<BackendPort> backendPorts(MidiBackend backend, bool output);
std::unique_ptr<PortIn> openBackendIn(const DeviceEntry& entry, InHandle* feed, MMRESULT* error);
std::unique_ptr<PortOut> openBackendOut(const DeviceEntry& entry, const std::shared_ptr<OutHandle>& out,
                                        MMRESULT* error);
void shutdownBackend();

// The ports of a virtual device (winmm_virtual.cpp).
std::unique_ptr<PortIn> openVirtualIn(const std::shared_ptr<VirtualDeviceCore>& device, InHandle* in,
                                      MMRESULT* error);
std::unique_ptr<PortOut> openVirtualOut(const std::shared_ptr<VirtualDeviceCore>& device,
                                        const std::shared_ptr<OutHandle>& out, MMRESULT* error);
void registerVirtualDevice(const std::shared_ptr<VirtualDeviceCore>& device);
void unregisterVirtualDevice(const VirtualDeviceCore* device);

} // namespace corliss::winmm
