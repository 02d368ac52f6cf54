// Display pages: button jumps, the page of the selected part, stepping
// through the window tree, page drawing and the fader values.

#include "RemoteTestSupport.h"

#include <tuple>

namespace {

using Notice = std::tuple<int, int, int>;

// Records every openGuiWindow signal as a triple: the new window, its second-level page and the
// window left behind. A last number of -1 means that no old window is reported, so {3, 1, -1} is
// window 3 at page 1 with nothing to leave.
struct PageRig : RemoteRig {
    std::vector<Notice> notices;
    PageRig()
    {
        QObject::connect(&mng, &CRemoteCtrlMng::openGuiWindow,
                         [this](int w, int s, int o) { notices.emplace_back(w, s, o); });
        // Entering remote mode and running the first update come before both clears, so a test
        // counts only the messages and notices it causes itself. Tests that look at sent[0] or at
        // the exact notice list rely on this order.
        enterRemote();
        mng.update(15);
        port.sent.clear();
        notices.clear();
    }
    // Drains the port, so a second call returns only what was drawn since the first. Whole display
    // lines are recognised by their length of 63 bytes, and byte 6, the display address, tells the
    // rows apart: below 0x40 is the upper line, the rest the lower one.
    std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        for (const Bytes& m : takeSent())
            if (m.size() == 63)
                out.push_back(std::string(m[6] < 0x40 ? "1:" : "2:") + textOf(m));
        return out;
    }
};

// Fields start seven columns apart, so field n begins at column 7 * n. The fifth value, FIXED at
// column 28, has no label above it.
const std::string kCommonLabels = "1:" + displayLine({{0, "Volume"}, {7, "Pan"}, {14, "Rev"}, {21, "Mono"}});
const std::string kCommonValues =
    "2:" + displayLine({{0, "100"}, {7, "C"}, {14, "OFF"}, {21, "OFF"}, {28, "FIXED"}});
const std::string kEffectLabels = "1:" + displayLine({{0, "Type"}, {7, "Depth"}});
const std::string kEffectValues = "2:" + displayLine({{0, "Hall"}, {7, "10"}});

TEST(RemotePages, TwoJumpsOfOneButtonRunInTableOrder)
{
    PageRig rig;
    rig.press(31);
    EXPECT_EQ(routeText(rig.mng.m_cCurrentTreeRoute), routeText(route({1, 0, 1})));
    // Both jumps report window 3, first page 1 and then page 0, and the route ends where the
    // second one leads. Reversing them would leave the display on the other page.
    EXPECT_EQ(rig.notices, (std::vector<Notice>{{3, 1, -1}, {3, 0, -1}}));
    const std::vector<Bytes> sent = rig.takeSent();
    // Leave the common page, enter and draw the voice page, then the effect
    // page; the shift LED follows each jump.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Bytes{0xB0, 0x10, 0x00}));
    EXPECT_EQ(sent.back(), led(26, 0));
    int lines = 0;
    for (const Bytes& m : sent)
        lines += m.size() == 63;
    // Two pages of two lines each: the first page is really drawn before the second replaces it.
    // The last three messages are therefore labels, values and LED, which is what the indices
    // counted from the end rely on.
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(textOf(sent[sent.size() - 3]), kEffectLabels.substr(2));
    EXPECT_EQ(textOf(sent[sent.size() - 2]), kEffectValues.substr(2));
}

TEST(RemotePages, JumpsToAnotherTopPageReportTheOldWindow)
{
    PageRig rig;
    rig.press(32);  // needs button 49 held
    EXPECT_TRUE(rig.notices.empty());
    EXPECT_EQ(routeText(rig.mng.m_cCurrentTreeRoute), routeText(route({1, 0, 0})));
    rig.press(49);
    rig.press(32);
    // The jump goes from window 3 to window 5, which lies under another top page, so the third
    // number names the window being left.
    EXPECT_EQ(rig.notices, (std::vector<Notice>{{5, 0, 3}}));
    EXPECT_EQ(rig.mng.windowAt(rig.mng.m_cCurrentTreeRoute), kWinMaster);
    EXPECT_EQ(routeText(rig.mng.m_windFormInfo[0].route), routeText(route({1, 0, 0})));  // saved in the part form

    rig.notices.clear();
    // The same change of top page reports old window 5 in SelectedPartChoosesThePage, where button
    // 44 is up; here it is down and the number is -1.
    rig.press(44);  // held: never an old window
    rig.press(30);
    EXPECT_EQ(rig.notices, (std::vector<Notice>{{3, 1, -1}}));
    EXPECT_EQ(routeText(rig.mng.m_cCurrentTreeRoute), routeText(route({1, 1, 2})));
}

TEST(RemotePages, SelectedPartChoosesThePage)
{
    PageRig rig;
    rig.press(30);  // to page [1, 1, 2]
    rig.notices.clear();
    rig.lines();

    // The route does not change, yet the notice is sent and both lines are drawn again, because
    // the values now belong to another part.
    rig.press(2);  // a part of the same form keeps the sub-page
    EXPECT_EQ(rig.mng.m_iSelectedPart, 2);
    EXPECT_EQ(routeText(rig.mng.m_cCurrentTreeRoute), routeText(route({1, 1, 2})));
    EXPECT_EQ(rig.notices, (std::vector<Notice>{{3, 1, -1}}));
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{kEffectLabels, kEffectValues}));

    rig.press(8);  // the master: another form
    // Button 8 does not select part 8: the master is kept as part number 16 and has a top page of
    // its own.
    EXPECT_EQ(rig.mng.m_iSelectedPart, 16);
    EXPECT_EQ(routeText(rig.mng.m_cCurrentTreeRoute), routeText(route({0, 0, 0})));
    EXPECT_EQ(rig.notices.back(), Notice(5, 0, 3));
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{"1:" + displayLine({{0, "Master"}}),
                                                    "2:" + displayLine({{0, "127"}})}));

    rig.press(0);  // back to the part form: its last route returns
    EXPECT_EQ(routeText(rig.mng.m_cCurrentTreeRoute), routeText(route({1, 1, 2})));
    EXPECT_EQ(rig.notices.back(), Notice(3, 1, 5));

    // Button 26 works as a toggle. The first press lights its LED and opens the shift page, the
    // second returns to the route that was current before.
    rig.press(26);  // shift on: the shift page
    EXPECT_EQ(rig.mng.m_keyInfo[26].ledState, 127);
    EXPECT_EQ(rig.mng.windowAt(rig.mng.m_cCurrentTreeRoute), kWinShift);
    EXPECT_EQ(rig.notices.back(), Notice(7, 0, 3));
    rig.press(26);
    EXPECT_EQ(routeText(rig.mng.m_cCurrentTreeRoute), routeText(route({1, 1, 2})));

    // A current route that names no top page falls back to the start route.
    rig.mng.m_cCurrentTreeRoute = route({9, 0, 0});
    rig.port.sent.clear();
    // Selecting a part here only resets the route to m_cTopTreeRoute; no display line is drawn for
    // it.
    rig.press(3);
    EXPECT_EQ(routeText(rig.mng.m_cCurrentTreeRoute), routeText(rig.mng.m_cTopTreeRoute));
    EXPECT_TRUE(rig.lines().empty());
}

// Button 51 steps forward and 50 backward. Unheld, the pages run {1,0,0}, {1,0,1}, {1,1,0},
// {1,1,1}, {1,1,2} and wrap to the start. With 49 held the rows land only on {1,0,1} and {1,1,2},
// so {1,0,1} steps straight over {1,1,0} and {1,1,1}. The single-level route {0} has nowhere to go
// and stays.
TEST(RemotePages, SteppingWalksAndWrapsTheTree)
{
    struct Case {
        REMOTE_ROUTE from;
        int direction;
        bool hold49;
        REMOTE_ROUTE to;
    } cases[] = {
        {route({1, 0, 0}), +1, false, route({1, 0, 1})}, {route({1, 0, 1}), +1, false, route({1, 1, 0})},
        {route({1, 1, 2}), +1, false, route({1, 0, 0})}, {route({1, 0, 0}), -1, false, route({1, 1, 2})},
        {route({1, 1, 1}), -1, false, route({1, 1, 0})}, {route({1, 1, 0}), -1, false, route({1, 0, 1})},
        {route({1, 0, 0}), +1, true, route({1, 0, 1})},  {route({1, 0, 1}), +1, true, route({1, 1, 2})},
        {route({1, 1, 2}), -1, true, route({1, 0, 1})},  {route({1, 1, 0}), +1, true, route({1, 1, 2})},
        {route({0}), +1, false, route({0})},             {route({1, 1, 2}), +1, true, route({1, 0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.from[1]) << "," << int(c.from[2]) << " dir " << c.direction
                                        << (c.hold49 ? " held" : ""));
        PageRig rig;
        rig.mng.m_cCurrentTreeRoute = c.from;
        // Sets the held state directly instead of sending a press, so the step button is the only
        // message the manager receives.
        rig.mng.m_keyInfo[49].pressValue = c.hold49 ? 127 : 0;
        rig.press(c.direction > 0 ? 51 : 50);
        EXPECT_EQ(routeText(rig.mng.m_cCurrentTreeRoute), routeText(c.to));
        // Every move in the table stays below one top page, hence exactly one notice and no old
        // window.
        if (c.from != c.to) {
            ASSERT_EQ(rig.notices.size(), 1u);
            EXPECT_EQ(std::get<2>(rig.notices[0]), -1);
        }
    }
}

TEST(RemotePages, ListPagesAndTheAlternateSelect)
{
    PageRig rig;
    rig.mng.m_cCurrentTreeRoute = route({1, 0, 1});
    EXPECT_TRUE(rig.mng.drawWindow(kWinEffect));
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{kEffectLabels, kEffectValues}));
    rig.press(38);  // alternate select: title above, names below
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{"1:" + displayLine({{0, "EFFECT"}}),
                                                    "2:" + displayLine({{0, "Type"}, {7, "Depth"}})}));
    // Assigning the route draws nothing by itself, so the redraw is explicit. The alternate select
    // is still on from button 38, which is why the parameter page shows set B.
    rig.mng.m_cCurrentTreeRoute = route({1, 0, 0});
    rig.mng.redrawCurrentWindow();  // parameter page, set B
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{"1:" + displayLine({{0, "Alt"}}),
                                                    "2:" + displayLine({{0, "5"}})}));

    EXPECT_FALSE(rig.mng.drawWindow(5));
    EXPECT_FALSE(rig.mng.drawWindow(-1));
    // Set A must be active again for the next check, as that is the set whose first fixed text is
    // made null. A null text makes the whole draw fail, and the empty port shows that no half page
    // went out before the failure.
    rig.mng.m_bAltSelect = 0;
    rig.mng.m_windowInfo[kWinMaster].paramPage->setA.constStr[0].text = QByteArray();
    EXPECT_FALSE(rig.mng.drawWindow(kWinMaster));
    EXPECT_TRUE(rig.port.sent.empty());
}

TEST(RemotePages, FieldsWithoutAValueShowTheEmptyText)
{
    PageRig rig;
    // Two different causes give the same result: a parameter that cannot be found and one whose
    // display style is 0xFFFF. The filler is six characters wide, dashes or asterisks depending on
    // m_bUseEmptyText.
    rig.access.params.erase(0x400010);                   // volume gone
    rig.access.params[0x400011].dispStyle = 0xFFFF;      // pan not shown
    EXPECT_TRUE(rig.mng.drawWindow(kWinCommon));
    EXPECT_EQ(rig.lines()[1], "2:" + displayLine({{0, "---   "}, {7, "---   "}, {14, "OFF"}, {21, "OFF"}, {28, "FIXED"}}));
    rig.mng.m_bUseEmptyText = 0;
    EXPECT_TRUE(rig.mng.drawWindow(kWinCommon));
    EXPECT_EQ(rig.lines()[1], "2:" + displayLine({{0, "******"}, {7, "******"}, {14, "OFF"}, {21, "OFF"}, {28, "FIXED"}}));

    // A field of another bank is left out.
    rig.mng.m_windowInfo[kWinCommon].paramPage->setA.variaStr[2].bank = 1;
    EXPECT_TRUE(rig.mng.drawWindow(kWinCommon));
    EXPECT_EQ(rig.lines()[1], "2:" + displayLine({{0, "******"}, {7, "******"}, {21, "OFF"}, {28, "FIXED"}}));
}

TEST(RemotePages, DisplayStyleNumbersAreTheirLeadingNumber)
{
    const struct {
        const char* number;
        uint32_t value;  // the pan value whose text the entry replaces
    } cases[] = {{"12", 12}, {" 7x", 7}, {"-3", 0xFFFFFFFD}, {"abc", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.number << '"');
        PageRig rig;
        // The entry for 200 comes first and must not match, so the search has to go on to the
        // second. A number is read up to the first character that does not fit: " 7x" is 7, and
        // text without digits is 0.
        rig.mng.m_dispStyleInfo[0]->values = {{"200", "NONE", 0}, {c.number, "HIT", 0}};
        FakeParam& pan = rig.access.params[0x400011];
        // Four bytes are needed for the -3 case, whose value is 0xFFFFFFFD, the 32-bit form of -3.
        pan.size = 4;
        pan.raw = c.value;
        EXPECT_TRUE(rig.mng.drawWindow(kWinCommon));
        EXPECT_EQ(rig.lines()[1], "2:" + displayLine({{0, "100"}, {7, "HIT"}, {14, "OFF"}, {21, "OFF"}, {28, "FIXED"}}));
    }
}

TEST(RemotePages, FaderValues)
{
    struct Case {
        uint32_t position;
        const char* text;
    } cases[] = {{1023, "127   "}, {4, "0     "}, {5, "1     "}, {512, "64    "}};
    for (const Case& c : cases) {
        PageRig rig;
        rig.mng.m_iCurrentBank = 1;
        rig.mng.m_partInfo[11].faderPos = c.position;
        rig.mng.showFaderValue(11);
        const std::vector<Bytes> sent = rig.takeSent();
        ASSERT_EQ(sent.size(), 1u);
        // Part 11 is the fourth fader of bank 1, which starts at part 8, so its field is at column
        // 21. The message starts one cell earlier, at 0x54, with a blank that separates it from
        // its neighbour.
        Bytes expected = {0xF0, kMaker, 0x10, kModel, 0x0E, 0x60, uint8_t(0x40 + 21 - 1), 0x20};
        expected.insert(expected.end(), c.text, c.text + 6);
        expected.push_back(0xF7);
        EXPECT_EQ(sent[0], expected) << c.position;
        EXPECT_EQ(rig.mng.m_uiPendingFlags, 1u);
    }
    PageRig rig;
    rig.mng.m_iCurrentBank = 1;
    rig.mng.showFaderValue(2);  // outside the current bank: only the deferred update
    EXPECT_TRUE(rig.port.sent.empty());
    EXPECT_EQ(rig.mng.m_iCountdown, 2);
    // Twelve parts leave bank 1 with only parts 8 to 11 of its eight. The page is then not drawn
    // at all, rather than in part.
    rig.mng.m_partInfo.resize(12);
    rig.mng.showFaderPage();  // bank 1 is incomplete
    EXPECT_TRUE(rig.port.sent.empty());
}

}  // namespace
