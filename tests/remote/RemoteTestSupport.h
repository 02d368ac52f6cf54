#pragma once

// Helpers of the remote-control tests: a controller with a capturing remote
// port, the test surface and the gate opened for the test, and the display
// lines as the surface shows them.

#include "ParamsTestSupport.h"
#include "RemoteSurfaceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A display line as the surface shows it: 55 characters with texts placed
// at their columns.
inline std::string displayLine(std::initializer_list<std::pair<int, const char*>> texts)
{
    std::string s(55, ' ');
    for (const auto& [column, text] : texts)
        s.replace(size_t(column), std::string(text).size(), text);
    return s;
}

inline Bytes lineMsg(bool line1, const std::string& text)
{
    Bytes b;
    b.reserve(8 + text.size());
    for (uint8_t x : {uint8_t(0xF0), kMaker, uint8_t(0x10), kModel, uint8_t(0x0E), uint8_t(0x60)})
        b.push_back(x);
    b.push_back(line1 ? 0x00 : 0x40);
    for (char c : text)
        b.push_back(uint8_t(c));
    b.push_back(0xF7);
    return b;
}

inline std::string textOf(const Bytes& msg)
{
    return std::string(msg.begin() + 7, msg.end() - 1);
}

// A controller with a capturing remote port, the test parameters and the
// test surface; the gate is open while it lives.
struct RemoteRig {
    CapturePort port;
    CapturePort mainPort;
    FakePrmAccess access;
    FakeVoiceBanks banks;
    CPrmCtrl ctrl;
    CRemoteCtrlMng& mng;

    RemoteRig() : mng(ctrl.remoteCtrl())
    {
        RemoteGate::openForTests(true);
        ctrl.setPort(&mainPort, 0);
        ctrl.setPort(&port, 1);
        ctrl.setRemoteAvailable(1);
        ctrl.setRemoteEnable(1);
        fillTestParams(access);
        ctrl.setRemotePrmAccess(&access);
        configureTestSurface(mng);
        banks.banks = {{0, 0, QStringLiteral("PRE1"), {QStringLiteral("GrandPno"), QStringLiteral("Bright")}},
                       {0, 1, QStringLiteral("PRE2"), {QStringLiteral("Strings")}},
                       {63, 0, QStringLiteral("USR"), {QStringLiteral("MyVoice"), QStringLiteral("Pad"),
                                                       QStringLiteral("Lead")}}};
        RemoteGate::linkVoiceBanks(&ctrl, &banks);
    }
    ~RemoteRig() { RemoteGate::openForTests(false); }

    void send(uint8_t s, uint8_t d1, uint8_t d2) { RemoteGate::receiveRemoteMessage(&ctrl, Bytes{s, d1, d2}.data(), 3); }
    void press(int role, int velocity = 127) { send(0x90, noteOf(role), velocity); }
    void release(int role) { send(0x90, noteOf(role), 0); }
    // Turns remote mode on and forgets what that sent.
    void enterRemote()
    {
        press(41);
        port.sent.clear();
    }
    std::vector<Bytes> takeSent()
    {
        std::vector<Bytes> s;
        s.swap(port.sent);
        return s;
    }
};

inline Bytes led(int role, uint8_t v)
{
    return {0x90, noteOf(role), v};
}
