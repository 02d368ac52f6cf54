// The entry of remote messages: the gate, the remote-mode switch, what
// reaches the decoding, the focus handed back, and the mode LED at teardown.

#include "RemoteTestSupport.h"

#include <QObject>

namespace {

class Receiver : public QObject {
    Q_OBJECT
public:
    int calls = 0;
public slots:
    void open(int, int, int) { ++calls; }
};

// As the system ships, the gate is shut: input from the remote port sends
// nothing, focuses nothing and never turns remote mode on.
TEST(RemoteEntry, ClosedGateKeepsTheManagerIdle)
{
    RemoteGate::openForTests(false);
    CapturePort port;
    FakePrmAccess access;
    fillTestParams(access);
    CPrmCtrl ctrl;
    ctrl.setPort(&port, 1);
    ctrl.setRemoteAvailable(1);
    ctrl.setRemoteEnable(1);
    ctrl.setRemotePrmAccess(&access);
    configureTestSurface(ctrl.remoteCtrl());
    EXPECT_FALSE(ctrl.remoteControlAvailable());

    const Bytes inputs[] = {{0x90, noteOf(41), 127}, {0x90, noteOf(0), 127}, {0xE0, 0x7F, 0x7F},
                            {0xE8, 0x10, 0x10},       {0xB0, 0x10, 0x01},     {0x90, noteOf(44), 127},
                            {0x90, noteOf(12), 127},  {0xF0, 0x7D, 0x10}};
    for (int round = 0; round < 2; ++round) {
        for (const Bytes& in : inputs)
            EXPECT_EQ(RemoteGate::receiveRemoteMessage(&ctrl, in.data(), int(in.size())), nullptr);
    }
    EXPECT_EQ(ctrl.remoteCtrl().m_iRemoteMode, 0);

    Receiver r;
    EXPECT_FALSE(RemoteGate::connectOpenGuiWindow(&ctrl, &r, SLOT(open(int, int, int))));
    FakeVoiceBanks banks;
    RemoteGate::linkVoiceBanks(&ctrl, &banks);
    EXPECT_EQ(ctrl.remoteCtrl().voiceBanks(), nullptr);
    RemoteGate::refreshAfterLoad(&ctrl);
    ctrl.remoteCtrl().update(15);  // the document's and the bulk engine's call
    ctrl.remoteCtrl().update(0xFF);

    EXPECT_TRUE(port.sent.empty());
    EXPECT_TRUE(access.writes.empty());
    EXPECT_TRUE(access.partCalls.empty());
    EXPECT_EQ(r.calls, 0);
    for (const PART_INFO& p : ctrl.remoteCtrl().m_partInfo)
        EXPECT_EQ(p.faderMoved, 0);
}

TEST(RemoteEntry, OpenGateForwardsAndConnects)
{
    RemoteRig rig;
    EXPECT_TRUE(rig.ctrl.remoteControlAvailable());
    EXPECT_EQ(rig.mng.voiceBanks(), &rig.banks);
    Receiver r;
    EXPECT_TRUE(RemoteGate::connectOpenGuiWindow(&rig.ctrl, &r, SLOT(open(int, int, int))));
    // Short input is completed with zero bytes: a lone status byte.
    const uint8_t one[1] = {0x90};
    EXPECT_EQ(RemoteGate::receiveRemoteMessage(&rig.ctrl, one, 1), nullptr);
    EXPECT_EQ(rig.mng.m_keyInfo[0].pressValue, 0);
}

TEST(RemoteEntry, ModeButtonTurnsRemoteModeOnWithAFullRefresh)
{
    RemoteRig rig;
    rig.mng.m_partInfo[2].sounding = 0;
    rig.press(41);
    EXPECT_EQ(rig.mng.m_iRemoteMode, 1);
    EXPECT_EQ(rig.mng.m_bModeLedLit, 1);
    const std::vector<Bytes> sent = rig.takeSent();
    ASSERT_GT(sent.size(), 47u + 10u);
    // The LEDs first, then the select and channel LEDs.
    EXPECT_EQ(sent[0], led(0, 0));
    EXPECT_EQ(sent[46], led(51, 0));
    EXPECT_EQ(sent[47], led(0, 127));  // part 0 selected
    EXPECT_EQ(sent[48], led(9, 127));
    EXPECT_EQ(sent[50], led(11, 0));
    EXPECT_EQ(sent[56], led(17, 0));
    // Faders from the parameters (part p's level is 8 p), master last.
    EXPECT_EQ(sent[57], (Bytes{0xE0, 0x00, 0x00}));
    const uint32_t pos1 = 8 * 1023 / 127;
    const uint32_t w1 = (pos1 * 16383 + 511) / 1023;
    EXPECT_EQ(sent[58], (Bytes{0xE1, uint8_t(w1 & 0x7F), uint8_t(w1 >> 7)}));
    EXPECT_EQ(sent[65], (Bytes{0xE8, 0x7F, 0x7F}));
    // The display is drawn only when the current route leads to a window,
    // which it does not before the first full update.
    EXPECT_EQ(sent.back(), led(41, 127));
    EXPECT_EQ(sent.size(), 67u);

    // Pressed again while on: only the LED.
    rig.press(41);
    EXPECT_EQ(rig.takeSent(), std::vector<Bytes>{led(41, 127)});
}

TEST(RemoteEntry, LeaveButtonsEndRemoteModeWhenThePortIsPresent)
{
    for (const int button : {39, 40, 42, 43}) {
        RemoteRig rig;
        rig.enterRemote();
        rig.press(button);
        EXPECT_EQ(rig.mng.m_iRemoteMode, 0) << button;
        EXPECT_EQ(rig.takeSent(), std::vector<Bytes>{led(41, 0)});
        // Off: channel buttons do nothing.
        rig.press(9);
        EXPECT_TRUE(rig.port.sent.empty());
        EXPECT_EQ(rig.mng.m_partInfo[0].sounding, 127);
    }
    RemoteRig rig;
    rig.ctrl.setRemoteAvailable(0);
    rig.enterRemote();
    rig.press(40);
    EXPECT_EQ(rig.mng.m_iRemoteMode, 1);
    EXPECT_TRUE(rig.port.sent.empty());
}

TEST(RemoteEntry, WhatReachesTheDecoding)
{
    RemoteRig rig;
    rig.enterRemote();
    rig.send(0x91, noteOf(9), 127);  // second channel: ignored
    EXPECT_EQ(rig.mng.m_partInfo[0].sounding, 127);
    EXPECT_EQ(rig.mng.m_keyInfo[9].pressValue, 0);
    rig.send(0xB1, 0x10, 0x01);  // second channel: ignored
    rig.send(0xA0, 0x10, 0x01);
    EXPECT_TRUE(rig.port.sent.empty());

    // Pitch-Bend on any channel reaches the faders (and is applied at once).
    const uint8_t* focus = nullptr;
    rig.mng.receiveMIDI(0xE5, 0x00, 0x40, true, &focus);
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(adrsKey(focus), 0x37050Bu);
    EXPECT_EQ(rig.access.value(0x37, 5, 0x0B), 64u);

    // Unknown notes are dropped; releases count only for button 44.
    EXPECT_EQ(rig.mng.receiveMIDI(0x90, 0x7E, 127, true), nullptr);
    rig.mng.m_bShiftUsed = 1;
    rig.send(0x90, noteOf(12), 64);
    EXPECT_EQ(rig.mng.m_bShiftUsed, 1);
    EXPECT_EQ(rig.mng.m_partInfo[3].sounding, 127);
    rig.send(0x90, noteOf(44), 64);
    EXPECT_EQ(rig.mng.m_bShiftUsed, 0);
    rig.mng.m_bShiftUsed = 1;
    rig.send(0x90, noteOf(44), 0);
    EXPECT_EQ(rig.mng.m_bShiftUsed, 0);
    EXPECT_EQ(rig.mng.m_keyInfo[44].pressValue, 0);

    // A message that writes nothing hands back no focus.
    EXPECT_EQ(rig.mng.receiveMIDI(0x90, noteOf(45), 127, true), nullptr);
    EXPECT_EQ(rig.mng.receiveMIDI(0xB0, 0x30, 0x01, true), nullptr);
}

TEST(RemoteEntry, InputFromTheMainPortOnlyMovesFaders)
{
    RemoteRig rig;  // remote mode off
    rig.mng.receiveMIDI(0xE2, 0x70, 0x10, false);
    EXPECT_EQ(rig.mng.m_partInfo[2].faderPos, 135u);
    EXPECT_EQ(rig.mng.m_partInfo[2].faderMoved, 1);
    rig.mng.receiveMIDI(0xE8, 0xFF, 0xFF, false);
    EXPECT_EQ(rig.mng.m_uiMasterFader, 1023u);
    rig.mng.receiveMIDI(0x90, noteOf(9), 127, false);
    rig.mng.receiveMIDI(0xB0, 0x10, 0x01, false);
    EXPECT_EQ(rig.mng.m_partInfo[0].sounding, 127);
    EXPECT_EQ(rig.mng.m_encoderInfo[0].value, 0);
    EXPECT_TRUE(rig.port.sent.empty());
}

TEST(RemoteEntry, TeardownSwitchesTheModeLedOff)
{
    CapturePort port;
    {
        CPrmCtrl ctrl;
        ctrl.setPort(&port, 1);
        configureTestSurface(ctrl.remoteCtrl());
        ctrl.remoteCtrl().m_bModeLedLit = 1;
    }
    EXPECT_EQ(port.sent, std::vector<Bytes>{led(41, 0)});
    port.sent.clear();
    {
        CPrmCtrl ctrl;
        ctrl.setPort(&port, 1);
        configureTestSurface(ctrl.remoteCtrl());
    }
    {
        CPrmCtrl ctrl;
        ctrl.setPort(&port, 1);
        configureTestSurface(ctrl.remoteCtrl());
        ctrl.remoteCtrl().m_keyInfo.resize(41);
        ctrl.remoteCtrl().m_bModeLedLit = 1;
    }
    EXPECT_TRUE(port.sent.empty());
}

TEST(RemoteEntry, FreshManagerIsEmpty)
{
    CRemoteCtrlMng m(nullptr);
    EXPECT_TRUE(m.m_keyInfo.isEmpty());
    EXPECT_TRUE(m.m_windowInfo.isEmpty());
    EXPECT_TRUE(m.m_topWindowTree.isEmpty());
    EXPECT_TRUE(m.m_pMasterFaderAdrs.isEmpty());
    for (const auto& t : m.m_paramSelectCategory)
        EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(m.m_uiPendingFlags, 0u);
    EXPECT_EQ(m.m_iCountdown, -1);
    EXPECT_EQ(m.m_iRemoteMode, 0);
    EXPECT_EQ(m.m_pReply, nullptr);
    EXPECT_EQ(m.voiceBanks(), nullptr);
    EXPECT_EQ(m.metaObject()->indexOfSignal("openGuiWindow(int,int,int)") >= 0, true);
    EXPECT_EQ(m.parent(), nullptr);
    EXPECT_TRUE(m.objectName().isEmpty());
    // Without a controller every output and parameter access is skipped.
    m.update(15);
    EXPECT_EQ(m.receiveMIDI(0x90, 0, 127, true), nullptr);
}

}  // namespace

#include "test_remote_entry.moc"
