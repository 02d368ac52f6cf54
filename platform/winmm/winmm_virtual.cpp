/*
 * Runs a MIDI device that exists only inside the process. A worker thread takes output buffers
 * from a queue, hands each to a sink function and, with loopback on, to the open input handle,
 * then completes the buffer's header. VirtualInPort and VirtualOutPort tie open handles to the
 * shared core, and VirtualMidiDevice is the outer object that registers the core and unplugs it at
 * the end. One mutex guards the queue, the attached handles and the switches; m_wake wakes the
 * worker and m_idle tells waiters that a delivery is over.
 */
#include "winmm_internal.h"

namespace corliss::winmm {

// The thread starts in the constructor's body, when the members are already built, because run()
// locks the mutex at once.
VirtualDeviceCore::VirtualDeviceCore(const QString& name) : m_name(name)
{
    m_worker = std::thread([this] { run(); });
}

VirtualDeviceCore::~VirtualDeviceCore()
{
    stopWorker();
}

// The flag changes under the mutex, so the worker cannot miss it between testing its condition and
// going to sleep. The mutex is released before the join, as run() needs it to leave its loop.
// Items still queued are not delivered.
void VirtualDeviceCore::stopWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_wake.notify_all();
    }
    joinWorker(m_worker);
}

void VirtualDeviceCore::unplug()
{
    m_unplugged = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_sink = nullptr;
    m_loopback = false;
    // A stalled device is released here, so what is already queued still drains: the items go to
    // no sink, but their headers are completed.
    m_stalled = false;
    m_wake.notify_all();
    // The owner of the sink may go once this returns: let a delivery that
    // is under way finish first.
    if (std::this_thread::get_id() != m_worker.get_id())
        m_idle.wait_for(lock, kDriverWait, [this] { return m_delivering == nullptr; });
}

// One input handle at a time: a second one gets MMSYSERR_ALLOCATED until the first detaches. An
// unplugged device answers MIDIERR_NODEVICE even when a handle is attached.
MMRESULT VirtualDeviceCore::attachIn(InHandle* in)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_unplugged)
        return MIDIERR_NODEVICE;
    if (m_in)
        return MMSYSERR_ALLOCATED;
    m_in = in;
    return MMSYSERR_NOERROR;
}

void VirtualDeviceCore::detachIn(InHandle* in)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_in == in)
        m_in = nullptr;
}

MMRESULT VirtualDeviceCore::attachOut(OutHandle* out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_unplugged)
        return MIDIERR_NODEVICE;
    if (m_out)
        return MMSYSERR_ALLOCATED;
    m_out = out;
    return MMSYSERR_NOERROR;
}

void VirtualDeviceCore::detachOut(OutHandle* out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_out == out)
        m_out = nullptr;
}

bool VirtualDeviceCore::inputOpen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_in != nullptr;
}

bool VirtualDeviceCore::outputOpen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_out != nullptr;
}

// The queued item shares ownership of the handle, so the handle outlives its delivery or
// cancellation. On failure nothing is queued and the header is not completed; hdr may be null for
// bytes without one.
MMRESULT VirtualDeviceCore::enqueue(const std::shared_ptr<OutHandle>& owner, std::vector<uint8_t>&& bytes,
                                    MIDIHDR* hdr)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_unplugged || m_stopping) {
            setLastError("the MIDI device has been removed");
            return MIDIERR_NODEVICE;
        }
        m_queue.push_back(Item{owner, std::move(bytes), hdr});
    }
    // After the mutex is let go: the driver thread does not wait for it.
    m_wake.notify_all();
    return MMSYSERR_NOERROR;
}

// With A1, B1, A2 queued, cancelling A leaves B1 and completes A1 and A2 in that order. The
// headers are completed after the mutex is released, as run() does it, and the dropped items keep
// the handle alive until then.
void VirtualDeviceCore::cancel(OutHandle* owner)
{
    std::vector<Item> dropped;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            if (it->owner.get() == owner) {
                dropped.push_back(std::move(*it));
                it = m_queue.erase(it);
            } else {
                ++it;
            }
        }
        if (std::this_thread::get_id() != m_worker.get_id())
            m_idle.wait_for(lock, kDriverWait, [&] { return m_delivering != owner; });
    }
    for (Item& item : dropped)
        if (item.hdr)
            item.owner->completed(item.hdr);
}

// The mutex is held during feed, so the handle cannot detach while it takes the bytes. False means
// that the device is unplugged or no input is open.
bool VirtualDeviceCore::feedInput(const uint8_t* bytes, size_t length, bool piece)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_unplugged || !m_in)
        return false;
    return m_in->feed(bytes, length, piece);
}

void VirtualDeviceCore::setSink(VirtualMidiDevice::Sink sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sink = std::move(sink);
}

void VirtualDeviceCore::setLoopback(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loopback = on;
}

void VirtualDeviceCore::setStalled(bool stalled)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stalled = stalled;
    m_wake.notify_all();
}

// One deadline covers both waits: of 500 ms, a queue that needs 200 leaves 300 for the input
// handle. A stalled device with queued items cannot become idle and runs into the timeout.
bool VirtualDeviceCore::waitIdle(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_idle.wait_until(lock, deadline,
                           [this] { return m_stopping || (m_queue.empty() && m_delivering == nullptr); }))
        return false;
    // Held on purpose: the input handle cannot detach (and go) meanwhile.
    return m_in ? m_in->waitIdle(deadline) : true;
}

void VirtualDeviceCore::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait_for(lock, kIdlePoll, [this] { return m_stopping || (!m_queue.empty() && !m_stalled); });
        if (m_stopping)
            break;
        // wait_for also returns when kIdlePoll runs out, with nothing to deliver; the loop then
        // just waits again.
        if (m_queue.empty() || m_stalled)
            continue;
        Item item = std::move(m_queue.front());
        m_queue.pop_front();
        // Marked in the same hold of the mutex as the pop, so waitIdle and cancel cannot see the
        // item as neither queued nor being delivered.
        m_delivering = item.owner.get();
        VirtualMidiDevice::Sink sink = m_sink;
        InHandle* loopTo = m_loopback ? m_in : nullptr;
        // Fed before the unlock, because detachIn needs the mutex and so cannot take the handle
        // away meanwhile.
        if (loopTo)
            loopTo->feed(item.bytes.data(), item.bytes.size(), false);
        lock.unlock();
        // The sink is a copy and runs without the mutex, so it may call back into the device, and
        // setSink can replace the original during the call.
        if (sink)
            sink(item.bytes.data(), item.bytes.size());
        if (item.hdr)
            item.owner->completed(item.hdr);
        // This may drop the last reference and destroy the handle, so it happens while the mutex
        // is free. m_delivering keeps the address only as a mark to compare with.
        item.owner.reset();
        lock.lock();
        m_delivering = nullptr;
        m_idle.notify_all();
    }
    // Lets threads in waitIdle see m_stopping instead of sleeping until their deadline.
    m_idle.notify_all();
}

// Ports of a virtual device behind open handles.

class VirtualInPort : public PortIn {
public:
    VirtualInPort(std::shared_ptr<VirtualDeviceCore> device, InHandle* in) : m_device(std::move(device)), m_in(in) {}
    ~VirtualInPort() override { m_device->detachIn(m_in); }
    bool reachesDevice() const override { return !m_device->unplugged(); }

private:
    std::shared_ptr<VirtualDeviceCore> m_device;
    InHandle* m_in;
};

class VirtualOutPort : public PortOut {
public:
    VirtualOutPort(std::shared_ptr<VirtualDeviceCore> device, std::weak_ptr<OutHandle> out)
        : m_device(std::move(device)), m_out(std::move(out))
    {
    }
    ~VirtualOutPort() override
    {
        if (auto out = m_out.lock())
            m_device->detachOut(out.get());
    }
    MMRESULT send(std::vector<uint8_t>&& bytes, MIDIHDR* hdr) override
    {
        // The port does not own its handle. It takes a strong reference for the call, which
        // enqueue then copies into the queued item.
        auto out = m_out.lock();
        if (!out)
            return MMSYSERR_INVALHANDLE;
        return m_device->enqueue(out, std::move(bytes), hdr);
    }
    size_t limit() const override { return 0; }
    bool reachesDevice() const override { return !m_device->unplugged(); }
    void cancelPending() override
    {
        if (auto out = m_out.lock())
            m_device->cancel(out.get());
    }

private:
    std::shared_ptr<VirtualDeviceCore> m_device;
    std::weak_ptr<OutHandle> m_out;
};

std::unique_ptr<PortIn> openVirtualIn(const std::shared_ptr<VirtualDeviceCore>& device, InHandle* in,
                                      MMRESULT* error)
{
    *error = device->attachIn(in);
    // A port is made only after the attach succeeded, because its destructor detaches.
    if (*error != MMSYSERR_NOERROR)
        return nullptr;
    return std::make_unique<VirtualInPort>(device, in);
}

std::unique_ptr<PortOut> openVirtualOut(const std::shared_ptr<VirtualDeviceCore>& device,
                                        const std::shared_ptr<OutHandle>& out, MMRESULT* error)
{
    *error = device->attachOut(out.get());
    if (*error != MMSYSERR_NOERROR)
        return nullptr;
    return std::make_unique<VirtualOutPort>(device, out);
}

} // namespace corliss::winmm

using corliss::winmm::VirtualDeviceCore;

VirtualMidiDevice::VirtualMidiDevice(const QString& name) : m_core(std::make_shared<VirtualDeviceCore>(name))
{
    corliss::winmm::registerVirtualDevice(m_core);
}

// The core leaves the registry before it is unplugged. Ports that are still open share the core,
// so it lives on until the last of them goes and meanwhile refuses new data.
VirtualMidiDevice::~VirtualMidiDevice()
{
    corliss::winmm::unregisterVirtualDevice(m_core.get());
    m_core->unplug();
}

QString VirtualMidiDevice::name() const
{
    return m_core->name();
}

void VirtualMidiDevice::setSink(Sink sink)
{
    m_core->setSink(std::move(sink));
}

void VirtualMidiDevice::setLoopback(bool on)
{
    m_core->setLoopback(on);
}

bool VirtualMidiDevice::send(const unsigned char* bytes, size_t length)
{
    return m_core->feedInput(bytes, length, false);
}

bool VirtualMidiDevice::sendPiece(const unsigned char* bytes, size_t length)
{
    return m_core->feedInput(bytes, length, true);
}

void VirtualMidiDevice::setOutputStalled(bool stalled)
{
    m_core->setStalled(stalled);
}

bool VirtualMidiDevice::waitIdle(int timeoutMs)
{
    return m_core->waitIdle(timeoutMs);
}

bool VirtualMidiDevice::inputOpen() const
{
    return m_core->inputOpen();
}

bool VirtualMidiDevice::outputOpen() const
{
    return m_core->outputOpen();
}
