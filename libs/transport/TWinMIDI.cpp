#include "TWinMIDI.h"

#include "CircularBuffer.h"

#include <winmm_midi.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcTransport)

namespace {

// Ring records (native byte order, 32-bit fields):
//   short message: 0, then the packed message (status in the lowest byte);
//   long message:  the buffer's number + 1, the byte count n, the n bytes.
constexpr long kRecordHead = 8;

} // namespace

struct TWinMIDI::TransportData {
    QRecursiveMutex mutex; // opening, closing and sending

    MIDIHDR* inHeaders = nullptr;
    MIDIHDR* outHeaders = nullptr;
    int inBuffers = 0; // buffers actually allocated
    int outBuffers = 0;

    HMIDIIN in = nullptr;
    HMIDIOUT out = nullptr;
    std::atomic<bool> inClosing{false};
    std::atomic<bool> outClosing{false};

    CircularBuffer ring{TWinMIDI::kRingSize};
    // Input buffers whose record found no room in the ring at all: the push
    // thread gives them back to the device (bit i: buffer i).
    std::atomic<uint64_t> unreturned{0};
    // The callback assembles a long record here, so that the ring receives
    // it in one write: the reader never sees half a record.
    unsigned char scratch[kRecordHead + TWinMIDI::kBufferSize];

    // Output buffers coming back from the driver wake a waiting sender.
    std::mutex doneMutex;
    std::condition_variable doneCv;
    int bufferWaitMs = 2000;

    // Messages that found every output buffer with the driver, in the order
    // sent; every later message queues behind them. The backlog thread
    // sends them as buffers come back. A sender other than the GUI thread
    // waits for its own message (the driver's pace is its flow control);
    // the GUI thread leaves its message here and goes on.
    struct Pending {
        std::vector<unsigned char> bytes;
        bool done = false;
        bool sent = false;
        bool waited = false; // its sender waits for the answer
    };
    // Messages that failed after their sender had gone on (the GUI
    // thread's): the next send answers false once for them, so that a
    // transfer hears of the loss.
    std::atomic<int> lateFailures{0};
    std::mutex backlogMutex; // after `mutex` when both are taken
    std::condition_variable backlogCv; // work for the backlog thread
    std::condition_variable resultCv; // a message of the backlog is done
    std::deque<std::shared_ptr<Pending>> backlog;
    bool backlogStop = false;
    std::thread backlogThread;
};

namespace {

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

TWinMIDI::TWinMIDI(IMIDIPortAccessor* accessor) : TMIDITransport(accessor), d(new TransportData)
{
    // An allocation that fails stops the allocating; the transport then
    // holds the buffers it got, and a direction without all of them does
    // not open.
    d->inHeaders = new (std::nothrow) MIDIHDR[kInputBuffers]();
    if (d->inHeaders) {
        for (; d->inBuffers < kInputBuffers; ++d->inBuffers) {
            char* buffer = new (std::nothrow) char[kBufferSize]();
            if (!buffer)
                break;
            d->inHeaders[d->inBuffers].lpData = buffer;
            d->inHeaders[d->inBuffers].dwBufferLength = kBufferSize;
        }
    }
    if (d->inBuffers < kInputBuffers)
        return;
    d->outHeaders = new (std::nothrow) MIDIHDR[kOutputBuffers]();
    if (d->outHeaders) {
        for (; d->outBuffers < kOutputBuffers; ++d->outBuffers) {
            char* buffer = new (std::nothrow) char[kBufferSize]();
            if (!buffer)
                break;
            d->outHeaders[d->outBuffers].lpData = buffer;
            d->outHeaders[d->outBuffers].dwBufferLength = kBufferSize;
        }
    }
}

TWinMIDI::~TWinMIDI()
{
    closeInput();
    closeOutput();
    {
        std::lock_guard<std::mutex> lock(d->backlogMutex);
        d->backlogStop = true;
    }
    d->backlogCv.notify_all();
    {
        std::lock_guard<std::mutex> lock(d->doneMutex);
    }
    d->doneCv.notify_all();
    if (d->backlogThread.joinable())
        d->backlogThread.join();
    for (int i = 0; i < d->inBuffers; ++i)
        delete[] d->inHeaders[i].lpData;
    for (int i = 0; i < d->outBuffers; ++i)
        delete[] d->outHeaders[i].lpData;
    delete[] d->inHeaders;
    delete[] d->outHeaders;
    delete d;
}

int TWinMIDI::numberOfInputs()
{
    return accessor() ? accessor()->numberOfPlugs(false) : 0;
}

int TWinMIDI::numberOfOutputs()
{
    return accessor() ? accessor()->numberOfPlugs(true) : 0;
}

static QUuid descriptorOfIndex(IMIDIPortAccessor* accessor, bool output, int index)
{
    if (!accessor)
        return QUuid();
    const TSystemMIDIMap table = accessor->plugs(output);
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        bool ok = false;
        if (it.value().section(QLatin1Char(';'), 0, 0).toInt(&ok) == index && ok)
            return it.key();
    }
    return QUuid();
}

QUuid TWinMIDI::getInpPortDescriptor(int index)
{
    return descriptorOfIndex(accessor(), false, index);
}

QUuid TWinMIDI::getOutPortDescriptor(int index)
{
    return descriptorOfIndex(accessor(), true, index);
}

void TWinMIDI::setOutputBufferWait(int ms)
{
    QMutexLocker lock(&d->mutex);
    d->bufferWaitMs = ms < 0 ? 0 : ms;
}

// ---------------------------------------------------------------- input

void* TWinMIDI::openInput(int device)
{
    QMutexLocker lock(&d->mutex);
    if (device < 1)
        return d->in;
    // Its buffers are still queued at the open device; they cannot go to a
    // second one as well.
    if (d->in) {
        lock.unlock();
        closeInput();
        lock.relock();
    }
    if (d->inBuffers < kInputBuffers)
        return nullptr;

    HMIDIIN h = nullptr;
    if (midiInOpen(&h, static_cast<UINT>(device - 1), reinterpret_cast<DWORD_PTR>(&TWinMIDI::MidiInProc),
                   reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
        qCWarning(lcTransport) << "MIDI input" << device << "does not open:" << midiLastErrorText();
        return nullptr;
    }
    d->in = h;
    bool ok = true;
    for (int i = 0; i < kInputBuffers && ok; ++i) {
        MIDIHDR& hdr = d->inHeaders[i];
        hdr.lpNext = nullptr;
        hdr.dwUser = 0;
        hdr.dwOffset = 0;
        hdr.dwBytesRecorded = 0;
        hdr.dwFlags = 0;
        ok = midiInPrepareHeader(h, &hdr, sizeof(MIDIHDR)) == MMSYSERR_NOERROR &&
             midiInAddBuffer(h, &hdr, sizeof(MIDIHDR)) == MMSYSERR_NOERROR;
    }
    if (ok)
        ok = midiInStart(h) == MMSYSERR_NOERROR;
    if (!ok) {
        closeInputLocked();
        return nullptr;
    }
    startPusherThread();
    return h;
}

int TWinMIDI::closeInput()
{
    // The push thread is stopped before the lock is taken: an observer it is
    // calling may be sending through this transport, which needs the lock.
    d->inClosing = true;
    stopPusherThread();
    QMutexLocker lock(&d->mutex);
    const int result = closeInputLocked();
    d->inClosing = false;
    return result;
}

int TWinMIDI::closeInputLocked()
{
    if (!d->in)
        return -1;
    d->inClosing = true;
    stopPusherThread();
    HMIDIIN h = d->in;
    midiInStop(h);
    d->in = nullptr;
    midiInReset(h);
    for (int i = 0; i < d->inBuffers; ++i)
        midiInUnprepareHeader(h, &d->inHeaders[i], sizeof(MIDIHDR));
    midiInClose(h);
    // Records of the closed device are of no use to the next one.
    d->ring.read(nullptr, d->ring.avail());
    d->unreturned = 0;
    d->inClosing = false;
    return 0;
}

void TWinMIDI::MidiInProc(void*, unsigned int msg, uintptr_t instance, uintptr_t param1, uintptr_t)
{
    auto* self = reinterpret_cast<TWinMIDI*>(instance);
    TransportData* d = self->d;
    if (d->inClosing)
        return;
    if (msg == MIM_DATA) {
        const uint32_t record[2] = {0, static_cast<uint32_t>(param1)};
        if (d->ring.write(reinterpret_cast<const unsigned char*>(record), sizeof(record)) == 0)
            return; // the ring is full: the message is lost
        self->signalWakeEvent();
    } else if (msg == MIM_LONGDATA) {
        auto* hdr = reinterpret_cast<MIDIHDR*>(param1);
        if (!hdr)
            return;
        const uint32_t ref = static_cast<uint32_t>(hdr - d->inHeaders) + 1;
        uint32_t n = std::min<uint32_t>(hdr->dwBytesRecorded, kBufferSize);
        // Without room for the bytes the record still goes, empty, so that
        // the buffer is given back to the device.
        if (d->ring.space() < kRecordHead + long(n))
            n = 0;
        std::memcpy(d->scratch, &ref, 4);
        std::memcpy(d->scratch + 4, &n, 4);
        std::memcpy(d->scratch + kRecordHead, hdr->lpData, n);
        if (d->ring.write(d->scratch, kRecordHead + long(n)) == 0) {
            // Not even the empty record fits: the buffer must still go back,
            // or the device runs out of buffers and input ends.
            if (ref - 1 < 64)
                d->unreturned.fetch_or(uint64_t(1) << (ref - 1));
        }
        self->signalWakeEvent();
    }
}

void TWinMIDI::giveBackUnreturned()
{
    // Almost always none: looked at before the exchange, which would take
    // the line from the callback's thread each time.
    if (d->unreturned.load(std::memory_order_relaxed) == 0)
        return;
    uint64_t bits = d->unreturned.exchange(0);
    for (int i = 0; bits && i < d->inBuffers; ++i, bits >>= 1) {
        if (!(bits & 1) || !d->in)
            continue;
        MIDIHDR* hdr = &d->inHeaders[i];
        hdr->dwBytesRecorded = 0;
        midiSetHeaderFlags(hdr, midiHeaderFlags(hdr) & ~MHDR_DONE);
        midiInAddBuffer(d->in, hdr, sizeof(MIDIHDR));
    }
}

int TWinMIDI::read(int, const unsigned char*, bool pieces, bool flag2)
{
    CircularBuffer& ring = d->ring;
    giveBackUnreturned();
    QMutexLocker lock(&readMutex());
    // An observer may end this transport's input, or its last reference,
    // from inside a delivery: the loop then stops.
    while (!terminating() && ring.avail() >= kRecordHead) {
        if (d->unreturned.load(std::memory_order_relaxed))
            giveBackUnreturned();
        uint32_t head[2];
        // A record that lies in one piece is taken in place and released
        // with one read once it has been delivered.
        const unsigned char* whole = ring.contiguous(kRecordHead);
        if (whole) {
            std::memcpy(head, whole, kRecordHead);
        } else if (ring.read(reinterpret_cast<unsigned char*>(head), kRecordHead) != kRecordHead) {
            break;
        }
        const long headLeft = whole ? kRecordHead : 0; // head bytes still in the ring
        if (head[0] == 0) {
            unsigned char message[4];
            std::memcpy(message, &head[1], 4);
            ring.read(nullptr, headLeft);
            // A channel message keeps its zero padding. A system message
            // gives only its own bytes: the padding of a clock byte would
            // otherwise be taken as data of a dump that is still arriving.
            const int length = message[0] >= 0xF0 ? midi_msg_length(message[0]) : 4;
            TMIDITransport::read(length, message, true, false);
            continue;
        }
        const uint32_t index = head[0] - 1;
        const uint32_t n = head[1];
        if (index < uint32_t(d->inBuffers) && d->in) {
            MIDIHDR* hdr = &d->inHeaders[index];
            hdr->dwBytesRecorded = 0;
            midiSetHeaderFlags(hdr, midiHeaderFlags(hdr) & ~MHDR_DONE);
            midiInAddBuffer(d->in, hdr, sizeof(MIDIHDR));
        }
        if (n == 0 || n > uint32_t(kBufferSize)) { // the latter: not a record the callback writes
            ring.read(nullptr, headLeft + long(n));
            continue;
        }
        if (unsigned char* inPlace = ring.contiguous(headLeft + long(n))) {
            TMIDITransport::read(int(n), inPlace + headLeft, pieces, flag2);
            ring.read(nullptr, headLeft + long(n));
        } else {
            ring.read(nullptr, headLeft);
            unsigned char local[kBufferSize];
            if (ring.read(local, long(n)) == long(n))
                TMIDITransport::read(int(n), local, pieces, flag2);
        }
    }
    lock.unlock();
    giveBackUnreturned();
    return 0;
}

// ---------------------------------------------------------------- output

void* TWinMIDI::openOutput(int device)
{
    QMutexLocker lock(&d->mutex);
    if (device < 1)
        return d->out;
    if (d->out)
        closeOutputLocked();
    if (d->outBuffers < kOutputBuffers)
        return nullptr;
    HMIDIOUT h = nullptr;
    // The callback only tells a waiting sender that a buffer came back.
    if (midiOutOpen(&h, static_cast<UINT>(device - 1), reinterpret_cast<DWORD_PTR>(&TWinMIDI::MidiOutProc),
                    reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
        qCWarning(lcTransport) << "MIDI output" << device << "does not open:" << midiLastErrorText();
        return nullptr;
    }
    for (int i = 0; i < kOutputBuffers; ++i) {
        d->outHeaders[i].dwFlags = 0;
        d->outHeaders[i].dwBufferLength = 0;
    }
    d->lateFailures = 0; // the losses of the device before
    d->out = h;
    return h;
}

int TWinMIDI::closeOutput()
{
    QMutexLocker lock(&d->mutex);
    return closeOutputLocked();
}

int TWinMIDI::closeOutputLocked()
{
    if (!d->out)
        return -1;
    d->outClosing = true;
    failBacklog("the output is closed");
    midiOutReset(d->out);
    for (int i = 0; i < d->outBuffers; ++i)
        midiOutUnprepareHeader(d->out, &d->outHeaders[i], sizeof(MIDIHDR));
    midiOutClose(d->out);
    d->out = nullptr;
    d->outClosing = false;
    return 0;
}

void TWinMIDI::MidiOutProc(void*, unsigned int msg, uintptr_t instance, uintptr_t, uintptr_t)
{
    if (msg != MOM_DONE)
        return;
    TransportData* d = reinterpret_cast<TWinMIDI*>(instance)->d;
    std::lock_guard<std::mutex> lock(d->doneMutex);
    d->doneCv.notify_all();
}

int TWinMIDI::findFreeOutputBuffer()
{
    for (int i = 0; i < d->outBuffers; ++i) {
        MIDIHDR* hdr = &d->outHeaders[i];
        const DWORD flags = midiHeaderFlags(hdr);
        if (flags == 0)
            return i;
        if (flags & MHDR_DONE) {
            midiOutUnprepareHeader(d->out, hdr, sizeof(MIDIHDR));
            midiSetHeaderFlags(hdr, 0);
            hdr->dwBufferLength = 0;
            return i;
        }
    }
    return -1;
}

bool TWinMIDI::outputData(int length, const unsigned char* bytes)
{
    const bool sent = sendOrQueue(length, bytes);
    if (const int late = d->lateFailures.exchange(0)) {
        qCWarning(lcTransport).nospace() << "MIDI output: " << late << (late == 1 ? " message" : " messages")
                                         << " left to go later did not go";
        return false;
    }
    return sent;
}

bool TWinMIDI::sendOrQueue(int length, const unsigned char* bytes)
{
    std::shared_ptr<TransportData::Pending> mine;
    const bool gui = onGuiThread();
    {
        QMutexLocker lock(&d->mutex);
        if (!d->out)
            return false;
        if (d->outClosing)
            return true;
        if (length <= 0 || !bytes)
            return false;
        // The buffer holds 4096 bytes; a longer message would run past its end.
        if (length > kBufferSize) {
            qCWarning(lcTransport) << "MIDI output: a message of" << length << "bytes is longer than the"
                                   << kBufferSize << "byte output buffer; not sent";
            return false;
        }
        std::lock_guard<std::mutex> queue(d->backlogMutex);
        if (d->backlog.empty()) {
            const int sent = sendLocked(length, bytes);
            if (sent >= 0)
                return sent > 0;
        }
        // Every buffer is with the driver, or messages wait before this one.
        mine = std::make_shared<TransportData::Pending>();
        mine->bytes.assign(bytes, bytes + length);
        mine->waited = !gui;
        d->backlog.push_back(mine);
        if (!d->backlogThread.joinable())
            d->backlogThread = std::thread([this] { runBacklog(); });
    }
    d->backlogCv.notify_all();
    if (gui)
        return true; // a message that cannot go out is reported when its time is up
    std::unique_lock<std::mutex> queue(d->backlogMutex);
    d->resultCv.wait(queue, [&] { return mine->done; });
    return mine->sent;
}

int TWinMIDI::sendLocked(int length, const unsigned char* bytes)
{
    if (length <= 4 && bytes[0] < 0xF0) {
        DWORD packed = 0;
        for (int i = 0; i < length; ++i)
            packed |= DWORD(bytes[i]) << (8 * i);
        const MMRESULT r = midiOutShortMsg(d->out, packed);
        if (r != MMSYSERR_NOERROR)
            qCWarning(lcTransport) << "MIDI output: short message not sent:" << midiLastErrorText();
        return r == MMSYSERR_NOERROR ? 1 : 0;
    }
    const int index = findFreeOutputBuffer();
    if (index < 0)
        return -1;
    MIDIHDR* hdr = &d->outHeaders[index];
    std::memcpy(hdr->lpData, bytes, size_t(length));
    hdr->dwBufferLength = DWORD(length);
    if (midiOutPrepareHeader(d->out, hdr, sizeof(MIDIHDR)) != MMSYSERR_NOERROR)
        return 0;
    const MMRESULT r = midiOutLongMsg(d->out, hdr, sizeof(MIDIHDR));
    if (r != MMSYSERR_NOERROR) {
        qCWarning(lcTransport) << "MIDI output: a message of" << length << "bytes is not sent:" << midiLastErrorText();
        midiOutUnprepareHeader(d->out, hdr, sizeof(MIDIHDR));
        midiSetHeaderFlags(hdr, 0);
        hdr->dwBufferLength = 0;
        return 0;
    }
    return 1;
}

void TWinMIDI::failBacklog(const char* why)
{
    std::deque<std::shared_ptr<TransportData::Pending>> failed;
    {
        std::lock_guard<std::mutex> queue(d->backlogMutex);
        failed.swap(d->backlog);
        int late = 0;
        for (const auto& p : failed) {
            p->done = true;
            late += p->waited ? 0 : 1;
        }
        d->lateFailures += late;
    }
    if (failed.empty())
        return;
    d->resultCv.notify_all();
    qCWarning(lcTransport).nospace() << "MIDI output: " << why << "; " << failed.size()
                                     << (failed.size() == 1 ? " message is" : " messages are") << " not sent";
}

void TWinMIDI::runBacklog()
{
    using Clock = std::chrono::steady_clock;
    for (;;) {
        {
            std::unique_lock<std::mutex> queue(d->backlogMutex);
            d->backlogCv.wait(queue, [this] { return d->backlogStop || !d->backlog.empty(); });
            if (d->backlogStop)
                break;
        }
        // The time limit counts from the last message that went: a device
        // that takes messages slowly loses none, one that stalls fails the
        // backlog once no buffer came back for the whole limit.
        int waitMs = 0;
        {
            QMutexLocker lock(&d->mutex);
            waitMs = d->bufferWaitMs;
        }
        const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            bool progress = false;
            {
                QMutexLocker lock(&d->mutex);
                std::unique_lock<std::mutex> queue(d->backlogMutex);
                if (d->backlogStop || d->backlog.empty())
                    break;
                if (!d->out || d->outClosing) {
                    queue.unlock();
                    failBacklog("the output is closed");
                    break;
                }
                const std::shared_ptr<TransportData::Pending> head = d->backlog.front();
                const int sent = sendLocked(int(head->bytes.size()), head->bytes.data());
                if (sent >= 0) {
                    d->backlog.pop_front();
                    head->done = true;
                    head->sent = sent > 0;
                    progress = true;
                }
            }
            if (progress) {
                d->resultCv.notify_all();
                break; // the next message starts a new time limit
            }
            std::unique_lock<std::mutex> doneLock(d->doneMutex);
            const bool back = d->doneCv.wait_until(doneLock, deadline, [this] {
                if (d->backlogStop)
                    return true;
                for (int i = 0; i < d->outBuffers; ++i)
                    if (midiHeaderFlags(&d->outHeaders[i]) & MHDR_DONE)
                        return true;
                return false;
            });
            doneLock.unlock();
            if (!back) {
                QMutexLocker lock(&d->mutex);
                if (findFreeOutputBuffer() >= 0)
                    continue;
                const std::string why = "no output buffer came back within " + std::to_string(waitMs) + " ms";
                failBacklog(why.c_str());
                break;
            }
        }
    }
}

TMIDITransport* MIDITransportInstance(IMIDIPortAccessor* accessor)
{
    return new (std::nothrow) TWinMIDI(accessor);
}
