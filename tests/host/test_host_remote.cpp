// The second port pair, for the remote-control surface, lent to the real
// core beside the main pair as the component lends every pair: the core
// reads the host's settings for it under the memory API's lock, while host
// threads hold the component's lock when they take that one.

#include "HostRig.h"

#include <CUserInterfaceServer.h>
#include <CompIMPEventFilter.h>
#include <EditorIPrefsQuery.h>
#include <IMemAPI.h>
#include <TInputOutput.h>

#include <QMutexLocker>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// The host's settings of the remote surface: which ports it uses, and
// whether it is switched on.
constexpr GUID kRemoteAssignment = {0xA7229B21, 0xF1A1, 0x11D6, {0x92, 0xD6, 0x00, 0xB0, 0xD0, 0xD2, 0xCE, 0xA4}};
constexpr GUID kRemoteEnable = {0x974AA6F3, 0xA2A0, 0x4CCD, {0xB8, 0x34, 0xDC, 0xC1, 0x3D, 0x13, 0xF9, 0x75}};

const QString kSurface = QStringLiteral("Remote Surface");

bool waitFor(const std::atomic<bool>& flag, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!flag.load()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class HostRemotePair : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start());
        const auto handles = rig.ports->addPair(kSurface, nullptr);
        m_words[0] = qint32(handles.first);
        m_words[4] = qint32(handles.second);
        const struct {
            qint32 kind;
            qint32 allocated;
            void* data;
        } assigned{2, 0, m_words};
        ASSERT_EQ(rig.host->writeSetting(&kRemoteAssignment, 0, sizeof assigned, &assigned), S_OK);
        const quint32 on = 1;
        ASSERT_EQ(rig.host->writeSetting(&kRemoteEnable, 0, sizeof on, &on), S_OK);
        component = rig.component();
        api = component->memAPI();
        ASSERT_NE(api, nullptr);
        // The port object of the second pair, as the component makes one for
        // every pair it lends; the event filter hands it its input.
        port = new TInputOutput(component, rig.midi, 1);
        port->setMemAPI(api);
        CompIMPEventFilter* filter = component->eventFilter();
        filter->setPortCount(2);
        filter->setPort(0, component->portAt(0));
        filter->setPort(1, port);
    }
    void TearDown() override
    {
        if (!port)
            return;
        api->MAPI_attachMIDIPorts(nullptr, nullptr, 1, nullptr);
        CompIMPEventFilter* filter = component->eventFilter();
        filter->setPortCount(1);
        filter->setPort(0, component->portAt(0));
        delete port;
    }

    HRESULT attach() { return api->MAPI_attachMIDIPorts(port, component->prefs(), 1, component->userInterfaceServer()); }

    qint32 m_words[8] = {};
    HostRig rig;
    CompIMPInitialise* component = nullptr;
    IMemAPI* api = nullptr;
    TInputOutput* port = nullptr;
};

} // namespace

TEST_F(HostRemotePair, TheCoreTakesTheHostsAssignmentWithoutWaitingForTheComponentsLock)
{
    // What the core does for the remote pair under its own lock, each run on
    // a thread of its own while this one holds the component's lock as a
    // host thread does while it (un)initialises: none of it may wait.
    const unsigned char knob[3] = {0xB0, 0x10, 0x7F};
    int read = 0;
    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"attaching the pair", [&] { EXPECT_EQ(attach(), S_OK); }},
        {"remote input, under the memory API's lock as the event filter delivers it",
         [&] {
             api->MAPI_lock(true);
             read = port->read(3, knob, false, true);
             api->MAPI_lock(false);
         }},
    };
    for (const auto& c : cases) {
        std::atomic<bool> done{false};
        QMutexLocker held(component->mutex());
        std::thread worker([&] {
            c.run();
            done = true;
        });
        const bool withoutWaiting = waitFor(done, 5000);
        held.unlock();
        worker.join();
        EXPECT_TRUE(withoutWaiting) << c.what;
    }
    // The host's assignment reached the port object, input first.
    EXPECT_EQ(port->portDescriptor(0), HostPortList::identityOf(kSurface, false));
    EXPECT_EQ(port->portDescriptor(1), HostPortList::identityOf(kSurface, true));
    EXPECT_TRUE(port->portFlag());
    EXPECT_EQ(read, 3);

    // The surface's input through the host reaches the core on the event
    // filter's thread, and the pair can be attached again meanwhile.
    for (int i = 0; i < 20; ++i)
        rig.host->deliverInput(quint64(m_words[0]), QByteArray(reinterpret_cast<const char*>(knob), 3));
    EXPECT_EQ(attach(), S_OK);
    pumpUntil([&] { return component->eventFilter()->bufferedCount() == 0; });
    EXPECT_EQ(component->eventFilter()->bufferedCount(), 0);
}
