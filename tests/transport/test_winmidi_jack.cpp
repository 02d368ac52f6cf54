// The direct transport over real JACK MIDI ports of a private server.

#include "JackTestSupport.h"
#include "TransportTestSupport.h"

#include <TWinMIDI.h>
#include <UniIMIDIPortAccessor.h>
#include <winmm_midi.h>

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kPeer = "corliss-peer";
const QString kPeerInput = "corliss-peer:out<[Inp]>"; // what we read, the peer sends
const QString kPeerOutput = "corliss-peer:in<[Out]>";

class WinMIDIJack : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new JackServer;
        s_running = s_server->start(&s_why);
        winmmSetBackend(MidiBackend::Jack);
    }
    static void TearDownTestSuite()
    {
        winmmShutdown();
        s_server->stop();
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        if (!s_running)
            GTEST_SKIP() << "no JACK server: " << s_why;
        ASSERT_TRUE(peer.open(kPeer));
        accessor = MIDIPortAccessor(kOrganisation, kApplication);
        ASSERT_NE(accessor, nullptr);
        inDevice = deviceNumber(accessor, kPeerInput, false);
        outDevice = deviceNumber(accessor, kPeerOutput, true);
        ASSERT_GT(inDevice, 0);
        ASSERT_GT(outDevice, 0);
        transport = static_cast<TWinMIDI*>(MIDITransportInstance(accessor));
        ASSERT_NE(transport, nullptr);
        transport->registerMIDIobserver(&observer);
        ASSERT_NE(transport->openInput(inDevice), nullptr);
        ASSERT_NE(transport->openOutput(outDevice), nullptr);
    }
    void TearDown() override
    {
        if (transport)
            transport->Release();
        if (accessor)
            accessor->Release();
        peer.close();
    }
    bool send(const QByteArray& m) { return transport->outputData(int(m.size()), data(m)); }

    static JackServer* s_server;
    static bool s_running;
    static std::string s_why;

    IsolatedSettings settings;
    JackPeer peer;
    RecordingReader observer;
    IMIDIPortAccessor* accessor = nullptr;
    TWinMIDI* transport = nullptr;
    int inDevice = 0;
    int outDevice = 0;
};

JackServer* WinMIDIJack::s_server = nullptr;
bool WinMIDIJack::s_running = false;
std::string WinMIDIJack::s_why;

TEST_F(WinMIDIJack, PortsAreFoundByNameAndOurOwnStayOut)
{
    // Our ports are open now; a new listing still shows only the peer's, at
    // the same numbers.
    IMIDIPortAccessor* again = MIDIPortAccessor(kOrganisation, kApplication);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->plugs(false).values(), QStringList{QStringLiteral("%1;%2").arg(inDevice).arg(kPeerInput)});
    EXPECT_EQ(again->plugs(true).values(), QStringList{QStringLiteral("%1;%2").arg(outDevice).arg(kPeerOutput)});
    again->Release();
}

TEST_F(WinMIDIJack, SysExInThreePiecesAndTheLargestDumpArriveOnceWhole)
{
    const QByteArray whole = sysex(600);
    peer.play({whole.left(200), whole.mid(200, 200), whole.mid(400)});
    peer.play({largestDump()});
    ASSERT_TRUE(observer.waitForCount(2, 5000));
    EXPECT_EQ(observer.messages(), (QList<QByteArray>{whole, largestDump()}));

    ASSERT_TRUE(send(largestDump()));
    ASSERT_TRUE(send(bytes({0x90, 0x3C, 0x64})));
    ASSERT_TRUE(peer.waitForReceived(2, 5000));
    EXPECT_EQ(peer.received(), (QList<QByteArray>{largestDump(), bytes({0x90, 0x3C, 0x64})}));
}

TEST_F(WinMIDIJack, LongInputArrivesWhole)
{
    const QByteArray big = sysex(20 * 1024);
    peer.play({big});
    ASSERT_TRUE(observer.waitForCount(1, 5000));
    EXPECT_EQ(observer.messages(), QList<QByteArray>{big});
}

// RtMidi's JACK output drops a message longer than its ring without a word;
// the device layer refuses it instead.
TEST_F(WinMIDIJack, MessageTooLongForJackIsRefusedNotDropped)
{
    transport->closeOutput();
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, UINT(outDevice - 1), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR) << midiLastErrorText();
    const size_t limit = winmmBackendMessageLimit(MidiBackend::Jack);
    ASSERT_GT(limit, 4096u);

    QByteArray tooLong = sysex(20 * 1024);
    MIDIHDR h{};
    h.lpData = tooLong.data();
    h.dwBufferLength = DWORD(tooLong.size());
    ASSERT_EQ(midiOutPrepareHeader(out, &h, sizeof(h)), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutLongMsg(out, &h, sizeof(h)), MMSYSERR_INVALPARAM);
    EXPECT_NE(std::string(midiLastErrorText()), "");

    QByteArray longest = sysex(int(limit), 3);
    h.lpData = longest.data();
    h.dwBufferLength = DWORD(longest.size());
    ASSERT_EQ(midiOutLongMsg(out, &h, sizeof(h)), MMSYSERR_NOERROR);
    ASSERT_TRUE(peer.waitForReceived(1, 5000));
    EXPECT_EQ(peer.received(), QList<QByteArray>{longest});
    EXPECT_EQ(midiOutUnprepareHeader(out, &h, sizeof(h)), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
}

TEST_F(WinMIDIJack, TenThousandShortMessagesAtControllerPaceArriveInOrder)
{
    peer.setLoopback(true);
    constexpr int kCount = 10000;
    const auto start = Clock::now();
    for (int i = 0; i < kCount; ++i) {
        ASSERT_TRUE(send(bytes({0xB0 | (i % 16), (i / 16) % 128, i % 128})));
        if (i % 4 == 3)
            std::this_thread::sleep_until(start + std::chrono::milliseconds(i / 4));
    }
    ASSERT_TRUE(observer.waitForCount(kCount, 10000)) << observer.count();
    const std::vector<RecordingReader::Read> reads = observer.reads();
    ASSERT_EQ(reads.size(), size_t(kCount));
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(reads[size_t(i)].bytes, bytes({0xB0 | (i % 16), (i / 16) % 128, i % 128, 0})) << i;
}

} // namespace
