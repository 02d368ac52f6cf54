// The remote road through the shipped code: input on the remote port pair of
// the real memory API reaches the facade, behind the remote-control gate,
// and through it the manager, the real parameter memory and the bank table.

#include "RemoteTestSupport.h"

#include <AddOnRig.h>
#include <CPrmCtrl.h>
#include <CSynthMemory.h>

#include <QSignalSpy>

namespace {

// Opens (or shuts) the remote-control gate before the core is made, so the
// memory map links the bank table as it is created.
struct Gate {
    explicit Gate(bool open) { RemoteGate::openForTests(open); }
    ~Gate() { RemoteGate::openForTests(false); }
};

class RemoteThroughMemAPI : public ::testing::Test {
protected:
    explicit RemoteThroughMemAPI(bool open = false) : gate(open) {}

    void SetUp() override
    {
        ASSERT_TRUE(core.ready());
        ASSERT_EQ(core.api()->MAPI_attachMIDIPorts(&remotePort, &core.prefs, 1, &core.services), S_OK);
        ctrl = core.api()->synth()->controller();
        ASSERT_NE(ctrl, nullptr);
        configureTestSurface(ctrl->remoteCtrl());
        ctrl->setRemoteAvailable(1);
    }

    void input(const Bytes& b)
    {
        core.api()->MAPI_receivePortMIDI(1, b.data(), static_cast<quint32>(b.size()), 0, true);
    }
    // Remote mode on, then the surface's voice page.
    void openVoicePage()
    {
        input({0x90, noteOf(41), 127});
        ctrl->remoteCtrl().m_cCurrentTreeRoute = route({1, 1, 0});
        core.port.clear();
        remotePort.clear();
    }
    int part1(uint8_t low)
    {
        const uint8_t a[3] = {0x37, 0x00, low};
        uint8_t data[4] = {};
        return ctrl->readParamData(0, a, data) ? data[0] : -1;
    }

    Gate gate;
    // Outlives the core: its teardown turns the mode lamp off through it.
    CapturingMIDIPort remotePort;
    testsupport::CoreRig core;
    CPrmCtrl* ctrl = nullptr;
};

TEST_F(RemoteThroughMemAPI, ShutGateChangesAndSendsNothing)
{
    ASSERT_FALSE(ctrl->remoteControlAvailable());
    EXPECT_EQ(ctrl->remoteCtrl().voiceBanks(), nullptr);
    QSignalSpy focus(core.document(), SIGNAL(remoteControlFocus(int, int, int)));
    const int msb = part1(0), lsb = part1(1);
    for (const Bytes& b : {Bytes{0x90, noteOf(41), 127}, Bytes{0xB0, 0x10, 0x01}, Bytes{0xE2, 0x00, 0x20}})
        input(b);
    EXPECT_EQ(ctrl->remoteCtrl().m_iRemoteMode, 0);
    EXPECT_TRUE(remotePort.sent().isEmpty());
    EXPECT_TRUE(core.port.sent().isEmpty());
    EXPECT_EQ(part1(0), msb);
    EXPECT_EQ(part1(1), lsb);
    QCoreApplication::processEvents();
    EXPECT_EQ(focus.count(), 0);
}

class OpenGate : public RemoteThroughMemAPI {
protected:
    OpenGate() : RemoteThroughMemAPI(true) {}
};

TEST_F(OpenGate, SelectsAVoiceInTheRealMemoryAndReportsTheFocus)
{
    // The bank link was made when the memory map was created.
    ASSERT_NE(ctrl->remoteCtrl().voiceBanks(), nullptr);
    openVoicePage();
    ASSERT_EQ(part1(0), 63);
    ASSERT_EQ(part1(1), 8);
    QSignalSpy focus(core.document(), SIGNAL(remoteControlFocus(int, int, int)));

    // One step on the bank field: the next bank of the table, program 0.
    input({0xB0, 0x10, 0x01});
    EXPECT_EQ(part1(0), 63);
    EXPECT_EQ(part1(1), 9);
    EXPECT_EQ(part1(2), 0);
    const QList<QByteArray> sent = core.port.sent();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(static_cast<uint8_t>(sent[1].at(sent[1].size() - 2)), 9);
    // The focus reaches the windows on the GUI thread.
    if (focus.isEmpty())
        focus.wait(2000);
    ASSERT_EQ(focus.count(), 1);
    EXPECT_EQ(focus.at(0), (QList<QVariant>{0x37, 0x00, 0x00}));
}

// A project stream that cannot be read still reloads the edit buffer, and
// the surface is refreshed to show it.
TEST_F(OpenGate, AFailedStreamLoadStillRefreshesTheSurface)
{
    openVoicePage();
    EXPECT_FALSE(core.api()->synth()->loadFromIStream(nullptr));
    EXPECT_FALSE(remotePort.sent().isEmpty());
}

} // namespace
