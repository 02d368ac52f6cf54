// What the manager sends: LEDs, fader positions, configured message texts,
// display messages, and the window-tree lookups behind the pages.

#include "RemoteTestSupport.h"

namespace {

// Checks the messages the manager builds for the surface, byte by byte, and the lookups that lead
// from a route to a window. Display messages share one frame: these six bytes, a position, the
// text and a closing 0xF7. The builders return the message length, or -1 when there is no message,
// while setLed, sendFaders and sendMessageText send at once and are checked through takeSent. Line
// contents and slot widths stay in the manager between calls, so the order of calls within a
// display test matters.
Bytes header()
{
    return {0xF0, kMaker, 0x10, kModel, 0x0E, 0x60};
}

// The first argument is a copy, so appending to it leaves the caller's bytes as they were.
Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes chars(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// The test surface has buttons 0 to 51. An index outside that range sends nothing; a valid one has
// its state stored as well as sent.
TEST(RemoteOutput, LedsOnlyForExistingButtons)
{
    RemoteRig rig;
    rig.mng.setLed(52, 127);
    rig.mng.setLed(-1, 127);
    EXPECT_TRUE(rig.port.sent.empty());
    rig.mng.setLed(51, 127);
    EXPECT_EQ(rig.takeSent(), std::vector<Bytes>{led(51, 127)});
    EXPECT_EQ(rig.mng.m_keyInfo[51].ledState, 127);

    // The full refresh leaves out the mode buttons 39 to 43.
    rig.mng.refreshLeds();
    const std::vector<Bytes> sent = rig.takeSent();
    // Leaving out five of the 52 buttons gives 47 messages. The last one repeats the 127 stored
    // above, so the refresh sends recorded states.
    ASSERT_EQ(sent.size(), 47u);
    for (const Bytes& m : sent) {
        EXPECT_FALSE(m[1] >= noteOf(39) && m[1] <= noteOf(43));
    }
    EXPECT_EQ(sent.back(), led(51, 127));

    // Without port 1 the state still changes.
    rig.ctrl.setPort(nullptr, 1);
    rig.mng.setLed(3, 127);
    EXPECT_TRUE(rig.port.sent.empty());
    EXPECT_EQ(rig.mng.m_keyInfo[3].ledState, 127);
}

// A position is stretched from 0..1023 to 14 bits, with 511 added to round to the nearest value.
// For 512 this is (512 * 16383 + 511) / 1023 = 8200, or 64 * 128 + 8, sent low seven bits first as
// 0x08, 0x40.
TEST(RemoteOutput, FaderPositionsGoOutAsPitchBend)
{
    RemoteRig rig;
    rig.mng.m_iCurrentBank = 1;
    const uint32_t pos[8] = {512, 1023, 0, 1, 700, 300, 2, 1022};
    for (int k = 0; k < 8; ++k)
        rig.mng.m_partInfo[8 + k].faderPos = pos[k];
    // Part 12 is channel 4 of bank 1, so the expected list leaves out k = 4.
    rig.mng.m_partInfo[12].faderMoved = 1;  // the user holds it
    rig.mng.m_uiMasterFader = 512;
    rig.mng.sendFaders();
    auto bend = [](int ch, uint32_t p) {
        const uint32_t w = (p * 16383 + 511) / 1023;
        return Bytes{uint8_t(0xE0 + ch), uint8_t(w & 0x7F), uint8_t(w >> 7)};
    };
    std::vector<Bytes> expected;
    for (int k = 0; k < 8; ++k)
        if (k != 4)
            expected.push_back(bend(k, pos[k]));
    expected.push_back(Bytes{0xE8, 0x08, 0x40});
    EXPECT_EQ(rig.takeSent(), expected);
    // Fixed bytes check the lambda itself, so the expected list does not rest on its formula
    // alone.
    EXPECT_EQ(bend(0, 512), (Bytes{0xE0, 0x08, 0x40}));
    EXPECT_EQ(bend(1, 1023), (Bytes{0xE1, 0x7F, 0x7F}));
    EXPECT_EQ(bend(2, 0), (Bytes{0xE2, 0x00, 0x00}));
}

// A text is a decimal byte count, a comma or line break, then hex digits in either case. Digits or
// fields beyond the count are left out, but too few digits drop the message. A note-on also
// records its third byte as the LED state of the button with that note.
TEST(RemoteOutput, MessageTexts)
{
    struct Case {
        const char* text;
        std::vector<Bytes> sent;
        uint8_t led;  // recorded for the button with note 0x4E
    } cases[] = {
        {"3,904E7F", {{0x90, 0x4E, 0x7F}}, 127},
        {"3\n904E7F", {{0x90, 0x4E, 0x7F}}, 127},
        {"3,b0107f", {{0xB0, 0x10, 0x7F}}, 0},
        {"2,B000", {}, 0},
        {"4,F07D104F", {{0xF0, 0x7D, 0x10, 0x4F}}, 0},
        {"4,F07D104F,99", {{0xF0, 0x7D, 0x10, 0x4F}}, 0},
        {"4,F07D104F00", {{0xF0, 0x7D, 0x10, 0x4F}}, 0},
        {"5", {}, 0},
        {"", {}, 0},
        {"3,904E", {}, 0},    // fewer bytes than counted
        {"3,90ZZ7F", {}, 0},  // not hexadecimal
        {"x,904E7F", {}, 0},
        {"256,00", {}, 0},
    };
    for (const Case& c : cases) {
        RemoteRig rig;
        rig.mng.m_keyInfo[30].note = 0x4E;
        rig.mng.sendMessageText(QString::fromLatin1(c.text));
        EXPECT_EQ(rig.takeSent(), c.sent) << c.text;
        EXPECT_EQ(rig.mng.m_keyInfo[30].ledState, c.led) << c.text;
    }
    RemoteRig rig;
    // At 608 characters the whole text is dropped, although a single surplus byte in the table
    // above did no harm.
    rig.mng.sendMessageText(QStringLiteral("3,904E7F") + QString(600, QLatin1Char('0')));
    EXPECT_TRUE(rig.port.sent.empty());
    QString longest = QStringLiteral("255,") + QString(510, QLatin1Char('0'));
    // The cut leaves 507 digits after the count and comma, too few for 255 bytes.
    longest.truncate(511);
    rig.mng.sendMessageText(longest);
    EXPECT_TRUE(rig.port.sent.empty());  // 253 bytes of hex for 255 counted
}

// Leading blanks and trailing letters do not spoil the number, so " 7x" sends the first seven
// bytes. A negative count or one without digits sends nothing.
TEST(RemoteOutput, MessageTextCountIsItsLeadingNumber)
{
    const std::string hex = "F07D104F0102030405060708";  // twelve bytes
    const Bytes all = {0xF0, 0x7D, 0x10, 0x4F, 1, 2, 3, 4, 5, 6, 7, 8};
    const struct {
        const char* count;
        int bytes;  // sent as one message; 0: nothing sent
    } cases[] = {{"12", 12}, {" 7x", 7}, {"-3", 0}, {"abc", 0}, {"", 0}};
    for (const auto& c : cases) {
        RemoteRig rig;
        // The inner parentheses make a std::string first; without them two plain character
        // pointers would be added, which does not compile.
        rig.mng.sendMessageText(QString::fromLatin1((c.count + ("," + hex)).c_str()));
        std::vector<Bytes> expected;
        if (c.bytes)
            expected.push_back(Bytes(all.begin(), all.begin() + c.bytes));
        EXPECT_EQ(rig.takeSent(), expected) << '"' << c.count << '"';
    }
}

// Slots are 7 columns apart on a line of 55. Slot 7 starts at 49 and has room for 6 characters; a
// width of 10 moves it back to 55 - 10 = 45. A width beyond the line, or a slot outside 0 to 7,
// gives column 0.
TEST(RemoteOutput, SlotColumnsStayOnTheLine)
{
    RemoteRig rig;
    EXPECT_EQ(rig.mng.slotColumn(7, 1, 6), 49);
    EXPECT_EQ(rig.mng.slotColumn(7, 1, 10), 45);
    EXPECT_EQ(rig.mng.slotColumn(2, 0, 0), 14);
    EXPECT_EQ(rig.mng.slotColumn(0, 1, 80), 0);
    EXPECT_EQ(rig.mng.slotColumn(8, 1, 3), 0);
    EXPECT_EQ(rig.mng.slotColumn(-1, 1, 3), 0);
}

// The position byte is the column, plus 0x40 on the second line. Past column 0 the message starts
// one column early with a blank, so slot 2 at column 14 gives 0x0D and 0x20 before its text.
TEST(RemoteOutput, FieldMessageBytes)
{
    RemoteRig rig;
    uint8_t out[CRemoteCtrlMng::kMaxFieldMessage];
    int n = rig.mng.fieldMessage(out, 0, 1, "ABC", 3);
    EXPECT_EQ(Bytes(out, out + n), concat(header(), {0x00, 0x41, 0x42, 0x43, 0xF7}));
    n = rig.mng.fieldMessage(out, 2, 1, "ABC", 3);
    EXPECT_EQ(Bytes(out, out + n), concat(header(), {0x0D, 0x20, 0x41, 0x42, 0x43, 0xF7}));
    n = rig.mng.fieldMessage(out, 2, 0, "ABC", 3);  // line 2
    EXPECT_EQ(Bytes(out, out + n), concat(header(), {0x4D, 0x20, 0x41, 0x42, 0x43, 0xF7}));
    // The text is also kept in the stored line, at the slot's own column 14 and not at 13, where
    // the message starts.
    EXPECT_EQ(std::string(rig.mng.m_lcdLine[1] + 14, 3), "ABC");
    EXPECT_EQ(rig.mng.fieldMessage(out, 8, 1, "ABC", 3), -1);
    EXPECT_EQ(rig.mng.fieldMessage(out, 0, 1, "ABC", 0), -1);
    EXPECT_EQ(rig.mng.fieldMessage(nullptr, 0, 1, "ABC", 3), -1);
    EXPECT_EQ(rig.mng.fieldMessage(out, 0, 1, nullptr, 3), -1);
}

// A text longer than the rest of its line is cut at the line's end, so the
// message fits its 64-byte buffer.
TEST(RemoteOutput, FieldMessageNeverRunsPastTheLine)
{
    RemoteRig rig;
    const std::string text(200, 'W');
    // The guard bytes lie directly behind the buffer, so a write past its end changes their 0xAA
    // pattern.
    struct Guarded {
        uint8_t out[CRemoteCtrlMng::kMaxFieldMessage];
        uint8_t guard[64];
    } g;
    std::memset(g.guard, 0xAA, sizeof g.guard);
    int n = rig.mng.fieldMessage(g.out, 7, 1, text.data(), int(text.size()));
    // Columns 49 to 54 hold six letters; the header, position, leading blank and closing byte add
    // nine.
    EXPECT_EQ(n, 9 + 6);
    EXPECT_EQ(Bytes(g.out, g.out + n), concat(concat(header(), {48, 0x20}), concat(chars("WWWWWW"), {0xF7})));
    n = rig.mng.fieldMessage(g.out, 0, 0, text.data(), int(text.size()));
    // Column 0 needs no leading blank, so a full line takes 6 + 1 + 55 + 1 = 63 bytes.
    EXPECT_EQ(n, 8 + 55);
    EXPECT_EQ(g.out[n - 1], 0xF7);
    EXPECT_EQ(std::string(rig.mng.m_lcdLine[1], 55), std::string(55, 'W'));
    for (uint8_t b : g.guard)
        ASSERT_EQ(b, 0xAA);

    // Slots placed beyond the line give no message at all.
    rig.mng.m_lcdAddrList[7].addr1 = 70;
    EXPECT_EQ(rig.mng.fieldMessage(g.out, 7, 1, "AB", 2), -1);
}

// A successful call sends the whole line, so its length is 63 even for one letter. With false as
// the fourth argument the new text is laid over what the line holds: "AB" lands at column 3 * 7 =
// 21 beside "HELLO". Slot 8 is accepted here, unlike in fieldMessage.
TEST(RemoteOutput, LineMessageBytes)
{
    RemoteRig rig;
    uint8_t out[CRemoteCtrlMng::kMaxFieldMessage];
    EXPECT_EQ(rig.mng.lineMessage(out, 0, 1, true, "HELLO", 5), 63);
    EXPECT_EQ(Bytes(out, out + 63), lineMsg(true, displayLine({{0, "HELLO"}})));
    EXPECT_EQ(rig.mng.lineMessage(out, 3, 1, false, "AB", 2), 63);
    EXPECT_EQ(textOf(Bytes(out, out + 63)), displayLine({{0, "HELLO"}, {21, "AB"}}));
    EXPECT_EQ(rig.mng.lineMessage(out, 8, 1, false, "Z", 1), 63);  // from column 0
    EXPECT_EQ(textOf(Bytes(out, out + 63)), displayLine({{0, "ZELLO"}, {21, "AB"}}));
    EXPECT_EQ(rig.mng.lineMessage(out, 9, 1, false, "Z", 1), -1);
    EXPECT_EQ(rig.mng.lineMessage(out, 0, 0, true, std::string(90, 'Q').c_str(), 90), 63);
    EXPECT_EQ(Bytes(out, out + 63), lineMsg(false, std::string(55, 'Q')));
    // Without the slot list there is no column to write to, and the call gives -1.
    rig.mng.m_lcdAddrList.clear();
    EXPECT_EQ(rig.mng.lineMessage(out, 0, 1, true, "A", 1), -1);
}

// A field over n slots is 7 * n - 1 characters wide, 6 for one slot and 13 for two, and is filled
// up with blanks so that older text is overwritten.
TEST(RemoteOutput, TextFieldsSpreadAndMoveAtTheLineEnd)
{
    RemoteRig rig;
    uint8_t out[CRemoteCtrlMng::kMaxFieldMessage];
    int n = rig.mng.textFieldMessage(out, 1, 1, QStringLiteral("12"), 1);
    EXPECT_EQ(Bytes(out, out + n), concat(header(), concat({6, 0x20}, concat(chars("12    "), {0xF7}))));
    EXPECT_EQ(rig.mng.slotMaxWidth(1, 1), 0);

    // Ten characters at the last slot need two slots: the field moves left.
    n = rig.mng.textFieldMessage(out, 7, 1, QStringLiteral("ABCDEFGHIJ"), 1);
    // The 13 columns run from 42 to 54, so the message begins at 41 with its blank. Three more
    // blanks put the ten letters at column 45, ending on the last column.
    EXPECT_EQ(Bytes(out, out + n), concat(header(), concat({41, 0x20}, concat(chars("   ABCDEFGHIJ"), {0xF7}))));
    EXPECT_EQ(rig.mng.slotMaxWidth(7, 1), 2);
    // The remembered width clears the whole spread on the next drawing.
    n = rig.mng.textFieldMessage(out, 7, 1, QStringLiteral("X"), 1);
    // The short text returns to its slot's own column, 42 + 7 = 49, and the blanks around it wipe
    // the longer one.
    EXPECT_EQ(Bytes(out, out + n), concat(header(), concat({41, 0x20}, concat(chars(std::string(7, ' ') + "X" + std::string(5, ' ')), {0xF7}))));
    rig.mng.resetSlotWidths();
    EXPECT_EQ(rig.mng.slotMaxWidth(7, 1), 0);

    // More than 48 characters: cut to 48, never past the buffer.
    n = rig.mng.textFieldMessage(out, 0, 0, QString(100, QLatin1Char('L')), 7);
    ASSERT_GT(n, 0);
    EXPECT_LE(n, CRemoteCtrlMng::kMaxFieldMessage);
    EXPECT_EQ(out[n - 1], 0xF7);
    // The text starts at byte 7, after the header and position, because column 0 has no leading
    // blank.
    EXPECT_EQ(std::string(out + 7, out + n - 1), std::string(48, 'L'));
}

// At the leaves of tree 1 the three lookups agree on the window. An inner node such as {1, 1} has
// a child count and a display but no window, and trees 0 and 2 give a window only. Steps that lead
// outside the tree give -1.
TEST(RemoteOutput, WindowTreeLookups)
{
    RemoteRig rig;
    struct Case {
        REMOTE_ROUTE r;
        int window, children, display;
    } cases[] = {
        {route({1, 0, 0}), kWinCommon, kWinCommon, kWinCommon},
        {route({1, 0, 1}), kWinEffect, kWinEffect, kWinEffect},
        {route({1, 1, 0}), kWinVoice, kWinVoice, kWinVoice},
        {route({1, 1}), -1, 3, 2},
        {route({1}), -1, 2, -1},
        {route({1, 0, 5}), -1, -1, -1},
        {route({1, 2, 0}), -1, -1, -1},
        {route({0}), kWinMaster, -1, -1},
        {route({0, 0xFF}), kWinMaster, -1, -1},
        {route({2, 4, 4}), kWinShift, -1, -1},
        {route({3, 0, 0}), -1, -1, -1},
        {route({0x80, 0, 0}), -1, -1, -1},
        {route({1, 0x81, 0}), -1, -1, -1},
        {route({}), -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.r[0]) << "," << int(c.r[1]) << "," << int(c.r[2]));
        EXPECT_EQ(rig.mng.windowAt(c.r), c.window);
        EXPECT_EQ(rig.mng.childCountAt(c.r), c.children);
        EXPECT_EQ(rig.mng.displayAt(c.r), c.display);
    }
    // With zeros throughout, no entry ends the route, so the lookups must refuse it and not return
    // the window that route({0}) finds.
    REMOTE_ROUTE noEnd;
    noEnd.fill(0);
    EXPECT_EQ(rig.mng.windowAt(noEnd), -1);
    EXPECT_EQ(rig.mng.childCountAt(noEnd), -1);
    EXPECT_EQ(rig.mng.displayAt(noEnd), -1);

    // A node with children but without a window of its own ends a walk
    // only at a leaf; a leaf without a window gives nothing.
    (*rig.mng.m_topWindowTree[1].root)[0].children[1].windowId = 0xFFFFFFFF;
    EXPECT_EQ(rig.mng.windowAt(route({1, 0, 1})), -1);
}

// The image is 55 plain characters without a terminator, so each check names its length. The '#'
// filling shows which columns a call has left alone.
TEST(RemoteOutput, PageTextsIntoTheLineImage)
{
    RemoteRig rig;
    char image[55];
    std::memset(image, '#', sizeof image);
    PARAM_STR_INFO named = listField(0, 1, 1, adrs(0x40, 1, 0));
    EXPECT_TRUE(rig.mng.placeParamName(image, &named));
    EXPECT_EQ(std::string(image + 7, 6), "Type  ");
    PARAM_STR_INFO fixed = listField(0, 2, 2, QByteArray());
    fixed.kind = 1;
    fixed.text = "FIXEDTEXTLONGERTHANFIELD";
    fixed.length = int(fixed.text.size());
    EXPECT_TRUE(rig.mng.placeParamName(image, &fixed));
    // This field spans two slots, so 13 characters fit and the rest of the text is cut.
    EXPECT_EQ(std::string(image + 14, 13), "FIXEDTEXTLONG");
    PARAM_STR_INFO hidden = listField(0, 4, 1, adrs(0x37, 0, 0x27));  // no display style
    EXPECT_TRUE(rig.mng.placeParamName(image, &hidden));
    EXPECT_EQ(std::string(image + 28, 6), "---   ");
    rig.mng.m_bUseEmptyText = 0;
    PARAM_STR_INFO missing = listField(0, 5, 1, adrs(0x7F, 0, 0));
    EXPECT_TRUE(rig.mng.placeParamName(image, &missing));
    EXPECT_EQ(std::string(image + 35, 6), "******");
    // Slot 5 covers columns 35 to 40; the gap before slot 6 must stay untouched.
    EXPECT_EQ(image[41], '#');
    EXPECT_FALSE(rig.mng.placeParamName(nullptr, &missing));
    EXPECT_FALSE(rig.mng.placeParamName(image, nullptr));

    REMOTE_LIST_PAGE page;
    page.title = QStringLiteral("EFFECT");
    page.titleSlot = 6;
    EXPECT_TRUE(rig.mng.placeTitle(image, &page));
    EXPECT_EQ(std::string(image + 42, 6), "EFFECT");
    EXPECT_FALSE(rig.mng.placeTitle(image, nullptr));
}

}  // namespace
