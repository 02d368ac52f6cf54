// The transport's receiver: channel messages, system exclusive in pieces,
// observers and message lengths.

#include "ReceiverOnly.h"
#include "TransportTestSupport.h"

#include <gtest/gtest.h>

namespace {

class TransportReceive : public ::testing::Test {
protected:
    // The transport is made with new because its life is counted: it starts with one reference,
    // which TearDown gives back. An answer other than 0 there means that a test left a reference
    // behind. TearDown runs before the fixture's members go, so the observer outlives the
    // transport's last use of it.
    void SetUp() override
    {
        transport = new ReceiverOnly;
        transport->registerMIDIobserver(&observer);
    }
    void TearDown() override { EXPECT_EQ(transport->Release(), 0); }

    ReceiverOnly* transport = nullptr;
    RecordingReader observer;
};

TEST_F(TransportReceive, SysExInThreePiecesReachesEachObserverOnceWhole)
{
    RecordingReader second;
    transport->registerMIDIobserver(&second);
    transport->registerMIDIobserver(&observer); // a second registration changes nothing

    const QByteArray whole = sysex(300);
    transport->feed(whole.left(100));
    transport->feed(whole.mid(100, 100));
    // 200 of the 300 bytes are in, but no F7 yet, so nothing may have been delivered.
    EXPECT_EQ(observer.count(), 0u);
    transport->feed(whole.mid(200));

    ASSERT_EQ(observer.messages(), QList<QByteArray>{whole});
    EXPECT_TRUE(observer.reads()[0].pieces);
    EXPECT_EQ(second.messages(), QList<QByteArray>{whole});
}

// The bytes of a channel message arrive as they were handed over: the note keeps its padding byte
// and stays 4 bytes long, the controller message stays 3.
TEST_F(TransportReceive, ChannelMessagesGoAtOnceAndSystemShortMessagesAreDropped)
{
    transport->feed(bytes({0x90, 0x3C, 0x64, 0x00}));
    transport->feed(bytes({0xF8, 0x00, 0x00, 0x00})); // clock
    transport->feed(bytes({0xF3, 0x01, 0x00, 0x00})); // song select
    transport->feed(bytes({0xB1, 0x07, 0x7F}));
    EXPECT_EQ(observer.messages(),
              (QList<QByteArray>{bytes({0x90, 0x3C, 0x64, 0x00}), bytes({0xB1, 0x07, 0x7F})}));
}

// The note overtakes the dump, because it is complete while the dump still waits for its last 12
// bytes. Those must then join the first 8 as if nothing had come between.
TEST_F(TransportReceive, ChannelMessageInsidePendingSysExDoesNotBreakIt)
{
    const QByteArray whole = sysex(20);
    transport->feed(whole.left(8));
    transport->feed(bytes({0x80, 0x3C, 0x00}));
    transport->feed(whole.mid(8));
    EXPECT_EQ(observer.messages(), (QList<QByteArray>{bytes({0x80, 0x3C, 0x00}), whole}));
}

TEST_F(TransportReceive, ContinuationWithoutStartIsDropped)
{
    transport->feed(bytes({0x01, 0x02, 0x03}));
    // Even the F7 delivers nothing here, since no F0 opened a message.
    transport->feed(bytes({0x04, 0xF7}));
    EXPECT_EQ(observer.count(), 0u);
    // Reading goes on normally afterwards.
    const QByteArray whole = sysex(10);
    transport->feed(whole);
    EXPECT_EQ(observer.messages(), QList<QByteArray>{whole});
}

// With the flag off, no F0 is needed: 0x10 opens a message by itself, later pieces are added to
// it, and F7 closes it. So 11 22, then 33, then 44 F7 arrive as one message of five bytes.
TEST_F(TransportReceive, WithoutPiecesFlagAnyPieceStartsAMessage)
{
    transport->feed(bytes({0x10, 0x20, 0xF7}), false);
    EXPECT_EQ(observer.messages(), QList<QByteArray>{bytes({0x10, 0x20, 0xF7})});
    EXPECT_FALSE(observer.reads()[0].pieces);

    observer.clear();
    transport->feed(bytes({0x11, 0x22}), false);
    transport->feed(bytes({0x33}), false);
    EXPECT_EQ(observer.count(), 0u);
    transport->feed(bytes({0x44, 0xF7}), false);
    EXPECT_EQ(observer.messages(), QList<QByteArray>{bytes({0x11, 0x22, 0x33, 0x44, 0xF7})});
}

// A dump that starts while another is unfinished replaces it: the two are
// never merged into one message.
TEST_F(TransportReceive, NewSysExDropsTheUnfinishedOne)
{
    // The seeds differ so that a mixture would show: the data bytes of one dump start at 02, those
    // of the other at 03.
    const QByteArray broken = sysex(50, 1);
    const QByteArray next = sysex(40, 2);
    transport->feed(broken.left(30));
    // The F0 at the front of this piece is what discards the 30 bytes already waiting.
    transport->feed(next.left(10));
    transport->feed(next.mid(10));
    EXPECT_EQ(observer.messages(), QList<QByteArray>{next});

    // Also when the new one comes whole in one piece.
    observer.clear();
    transport->feed(broken.left(30));
    transport->feed(next);
    transport->feed(broken.mid(30)); // the tail of the dropped one has no start
    EXPECT_EQ(observer.messages(), QList<QByteArray>{next});
}

TEST_F(TransportReceive, TerminatedTransportDeliversNothing)
{
    transport->terminate();
    transport->feed(bytes({0x90, 0x3C, 0x64}));
    transport->feed(sysex(10));
    EXPECT_EQ(observer.count(), 0u);
}

// read() answers with the length it was given, even when it takes nothing, so the return value
// does not tell whether a message was delivered.
TEST_F(TransportReceive, EmptyOrMissingBytesAreIgnored)
{
    EXPECT_EQ(transport->read(0, nullptr, true, false), 0);
    EXPECT_EQ(transport->read(5, nullptr, true, false), 5);
    EXPECT_EQ(transport->read(-1, data(sysex(4)), true, false), -1);
    EXPECT_EQ(observer.count(), 0u);
}

// doEvent() takes no flag; the observer sees the message with the pieces flag set.
TEST_F(TransportReceive, DoEventDeliversAsPieces)
{
    transport->doEvent(sysex(6));
    ASSERT_EQ(observer.messages(), QList<QByteArray>{sysex(6)});
    EXPECT_TRUE(observer.reads()[0].pieces);
}

TEST(TransportMessageLength, ByStatus)
{
    // The length includes the status byte. Values below 0x80 are no status and count as 1, as does
    // F0, whose length cannot be told from its status.
    const std::pair<int, int> cases[] = {{0x80, 3}, {0x9F, 3}, {0xA0, 3}, {0xB5, 3}, {0xE0, 3}, {0xC3, 2},
                                         {0xD0, 2}, {0x00, 1}, {0x7F, 1}, {0xF0, 1}, {0xF1, 2}, {0xF2, 3},
                                         {0xF3, 2}, {0xF6, 1}, {0xF7, 1}, {0xF8, 1}, {0xFF, 1}};
    for (auto [status, length] : cases)
        EXPECT_EQ(TMIDITransport::midi_msg_length(static_cast<unsigned char>(status)), length) << std::hex << status;
}

TEST(TransportLifetime, ReferenceCount)
{
    // A new transport already holds one reference, hence 2 after the first AddRef(). The pointer
    // is not used again once Release() has answered 0.
    auto* t = new ReceiverOnly;
    EXPECT_TRUE(t->valid());
    EXPECT_EQ(t->AddRef(), 2);
    EXPECT_EQ(t->Release(), 1);
    EXPECT_EQ(t->Release(), 0);
}

} // namespace

// Continuation bytes that never end are given up past the bound, and the
// next message is received normally.
TEST_F(TransportReceive, EndlessSysExIsGivenUp)
{
    QByteArray start(1, char(0xF0));
    transport->feed(start);
    const QByteArray chunk(64 * 1024, char(0x11));
    // Because the test is made before each chunk is added, the loop stops only when more than
    // kMaxPendingSysEx data bytes have gone in, whatever the bound is.
    for (qsizetype fed = 0; fed <= TMIDITransport::kMaxPendingSysEx; fed += chunk.size())
        transport->feed(chunk);
    // If the bytes were still being kept, this F7 would complete them and the count would be 1.
    transport->feed(QByteArray(1, char(0xF7)));
    EXPECT_EQ(observer.count(), 0u);

    const QByteArray next = sysex(20);
    transport->feed(next);
    EXPECT_EQ(observer.messages(), QList<QByteArray>{next});
}

namespace {

// Drivers may hand over several messages in one buffer, or one message
// across two: each message reaches the observers once, whole.
TEST_F(TransportReceive, BuffersAreSplitIntoMessagesAndReassembled)
{
    const QByteArray a = sysex(12, 1);
    const QByteArray b = sysex(30, 2);
    const QByteArray noteOn = bytes({0x90, 0x3C, 0x64});
    const QByteArray noteOff = bytes({0x80, 0x3C, 0x00});
    const QByteArray program = bytes({0xC1, 0x05});
    // The buffers are fed one after the other; the expected messages must come in exactly this
    // order.
    struct Case {
        const char* what;
        QList<QByteArray> buffers;
        QList<QByteArray> expected;
    };
    // Two cases traced: a has 12 bytes, so in "a dump and a message across two buffers" the second
    // buffer brings its last 7 and then 90 3C, which waits for the 64 in the third. In "a dump cut
    // short by a system status", F3 discards the 10 bytes of b, its own data byte 01 is dropped as
    // well, and a is received whole.
    const Case cases[] = {
        {"three channel messages in one buffer", {noteOn + program + noteOff}, {noteOn, program, noteOff}},
        {"two dumps in one buffer", {a + b}, {a, b}},
        {"a dump between channel messages", {noteOn + a + noteOff}, {noteOn, a, noteOff}},
        {"the end of one dump and the start of the next", {a + b.left(10), b.mid(10)}, {a, b}},
        {"a dump and a message across two buffers", {a.left(5), a.mid(5) + noteOn.left(2), noteOn.mid(2)},
         {a, noteOn}},
        {"a channel message across two buffers", {noteOn.left(1), noteOn.mid(1) + program}, {noteOn, program}},
        {"clock bytes inside a dump are no part of it",
         {a.left(4) + bytes({0xF8}) + a.mid(4, 3), bytes({0xF8}) + a.mid(7)}, {a}},
        {"a channel message inside an unfinished dump goes at once",
         {b.left(10) + noteOn, b.mid(10)}, {noteOn, b}},
        {"a dump cut short by a system status is dropped", {b.left(10) + bytes({0xF3, 0x01}) + a}, {a}},
        {"a cut-off channel message dropped by a new status", {noteOn.left(2), program}, {program}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the record is cleared. The transport goes on from case to case, so bytes wrongly
        // left pending by one would spoil the next.
        observer.clear();
        for (const QByteArray& buffer : c.buffers)
            transport->feed(buffer);
        EXPECT_EQ(observer.messages(), c.expected);
    }
}

// The scan for the next status byte steps over data bytes several at a
// time: a status byte is found at every place of a long buffer.
TEST_F(TransportReceive, StatusBytesAreFoundAtEveryPlaceOfALongBuffer)
{
    const QByteArray dump = sysex(41, 3);
    const QByteArray next = sysex(19, 4);
    const QByteArray noteOn = bytes({0x90, 0x3C, 0x64});
    // The cut moves from k = 1, where just the F0 is in the first buffer, to k = 40, where just
    // the F7 is left for the second. The status byte of the note thus stands at each offset from 1
    // to 40, and the F0 of the next dump at 41 - k.
    for (int k = 1; k < dump.size(); ++k) {
        SCOPED_TRACE(k);
        observer.clear();
        transport->feed(dump.left(k) + noteOn);
        transport->feed(dump.mid(k) + next);
        EXPECT_EQ(observer.messages(), (QList<QByteArray>{noteOn, dump, next}));
        observer.clear();
        // Here the F7 itself stands at offset k with the note right behind it. At k = 1 the dump
        // is F0 F7 with no data at all, and it still counts as a message.
        transport->feed(sysex(k + 1, 5) + noteOn);
        EXPECT_EQ(observer.messages(), (QList<QByteArray>{sysex(k + 1, 5), noteOn}));
    }
}

} // namespace
