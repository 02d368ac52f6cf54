// Decoding of the surface's buttons, faders and encoders, mute and solo from
// the channel buttons, and the value categories.

#include "RemoteTestSupport.h"

namespace {

// Feeds surface input to a manager and checks the state it leaves: fader positions, encoder sums,
// button and LED records, mute and solo of the parts, and category texts and steps. Some tests
// call a decoding method such as faderInput directly, others go through press and release with
// remote mode switched on first. Results are read from the manager's public fields, the bytes
// caught at the test port, and the calls and writes recorded by the fake parameter access. Those
// records pile up, so a test takes or clears them before the step it wants to measure.
struct FaderCase {
    unsigned channel;
    uint8_t d1, d2;
    int bank;
    int part;  // -1 master, -2 nothing
    uint32_t position;
};

// The data bytes form d1 + 128 * d2, and the position is that value divided by 16, held at 1023 or
// below. For 0x20 and 0x10 this is 2080, so position 130; d2 = 0x80 gives 1024 and is cut to 1023.
// A channel below 8 means part 8 * bank + channel, so channel 3 in bank 1 is part 11. Channel 8 is
// the master in either bank.
TEST(RemoteInput, FaderPositionsAndTargets)
{
    const FaderCase cases[] = {
        {0, 0x7F, 0x7F, 0, 0, 1023},  {0, 0x0F, 0x00, 0, 0, 0},     {0, 0x10, 0x00, 0, 0, 1},
        {0, 0x00, 0x40, 0, 0, 512},   {0, 0x70, 0x7F, 0, 0, 1023},  {2, 0xF0, 0x7F, 0, 2, 1023},
        {2, 0x00, 0x80, 0, 2, 1023},  {3, 0x20, 0x10, 1, 11, 130},  {8, 0x40, 0x20, 1, -1, 260},
        {8, 0xFF, 0xFF, 0, -1, 1023}, {9, 0x40, 0x20, 1, -2, 0},    {15, 0x40, 0x20, 1, -2, 0},
    };
    for (const FaderCase& c : cases) {
        RemoteRig rig;
        rig.mng.m_iCurrentBank = c.bank;
        rig.mng.faderInput(c.channel, c.d1, c.d2);
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " d1 " << int(c.d1) << " d2 " << int(c.d2));
        // Looking at all sixteen parts also catches a position stored for the wrong bank.
        for (int p = 0; p < 16; ++p) {
            EXPECT_EQ(rig.mng.m_partInfo[p].faderMoved, p == c.part ? 1 : 0);
            EXPECT_EQ(rig.mng.m_partInfo[p].faderPos, p == c.part ? c.position : 0u);
        }
        EXPECT_EQ(rig.mng.m_bMasterFaderMoved, c.part == -1 ? 1 : 0);
        EXPECT_EQ(rig.mng.m_uiMasterFader, c.part == -1 ? c.position : 0u);
        // Decoding a fader only records its position and the moved mark; nothing is sent at this
        // stage.
        EXPECT_TRUE(rig.port.sent.empty());
    }
}

// For an ignored message the encoder is -1, which matches no index in the loop, so all eight sums
// must stay 0.
struct EncoderCase {
    uint8_t controller, value;
    int encoder;  // -1: ignored
    int delta;
};

// Controllers 0x10 to 0x17 are encoders 0 to 7. Bit 0x40 turns the direction down and the low bits
// are the amount, so 0x44 is -4. Of the amounts tried, 1, 4, 8, 12 and 15 count, while 0, 2 and 5
// are dropped.
TEST(RemoteInput, EncoderDirectionsAndAmounts)
{
    const EncoderCase cases[] = {
        {0x10, 0x01, 0, 1},   {0x11, 0x04, 1, 4},    {0x12, 0x08, 2, 8},   {0x13, 0x0C, 3, 12},
        {0x17, 0x0F, 7, 15},  {0x12, 0x44, 2, -4},   {0x14, 0x41, 4, -1},  {0x15, 0x48, 5, -8},
        {0x16, 0x4C, 6, -12}, {0x10, 0x4F, 0, -15},  {0x12, 0x45, -1, 0},  {0x12, 0x24, -1, 0},
        {0x18, 0x01, -1, 0},  {0x20, 0x01, -1, 0},   {0x10, 0x00, -1, 0},  {0x10, 0x40, -1, 0},
        {0x10, 0x02, -1, 0},  {0x10, 0x7F, -1, 0},   {0x1F, 0x01, -1, 0},
    };
    for (const EncoderCase& c : cases) {
        RemoteRig rig;
        rig.mng.encoderInput(c.controller, c.value);
        SCOPED_TRACE(testing::Message() << "cc " << int(c.controller) << " value " << int(c.value));
        for (int e = 0; e < 8; ++e)
            EXPECT_EQ(rig.mng.m_encoderInfo[e].value, e == c.encoder ? c.delta : 0);
    }
}

TEST(RemoteInput, EncoderStepsAccumulateWithoutLimit)
{
    RemoteRig rig;
    // Twenty steps of 15 make 300, and the 0x44 that follows takes 4 away.
    for (int i = 0; i < 20; ++i)
        rig.mng.encoderInput(0x13, 0x0F);
    rig.mng.encoderInput(0x13, 0x44);
    EXPECT_EQ(rig.mng.m_encoderInfo[3].value, 296);
    // One step down from the smallest value must wrap to the largest. Plain signed subtraction
    // would be undefined behaviour here, so the sum has to be formed in a way that wraps.
    rig.mng.m_encoderInfo[3].value = INT32_MIN;
    rig.mng.stepEncoder(3, false, 1);
    EXPECT_EQ(rig.mng.m_encoderInfo[3].value, INT32_MAX);
    rig.mng.resetEncoders();
    EXPECT_EQ(rig.mng.m_encoderInfo[3].value, 0);
}

// A hit returns the index and also stores the value, keyIndex in pressValue and setKeyLed in
// ledState. A miss returns -1 and stores nothing. The last index searched is 60.
TEST(RemoteInput, ButtonLookupCoversTheFirst61Buttons)
{
    RemoteRig rig;
    rig.mng.m_keyInfo.resize(70);
    rig.mng.m_keyInfo[65].note = 0x7E;
    EXPECT_EQ(rig.mng.keyIndex(0x7E, 127), -1);
    for (const KEY_INFO& k : rig.mng.m_keyInfo)
        EXPECT_EQ(k.pressValue, 0);
    EXPECT_EQ(rig.mng.setKeyLed(0x7E, 127), -1);
    EXPECT_EQ(rig.mng.m_keyInfo[65].ledState, 0);

    EXPECT_EQ(rig.mng.keyIndex(noteOf(12), 127), 12);
    EXPECT_EQ(rig.mng.m_keyInfo[12].pressValue, 127);
    rig.mng.m_keyInfo[60].note = 0x70;
    EXPECT_EQ(rig.mng.setKeyLed(0x70, 5), 60);
    EXPECT_EQ(rig.mng.m_keyInfo[60].ledState, 5);

    // With ten buttons left, index 12 no longer exists, so the note found above must now give -1
    // and not a read past the end.
    rig.mng.m_keyInfo.resize(10);
    EXPECT_EQ(rig.mng.keyIndex(noteOf(12), 127), -1);
    EXPECT_EQ(rig.mng.findKnobComb(20, 1), 2);
    EXPECT_EQ(rig.mng.findKnobComb(5, 2), 5);
    EXPECT_EQ(rig.mng.findKnobComb(40, 1), -1);
}

// A part's sounding is 127 while it is heard and 0 while muted, so muting darkens the LED, whereas
// the recorded mute call carries the opposite sense, 1 for muted.
TEST(RemoteInput, ChannelButtonTogglesMuteOrSoloOfItsPart)
{
    RemoteRig rig;
    rig.enterRemote();
    rig.mng.m_iCurrentBank = 1;
    rig.press(9 + 2);  // channel 3 of bank 1: part 10
    EXPECT_EQ(rig.mng.m_partInfo[10].sounding, 0);
    EXPECT_EQ(rig.access.partCalls, std::vector<std::string>{"mute 10 1"});
    EXPECT_EQ(rig.takeSent().front(), led(11, 0));
    rig.press(9 + 2);
    EXPECT_EQ(rig.mng.m_partInfo[10].sounding, 127);
    EXPECT_EQ(rig.access.partCalls.back(), "mute 10 0");

    rig.press(45);  // solo mode
    EXPECT_EQ(rig.mng.m_bSoloMode, 1);
    rig.access.partCalls.clear();
    rig.press(9 + 7);
    EXPECT_EQ(rig.mng.m_partInfo[15].solo, 127);
    EXPECT_EQ(rig.access.partCalls, std::vector<std::string>{"solo 15 1"});
}

// Button 44 held: the first channel press copies the part's state to every
// part, each later press flips it first.
TEST(RemoteInput, ModifierButtonActsOnAllParts)
{
    // The two modes store opposite values: an active solo is 127, an active mute is sounding 0.
    // The expected numbers below swap for that reason.
    for (const bool solo : {false, true}) {
        SCOPED_TRACE(solo ? "solo" : "mute");
        RemoteRig rig;
        rig.enterRemote();
        if (solo)
            rig.press(45);
        PART_INFO& p3 = rig.mng.m_partInfo[3];
        (solo ? p3.solo : p3.sounding) = solo ? 127 : 0;  // part 3 soloed / muted
        rig.press(44);
        rig.port.sent.clear();
        rig.access.partCalls.clear();

        rig.press(9 + 3);
        std::vector<std::string> expected;
        for (int p = 0; p < 16; ++p) {
            const PART_INFO& info = rig.mng.m_partInfo[p];
            EXPECT_EQ(solo ? info.solo : info.sounding, solo ? 127 : 0) << p;
            expected.push_back(std::string(solo ? "solo " : "mute ") + std::to_string(p) + " 1");
        }
        EXPECT_EQ(rig.access.partCalls, expected);
        // One press changes sixteen parts, but only the eight channel LEDs of the current bank are
        // sent, followed by the LED of button 17, which goes with the indicator.
        std::vector<Bytes> leds;
        for (int b = 9; b <= 16; ++b)
            leds.push_back(led(b, solo ? 127 : 0));
        leds.push_back(led(17, 127));
        EXPECT_EQ(rig.takeSent(), leds);
        EXPECT_EQ(solo ? rig.mng.m_cSoloIndicator : rig.mng.m_cMuteIndicator, 127);

        rig.access.partCalls.clear();
        rig.press(9 + 3);  // flips, then copies
        for (int p = 0; p < 16; ++p) {
            const PART_INFO& info = rig.mng.m_partInfo[p];
            EXPECT_EQ(solo ? info.solo : info.sounding, solo ? 0 : 127) << p;
        }
        EXPECT_EQ(rig.access.partCalls.size(), 16u);
        EXPECT_EQ(rig.access.partCalls[0], std::string(solo ? "solo 0 0" : "mute 0 0"));

        // Released and held again: the first press copies without flipping.
        rig.release(44);
        EXPECT_EQ(rig.mng.m_bShiftUsed, 0);
        rig.press(44);
        // Part 0 still holds the state copied before, sounding 127 in the mute case. A flip would
        // have silenced part 9, so its unchanged value proves a plain copy.
        rig.press(9 + 0);
        EXPECT_EQ(solo ? rig.mng.m_partInfo[9].solo : rig.mng.m_partInfo[9].sounding, solo ? 0 : 127);
    }
}

TEST(RemoteInput, ChannelButtonWithoutControllerOnlyRecords)
{
    CRemoteCtrlMng m(nullptr);
    configureTestSurface(m);
    m.toggleChannel(0);
    EXPECT_EQ(m.m_partInfo[0].sounding, 0);
    m.toggleChannel(0);
    EXPECT_EQ(m.m_partInfo[0].sounding, 127);
    EXPECT_EQ(m.m_keyInfo[9].ledState, 127);
    m.m_iCurrentBank = 5;  // parts 40 to 47 do not exist
    m.toggleChannel(0);
    for (const PART_INFO& p : m.m_partInfo)
        EXPECT_EQ(p.sounding, 127);
}

// The number after the slash is the raw value itself, not its offset in the range, so 8 gives
// "Organ 2/8". Past the last range, at 24, the text stays empty and valid is 0.
TEST(RemoteInput, CategoryTextNamesTheRangeOfTheValue)
{
    RemoteRig rig;
    PRM_REQUEST req;
    // The request keeps only a pointer into this array, so the array must outlive it.
    const QByteArray a = adrs(0x40, 0, 0x20);
    req.address = reinterpret_cast<const uint8_t*>(a.constData());
    struct Case {
        uint8_t raw;
        bool ok;
        const char* longText;
        const char* shortText;
    } cases[] = {{0, true, "Piano 2/0", "Pno 2/0"}, {7, true, "Piano 2/7", "Pno 2/7"},
                 {8, true, "Organ 2/8", "Org 2/8"}, {23, true, "Bass 2/23", "Bas 2/23"},
                 {24, false, "", ""}};
    for (const Case& c : cases) {
        for (const bool longName : {true, false}) {
            uint8_t buf[1] = {c.raw};
            QString text;
            PRM_REQUEST r = req;
            EXPECT_EQ(rig.mng.categoryText(r, longName, &text, 0, buf, 1), c.ok) << int(c.raw);
            EXPECT_EQ(text.toStdString(), longName ? c.longText : c.shortText);
            EXPECT_EQ(r.valid, c.ok ? 1 : 0);
        }
    }
    uint8_t buf[1] = {3};
    QString text;
    EXPECT_FALSE(rig.mng.categoryText(req, true, &text, 1, buf, 1));  // empty table
    EXPECT_FALSE(rig.mng.categoryText(req, true, &text, 10, buf, 1));
}

// A step that would leave the current range stops at the nearest value of the next one: 7 plus 30
// gives 8, and 16 minus 9 gives 15. Inside a range the step counts in full, 10 plus 3 being 13.
TEST(RemoteInput, CategoryStepNeverSkipsPastTheNeighbour)
{
    struct Case {
        uint32_t current;
        int step;
        int mode;
        bool ok;
        uint32_t written;  // 999: nothing written
    } cases[] = {
        {7, 1, 0, true, 8},   {7, 30, 0, true, 8},   {8, -1, 0, true, 7},  {0, -1, 0, true, 0},
        {23, 5, 0, true, 23}, {10, 3, 0, true, 13},  {16, -9, 0, true, 15}, {30, 1, 0, false, 999},
        {12, 1, 2, true, 0},  {12, 1, 1, false, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " step " << c.step << " mode " << c.mode);
        RemoteRig rig;
        // The step starts from this stored parameter, not from buf: counting from the 0 in buf
        // would give 1 in the first case, not 8.
        rig.access.params[0x400020].raw = c.current;
        const QByteArray a = adrs(0x40, 0, 0x20);
        PRM_REQUEST req;
        req.address = reinterpret_cast<const uint8_t*>(a.constData());
        req.value = c.step;
        uint8_t buf[1] = {0};
        QString text;
        EXPECT_EQ(rig.mng.stepCategory(req, false, &text, 0, buf, 1, c.mode), c.ok);
        if (c.written == 999) {
            EXPECT_TRUE(rig.access.writes.empty());
        } else {
            ASSERT_EQ(rig.access.writes.size(), 1u);
            EXPECT_EQ(rig.access.writes[0].raw, c.written);
            // The request's value goes in as the step and comes back as the value written. At the
            // outer ends the unchanged value is still written once.
            EXPECT_EQ(req.value, int(c.written));
            EXPECT_EQ(req.valid, 1);
        }
    }
}

// A write that the parameter memory refuses leaves the caller's bytes alone
// (they are released once, by their owner).
TEST(RemoteInput, FailedRawWriteKeepsTheCallersBytes)
{
    RemoteRig rig;
    rig.access.failParamData = true;
    const QByteArray a = adrs(0x40, 0, 0x20);
    PRM_REQUEST req;
    req.address = reinterpret_cast<const uint8_t*>(a.constData());
    req.value = 1;
    // The buffer belongs to this pointer; if the manager released it too, it would be freed twice.
    auto buf = std::make_unique<uint8_t[]>(1);
    buf[0] = 0;
    QString text;
    EXPECT_FALSE(rig.mng.stepCategory(req, true, &text, 0, buf.get(), 1, 0));
    // The new value is put into the buffer before the write is tried, so 8 remains although the
    // call fails.
    EXPECT_EQ(buf[0], 8);
    EXPECT_TRUE(rig.access.writes.empty());
    const uint8_t bytes[1] = {9};
    EXPECT_FALSE(rig.mng.writeRawParam(req, bytes, 1));
    EXPECT_EQ(bytes[0], 9);
}

}  // namespace
