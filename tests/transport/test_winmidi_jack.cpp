// The direct transport over real JACK MIDI ports of a private server.

#include "JackTestSupport.h"
#include "TransportFixture.h"

#include <winmm_midi.h>

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kPeer = "corliss-peer";
const QString kPeerInput = "corliss-peer:out<[Inp]>"; // what we read, the peer sends
const QString kPeerOutput = "corliss-peer:in<[Out]>";

class WinMIDIJack : public JackSuite<TransportOnPorts> {
protected:
    void SetUp() override
    {
        if (!s_running)
            GTEST_SKIP() << "no JACK server: " << s_why;
        ASSERT_TRUE(peer.open(kPeer));
        openPorts(kPeerInput, kPeerOutput);
    }
    void TearDown() override
    {
        TransportOnPorts::TearDown();
        peer.close();
    }

    JackPeer peer;
};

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
    // Out through the transport, looped back by the peer, in again.
    peer.setLoopback(true);
    expectStreamLoopsBackInOrder(10000);
}

} // namespace
