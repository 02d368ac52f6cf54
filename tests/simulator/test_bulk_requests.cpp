// The request side of the bulk engine: the request forms and their
// stepping, the header test and the receive progress.

#include "SimRig.h"

#include <algorithm>

namespace {

class Requests : public SimRig {};

TEST_F(Requests, RequestIntervalFormsAndTheSevenBitClamp)
{
    struct Case {
        int interval;
        const char* message;
    };
    const Case cases[] = {
        {-1, "f07d204f0e0000f7"},
        {0, "f07d204f12000000f7"},
        {5, "f07d204f12000005f7"},
        {127, "f07d204f1200007ff7"},
        {128, "f07d204f1200007ff7"},
        {500, "f07d204f1200007ff7"},
    };
    sim.setFault(CSimInstrument::Fault::NoReply);
    for (const Case& c : cases) {
        port.sent.clear();
        bulk().requestUserVoiceBulk(0, c.interval);
        ASSERT_EQ(port.sent.size(), 1) << c.interval;
        EXPECT_EQ(port.sent[0].toHex(), QByteArray(c.message)) << c.interval;
        EXPECT_EQ(CBulk::requestInterval(), c.interval);
        bulk().stopBulkRequest();
    }
}

TEST_F(Requests, EachVaryingByteIsSteppedOneRequestAtATime)
{
    EXPECT_EQ(bulk().requestCount(0), 128);
    EXPECT_EQ(bulk().requestCount(2), 32);
    EXPECT_EQ(bulk().requestCount(6), 480);
    sim.fillVoices(1);
    bulk().requestUserVoiceBulk(2, -1);
    // One request, then the next only when the answer's footer has come.
    ASSERT_EQ(port.sent.size(), 1);
    while (!answers.empty())
        pump(1);
    ASSERT_EQ(port.sent.size(), 32);
    for (int v = 0; v < 32; ++v)
        EXPECT_EQ(port.sent[v], QByteArray::fromHex("f07d204f0e2000f7").replace(6, 1, QByteArray(1, char(v))));
    EXPECT_EQ(bulk().requestsSent(), 32);
}

TEST_F(Requests, ProgressIsNeverAboveNinetyNineBeforeTheEndAndHundredOnce)
{
    sim.fillVoices(2);
    bulk().requestUserVoiceBulk(6, -1);
    pump();
    ASSERT_FALSE(rcvProgress.isEmpty());
    EXPECT_EQ(rcvProgress.count(100), 1);
    EXPECT_EQ(rcvProgress.last(), 100);
    for (int i = 0; i + 1 < rcvProgress.size(); ++i)
        EXPECT_LE(rcvProgress[i], 99);
}

TEST_F(Requests, HeaderTestChecksTheDeviceByte)
{
    sim.fillVoices(3);
    int received = 0;
    bulk().connect(&bulk(), &CBulk::bulkRecieved, [&] { ++received; });
    bulk().requestUserVoiceBulk(2, -1);
    ASSERT_FALSE(answers.empty());
    QByteArray header = answers.front();
    answers.clear();
    // 7F at the device position would need a header byte of 70; ours is 00.
    QByteArray broadcast = header;
    broadcast[2] = char(0x7F);
    QByteArray otherDevice = header;
    otherDevice[2] = char(0x05);
    for (const QByteArray& m : {broadcast, otherDevice})
        bulk().receiveMIDI(reinterpret_cast<const unsigned char*>(m.constData()), int(m.size()));
    EXPECT_EQ(received, 0);
    bulk().receiveMIDI(reinterpret_cast<const unsigned char*>(header.constData()), int(header.size()));
    EXPECT_EQ(received, 1);
    bulk().stopBulkRequest();
}

TEST_F(Requests, ARepeatedVoiceIsNotStoredAgain)
{
    sim.fillVoices(4);
    bulk().requestUserVoiceBulk(2, -1);
    // Voice 0's answer: header, 80 dumps, footer.
    const int perVoice = 82;
    std::deque<QByteArray> first(answers.begin(), answers.begin() + perVoice);
    pump(perVoice);
    const QByteArray stored = editorVoice(2, 0);
    // The instrument's voice 0 changes, and its old answer comes again.
    sim.fillVoices(99);
    for (QByteArray& m : first)
        answers.push_front(m);
    std::reverse(answers.begin(), answers.begin() + perVoice);
    pump(perVoice);
    EXPECT_EQ(editorVoice(2, 0), stored);
    EXPECT_TRUE(errors.isEmpty());
    bulk().stopBulkRequest();
}

// The engine looks for a dump's block where the last one ended; dumps in
// another order must land in the same places.
TEST_F(Requests, TheDumpsOfAVoiceInAnyOrderStoreTheSameVoice)
{
    sim.fillVoices(5);
    bulk().requestUserVoiceBulk(0, -1);
    const int voices = 4;
    for (int v = 0; v < voices; ++v) {
        ASSERT_GT(answers.size(), 3u);
        const auto first = answers.begin() + 1;
        const auto last = answers.end() - 1; // the footer stays last
        if (v == 0)
            std::reverse(first, last);
        else if (v == 1)
            std::rotate(first, first + (last - first) / 2, last);
        else if (v == 2)
            std::swap(*first, *(first + 1));
        const int count = static_cast<int>(answers.size());
        ASSERT_EQ(pump(count), count);
    }
    for (int v = 0; v < voices; ++v)
        EXPECT_EQ(editorVoice(0, v), sim.voice(0, v)) << v;
    EXPECT_TRUE(errors.isEmpty());
    bulk().stopBulkRequest();
}

TEST_F(Requests, AfterAStopNobodyHearsTheEngine)
{
    bulk().stopBulkRequest();
    bulk().requestUserVoiceBulk(2, -1);
    pump();
    EXPECT_TRUE(rcvProgress.isEmpty());
    EXPECT_EQ(bulk().state(), CBulk::kIdle);
}

} // namespace
