// The core as it ships: the remote-control gate is shut, and the library
// offers no way to open it.

#include <CPrmCtrl.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

TEST(RemoteGateShipped, IsShutAndHasNoSwitch)
{
    CPrmCtrl ctrl;
    ctrl.setRemoteAvailable(1);
    ctrl.setRemoteEnable(1);
    EXPECT_FALSE(ctrl.remoteControlAvailable());

    // Neither the tests' switch nor the gate's own answer is exported.
    for (const char* symbol : {"_ZN10RemoteGate12openForTestsEb", "_ZN10RemoteGate14openedForTestsEv",
                               "_ZN10RemoteGate6openedEv"})
        EXPECT_EQ(dlsym(RTLD_DEFAULT, symbol), nullptr) << symbol;
}

} // namespace
