// Fuzz entry of the remote-control input: any stream of surface messages,
// refresh requests and timer ticks leaves the manager's state within its
// bounds, and every message it sends fits the buffers it was built in.

#include "RemoteSurfaceFixture.h"

#include <TMIDIProxyInOut.h>

#include <QTimerEvent>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

class CheckingPort : public TMIDIProxyInOut {
public:
    int read(int, const unsigned char*, bool, bool) override { return 0; }
    bool outputData(int length, const unsigned char* bytes) override
    {
        // Display messages are at most 64 bytes, any other at most 255.
        if (length < 1 || length > 255 || (bytes[0] == 0xF0 && length > CRemoteCtrlMng::kMaxFieldMessage))
            std::abort();
        return true;
    }
    QUuid portDescriptor(int) override { return QUuid(); }
    int setPortDescriptors(const QUuid*, unsigned int) override { return 0; }
    void setPortFlag(int) override {}
    bool portFlag() override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The page-change texts would only slow the runs down.
    static const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    (void)previous;
    RemoteGate::openForTests(true);
    CheckingPort port;
    FakePrmAccess access;
    fillTestParams(access);
    FakeVoiceBanks banks;
    banks.banks = {{0, 0, QStringLiteral("A"), {QStringLiteral("One"), QStringLiteral("Two")}},
                   {0, 1, QStringLiteral("B"), {QStringLiteral("Three")}}};
    {
        CPrmCtrl ctrl;
        ctrl.setPort(&port, 1);
        ctrl.setRemoteAvailable(1);
        ctrl.setRemoteEnable(1);
        ctrl.setRemotePrmAccess(&access);
        CRemoteCtrlMng& m = ctrl.remoteCtrl();
        configureTestSurface(m);
        RemoteGate::linkVoiceBanks(&ctrl, &banks);
        m.m_iTimerId = 1;
        QTimerEvent tick(1);
        // Each four bytes: what to do, then a message of three bytes.
        for (size_t i = 0; i + 4 <= size; i += 4) {
            const uint8_t* d = data + i;
            switch (d[0] & 3) {
            case 0:
                RemoteGate::receiveRemoteMessage(&ctrl, d + 1, 3);
                break;
            case 1:
                m.receiveMIDI(d[1], d[2], d[3], false);
                break;
            case 2:
                m.update(unsigned(d[1]) | (d[0] & 4 ? 15u : 0u));
                break;
            default:
                m.event(&tick);
                break;
            }
            for (const PART_INFO& p : m.m_partInfo)
                if (p.faderPos > 1023)
                    std::abort();
            if (m.m_uiMasterFader > 1023 || m.m_iCurrentBank < 0 || m.m_iCurrentBank >= m.m_iBankCount)
                std::abort();
        }
    }
    RemoteGate::openForTests(false);
    return 0;
}
