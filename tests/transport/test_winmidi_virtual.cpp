// The direct transport over virtual devices: what goes out reaches the
// device whole and in order, what the device plays reaches the observers
// once and whole.

#include "TransportFixture.h"

#include <VirtualMidiDevice.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

class WinMIDIVirtual : public TransportOnPorts {
protected:
    void SetUp() override
    {
        device = std::make_unique<VirtualMidiDevice>("Corliss Synth");
        device->setSink(std::ref(sink));
        openPorts("Corliss Synth<[Inp]>", "Corliss Synth<[Out]>");
    }
    void play(const QByteArray& m) { ASSERT_TRUE(device->send(data(m), size_t(m.size()))); }

    SinkRecorder sink;
    std::unique_ptr<VirtualMidiDevice> device;
};

TEST_F(WinMIDIVirtual, ShortAndLongMessagesReachTheDeviceAsSent)
{
    // Up to 4 bytes below F0 go as short messages: the device sees the
    // message's own length. Anything else goes whole through a buffer.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {bytes({0x90, 0x3C, 0x64}), bytes({0x90, 0x3C, 0x64})},
        {bytes({0x90, 0x3C, 0x64, 0x00}), bytes({0x90, 0x3C, 0x64})},
        {bytes({0xC2, 0x05}), bytes({0xC2, 0x05})},
        {bytes({0xF3, 0x01}), bytes({0xF3, 0x01})},
        {bytes({0x90, 0x3C, 0x64, 0x3E, 0x64}), bytes({0x90, 0x3C, 0x64, 0x3E, 0x64})},
        {largestDump(), largestDump()},
        {sysex(4096), sysex(4096)},
    };
    QList<QByteArray> expected;
    for (const auto& [sent, arrives] : cases) {
        EXPECT_TRUE(send(sent));
        expected.append(arrives);
    }
    ASSERT_TRUE(sink.waitForCount(expected.size(), 5000));
    EXPECT_EQ(sink.messages(), expected);
}

TEST_F(WinMIDIVirtual, InputReachesObserversOnceAndWhole)
{
    play(bytes({0x91, 0x40, 0x7F}));
    play(bytes({0xF8})); // real time: not for the observers
    play(largestDump());
    const QByteArray big = sysex(20 * 1024); // five input buffers
    play(big);
    ASSERT_TRUE(observer.waitForCount(3, 5000));
    ASSERT_TRUE(device->waitIdle(5000));
    // A channel message comes as 4 bytes, padded with zeros.
    EXPECT_EQ(observer.messages(), (QList<QByteArray>{bytes({0x91, 0x40, 0x7F, 0x00}), largestDump(), big}));
}

// Records go round the ring's end with their head or their bytes cut in
// two, at every place: each message still arrives once, whole, in order.
TEST_F(WinMIDIVirtual, RecordsCutByTheRingsEndArriveWhole)
{
    constexpr long kHead = 8; // buffer number and byte count
    long pos = 0;             // where the next record starts in the ring
    QList<QByteArray> sent;
    const auto playLong = [&](int total) {
        const QByteArray m = sysex(total, int(sent.size()));
        play(m);
        sent.append(m);
        pos = (pos + kHead + total) % TWinMIDI::kRingSize;
    };
    for (long cut = 1; cut <= 12; ++cut) {
        while (TWinMIDI::kRingSize - pos > 2100)
            playLong(1000);
        // This record leaves `cut` bytes before the end for the next one.
        playLong(int(TWinMIDI::kRingSize - pos - cut - kHead));
        ASSERT_EQ(TWinMIDI::kRingSize - pos, cut);
        playLong(300);
    }
    ASSERT_TRUE(observer.waitForCount(sent.size(), 20000));
    ASSERT_TRUE(device->waitIdle(5000));
    EXPECT_EQ(observer.messages(), sent);
}

TEST_F(WinMIDIVirtual, SysExInThreePiecesArrivesOnce)
{
    const QByteArray whole = sysex(600);
    for (const QByteArray& piece : {whole.left(200), whole.mid(200, 200), whole.mid(400)})
        ASSERT_TRUE(device->sendPiece(data(piece), size_t(piece.size())));
    ASSERT_TRUE(observer.waitForCount(1, 5000));
    ASSERT_TRUE(device->waitIdle(5000));
    EXPECT_EQ(observer.messages(), QList<QByteArray>{whole});
}

// A short message that comes between two pieces of a dump: a clock or
// active-sensing byte is no part of the dump (and its record's padding is
// no data of it); a channel message reaches the observers by itself and the
// dump still arrives whole after it.
TEST_F(WinMIDIVirtual, ShortMessageBetweenTwoPiecesOfADump)
{
    const QByteArray first = bytes({0xF0, 0x43, 0x10, 0x01, 0x02});
    const QByteArray rest = bytes({0x03, 0x04, 0xF7});
    const QByteArray dump = bytes({0xF0, 0x43, 0x10, 0x01, 0x02, 0x03, 0x04, 0xF7});
    const struct {
        QByteArray between;
        QList<QByteArray> arrives;
    } cases[] = {
        {bytes({0xF8}), {dump}},
        {bytes({0xFE}), {dump}},
        {bytes({0x91, 0x40, 0x7F}), {bytes({0x91, 0x40, 0x7F, 0x00}), dump}},
    };
    for (const auto& c : cases) {
        observer.clear();
        ASSERT_TRUE(device->sendPiece(data(first), size_t(first.size())));
        play(c.between);
        ASSERT_TRUE(device->sendPiece(data(rest), size_t(rest.size())));
        ASSERT_TRUE(observer.waitForCount(size_t(c.arrives.size()), 5000)) << c.between.toHex().constData();
        ASSERT_TRUE(device->waitIdle(5000));
        EXPECT_EQ(observer.messages(), c.arrives) << c.between.toHex().constData();
    }
}

TEST_F(WinMIDIVirtual, TenThousandShortMessagesAtControllerPaceArriveInOrder)
{
    // Out through the transport, back in through the device's loopback.
    device->setLoopback(true);
    expectStreamLoopsBackInOrder(10000);
}

TEST_F(WinMIDIVirtual, MessageLongerThanTheOutputBufferIsRefused)
{
    EXPECT_FALSE(send(sysex(4097)));
    EXPECT_FALSE(send(sysex(20 * 1024)));
    EXPECT_TRUE(send(largestDump()));
    ASSERT_TRUE(sink.waitForCount(1, 5000));
    ASSERT_TRUE(device->waitIdle(5000));
    EXPECT_EQ(sink.messages(), QList<QByteArray>{largestDump()});
}

TEST_F(WinMIDIVirtual, SenderWaitsForABufferWhileAllEightAreInFlight)
{
    device->setOutputStalled(true);
    for (int i = 0; i < TWinMIDI::kOutputBuffers; ++i)
        ASSERT_TRUE(send(sysex(100, i)));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        device->setOutputStalled(false);
    });
    const auto start = Clock::now();
    EXPECT_TRUE(send(sysex(100, 8)));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(100));
    release.join();
    ASSERT_TRUE(sink.waitForCount(9, 5000));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(sink.messages()[i], sysex(100, i));
}

TEST_F(WinMIDIVirtual, WaitForABufferHasALimit)
{
    transport->setOutputBufferWait(200);
    device->setOutputStalled(true);
    for (int i = 0; i < TWinMIDI::kOutputBuffers; ++i)
        ASSERT_TRUE(send(sysex(100, i)));
    const auto start = Clock::now();
    EXPECT_FALSE(send(sysex(100, 8)));
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
    // A short message needs no buffer; the long ones in flight still go.
    EXPECT_TRUE(send(bytes({0x90, 0x3C, 0x64})));
    device->setOutputStalled(false);
    ASSERT_TRUE(sink.waitForCount(9, 5000));
    EXPECT_TRUE(send(sysex(100, 9)));
    ASSERT_TRUE(sink.waitForCount(10, 5000));
    EXPECT_EQ(sink.messages()[7], sysex(100, 7));
    EXPECT_EQ(sink.messages()[8], bytes({0x90, 0x3C, 0x64}));
    EXPECT_EQ(sink.messages()[9], sysex(100, 9));
}

TEST_F(WinMIDIVirtual, OpeningAndClosing)
{
    void* in = transport->openInput(0);
    EXPECT_NE(in, nullptr); // below 1 only answers the current handle
    EXPECT_EQ(transport->closeInput(), 0);
    EXPECT_EQ(transport->closeInput(), -1);
    EXPECT_EQ(transport->openInput(0), nullptr);
    EXPECT_FALSE(device->send(data(bytes({0x90, 1, 1})), 3)); // nobody listens
    EXPECT_EQ(transport->closeOutput(), 0);
    EXPECT_EQ(transport->closeOutput(), -1);
    EXPECT_FALSE(send(bytes({0x90, 0x3C, 0x64})));
    EXPECT_FALSE(device->inputOpen());
    EXPECT_FALSE(device->outputOpen());

    EXPECT_EQ(transport->openInput(99), nullptr);
    EXPECT_EQ(transport->openOutput(99), nullptr);

    // Opened again, input flows again.
    ASSERT_NE(transport->openInput(inDevice), nullptr);
    play(sysex(10));
    ASSERT_TRUE(observer.waitForCount(1, 5000));
    EXPECT_EQ(observer.messages(), QList<QByteArray>{sysex(10)});
}

// An observer that answers every message through the same transport, as a
// peer answering a request does, while input is being closed.
TEST_F(WinMIDIVirtual, ClosingInputWhileAnObserverSendsDoesNotHang)
{
    struct Answering : TMIDIReaderRefConInterface {
        TWinMIDI* transport = nullptr;
        std::atomic<int> reads{0};
        int read(int, const unsigned char*, bool, bool) override
        {
            const unsigned char answer[3] = {0x80, 0x3C, 0x00};
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            transport->outputData(3, answer);
            ++reads;
            return 3;
        }
    } answering;
    answering.transport = transport;
    transport->registerMIDIobserver(&answering);
    for (int i = 0; i < 2000; ++i)
        play(bytes({0x90, 0x3C, i % 128}));
    while (answering.reads.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto closing = std::async(std::launch::async, [&] { return transport->closeInput(); });
    ASSERT_EQ(closing.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(closing.get(), 0);
}

TEST_F(WinMIDIVirtual, ClosingWithBuffersInFlightReturnsThem)
{
    device->setOutputStalled(true);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(send(sysex(50, i)));
    EXPECT_EQ(transport->closeOutput(), 0);
    device->setOutputStalled(false);
    EXPECT_TRUE(device->waitIdle(2000));
    EXPECT_TRUE(sink.messages().isEmpty());
    EXPECT_FALSE(device->outputOpen());
}

TEST_F(WinMIDIVirtual, UnpluggedDeviceFailsSendingWithoutHarm)
{
    device.reset();
    EXPECT_FALSE(send(bytes({0x90, 0x3C, 0x64})));
    EXPECT_FALSE(send(largestDump()));
    EXPECT_EQ(transport->closeOutput(), 0);
    EXPECT_EQ(transport->closeInput(), 0);
}

} // namespace

namespace {

// Does one thing to the transport from inside its first delivery, on the
// push thread, then records what comes after.
struct ActingObserver : TMIDIReaderRefConInterface {
    std::function<void()> act;
    std::atomic<int> reads{0};
    std::atomic<bool> acted{false};
    int read(int length, const unsigned char*, bool, bool) override
    {
        if (!acted.exchange(true) && act)
            act();
        ++reads;
        return length;
    }
};

bool waitFor(const std::function<bool()>& done, int ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

TEST_F(WinMIDIVirtual, AnObserverClosesInputFromThePushThread)
{
    ActingObserver closer;
    std::atomic<int> closed{-2};
    closer.act = [&] { closed = transport->closeInput(); };
    transport->registerMIDIobserver(&closer);
    play(bytes({0x90, 0x3C, 0x64}));
    ASSERT_TRUE(waitFor([&] { return closed.load() != -2; }, 5000));
    EXPECT_EQ(closed.load(), 0);
    EXPECT_TRUE(waitFor([&] { return !device->inputOpen(); }, 5000));
    EXPECT_EQ(transport->closeInput(), -1);
    // Input opens again with a push thread of its own.
    ASSERT_NE(transport->openInput(inDevice), nullptr);
    const size_t before = observer.count();
    play(largestDump());
    EXPECT_TRUE(observer.waitForCount(before + 1, 5000));
}

TEST_F(WinMIDIVirtual, TheLastReferenceGoesFromInsideADelivery)
{
    // Alone, and after the same delivery closed input.
    for (const bool closeFirst : {false, true}) {
        if (!transport)
            openPorts("Corliss Synth<[Inp]>", "Corliss Synth<[Out]>");
        ActingObserver releaser;
        TWinMIDI* t = transport;
        transport = nullptr; // the observer gives the fixture's reference back
        releaser.act = [t, closeFirst] {
            if (closeFirst)
                t->closeInput();
            t->Release();
        };
        t->registerMIDIobserver(&releaser);
        play(bytes({0x90, 0x3C, 0x64}));
        play(bytes({0x90, 0x3E, 0x64}));
        ASSERT_TRUE(waitFor([&] { return releaser.acted.load(); }, 5000)) << closeFirst;
        // Once the delivery has returned the transport goes and closes the device.
        EXPECT_TRUE(waitFor([&] { return !device->inputOpen() && !device->outputOpen(); }, 5000)) << closeFirst;
        EXPECT_EQ(releaser.reads.load(), 1) << closeFirst;
        if (accessor)
            accessor->Release();
        accessor = nullptr;
    }
}

TEST_F(WinMIDIVirtual, LongInputThatFindsNoRoomInTheRingStillGivesItsBufferBack)
{
    // The push thread is held inside a delivery while the ring fills with
    // short messages; long messages then find no room at all.
    std::promise<void> letGo;
    std::shared_future<void> released = letGo.get_future().share();
    ActingObserver holder;
    holder.act = [released] { released.wait(); };
    transport->registerMIDIobserver(&holder);
    play(bytes({0x90, 0x3C, 0x64}));
    ASSERT_TRUE(waitFor([&] { return holder.acted.load(); }, 5000));
    for (int i = 0; i < TWinMIDI::kRingSize / 8 + 16; ++i)
        play(bytes({0xB0, 0x07, i % 128}));
    // As many long messages as the device has buffers: each one's record is lost.
    for (int i = 0; i < TWinMIDI::kInputBuffers; ++i)
        play(sysex(100, i));
    ASSERT_TRUE(device->waitIdle(20000));
    letGo.set_value();
    ASSERT_TRUE(waitFor([&] { return holder.reads.load() > TWinMIDI::kRingSize / 8 - 2 * TWinMIDI::kInputBuffers; },
                        20000));
    // Input still works: the device got its buffers back.
    const QByteArray probe = sysex(300, 7);
    play(probe);
    EXPECT_TRUE(waitFor([&] { return observer.messages().contains(probe); }, 5000));
}
