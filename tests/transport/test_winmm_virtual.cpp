// The midiIn/midiOut functions over virtual devices: the device list, input
// buffers and output buffers as the direct transport relies on them.

#include "TransportTestSupport.h"

#include <VirtualMidiDevice.h>
#include <winmm_midi.h>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

QString inName(UINT id)
{
    MIDIINCAPSW caps{};
    if (midiInGetDevCapsW(id, &caps, sizeof(caps)) != MMSYSERR_NOERROR)
        return QStringLiteral("<none>");
    // Given no length, fromUtf16 reads up to the terminating zero, so the unused rest of the name
    // array stays out of the result.
    return QString::fromUtf16(caps.szPname);
}

TEST(WinmmVirtual, DevicesAreListedInOrderOfCreationUntilUnplugged)
{
    auto a = std::make_unique<VirtualMidiDevice>("Alpha");
    auto b = std::make_unique<VirtualMidiDevice>("Beta;2");
    // Counting is what numbers the devices, so it comes before the first lookup by number: Alpha
    // gets 0 and Beta gets 1.
    ASSERT_EQ(midiInGetNumDevs(), 2u);
    ASSERT_EQ(midiOutGetNumDevs(), 2u);
    EXPECT_EQ(inName(0), "Alpha");
    EXPECT_EQ(inName(1), "Beta,2"); // ";" separates port-text fields
    EXPECT_EQ(inName(2), "<none>");
    MIDIOUTCAPSW out{};
    EXPECT_EQ(midiOutGetDevCapsW(1, &out, sizeof(out)), MMSYSERR_NOERROR);
    // A size of 4 is smaller than the structure and is refused, although device 1 exists.
    EXPECT_EQ(midiOutGetDevCapsW(1, &out, 4), MMSYSERR_INVALPARAM);

    a.reset();
    // Numbers hold until the next count.
    EXPECT_EQ(inName(1), "Beta,2");
    // This count renumbers the list: with Alpha gone, Beta moves from 1 to 0.
    ASSERT_EQ(midiInGetNumDevs(), 1u);
    EXPECT_EQ(inName(0), "Beta,2");
}

// The input side as a callback sees it.
struct InputProbe {
    // Guards both vectors, which the callback appends to while a test waits on them.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<DWORD> shorts;
    // Each header is kept with a copy of its bytes as they were at the callback. The copy stays
    // valid when the same buffer is queued again and refilled.
    std::vector<std::pair<MIDIHDR*, QByteArray>> longs;

    // Matches the callback signature of midiInOpen; instance carries the probe's address given
    // there. For MIM_DATA p1 is the packed message, for MIM_LONGDATA it points to the returned
    // header. Other messages store nothing and only wake the waiters.
    static void proc(void*, UINT msg, DWORD_PTR instance, DWORD_PTR p1, DWORD_PTR)
    {
        auto* self = reinterpret_cast<InputProbe*>(instance);
        std::lock_guard<std::mutex> lock(self->mutex);
        if (msg == MIM_DATA)
            self->shorts.push_back(DWORD(p1));
        if (msg == MIM_LONGDATA) {
            auto* h = reinterpret_cast<MIDIHDR*>(p1);
            // dwBytesRecorded, not dwBufferLength, gives the size: the last buffer of a message
            // may be only partly filled, and one returned by a reset holds nothing.
            self->longs.emplace_back(h, QByteArray(h->lpData, qsizetype(h->dwBytesRecorded)));
        }
        self->changed.notify_all();
    }
    // The total since the probe was made is compared, so callbacks that came before the call count
    // too. Returns false after five seconds.
    bool waitLongs(size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return longs.size() >= n; });
    }
    bool waitShorts(size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return shorts.size() >= n; });
    }
};

// Opens one virtual device with four buffers of 16 bytes, small enough that a short dump already
// spans several. SetUp neither queues them nor starts input, so each test picks its own order.
class WinmmInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = std::make_unique<VirtualMidiDevice>("Source");
        ASSERT_EQ(midiInGetNumDevs(), 1u);
        ASSERT_EQ(midiInOpen(&in, 0, DWORD_PTR(&InputProbe::proc), DWORD_PTR(&probe), CALLBACK_FUNCTION),
                  MMSYSERR_NOERROR);
        for (int i = 0; i < 4; ++i) {
            buffers[i].resize(16);
            headers[i] = MIDIHDR{};
            // The header points into the vector's storage, so the vector must not be resized while
            // the header is in use.
            headers[i].lpData = buffers[i].data();
            headers[i].dwBufferLength = 16;
        }
    }
    void TearDown() override
    {
        // Reset comes first because a queued header can't be unprepared and a handle with queued
        // buffers can't be closed; both answer MIDIERR_STILLPLAYING.
        midiInReset(in);
        for (MIDIHDR& h : headers)
            midiInUnprepareHeader(in, &h, sizeof(MIDIHDR));
        EXPECT_EQ(midiInClose(in), MMSYSERR_NOERROR);
    }
    void addAll()
    {
        for (MIDIHDR& h : headers) {
            ASSERT_EQ(midiInPrepareHeader(in, &h, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
            ASSERT_EQ(midiInAddBuffer(in, &h, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
        }
    }

    InputProbe probe;
    std::unique_ptr<VirtualMidiDevice> device;
    HMIDIIN in = nullptr;
    std::vector<char> buffers[4];
    MIDIHDR headers[4];
};

// 40 bytes over 16-byte buffers make 16 + 16 + 8, hence three callbacks with 8 bytes in the last.
// The fourth buffer stays queued.
TEST_F(WinmmInput, LongMessageFillsBuffersInTurn)
{
    addAll();
    ASSERT_EQ(midiInStart(in), MMSYSERR_NOERROR);
    const QByteArray m = sysex(40);
    ASSERT_TRUE(device->send(data(m), size_t(m.size())));
    ASSERT_TRUE(device->send(data(bytes({0x90, 0x3C, 0x64})), 3));
    ASSERT_TRUE(probe.waitLongs(3));
    ASSERT_TRUE(probe.waitShorts(1));
    EXPECT_EQ(probe.longs[0].first, &headers[0]);
    EXPECT_EQ(probe.longs[1].first, &headers[1]);
    EXPECT_EQ(probe.longs[0].second + probe.longs[1].second + probe.longs[2].second, m);
    EXPECT_EQ(probe.longs[2].second.size(), 8);
    EXPECT_TRUE(midiHeaderFlags(&headers[0]) & MHDR_DONE);
    EXPECT_FALSE(midiHeaderFlags(&headers[0]) & MHDR_INQUEUE);
    // The status byte sits lowest: 0x90 | 0x3C << 8 | 0x64 << 16 is 0x643C90.
    EXPECT_EQ(probe.shorts[0], 0x643C90u);
}

// A message longer than the buffers at the device waits for buffers given
// back meanwhile, and goes on in them, in the order they came back.
TEST_F(WinmmInput, ALongMessageGoesOnInBuffersGivenBack)
{
    addAll();
    ASSERT_EQ(midiInStart(in), MMSYSERR_NOERROR);
    const QByteArray m = sysex(100); // seven buffers of 16 bytes
    ASSERT_TRUE(device->send(data(m), size_t(m.size())));
    // Four callbacks mean that all four buffers are used up, with 64 of the 100 bytes delivered.
    // The other 36 need buffers given back in the loop below.
    ASSERT_TRUE(probe.waitLongs(4));
    QByteArray got;
    for (size_t given = 0; given < 7; ++given) {
        ASSERT_TRUE(probe.waitLongs(given + 1));
        MIDIHDR* h = nullptr;
        {
            // The callback may append to longs and move its elements, so header and bytes are
            // copied out under the lock. The lock ends before midiInAddBuffer, leaving the mutex
            // free for a callback that runs meanwhile.
            std::lock_guard<std::mutex> lock(probe.mutex);
            h = probe.longs[given].first;
            got += probe.longs[given].second;
        }
        ASSERT_EQ(midiInAddBuffer(in, h, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    }
    EXPECT_EQ(got, m);
    std::lock_guard<std::mutex> lock(probe.mutex);
    ASSERT_EQ(probe.longs.size(), 7u);
    EXPECT_EQ(probe.longs[4].first, probe.longs[0].first); // the first given back is the next filled
    EXPECT_EQ(probe.longs[5].first, probe.longs[1].first);
}

TEST_F(WinmmInput, NothingIsTakenBeforeStartOrAfterStop)
{
    addAll();
    // Buffers are queued here, so the refusal comes from input not being started.
    EXPECT_FALSE(device->send(data(sysex(8)), 8));
    ASSERT_EQ(midiInStart(in), MMSYSERR_NOERROR);
    EXPECT_TRUE(device->send(data(sysex(8)), 8));
    ASSERT_TRUE(probe.waitLongs(1));
    ASSERT_EQ(midiInStop(in), MMSYSERR_NOERROR);
    // The 8-byte message took one buffer of four. Three are still queued, so this refusal is due
    // to the stop and not to a lack of buffers.
    EXPECT_FALSE(device->send(data(sysex(8)), 8));
}

TEST_F(WinmmInput, BufferRulesAndReset)
{
    // Must run before addAll, which prepares the headers.
    EXPECT_EQ(midiInAddBuffer(in, &headers[0], sizeof(MIDIHDR)), MIDIERR_UNPREPARED);
    addAll();
    EXPECT_EQ(midiInAddBuffer(in, &headers[0], sizeof(MIDIHDR)), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiInUnprepareHeader(in, &headers[0], sizeof(MIDIHDR)), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiInClose(in), MIDIERR_STILLPLAYING);
    // Reset gives every queued buffer back, empty and done.
    ASSERT_EQ(midiInReset(in), MMSYSERR_NOERROR);
    ASSERT_TRUE(probe.waitLongs(4));
    for (const auto& [h, content] : probe.longs) {
        EXPECT_TRUE(content.isEmpty());
        EXPECT_EQ(midiHeaderFlags(h) & (MHDR_DONE | MHDR_INQUEUE), MHDR_DONE);
    }
    EXPECT_EQ(midiInAddBuffer(nullptr, &headers[0], sizeof(MIDIHDR)), MMSYSERR_INVALHANDLE);
}

// The output side.
struct DoneProbe {
    // Atomic because the callback may run on another thread than the test that reads it.
    std::atomic<int> done{0};
    static void proc(void*, UINT msg, DWORD_PTR instance, DWORD_PTR, DWORD_PTR)
    {
        if (msg == MOM_DONE)
            ++reinterpret_cast<DoneProbe*>(instance)->done;
    }
};

// Opens the only device with a callback that counts returned buffers. There is no TearDown, so
// each test closes the handle itself.
class WinmmOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        device.setSink(std::ref(sink));
        ASSERT_EQ(midiOutGetNumDevs(), 1u);
        ASSERT_EQ(midiOutOpen(&out, 0, DWORD_PTR(&DoneProbe::proc), DWORD_PTR(&probe), CALLBACK_FUNCTION),
                  MMSYSERR_NOERROR);
    }
    // The header borrows the array's bytes. The array must outlive the header's use and must not
    // be changed or resized meanwhile.
    static MIDIHDR header(QByteArray& m)
    {
        MIDIHDR h{};
        h.lpData = m.data();
        h.dwBufferLength = DWORD(m.size());
        return h;
    }

    VirtualMidiDevice device{"Target"};
    SinkRecorder sink;
    DoneProbe probe;
    HMIDIOUT out = nullptr;
};

TEST_F(WinmmOutput, LongMessagesNeedPreparedBuffersAndComeBackDone)
{
    HMIDIOUT second = nullptr;
    // An output device takes one open handle at a time; the fixture already holds device 0.
    EXPECT_EQ(midiOutOpen(&second, 0, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    EXPECT_EQ(midiOutOpen(&second, 5, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);

    QByteArray m = sysex(20 * 1024);
    MIDIHDR h = header(m);
    EXPECT_EQ(midiOutLongMsg(out, &h, sizeof(h)), MIDIERR_UNPREPARED);
    ASSERT_EQ(midiOutPrepareHeader(out, &h, sizeof(h)), MMSYSERR_NOERROR);

    // While output is stalled the buffer surely stays in flight, so the three MIDIERR_STILLPLAYING
    // answers don't depend on timing.
    device.setOutputStalled(true);
    ASSERT_EQ(midiOutLongMsg(out, &h, sizeof(h)), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutLongMsg(out, &h, sizeof(h)), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiOutUnprepareHeader(out, &h, sizeof(h)), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiOutClose(out), MIDIERR_STILLPLAYING);
    device.setOutputStalled(false);

    // A virtual device carries 20 KB whole.
    ASSERT_TRUE(sink.waitForCount(1, 5000));
    EXPECT_EQ(sink.messages()[0], m);
    // The bytes reaching the sink don't prove that the header is back, so the test waits for idle
    // before it reads the count and the flags.
    ASSERT_TRUE(device.waitIdle(5000));
    EXPECT_EQ(probe.done.load(), 1);
    EXPECT_EQ(midiHeaderFlags(&h) & (MHDR_DONE | MHDR_INQUEUE), MHDR_DONE);

    // 0xF0 starts a SysEx, which has no fixed length and can't go as a short message.
    EXPECT_EQ(midiOutShortMsg(out, 0xF0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(midiOutUnprepareHeader(out, &h, sizeof(h)), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_INVALHANDLE);
}

TEST_F(WinmmOutput, ResetReturnsQueuedBuffers)
{
    device.setOutputStalled(true);
    QByteArray m = sysex(64);
    // The three headers share the same bytes, but each is prepared, queued and returned by itself.
    MIDIHDR h[3] = {header(m), header(m), header(m)};
    for (MIDIHDR& x : h) {
        ASSERT_EQ(midiOutPrepareHeader(out, &x, sizeof(x)), MMSYSERR_NOERROR);
        ASSERT_EQ(midiOutLongMsg(out, &x, sizeof(x)), MMSYSERR_NOERROR);
    }
    ASSERT_EQ(midiOutReset(out), MMSYSERR_NOERROR);
    // Read without waiting: all three MOM_DONE callbacks must have run by the time midiOutReset
    // returns.
    EXPECT_EQ(probe.done.load(), 3);
    for (MIDIHDR& x : h)
        EXPECT_EQ(midiOutUnprepareHeader(out, &x, sizeof(x)), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    // Ending the stall only now shows that reset discarded the queued messages: none of them
    // reaches the sink later.
    device.setOutputStalled(false);
    EXPECT_TRUE(device.waitIdle(2000));
    EXPECT_TRUE(sink.messages().isEmpty());
}

} // namespace
