// The update cycle: refresh steps by flag, the input pass after every
// message, the deferred update with its timer, and calls from two threads.

#include "RemoteTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimerEvent>

#include <atomic>
#include <thread>

namespace {

// Keeps the order of sending, so callers can compare whole sequences. The test on status 0x90 also
// lets through the mode LED of role 41, not just part and bank LEDs.
std::vector<Bytes> ledsOf(const std::vector<Bytes>& sent)
{
    std::vector<Bytes> out;
    for (const Bytes& m : sent)
        if (m.size() == 3 && m[0] == 0x90)
            out.push_back(m);
    return out;
}

// Masks off the channel, so faders of channels 0 to 8 all count: eight parts and the master make
// nine per full refresh.
std::vector<Bytes> fadersOf(const std::vector<Bytes>& sent)
{
    std::vector<Bytes> out;
    for (const Bytes& m : sent)
        if (m.size() == 3 && (m[0] & 0xF0) == 0xE0)
            out.push_back(m);
    return out;
}

// 63 bytes are six header bytes, the position byte, 55 characters and the closing 0xF7. The size
// test drops the short 0xF0 start message. The position byte picks the prefix: below 0x40 is the
// upper line, else the lower.
std::vector<std::string> displayOf(const std::vector<Bytes>& sent)
{
    std::vector<std::string> out;
    for (const Bytes& m : sent)
        if (m.size() == 63 && m[0] == 0xF0 && m[1] == kMaker && m[3] == kModel)
            out.push_back(std::string(m[6] < 0x40 ? "1:" : "2:") + textOf(m));
    return out;
}

// Expected fader message for a parameter value of 0 to 127. The value is first cut down to a 0 to
// 1023 position, then scaled with rounding to 14 bits, low seven bits first. Value 64 gives
// position 515, then 8248, so the data bytes are 0x38 and 0x40; 127 gives 0x7F, 0x7F. Scaling in
// one step would give other bytes.
Bytes bend(int channel, uint32_t value)
{
    const uint32_t pos = value * 1023 / 127;
    const uint32_t w = (pos * 16383 + 511) / 1023;
    return {uint8_t(0xE0 + channel), uint8_t(w & 0x7F), uint8_t(w >> 7)};
}

// The full refresh shows the editor's state: a table of states and the LED,
// fader and display bytes each gives.
TEST(RemoteCycle, FullRefreshShowsTheEditorState)
{
    // Raw parameter values on one side, the value line they must produce on the other. Pan is
    // shown around 64: 0 reads L64, 64 reads C, 127 reads R63. The muted parts 9 and 7 lie on
    // either side of the bank edge, so one has an LED in this bank and the other does not.
    struct State {
        const char* name;
        std::vector<int> muted, soloed;
        uint32_t volume, pan, rev, mono, master, level3;
        std::string values;
    } states[] = {
        {"defaults", {}, {}, 100, 64, 0, 0, 127, 24,
         displayLine({{0, "100"}, {7, "C"}, {14, "OFF"}, {21, "OFF"}, {28, "FIXED"}})},
        {"edited", {1, 2, 9}, {3}, 20, 0, 4, 1, 64, 127,
         displayLine({{0, "20"}, {7, "L64"}, {14, "ON"}, {21, "ON"}, {28, "FIXED"}})},
        {"other values", {0, 7}, {}, 0, 127, 0xFB, 0, 0, 0,
         displayLine({{0, "0"}, {7, "R63"}, {14, "OFF"}, {21, "OFF"}, {28, "FIXED"}})},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        RemoteRig rig;
        for (int p : s.muted)
            rig.access.muted[p] = true;
        for (int p : s.soloed)
            rig.access.soloed[p] = true;
        rig.access.params[0x400010].raw = s.volume;
        rig.access.params[0x400011].raw = s.pan;
        rig.access.params[0x400012].raw = s.rev;
        rig.access.params[0x400013].raw = s.mono;
        rig.access.params[0x360001].raw = s.master;
        rig.access.params[0x37030B].raw = s.level3;
        rig.enterRemote();
        rig.mng.update(15);
        const std::vector<Bytes> sent = rig.takeSent();

        // Start messages first.
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[0], (Bytes{0xB0, 0x00, 0x7F}));
        EXPECT_EQ(sent[1], (Bytes{0xF0, 0x7D, 0x10, 0x4F, 0x01, 0xF7}));

        // The order matters, as the whole list is compared: role 45 off, the eight part LEDs lit
        // where the part is not muted, all nine LEDs of roles 0 to 8 off, then role 0 lit again.
        // Role 0 therefore appears twice.
        std::vector<Bytes> leds = {led(45, 0)};
        for (int p = 0; p < 8; ++p)
            leds.push_back(led(9 + p, rig.access.muted[p] ? 0 : 127));
        for (int b = 0; b <= 8; ++b)
            leds.push_back(led(b, 0));
        leds.push_back(led(0, 127));
        EXPECT_EQ(ledsOf(sent), leds);
        // The state is read for all 16 parts, though LEDs went out for the first eight. Solo is
        // kept apart from sounding: soloing part 3 leaves the others at 127.
        for (int p = 0; p < 16; ++p) {
            EXPECT_EQ(rig.mng.m_partInfo[p].sounding, rig.access.muted[p] ? 0 : 127);
            EXPECT_EQ(rig.mng.m_partInfo[p].solo, rig.access.soloed[p] ? 127 : 0);
        }

        EXPECT_EQ(displayOf(sent),
                  (std::vector<std::string>{"1:" + displayLine({{0, "Volume"}, {7, "Pan"}, {14, "Rev"}, {21, "Mono"}}),
                                            "2:" + s.values}));
        // The page's enter message follows the drawing.
        EXPECT_NE(std::find(sent.begin(), sent.end(), Bytes{0xB0, 0x10, 0x7F}), sent.end());

        // The test parameters give part p the level 8 * p, and the table overrides part 3 alone.
        // The master follows on channel 8 and must be the last message of the refresh.
        std::vector<Bytes> faders;
        for (int p = 0; p < 8; ++p)
            faders.push_back(bend(p, p == 3 ? s.level3 : uint32_t(8 * p)));
        faders.push_back(bend(8, s.master));
        EXPECT_EQ(fadersOf(sent), faders);
        EXPECT_EQ(sent.back(), faders.back());
        EXPECT_EQ(routeText(rig.mng.m_cCurrentTreeRoute), routeText(rig.mng.m_cTopTreeRoute));
    }
}

TEST(RemoteCycle, NothingWhileRemoteModeIsOff)
{
    // The rig makes remote control available and enabled, but role 41 is not pressed, so the mode
    // stays off. A new rig for each value keeps one flag's effects out of the next.
    for (unsigned flags : {1u, 2u, 4u, 8u, 15u, 16u, 32u, 64u, 128u, 0xFFu}) {
        RemoteRig rig;
        rig.mng.update(flags);
        EXPECT_TRUE(rig.port.sent.empty()) << flags;
        EXPECT_EQ(rig.mng.m_iRemoteMode, 0);
        EXPECT_EQ(rig.mng.m_bModeLedLit, 0);
    }
}

TEST(RemoteCycle, SingleSteps)
{
    {
        RemoteRig rig;
        rig.enterRemote();
        // A bank other than the first makes a reset visible: flag 8 must put the route back to its
        // start but leave the bank alone.
        rig.mng.m_iCurrentBank = 1;
        rig.mng.update(8);  // start messages and the start route, no reset
        const std::vector<Bytes> sent = rig.takeSent();
        EXPECT_EQ(sent.size(), 2u);
        EXPECT_EQ(routeText(rig.mng.m_cCurrentTreeRoute), routeText(rig.mng.m_cTopTreeRoute));
        EXPECT_EQ(rig.mng.m_iCurrentBank, 1);
    }
    {
        RemoteRig rig;
        rig.enterRemote();
        // With the request withdrawn but remote control still available, flag 32 ends the mode,
        // while m_bRemoteEnabled stays 1. It drops to 0 further down, where availability is taken
        // away.
        rig.ctrl.setRemoteEnable(0);
        rig.mng.update(32);
        EXPECT_EQ(rig.takeSent(), std::vector<Bytes>{led(41, 0)});
        EXPECT_EQ(rig.mng.m_iRemoteMode, 0);
        EXPECT_EQ(rig.mng.m_bRemoteEnabled, 1);
        EXPECT_EQ(rig.mng.m_bModeLedLit, 1);  // the step list still ends so
    }
    {
        RemoteRig rig;
        rig.enterRemote();
        rig.mng.update(32);  // requested: stays on
        EXPECT_EQ(rig.takeSent(), std::vector<Bytes>{led(41, 127)});
        EXPECT_EQ(rig.mng.m_iRemoteMode, 1);
        rig.ctrl.setRemoteAvailable(0);
        // Without availability flag 32 clears m_bRemoteEnabled and does nothing else: no LED
        // message, and the mode is still 1.
        rig.mng.update(32);
        EXPECT_TRUE(rig.port.sent.empty());
        EXPECT_EQ(rig.mng.m_bRemoteEnabled, 0);
        EXPECT_EQ(rig.mng.m_iRemoteMode, 1);
        // Flag 16 turns the mode LED off without ending the mode; it takes flag 64 below to set
        // m_iRemoteMode to 0.
        rig.mng.update(16);
        EXPECT_EQ(rig.takeSent(), std::vector<Bytes>{led(41, 0)});
        EXPECT_EQ(rig.mng.m_iRemoteMode, 1);
        rig.mng.update(64 | 4);  // later steps run after mode went off
        const std::vector<Bytes> sent = rig.takeSent();
        EXPECT_EQ(sent.front(), led(41, 0));
        EXPECT_EQ(fadersOf(sent).size(), 9u);
        EXPECT_EQ(rig.mng.m_iRemoteMode, 0);
    }
}

TEST(RemoteCycle, ValueRefreshRedrawsAPageCoveredByFaders)
{
    RemoteRig rig;
    rig.enterRemote();
    rig.mng.update(15);
    rig.port.sent.clear();
    // Marks the page as covered, so a value refresh has to draw both lines again, not just the
    // values.
    rig.mng.m_bWindowPending = 1;
    rig.mng.update(0x80);
    EXPECT_EQ(displayOf(rig.takeSent()).size(), 2u);
    EXPECT_EQ(rig.mng.m_iCountdown, -1);

    rig.access.params[0x400010].raw = 55;
    // With the page uncovered, one line is enough. The call also books a full page redraw for
    // later: pending flag 1, due in two ticks.
    rig.mng.update(0x80);
    const std::vector<std::string> lines = displayOf(rig.takeSent());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "2:" + displayLine({{0, "55"}, {7, "C"}, {14, "OFF"}, {21, "OFF"}, {28, "FIXED"}}));
    EXPECT_EQ(rig.mng.m_uiPendingFlags, 1u);
    EXPECT_EQ(rig.mng.m_iCountdown, 2);
}

TEST(RemoteCycle, EncoderCountsAreAppliedAsEightBitAmounts)
{
    // The size of the count is cut to eight bits and its direction kept, starting from a value of
    // 20. 300 becomes 44 and gives 64; 256 becomes 0 and changes nothing; -200 stays 200 downwards
    // and stops at 0. A plain cast to a signed byte would turn -200 into +56 and give 76.
    struct Case {
        int32_t count;
        uint32_t written;
    } cases[] = {{300, 64}, {-3, 17}, {1, 21}, {256, 20}, {-200, 0}};
    for (const Case& c : cases) {
        RemoteRig rig;
        rig.access.params[0x400010].raw = 20;
        rig.enterRemote();
        rig.mng.update(15);
        rig.access.writes.clear();
        rig.mng.m_encoderInfo[0].value = c.count;
        rig.mng.processInput();
        EXPECT_EQ(rig.access.value(0x40, 0, 0x10), c.written) << c.count;
        EXPECT_EQ(rig.mng.m_encoderInfo[0].value, 0);
    }
}

TEST(RemoteCycle, KnobPressesBeforeAPassActOnce)
{
    RemoteRig rig;
    rig.enterRemote();
    rig.mng.update(15);
    rig.access.writes.clear();
    // Role 20 is counted at index 2 and role 21 at index 3. Calling keyPressed directly collects
    // presses without the input pass that a received message would start.
    rig.mng.keyPressed(20);
    rig.mng.keyPressed(20);
    rig.mng.keyPressed(20);
    EXPECT_EQ(rig.mng.m_knobPressCount[2], 3);
    rig.mng.processInput();
    // Three presses make one write, switching the value from 0 to 4; acting on each press would
    // leave three records.
    EXPECT_EQ(rig.access.writes, (std::vector<WriteRecord>{{0x400012, 4}}));
    EXPECT_EQ(rig.mng.m_knobPressCount[2], 0);
    // The counter stops at its upper end: 300 presses leave 255, where a wrapping byte would show
    // 44.
    for (int i = 0; i < 300; ++i)
        rig.mng.keyPressed(21);
    EXPECT_EQ(rig.mng.m_knobPressCount[3], 255);
}

TEST(RemoteCycle, NewBankFadersGoOutOnTwoPasses)
{
    RemoteRig rig;
    rig.enterRemote();
    rig.mng.update(15);
    rig.port.sent.clear();
    rig.press(48);
    EXPECT_EQ(rig.mng.m_iCurrentBank, 1);
    std::vector<Bytes> faders = fadersOf(rig.takeSent());
    ASSERT_EQ(faders.size(), 9u);
    EXPECT_EQ(faders[0], bend(0, 64));  // part 8
    // Another key is enough to start the second pass, which sends the nine faders once more. The
    // third pass finds nothing left to send.
    rig.press(45);
    EXPECT_EQ(fadersOf(rig.takeSent()).size(), 9u);
    rig.press(45);
    EXPECT_TRUE(fadersOf(rig.takeSent()).empty());
    rig.press(48);  // last bank: nothing but the jumps
    EXPECT_EQ(rig.mng.m_iCurrentBank, 1);
    EXPECT_TRUE(rig.takeSent().empty());
    rig.press(47);
    EXPECT_EQ(rig.mng.m_iCurrentBank, 0);
}

TEST(RemoteCycle, DeferredUpdateCountsTimerTicks)
{
    // One tick stands for 100 units of delay, rounded down but never below one tick: 250 gives 2,
    // while 50 and -300 both give 1.
    for (const auto& [delay, ticks] : std::vector<std::pair<int, int>>{{250, 2}, {50, 1}, {-300, 1}, {1000, 10}}) {
        RemoteRig rig;
        rig.mng.m_iUpdateDelay = delay;
        rig.mng.requestDeferredUpdate();
        EXPECT_EQ(rig.mng.m_iCountdown, ticks) << delay;
    }

    RemoteRig rig;
    rig.enterRemote();
    rig.mng.update(15);
    rig.mng.m_iTimerId = 7;
    rig.mng.requestDeferredUpdate();  // two ticks
    rig.port.sent.clear();
    // An event with another timer's id must not count down.
    QTimerEvent other(8);
    rig.mng.event(&other);
    EXPECT_EQ(rig.mng.m_iCountdown, 2);
    QTimerEvent tick(7);
    // The first tick lowers the count from 2 to 1 silently; the second reaches 0 and draws. One
    // more tick moves it to -1, the resting value, where it stays.
    rig.mng.event(&tick);
    EXPECT_TRUE(rig.port.sent.empty());
    rig.mng.event(&tick);
    EXPECT_EQ(displayOf(rig.takeSent()).size(), 2u);  // the page again
    EXPECT_EQ(rig.mng.m_uiPendingFlags, 0u);
    EXPECT_EQ(rig.mng.m_iCountdown, 0);
    rig.mng.event(&tick);
    EXPECT_EQ(rig.mng.m_iCountdown, -1);
    rig.mng.event(&tick);
    EXPECT_EQ(rig.mng.m_iCountdown, -1);
    EXPECT_TRUE(rig.port.sent.empty());

    // OnTimer carries out pending flags at once, even with the countdown at rest, and clears them,
    // so a second call sends nothing.
    rig.mng.m_uiPendingFlags = 1;
    rig.mng.OnTimer();
    EXPECT_EQ(displayOf(rig.takeSent()).size(), 2u);
    EXPECT_EQ(rig.mng.m_uiPendingFlags, 0u);
    rig.mng.OnTimer();
    EXPECT_TRUE(rig.port.sent.empty());
}

TEST(RemoteCycle, OwnTimerRedrawsAfterAFaderValue)
{
    // QCoreApplication keeps references to argc and argv, so they must outlive it. A process may
    // hold one instance, hence the check before creating it; the rig's inner block ends before the
    // application does.
    static int argc = 1;
    static char name[] = "test_remote";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    {
        RemoteRig rig;
        rig.enterRemote();
        rig.mng.update(15);
        rig.mng.startUpdateTimer(5);
        ASSERT_NE(rig.mng.m_iTimerId, 0);
        rig.port.sent.clear();
        // Channel 1 with data 0x00, 0x40 is the middle position, so part 1 reads 64 in place of
        // its 8 on the fader page.
        rig.send(0xE1, 0x00, 0x40);  // fader page over the value line
        EXPECT_EQ(rig.mng.m_bWindowPending, 1);
        const std::vector<std::string> page = displayOf(rig.takeSent());
        ASSERT_EQ(page.size(), 2u);
        EXPECT_EQ(page[0], "1:" + displayLine({{0, "FADER"}}));
        EXPECT_EQ(page[1], "2:" + displayLine({{0, "0"}, {7, "64"}, {14, "16"}, {21, "24"}, {28, "32"},
                                               {35, "40"}, {42, "48"}, {49, "56"}}));
        QElapsedTimer t;
        t.start();
        // The time limit turns a timer that does not fire into a failed assertion below instead of
        // an endless loop.
        while (rig.mng.m_iCountdown > 0 && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const std::vector<std::string> back = displayOf(rig.takeSent());
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0], "1:" + displayLine({{0, "Volume"}, {7, "Pan"}, {14, "Rev"}, {21, "Mono"}}));
    }
}

// Updates from two threads (the GUI thread and the bulk engine) and remote
// input are serialised: no message of one interleaves with another's.
class OverlapPort : public CapturePort {
public:
    // Atomic, because the port must notice overlapping calls itself and not depend on the locking
    // under test.
    std::atomic<int> inFlight{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> count{0};
    bool outputData(int, const unsigned char*) override
    {
        // fetch_add returns the earlier value, so anything but 0 means another thread is still
        // inside. The yield widens that window and makes a missing lock likelier to show.
        if (inFlight.fetch_add(1) != 0)
            overlaps.fetch_add(1);
        std::this_thread::yield();
        inFlight.fetch_sub(1);
        count.fetch_add(1);
        return true;
    }
};

TEST(RemoteCycle, UpdatesFromSeveralThreadsAreSerialised)
{
    OverlapPort port;  // outlives the controller, which may still send
    RemoteRig rig;
    rig.ctrl.setPort(&port, 1);
    rig.enterRemote();
    rig.mng.update(15);
    const int before = port.count;
    auto updater = [&rig] {
        for (int i = 0; i < 200; ++i)
            rig.mng.update(15);
    };
    std::thread a(updater);
    std::thread b(updater);
    std::thread c([&rig] {
        for (int i = 0; i < 200; ++i) {
            rig.mng.receiveMIDI(0xB0, 0x10, 0x01, true);
            rig.mng.receiveMIDI(0xE2, 0x00, uint8_t(i & 0x7F), true);
        }
    });
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(port.overlaps.load(), 0);
    // A full refresh sends 33 messages: two start messages, 19 LEDs, two display lines, the page's
    // enter message and nine faders. The bound of 30 for each of the 400 updates leaves some slack
    // and proves that the threads really sent.
    EXPECT_GT(port.count.load(), before + 400 * 30);
}

}  // namespace
