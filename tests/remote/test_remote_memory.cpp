// The manager against the controller's own parameter memory, loaded from
// the shipped definition file: fader positions come from the parts' volume,
// a moved fader stores and sends the parameter change, a channel button
// mutes the part.

#include "RemoteTestSupport.h"

namespace {

TEST(RemoteMemory, FadersFollowAndEditThePartVolumes)
{
    RemoteGate::openForTests(true);
    CapturePort mainPort;
    CapturePort remotePort;
    {
        CPrmCtrl ctrl;
        ASSERT_EQ(ctrl.load(shippedDefinitionFile()), 1);
        ctrl.setPort(&mainPort, 0);
        ctrl.setPort(&remotePort, 1);
        ctrl.setRemoteAvailable(1);
        CRemoteCtrlMng& m = ctrl.remoteCtrl();
        configureTestSurface(m);
        RemoteGate::receiveRemoteMessage(&ctrl, Bytes{0x90, noteOf(41), 127}.data(), 3);
        m.update(15);

        // Part volumes start at 100 and the master volume at 127.
        const uint32_t pos = 100 * 1023 / 127;
        EXPECT_EQ(m.m_partInfo[0].faderPos, pos);
        EXPECT_EQ(m.m_partInfo[15].faderPos, pos);
        EXPECT_EQ(m.m_uiMasterFader, 1023u);
        const uint32_t w = (pos * 16383 + 511) / 1023;
        EXPECT_NE(std::find(remotePort.sent.begin(), remotePort.sent.end(),
                            Bytes{0xE3, uint8_t(w & 0x7F), uint8_t(w >> 7)}),
                  remotePort.sent.end());

        mainPort.sent.clear();
        const uint8_t* focus =
            RemoteGate::receiveRemoteMessage(&ctrl, Bytes{0xE2, 0x00, 0x20}.data(), 3);  // position 256
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(adrsKey(focus), 0x37020Bu);
        const uint8_t volume2[3] = {0x37, 0x02, 0x0B};
        uint8_t data[4] = {};
        ASSERT_NE(ctrl.readParamData(0, volume2, data), 0);
        EXPECT_EQ(data[0], 32);
        EXPECT_EQ(mainPort.sent, (std::vector<Bytes>{{0xF0, 0x7D, 0x10, 0x4F, 0x37, 0x02, 0x0B, 0x20, 0xF7}}));

        // The mute button of channel 4 mutes part 3.
        EXPECT_FALSE(ctrl.isPartMuted(3));
        RemoteGate::receiveRemoteMessage(&ctrl, Bytes{0x90, noteOf(12), 127}.data(), 3);
        EXPECT_TRUE(ctrl.isPartMuted(3));
    }
    RemoteGate::openForTests(false);
}

}  // namespace
