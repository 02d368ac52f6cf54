// Parameter select and edit from the surface: encoder and knob-button edits
// with their display feedback, the special field functions, and the faders.

#include "RemoteTestSupport.h"

#include <tuple>

namespace {

// Counts the openGuiWindow signals whose three numbers are all -1, which report a changed value;
// signals that name a real window are ignored here.
struct EditRig : RemoteRig {
    int dirtyNotices = 0;
    explicit EditRig(REMOTE_ROUTE page = route({1, 0, 0}))
    {
        QObject::connect(&mng, &CRemoteCtrlMng::openGuiWindow, [this](int w, int s, int o) {
            if (w == -1 && s == -1 && o == -1)
                ++dirtyNotices;
        });
        enterRemote();
        mng.update(15);
        // The page is set by assignment, so it is never drawn, and the clears after it leave the
        // port and the write list empty. What a test finds there comes from its own edits.
        mng.m_cCurrentTreeRoute = page;
        port.sent.clear();
        access.writes.clear();
    }
    // One encoder message; answers the focus it hands back.
    const uint8_t* turn(int encoder, int amount)
    {
        // An encoder sends its direction in bit 0x40 and the number of steps below it: +4 is 0x04
        // and -15 is 0x4F. The amount must stay below 0x40, or it would run into the direction
        // bit.
        const uint8_t value = uint8_t(amount > 0 ? amount : 0x40 | -amount);
        return mng.receiveMIDI(0xB0, uint8_t(0x10 + encoder), value, true);
    }
    // The field messages sent (display messages other than whole lines).
    std::vector<Bytes> fields()
    {
        std::vector<Bytes> out;
        for (const Bytes& m : takeSent())
            if (m.size() > 3 && m.size() != 63 && m[0] == 0xF0 && m[4] == 0x0E)
                out.push_back(m);
        return out;
    }
};

// Builds the expected message for one field of the lower line. Slot 0 starts right at 0x40; a
// later slot starts one cell early with a blank, so slot 1 is sent to 0x46 and its text begins at
// 0x47. The text is taken as given, so callers pad it to the full field width themselves.
Bytes field(int slot, const std::string& text)
{
    const uint8_t address = uint8_t(0x40 + 7 * slot);
    Bytes b = {0xF0, kMaker, 0x10, kModel, 0x0E, 0x60};
    if (slot == 0) {
        b.push_back(address);
    } else {
        b.push_back(uint8_t(address - 1));
        b.push_back(' ');
    }
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0xF7);
    return b;
}

TEST(RemoteParams, EncoderEditsAreLimitedToTheRange)
{
    struct Case {
        uint32_t current;
        int amount;
        bool hold44;
        uint32_t written;
        // Holding 44 multiplies the step by ten: 20 + 1 gives 30, and 100 + 12 would give 220 but
        // stops at 127. In the same way 5 - 8 stops at 0. The shown text is padded to six
        // characters so that a shorter number wipes out the longer one before it.
        const char* shown;
    } cases[] = {
        {100, 1, false, 101, "101   "}, {100, 4, false, 104, "104   "}, {100, 3 * 4, true, 127, "127   "},
        {100, -15, false, 85, "85    "}, {5, -8, false, 0, "0     "},  {20, 1, true, 30, "30    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " + " << c.amount << (c.hold44 ? " held" : ""));
        EditRig rig;
        rig.access.params[0x400010].raw = c.current;
        if (c.hold44)
            rig.press(44);
        // Drops whatever the press of 44 sent, so only the feedback of the edit is compared.
        rig.port.sent.clear();
        // The pointer handed back holds the address of the edited parameter; tests below get null
        // when the edit could not be made.
        const uint8_t* focus = rig.turn(0, c.amount);
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(adrsKey(focus), 0x400010u);
        EXPECT_EQ(rig.access.value(0x40, 0, 0x10), c.written);
        EXPECT_EQ(rig.fields(), std::vector<Bytes>{field(0, c.shown)});
        // Besides the immediate field message, an edit sets a pending flag and a countdown of 2
        // for the deferred update.
        EXPECT_EQ(rig.mng.m_uiPendingFlags, 1u);
        EXPECT_EQ(rig.mng.m_iCountdown, 2);
        EXPECT_GE(rig.dirtyNotices, 1);
    }
}

TEST(RemoteParams, ValuesPassThroughTheAssignStyle)
{
    EditRig rig;
    FakeParam& volume = rig.access.params[0x400010];
    // The raw value is the shown value plus this offset. The step and the range apply to the shown
    // value, 100 to 101, and the offset is added again for the write, which gives 111.
    volume.codeOffset = 10;
    volume.raw = 110;  // value 100
    rig.turn(0, 1);
    EXPECT_EQ(volume.raw, 111u);
    EXPECT_EQ(rig.fields(), std::vector<Bytes>{field(0, "101   ")});
}

TEST(RemoteParams, EditFeedbackReadsStyleNumbersAsTheirLeadingNumber)
{
    EditRig rig;
    // Page drawing is tested for this elsewhere; here the text comes from the edit path, which
    // must read " 7x" as 7 in the same way. The step from 6 to 7 hits that entry.
    rig.mng.m_dispStyleInfo[0]->values = {{" 7x", "HIT", 0}};
    rig.access.params[0x400011].raw = 6;
    rig.turn(1, 1);
    EXPECT_EQ(rig.access.value(0x40, 0, 0x11), 7u);
    EXPECT_EQ(rig.fields(), std::vector<Bytes>{field(1, "HIT   ")});
}

// The field owns only bit value 4. Turning up sets it and turning down clears it, whatever the
// amount, and the other bits survive: 3 becomes 7, and 7 goes back to 3. Turning further in the
// same direction changes nothing but still sends the text.
TEST(RemoteParams, MaskFieldsSetOrClearTheirBits)
{
    struct Case {
        uint32_t current;
        int amount;
        uint32_t written;
        const char* shown;
    } cases[] = {{0, 1, 4, "ON    "}, {0, 15, 4, "ON    "}, {4, 1, 4, "ON    "}, {4, -8, 0, "OFF   "},
                 {3, 4, 7, "ON    "}, {7, -1, 3, "OFF   "}, {3, -1, 3, "OFF   "}};
    for (const Case& c : cases) {
        EditRig rig;
        rig.access.params[0x400012].raw = c.current;
        rig.turn(2, c.amount);
        EXPECT_EQ(rig.access.value(0x40, 0, 0x12), c.written) << c.current << " " << c.amount;
        EXPECT_EQ(rig.fields(), std::vector<Bytes>{field(2, c.shown)});
    }
}

// Without 44 a press inverts the field; with 44 it takes the stored value. For a mask field only
// the masked bits come from the stored value: current 1 with stored 4 gives 5, and current 5 with
// stored 0 gives 1. A write is made even if the result equals the current value, as in the last
// row.
TEST(RemoteParams, KnobButtonsToggleOrResend)
{
    struct Case {
        int button;
        int hold44; // the velocity button 44 is held with, 0 not held
        uint32_t current, stored;
        uint32_t address;
        uint32_t written;
        const char* shown;
    } cases[] = {
        {21, 0, 0, 0, 0x400013, 1, "ON    "},   // on/off field
        {21, 0, 5, 0, 0x400013, 0, "OFF   "},   // any other value gives 0
        {21, 127, 1, 0, 0x400013, 0, "OFF   "},    // the stored value again
        {20, 0, 0, 0, 0x400012, 4, "ON    "},   // mask field: bits set
        {20, 0, 6, 0, 0x400012, 2, "OFF   "},   // and cleared
        {20, 127, 1, 4, 0x400012, 5, "ON    "},    // stored has the bits
        {20, 127, 5, 0, 0x400012, 1, "OFF   "},
        {21, 64, 1, 1, 0x400013, 1, "ON    "},     // held softly is held too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " current " << c.current);
        EditRig rig;
        FakeParam& p = rig.access.params[c.address];
        p.raw = c.current;
        p.stored = c.stored;
        if (c.hold44)
            rig.press(44, c.hold44);
        rig.port.sent.clear();
        rig.press(c.button);
        ASSERT_EQ(rig.access.writes.size(), 1u);
        EXPECT_EQ(rig.access.writes[0], (WriteRecord{c.address, c.written}));
        // Knob buttons count from 18, so 20 and 21 belong to slots 2 and 3.
        EXPECT_EQ(rig.fields(), std::vector<Bytes>{field(c.button == 21 ? 3 : 2, c.shown)});
    }
}

TEST(RemoteParams, EditsWithoutAWindowOrFieldDoNothing)
{
    EditRig rig(route({1, 0, 5}));  // no window on this route
    EXPECT_EQ(rig.turn(0, 1), nullptr);
    rig.press(18);
    EXPECT_TRUE(rig.access.writes.empty());
    EXPECT_TRUE(rig.takeSent().empty());

    EditRig page;
    EXPECT_EQ(page.turn(6, 1), nullptr);  // no field for knob 6
    EXPECT_TRUE(page.access.writes.empty());
}

TEST(RemoteParams, WritesThatCannotHappen)
{
    EditRig rig;
    // The request keeps only a pointer into this array, so the array must live, unchanged, as long
    // as the request is used.
    const QByteArray a = adrs(0x40, 0, 0x10);
    PRM_REQUEST req;
    req.address = reinterpret_cast<const uint8_t*>(a.constData());
    req.value = 5;
    QString text;
    // The address is valid here but its data cannot be read, and modes 1 and 3 both have to
    // refuse. The unknown address further down fails for the other reason: there is no such
    // parameter.
    rig.access.failParamData = true;
    EXPECT_FALSE(rig.mng.writeParamValue(req, &text, true, 1));
    EXPECT_FALSE(rig.mng.writeParamValue(req, &text, true, 3));
    rig.access.failParamData = false;
    const QByteArray unknown = adrs(0x7F, 0, 0);
    PRM_REQUEST missing;
    missing.address = reinterpret_cast<const uint8_t*>(unknown.constData());
    EXPECT_FALSE(rig.mng.writeParamValue(missing, &text, true, 1));
    EXPECT_FALSE(rig.mng.readParamText(missing, &text, true, 1));
    EXPECT_TRUE(rig.access.writes.empty());

    // With no access object, writing, reading and asking for the range all return false instead of
    // reaching for it.
    rig.ctrl.setRemotePrmAccess(nullptr);
    EXPECT_FALSE(rig.mng.writeParamValue(req, &text, true, 1));
    EXPECT_FALSE(rig.mng.readParamText(req, &text, true, 1));
    uint32_t lo = 0, hi = 0;
    EXPECT_FALSE(rig.mng.paramRange(req, &lo, &hi));

    // Stored mode writes the stored value back.
    rig.ctrl.setRemotePrmAccess(&rig.access);
    rig.access.params[0x400010].stored = 33;
    // Mode 2 ignores the 5 in the request. It writes the stored 33 and hands it back both in the
    // request and as text.
    EXPECT_TRUE(rig.mng.writeParamValue(req, &text, true, 2));
    EXPECT_EQ(rig.access.writes, (std::vector<WriteRecord>{{0x400010, 33}}));
    EXPECT_EQ(req.value, 33);
    EXPECT_EQ(text, QStringLiteral("33"));
    EXPECT_TRUE(rig.mng.readParamText(req, &text, false, 2));
    EXPECT_EQ(req.value, 33);
}

TEST(RemoteParams, ShortTextsAreCutToSixCharacters)
{
    EditRig rig;
    rig.access.params[0x400101].texts = {{10, QStringLiteral("LongDepthText")}};
    const QByteArray a = adrs(0x40, 1, 1);
    PRM_REQUEST req;
    req.address = reinterpret_cast<const uint8_t*>(a.constData());
    QString text;
    // The third argument chooses between the short text, cut to six characters to fit a field, and
    // the full one. Reading also fills in the request's value and marks it valid.
    EXPECT_TRUE(rig.mng.readParamText(req, &text, false, 1));
    EXPECT_EQ(text, QStringLiteral("LongDe"));
    EXPECT_TRUE(rig.mng.readParamText(req, &text, true, 1));
    EXPECT_EQ(text, QStringLiteral("LongDepthText"));
    EXPECT_EQ(req.value, 10);
    EXPECT_EQ(req.valid, 1);
}

TEST(RemoteParams, SwitchAndHiddenFields)
{
    EditRig rig(route({2}));
    rig.mng.redrawCurrentWindow();
    // Kind 32: on when its data equals one of four values; kind 37: a bit of
    // the switch word; kind 35: hidden while the part's flag has no style.
    std::vector<Bytes> sent = rig.takeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(textOf(sent[1]), displayLine({{0, "1"}, {7, "0"}, {14, "---"}}));

    // The first field is displayed from parameter data but edited through the switch word, so the
    // turn changes bit 5 and no parameter. That is why the write list is still empty at the end of
    // the test.
    rig.turn(0, 1);  // sets switch bit 5
    EXPECT_EQ(rig.access.switchWord, 1u << 5);
    EXPECT_EQ(rig.fields(), std::vector<Bytes>{field(0, "1     ")});
    rig.turn(0, -4);
    EXPECT_EQ(rig.access.switchWord, 0u);
    rig.press(18);  // knob button: inverts
    EXPECT_EQ(rig.access.switchWord, 1u << 5);
    rig.press(44);
    rig.press(18);  // with 44: the stored state, cleared
    EXPECT_EQ(rig.access.switchWord, 0u);
    // Released so that the rest of the test runs without the held-button variant.
    rig.release(44);

    // Bit 3 drives the second field. Bit 5 is clear again, yet the first field still shows 1,
    // because its display depends on the data.
    rig.access.switchWord = 1u << 3;
    rig.port.sent.clear();
    rig.mng.redrawCurrentWindow();
    EXPECT_EQ(textOf(rig.takeSent()[1]), displayLine({{0, "1"}, {7, "1"}, {14, "---"}}));

    rig.access.params[0x400030].raw = 7;  // kind 32 data 5 nowhere now
    rig.access.params[0x400031].raw = 7;
    // Giving the flag parameter a style uncovers the third field, which then shows the value of
    // 0x370026.
    rig.access.params[0x370027].dispStyle = 0;  // the field shows its value
    rig.access.params[0x370026].raw = 42;
    rig.mng.redrawCurrentWindow();
    EXPECT_EQ(textOf(rig.takeSent()[1]), displayLine({{0, "0"}, {7, "1"}, {14, "42"}}));
    EXPECT_TRUE(rig.access.writes.empty());
}

// The encoder walks the list PRE1 (0/0), PRE2 (0/1), USR (63/0) and stops at its ends: 4 back from
// USR lands on PRE1. A change writes all three parameters and puts the voice number back to 0, as
// the old number may not exist in the new entry. At the end of the list nothing is written, but
// the name is still sent.
TEST(RemoteParams, VoiceEntryStepping)
{
    struct Case {
        unsigned a, b;
        int step;
        std::vector<WriteRecord> writes;  // empty: nothing written
        const char* shown;  // the entry's name as it was before the write
    } cases[] = {
        {0, 0, 1, {{0x370000, 0}, {0x370001, 1}, {0x370002, 0}}, "PRE1"},
        {0, 0, -1, {}, "PRE1"},
        {0, 1, 15, {{0x370000, 63}, {0x370001, 0}, {0x370002, 0}}, "PRE2"},
        {63, 0, -4, {{0x370000, 0}, {0x370001, 0}, {0x370002, 0}}, "USR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b << " step " << c.step);
        EditRig rig(route({1, 1, 0}));
        rig.access.params[0x370000].raw = c.a;
        rig.access.params[0x370001].raw = c.b;
        // Starts at 1 so that the reset to 0 is visible in the writes.
        rig.access.params[0x370002].raw = 1;
        rig.turn(0, c.step);
        EXPECT_EQ(rig.access.writes, c.writes);
        if (c.writes.empty()) {
            EXPECT_TRUE(rig.access.pending.empty());
        } else {
            // All three addresses are marked pending, in write order, while the copy rule is asked
            // for the last one only.
            EXPECT_EQ(rig.access.pending, (std::vector<uint32_t>{0x370000, 0x370001, 0x370002}));
            EXPECT_EQ(rig.access.copyRules, std::vector<uint32_t>{0x370002});
        }
        const std::vector<Bytes> f = rig.fields();
        ASSERT_EQ(f.size(), 1u);
        // Seven bytes of header and address come before the name at slot 0, which is padded to 20
        // characters. The voice name in the next test has one more byte in front, the separating
        // blank.
        const std::string shown(f[0].begin() + 7, f[0].end() - 1);
        EXPECT_EQ(shown, std::string(c.shown) + std::string(20 - std::strlen(c.shown), ' '));
    }
}

// PRE1 has two voices, so stepping up from its number 1 leads to number 0 of PRE2, and stepping
// down from there returns to number 1. A step that finds no further entry keeps the old selection:
// 63/0/0 plus 4 stays at 0 and does not stop at the last voice, 2. Unlike entry stepping, the
// unchanged selection is still written.
TEST(RemoteParams, VoiceNumberSteppingCrossesEntries)
{
    struct Case {
        unsigned a, b, n;
        int step;
        unsigned wa, wb, wn;
        const char* shown;  // the voice's name as it was before the write
    } cases[] = {
        {0, 0, 0, 1, 0, 0, 1, "GrandPno"},  {0, 0, 1, 1, 0, 1, 0, "Bright"}, {0, 1, 0, -1, 0, 0, 1, "Strings"},
        {0, 0, 0, -1, 0, 0, 0, "GrandPno"}, {63, 0, 2, 1, 63, 0, 2, "Lead"}, {63, 0, 0, 4, 63, 0, 0, "MyVoice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b << "/" << c.n << " step " << c.step);
        EditRig rig(route({1, 1, 0}));
        rig.access.params[0x370000].raw = c.a;
        rig.access.params[0x370001].raw = c.b;
        rig.access.params[0x370002].raw = c.n;
        rig.turn(1, c.step);
        EXPECT_EQ(rig.access.writes,
                  (std::vector<WriteRecord>{{0x370000, c.wa}, {0x370001, c.wb}, {0x370002, c.wn}}));
        const std::vector<Bytes> f = rig.fields();
        ASSERT_EQ(f.size(), 1u);
        const std::string shown(f[0].begin() + 8, f[0].end() - 1);
        EXPECT_EQ(shown, std::string(c.shown) + std::string(20 - std::strlen(c.shown), ' '));
    }

    // Without the voice-bank link the fields fall back to the plain value.
    EditRig rig(route({1, 1, 0}));
    // Encoder 1 then edits 0x370000 as an ordinary number, so a single write of 0 + 1 replaces the
    // group of three.
    rig.mng.setVoiceBanks(nullptr);
    rig.access.params[0x370000].raw = 0;
    rig.turn(1, 1);
    EXPECT_EQ(rig.access.writes, (std::vector<WriteRecord>{{0x370000, 1}}));
}

TEST(RemoteParams, CategoryFieldStepsByRange)
{
    EditRig rig(route({1, 1, 0}));
    rig.access.params[0x400020].raw = 7;
    rig.turn(2, 1);
    EXPECT_EQ(rig.access.value(0x40, 0, 0x20), 8u);
    EXPECT_EQ(rig.fields(), std::vector<Bytes>{field(6, "Organ 2/8    ")});
    // 8 + 15 would be 23, but crossing the end of a range stops at the first value of the next,
    // 16. Turning back by one enters the previous range at its last value, 15, and 4 up from there
    // gives 16 again, not 19.
    rig.turn(2, 15);  // past the range: the next one's first value
    EXPECT_EQ(rig.access.value(0x40, 0, 0x20), 16u);
    rig.turn(2, -1);
    EXPECT_EQ(rig.access.value(0x40, 0, 0x20), 15u);
    rig.turn(2, 4);
    EXPECT_EQ(rig.access.value(0x40, 0, 0x20), 16u);
}

// Channels 0 to 7 are the part faders of the current bank and channel 8 is the master. The part
// number is the middle byte of the address, so channel 3 in bank 1 is part 11 and writes 0x370B0B.
TEST(RemoteParams, FadersAndParameters)
{
    struct Case {
        unsigned channel;
        uint8_t d1, d2;
        uint32_t address;
        uint32_t written;
    } cases[] = {{0, 0x7F, 0x7F, 0x37000B, 127}, {0, 0x00, 0x00, 0x37000B, 0}, {6, 0x00, 0x40, 0x37060B, 64},
                 {8, 0x7F, 0x7F, 0x360001, 127}, {8, 0x00, 0x20, 0x360001, 32}};
    for (const Case& c : cases) {
        EditRig rig;
        rig.mng.receiveMIDI(uint8_t(0xE0 + c.channel), c.d1, c.d2, true);
        ASSERT_EQ(rig.access.writes.size(), 1u);
        EXPECT_EQ(rig.access.writes[0], (WriteRecord{c.address, c.written})) << c.channel;
    }
    EditRig rig;
    rig.mng.m_iCurrentBank = 1;
    rig.mng.receiveMIDI(0xE3, 0x7F, 0x7F, true);
    EXPECT_EQ(rig.access.writes, (std::vector<WriteRecord>{{0x370B0B, 127}}));

    rig.access.params[0x37000B].raw = 127;
    rig.access.params[0x37010B].raw = 64;
    rig.access.params[0x37090B].raw = 1;
    rig.access.params[0x360001].raw = 64;
    // Reading goes the other way, value * 1023 / 127 with the fraction dropped: 64 gives 515 and 1
    // gives 8. Both positions convert back to the same value under the rounding used for showing
    // faders.
    rig.mng.readFaderParams();
    EXPECT_EQ(rig.mng.m_partInfo[0].faderPos, 1023u);
    EXPECT_EQ(rig.mng.m_partInfo[1].faderPos, 515u);
    EXPECT_EQ(rig.mng.m_partInfo[9].faderPos, 8u);
    EXPECT_EQ(rig.mng.m_uiMasterFader, 515u);
    // A part without a fader address ends the reading, the master included.
    rig.mng.m_faderAddrInfo.resize(4);
    rig.access.params[0x360001].raw = 0;
    rig.mng.m_partInfo[5].faderPos = 999;
    rig.mng.readFaderParams();
    EXPECT_EQ(rig.mng.m_partInfo[5].faderPos, 999u);
    EXPECT_EQ(rig.mng.m_uiMasterFader, 515u);
}

}  // namespace

namespace {

// A voice selection whose parameters are not all there is refused whole:
// nothing written, nothing pending, no plain value in its place.
TEST(RemoteParams, AVoiceSelectionThatCannotBeWrittenFails)
{
    for (int encoder : {0, 1}) {
        SCOPED_TRACE(encoder);
        EditRig rig(route({1, 1, 0}));
        rig.access.params[0x370000].raw = 0;
        rig.access.params[0x370001].raw = 0;
        // Only the last of the three parameters is missing. The first two could still be written,
        // so this catches a selection that is written piece by piece.
        rig.access.params.erase(0x370002);
        EXPECT_EQ(rig.turn(encoder, 1), nullptr);
        EXPECT_TRUE(rig.access.writes.empty());
        EXPECT_TRUE(rig.access.pending.empty());
        EXPECT_EQ(rig.dirtyNotices, 0);
    }
}

} // namespace
