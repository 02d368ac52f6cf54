/*
 * Moves MIDI data between ports and the application's callback, and tracks who owns each header
 * through its flags. Input enters at feed and is delivered on the feeding thread when nothing is
 * ahead of it, otherwise through m_items by the worker in run. Long input is copied into headers
 * that addBuffer leaves in m_returned and takeReturned moves to m_headers; where both locks are
 * held, m_mutex is taken before m_returnMutex. Callbacks run with both released, and m_busy keeps
 * a second delivery from starting meanwhile. Output has no thread here: longMsg hands a header to
 * the port and completed gives it back. Headers must be back, if need be through reset, before
 * close succeeds.
 */
#include "winmm_internal.h"

#include <winui/TickCount.h>

#include <algorithm>
#include <cstring>

namespace corliss::winmm {

// Channel messages are told apart by the high four bits, system messages by the whole byte: 0x93
// gives 3, 0xC5 gives 2, 0xF8 gives 1.
int shortMessageLength(uint8_t status)
{
    if (status < 0x80)
        return 2;
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 2;
    case 0xF0:
        break;
    default:
        return 3;
    }
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 2;
    case 0xF2:
        return 3;
    case 0xF0: // system exclusive and its end have no short form
    case 0xF7:
        return 0;
    default:
        return 1;
    }
}

// A thread already joined or detached is skipped, which lets the destructor call close again after
// an explicit close.
void joinWorker(std::thread& worker)
{
    if (!worker.joinable())
        return;
    // A callback that ends its own device cannot wait for itself.
    if (std::this_thread::get_id() == worker.get_id())
        worker.detach();
    else
        worker.join();
}

namespace {

// Only the flag is set, so preparing a header twice does no harm.
MMRESULT prepareHeader(MIDIHDR* hdr)
{
    if (!hdr || !hdr->lpData)
        return MMSYSERR_INVALPARAM;
    midiSetHeaderFlags(hdr, midiHeaderFlags(hdr) | MHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

// A header still queued is refused, because the device may yet touch its memory. One that was
// never prepared is accepted.
MMRESULT unprepareHeader(MIDIHDR* hdr)
{
    if (!hdr)
        return MMSYSERR_INVALPARAM;
    if (midiHeaderFlags(hdr) & MHDR_INQUEUE)
        return MIDIERR_STILLPLAYING;
    midiSetHeaderFlags(hdr, midiHeaderFlags(hdr) & ~MHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

// Whether a header may be handed to the device now.
MMRESULT checkQueueable(const MIDIHDR* hdr)
{
    // An empty buffer would take no bytes, and the loop in deliverLong would make no progress with
    // it.
    if (!hdr || !hdr->lpData || hdr->dwBufferLength == 0)
        return MMSYSERR_INVALPARAM;
    const DWORD flags = midiHeaderFlags(hdr);
    if (!(flags & MHDR_PREPARED))
        return MIDIERR_UNPREPARED;
    // Keeps one header from being in the queue twice.
    if (flags & MHDR_INQUEUE)
        return MIDIERR_STILLPLAYING;
    return MMSYSERR_NOERROR;
}

} // namespace

// ---------------------------------------------------------------- input

InHandle::InHandle(DWORD_PTR callback, DWORD_PTR instance)
    : m_callback(callback), m_instance(instance), m_startMs(WinUI::tickCountMs())
{
    // Started in the constructor body, when all members are initialised, because run locks m_mutex
    // at once.
    m_worker = std::thread([this] { run(); });
}

InHandle::~InHandle()
{
    {
        // Buffers still queued are simply forgotten: nobody waits for them.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_headers.clear();
        std::lock_guard<std::mutex> returned(m_returnMutex);
        m_returned.clear();
    }
    // With the queues emptied, close cannot refuse. If it did, the worker would still be joinable
    // and destroying its std::thread would end the program.
    close();
}

void InHandle::setPort(std::unique_ptr<PortIn> port)
{
    m_port = std::move(port);
}

bool InHandle::reachesDevice() const
{
    return m_port && m_port->reachesDevice();
}

// Callers release m_mutex first, since the callback may call back into this handle. The address
// passed is the one the application got from opening.
void InHandle::call(UINT msg, DWORD_PTR p1, DWORD_PTR p2)
{
    if (m_callback)
        reinterpret_cast<MIDICALLBACK>(m_callback)(this, msg, m_instance, p1, p2);
}

// Milliseconds since the last effective start; the cast wraps after about 49.7 days.
DWORD InHandle::timestamp() const
{
    return static_cast<DWORD>(WinUI::tickCountMs() - m_startMs);
}

// Appending at the end keeps buffers in the order they were added.
void InHandle::takeReturned()
{
    std::lock_guard<std::mutex> lock(m_returnMutex);
    m_headers.insert(m_headers.end(), m_returned.begin(), m_returned.end());
    m_returned.clear();
}

// Needs m_mutex held. The first pass counts m_headers alone and avoids the second lock when that
// is enough; the next recounts with the returned buffers included. For 300 bytes, buffers of 256
// and 128 suffice: 256, then 384.
bool InHandle::queuedBuffersHold(size_t length)
{
    for (int pass = 0; pass < 2; ++pass) {
        size_t room = 0;
        for (const MIDIHDR* hdr : m_headers) {
            room += hdr->dwBufferLength;
            if (room >= length)
                return true;
        }
        if (pass == 0)
            takeReturned();
    }
    return false;
}

// True means the input was accepted, not that it reached the callback: a long message may still be
// dropped for want of buffers. One with too little buffer room goes to the worker, which can wait
// without holding up the feeder.
bool InHandle::feed(const uint8_t* bytes, size_t length, bool piece)
{
    if (!bytes || length == 0)
        return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_started || m_stopping)
        return false;
    const bool isLong = piece || bytes[0] == 0xF0;
    // Nothing ahead of it and room for all of it: the bytes go to the
    // callback on the feeding thread, without a hop through the worker.
    if (m_items.empty() && !m_busy && !m_resetRequested && (!isLong || queuedBuffersHold(length))) {
        // Set under the lock, this makes the worker and other feeding threads hold back while the
        // callback runs unlocked.
        m_busy = true;
        // Lets reset notice that it was called from this very callback.
        m_direct = std::this_thread::get_id();
        if (isLong) {
            deliverLong(lock, bytes, length);
        } else {
            const DWORD packed = packShort(bytes, length);
            const DWORD ts = timestamp();
            lock.unlock();
            call(MIM_DATA, packed, ts);
            lock.lock();
        }
        m_direct = std::thread::id();
        m_busy = false;
        // What came meanwhile waited for the worker.
        if (!m_items.empty() || m_resetRequested)
            m_wake.notify_all();
        else
            m_idle.notify_all();
        return true;
    }
    // The bytes are copied, because feed returns before the worker reads them.
    m_items.push_back(Item{std::vector<uint8_t>(bytes, bytes + length), piece});
    m_wake.notify_all();
    return true;
}

// Also returns true when the handle is stopping; false means the deadline passed with input still
// pending.
bool InHandle::waitIdle(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_until(lock, deadline, [this] { return m_stopping || (m_items.empty() && !m_busy); });
}

void InHandle::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Not while the feeding thread delivers: one caller of the callback
        // at a time, in order.
        m_wake.wait_for(lock, kIdlePoll,
                        [this] { return m_stopping || (!m_busy && (m_resetRequested || !m_items.empty())); });
        // The wait may also end by timeout with nothing to do, so each condition is tested again.
        if (m_stopping)
            break;
        if (m_busy)
            continue;
        if (m_resetRequested) {
            // A reset goes ahead of queued input and discards it.
            returnAllHeaders(lock);
            continue;
        }
        if (m_items.empty())
            continue;
        Item item = std::move(m_items.front());
        m_items.pop_front();
        // Input accepted before a stop is taken off the queue but not delivered.
        if (m_started) {
            m_busy = true;
            // The first byte exists, since feed refuses empty input.
            if (item.piece || item.bytes[0] == 0xF0) {
                deliverLong(lock, item.bytes.data(), item.bytes.size());
            } else {
                const DWORD packed = packShort(item.bytes.data(), item.bytes.size());
                const DWORD ts = timestamp();
                lock.unlock();
                call(MIM_DATA, packed, ts);
                lock.lock();
            }
            m_busy = false;
        }
        if (m_items.empty())
            m_idle.notify_all();
    }
    // Releases waiters that would otherwise sit out their time when the handle closes.
    m_idle.notify_all();
}

// The first byte lands lowest: 90 3C 64 becomes 0x00643C90. Bytes after the third are ignored.
DWORD InHandle::packShort(const uint8_t* bytes, size_t length)
{
    DWORD packed = 0;
    const size_t n = std::min<size_t>(length, 3);
    for (size_t i = 0; i < n; ++i)
        packed |= DWORD(bytes[i]) << (8 * i);
    return packed;
}

// Entered and left with m_mutex held, but released around each callback. A message may span
// buffers: 300 bytes into buffers of 256 give two callbacks, with 256 and 44 bytes recorded.
void InHandle::deliverLong(std::unique_lock<std::mutex>& lock, const uint8_t* bytes, size_t length)
{
    size_t offset = 0;
    while (offset < length) {
        const auto ready = [this] {
            if (m_headers.empty())
                takeReturned();
            return m_stopping || m_resetRequested || !m_headers.empty();
        };
        bool got = ready();
        if (!got) {
            // Counted before wait_for tests ready again: a buffer added before this is found by
            // that test, and one added later sees the count and sends a wake-up.
            ++m_bufferWaiters;
            got = m_wake.wait_for(lock, kBufferWait, ready);
            --m_bufferWaiters;
        }
        // Closing or a reset drops the rest without a warning; stop alone does not cut a message
        // short.
        if (!got || m_stopping || m_resetRequested) {
            if (!m_stopping && !m_resetRequested)
                qCWarning(lcWinmm) << "MIDI input: no buffer for" << (length - offset)
                                   << "bytes of a long message; they are dropped";
            return;
        }
        MIDIHDR* hdr = m_headers.front();
        m_headers.pop_front();
        const size_t chunk = std::min<size_t>(length - offset, hdr->dwBufferLength);
        std::memcpy(hdr->lpData, bytes + offset, chunk);
        hdr->dwBytesRecorded = static_cast<DWORD>(chunk);
        // The header is off the queue and marked done before the callback, which may therefore
        // unprepare it or add it again at once.
        midiSetHeaderFlags(hdr, (midiHeaderFlags(hdr) & ~MHDR_INQUEUE) | MHDR_DONE);
        offset += chunk;
        const DWORD ts = timestamp();
        lock.unlock();
        call(MIM_LONGDATA, reinterpret_cast<DWORD_PTR>(hdr), ts);
        lock.lock();
    }
}

void InHandle::returnAllHeaders(std::unique_lock<std::mutex>& lock)
{
    m_items.clear();
    takeReturned();
    std::deque<MIDIHDR*> headers;
    // Callbacks may add buffers again. Working from a separate list leaves those queued instead of
    // returning them in the same round.
    headers.swap(m_headers);
    for (MIDIHDR* hdr : headers) {
        hdr->dwBytesRecorded = 0;
        midiSetHeaderFlags(hdr, (midiHeaderFlags(hdr) & ~MHDR_INQUEUE) | MHDR_DONE);
    }
    const DWORD ts = timestamp();
    lock.unlock();
    for (MIDIHDR* hdr : headers)
        call(MIM_LONGDATA, reinterpret_cast<DWORD_PTR>(hdr), ts);
    lock.lock();
    // Cleared after the callbacks, so that until then feed queues new input rather than delivering
    // it directly.
    m_resetRequested = false;
    // A counter lets reset tell its own completion from other wake-ups on m_idle.
    ++m_resets;
    m_idle.notify_all();
}

MMRESULT InHandle::prepare(MIDIHDR* hdr)
{
    return prepareHeader(hdr);
}

MMRESULT InHandle::unprepare(MIDIHDR* hdr)
{
    return unprepareHeader(hdr);
}

MMRESULT InHandle::addBuffer(MIDIHDR* hdr)
{
    if (const MMRESULT r = checkQueueable(hdr); r != MMSYSERR_NOERROR)
        return r;
    const DWORD flags = midiHeaderFlags(hdr);
    {
        std::lock_guard<std::mutex> lock(m_returnMutex);
        // Read without m_mutex, which is why m_stopping is atomic.
        if (m_stopping)
            return MMSYSERR_INVALHANDLE;
        hdr->dwBytesRecorded = 0;
        // The flags are set before the header is pushed, since a delivery may take it as soon as
        // the lock is free.
        midiSetHeaderFlags(hdr, (flags & ~MHDR_DONE) | MHDR_INQUEUE);
        m_returned.push_back(hdr);
    }
    // Only a delivery waiting for a buffer wants it; nobody else need be
    // woken for every buffer given back. A delivery counts itself in before
    // it looks for buffers, and waits holding m_mutex: taking m_mutex here
    // lets the wake-up reach it only once it waits.
    if (m_bufferWaiters.load() > 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wake.notify_all();
    }
    return MMSYSERR_NOERROR;
}

MMRESULT InHandle::start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Starting an input that already runs does not set its timestamps back to zero.
    if (!m_started) {
        m_started = true;
        m_startMs = WinUI::tickCountMs();
    }
    return MMSYSERR_NOERROR;
}

MMRESULT InHandle::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = false;
    return MMSYSERR_NOERROR;
}

MMRESULT InHandle::reset()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_started = false;
    if (m_stopping)
        return MMSYSERR_NOERROR;
    // From inside a callback: the worker would wait for that callback.
    if (std::this_thread::get_id() == m_worker.get_id() || std::this_thread::get_id() == m_direct) {
        // Done right here, as waiting for the worker would mean waiting for the callback this call
        // is in.
        returnAllHeaders(lock);
        return MMSYSERR_NOERROR;
    }
    const uint64_t before = m_resets;
    m_resetRequested = true;
    m_wake.notify_all();
    // After a timeout the request stays set, so the worker can still return the buffers later.
    if (!m_idle.wait_for(lock, kDriverWait, [&] { return m_resets != before || m_stopping; }))
        return MMSYSERR_ERROR;
    return MMSYSERR_NOERROR;
}

// Refuses while buffers are queued. The port is destroyed without m_mutex, because a feed under
// way may need that lock to finish.
MMRESULT InHandle::close()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        takeReturned();
        if (!m_headers.empty())
            return MIDIERR_STILLPLAYING;
        m_started = false;
    }
    // No more input from the port, then no more callbacks.
    m_port.reset();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_wake.notify_all();
        m_idle.notify_all();
    }
    // The lock is released before this, as run needs it to see m_stopping and leave.
    joinWorker(m_worker);
    return MMSYSERR_NOERROR;
}

// ---------------------------------------------------------------- output

OutHandle::OutHandle(DWORD_PTR callback, DWORD_PTR instance) : m_callback(callback), m_instance(instance) {}

OutHandle::~OutHandle()
{
    // Cancelling first completes the headers still queued, so they do not stay marked as in the
    // queue.
    if (m_port)
        m_port->cancelPending();
    m_port.reset();
}

void OutHandle::setPort(std::unique_ptr<PortOut> port)
{
    m_port = std::move(port);
}

bool OutHandle::reachesDevice() const
{
    return m_port && m_port->reachesDevice();
}

// Unpacks the low byte first: 0x00643C90 has status 0x90 and goes out as 90 3C 64. Bytes beyond
// the message's length are ignored, and with no header there is no MOM_DONE.
MMRESULT OutHandle::shortMsg(DWORD msg)
{
    if (!m_port)
        return MMSYSERR_INVALHANDLE;
    const uint8_t status = msg & 0xFF;
    const int n = shortMessageLength(status);
    if (n == 0) {
        setLastError("a system-exclusive status has no short form");
        return MMSYSERR_INVALPARAM;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(msg >> (8 * i));
    return m_port->send(std::move(bytes), nullptr);
}

MMRESULT OutHandle::longMsg(MIDIHDR* hdr)
{
    if (!m_port)
        return MMSYSERR_INVALHANDLE;
    if (const MMRESULT r = checkQueueable(hdr); r != MMSYSERR_NOERROR)
        return r;
    const DWORD flags = midiHeaderFlags(hdr);
    const size_t limit = m_port->limit();
    if (limit != 0 && hdr->dwBufferLength > limit) {
        setLastError("a message of " + std::to_string(hdr->dwBufferLength) + " bytes is longer than the " +
                     std::to_string(limit) + " bytes this MIDI port carries whole");
        return MMSYSERR_INVALPARAM;
    }
    // Flag and count are set before send, because completed may run before send returns.
    midiSetHeaderFlags(hdr, (flags & ~MHDR_DONE) | MHDR_INQUEUE);
    ++m_inFlight;
    const auto* data = reinterpret_cast<const uint8_t*>(hdr->lpData);
    const MMRESULT result = m_port->send(std::vector<uint8_t>(data, data + hdr->dwBufferLength), hdr);
    // Undoes both steps. A port that returns an error must not also call completed for the header,
    // or the count would drop twice.
    if (result != MMSYSERR_NOERROR) {
        midiSetHeaderFlags(hdr, midiHeaderFlags(hdr) & ~MHDR_INQUEUE);
        --m_inFlight;
    }
    return result;
}

MMRESULT OutHandle::prepare(MIDIHDR* hdr)
{
    return prepareHeader(hdr);
}

MMRESULT OutHandle::unprepare(MIDIHDR* hdr)
{
    return unprepareHeader(hdr);
}

MMRESULT OutHandle::reset()
{
    if (m_port)
        m_port->cancelPending();
    return MMSYSERR_NOERROR;
}

MMRESULT OutHandle::close()
{
    // Counts long messages alone; short ones still queued do not keep the handle open.
    if (m_inFlight.load() > 0)
        return MIDIERR_STILLPLAYING;
    m_port.reset();
    return MMSYSERR_NOERROR;
}

void OutHandle::completed(MIDIHDR* hdr)
{
    if (!hdr)
        return;
    midiSetHeaderFlags(hdr, (midiHeaderFlags(hdr) & ~MHDR_INQUEUE) | MHDR_DONE);
    // The header is released and the count lowered before the callback, so the callback can
    // already reuse the header.
    --m_inFlight;
    if (m_callback)
        reinterpret_cast<MIDICALLBACK>(m_callback)(this, MOM_DONE, m_instance, reinterpret_cast<DWORD_PTR>(hdr), 0);
}

} // namespace corliss::winmm
