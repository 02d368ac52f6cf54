// The shipped parameter memory: every named parameter and every fixed
// address has its place, range and display style; values, ranges and texts
// come out as the data says; selectors redefine their dependents and the
// writes reach the instrument as the solo and mute state allows.

#include "MemoryMapTestSupport.h"

#include <NamedPrmTables.h>

#include <QRegularExpression>

#include <cstring>
#include <set>
#include <string>

namespace {

// The shipped definitions hold a single MIDI type, so each call in these tests uses index 0.
constexpr uint16_t kType = 0;

using Adrs = std::array<uint8_t, 3>;

// The instrument address of a named row for an instance (element, drum key).
Adrs addressOf(const NAMED_PRM& row, int instance)
{
    // A second byte of 0 marks a row that exists once per element or drum key, and the instance
    // takes that place: 41 00 1D for element 2 is 41 02 1D. Other rows store their first two bytes
    // the other way round from the instrument, so 00 40 01 becomes 40 00 01.
    if (row.adrs[1] == 0)
        return {row.adrs[0], static_cast<uint8_t>(instance), row.adrs[2]};
    return {row.adrs[1], row.adrs[0], row.adrs[2]};
}

int instancesOf(const NAMED_PRM& row)
{
    if (row.adrs[1] != 0)
        return 1;
    // First bytes 47 to 4A are the drum key blocks with 73 keys. The remaining rows with a free
    // second byte belong to the four elements.
    return row.adrs[0] >= 0x47 && row.adrs[0] <= 0x4A ? 73 : 4;
}

// Joins bytes with eight bits each. The seven-bit packing of MIDI data must already be undone by
// decodeValue: raw 40 00 for a wave is decoded to 8192 first, while joining the raw bytes here
// would give 16384.
long bigEndian(const uint8_t* b, int n)
{
    long v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | b[i];
    return v;
}

// Builds the expected parameter message for device number 0, which leaves the third byte at 10.
// There is no count and no checksum, so address and data simply stand between the header and F7.
Bytes message(std::initializer_list<uint8_t> adrsAndData)
{
    Bytes m{0xF0, 0x7D, 0x10, 0x4F};
    m.insert(m.end(), adrsAndData);
    m.push_back(0xF7);
    return m;
}

class ShippedDataTest : public ::testing::Test {
protected:
    // Each test starts from a freshly loaded controller, since writes change
    // the images and the links change definitions.
    void SetUp() override
    {
        // The definitions and the images are both loaded again for each test, which makes the
        // tests independent of their order.
        m_ctrl = std::make_unique<LoadedCtrl>(shippedDefinitionFile());
        ASSERT_EQ(m_ctrl->loaded, 1);
    }

    CPrmCtrl& ctrl() { return *m_ctrl->ctrl; }
    CEditorBlk& map() { return m_ctrl->map(); }
    CapturePort& port() { return m_ctrl->port; }

    long value(const Adrs& a)
    {
        // Reading happens in two steps: the stored bytes in MIDI form, then the decoded number.
        // The size returned by the first step is also the length of the decoded value.
        uint8_t data[8] = {}, v[8] = {};
        const uint8_t n = ctrl().readParamData(kType, a.data(), data);
        EXPECT_EQ(ctrl().decodeValue(kType, a.data(), data, v), 1);
        return bigEndian(v, n);
    }
    long limit(const Adrs& a, bool max)
    {
        PRM_INFO info;
        uint8_t v[8] = {};
        EXPECT_TRUE(ctrl().paramInfo(kType, a.data(), &info));
        // The limits come out as decoded bytes like the value itself, so the two can be compared
        // as plain numbers. Links may change a limit, so it is asked for anew each time.
        EXPECT_EQ(max ? ctrl().maxValue(kType, a.data(), v) : ctrl().minValue(kType, a.data(), v), 1);
        return bigEndian(v, info.size);
    }
    // The text of the current value; empty when the style gives none.
    QString text(const Adrs& a)
    {
        uint8_t data[8] = {}, v[8] = {};
        ctrl().readParamData(kType, a.data(), data);
        ctrl().decodeValue(kType, a.data(), data, v);
        QString out;
        // The result of the call is not checked, because styles without a text are expected; they
        // leave the string empty.
        ctrl().valueText(kType, a.data(), v, out);
        return out;
    }
    int16_t dispStyle(const Adrs& a)
    {
        PRM_INFO info;
        EXPECT_TRUE(ctrl().paramInfo(kType, a.data(), &info));
        return info.dispStyle;
    }
    bool write(const Adrs& a, Bytes data, unsigned int* linked = nullptr)
    {
        // The data is taken by value, so the call works on a copy of the test's bytes. A write
        // runs the whole chain: it stores the value, applies the parameter's link and sends what
        // the state allows.
        return ctrl().setParamData(kType, a.data(), data.data(), linked, 1, 1);
    }

    // Every address some link can redefine.
    std::set<Adrs> linkTargets()
    {
        // A link names its targets relative to the parameter that carries it. Each target keeps
        // the address bits in the and-mask and adds the or-bits: from 44 01 00, a mask of FF FF 00
        // and bits 00 00 05 lead to 44 01 05. One link can thus serve every element or key.
        std::set<Adrs> out;
        const CinitLink& links = map().initLinks();
        for (int b = 0; b < map().blockCount(); ++b) {
            for (const BLKPRM& p : map().block(b)->params) {
                const INITLINK* l = links.link(p.link);
                // Parameters without a link give a null pointer here, and the loop below then runs
                // over an empty list.
                const INITADRS* list = l ? links.targetList(l->targetList) : nullptr;
                for (const INITADRS_DATA& t : list ? list->targets : std::vector<INITADRS_DATA>())
                    out.insert({static_cast<uint8_t>((p.adrs[0] & t.andMask[0]) | t.orBits[0]),
                                static_cast<uint8_t>((p.adrs[1] & t.andMask[1]) | t.orBits[1]),
                                static_cast<uint8_t>((p.adrs[2] & t.andMask[2]) | t.orBits[2])});
            }
        }
        return out;
    }

    std::unique_ptr<LoadedCtrl> m_ctrl;
};

TEST_F(ShippedDataTest, EveryNamedParameterHasPlaceRangeAndDisplayStyle)
{
    // Collected once before the loop, since working through all blocks for each of the many rows
    // would be slow.
    const std::set<Adrs> switchedByLinks = linkTargets();
    const int tables = ctrl().dispStyles().count();
    int checked = 0;
    // The comparison over 13 characters matches each name starting with kPluginNative, and the
    // second test takes out the plain kPluginNative block, whose rows are always in use.
    auto checkTable = [&](const NAMED_PRM_TABLE& table) {
        // The board tables are reserved bytes of the main file until a
        // board is selected.
        const bool boardRows = std::strncmp(table.block, "kPluginNative", 13) == 0
            && std::strcmp(table.block, "kPluginNative") != 0;
        for (const NAMED_PRM* row = table.rows; row->name; ++row) {
            for (int i = 0; i < instancesOf(*row); ++i) {
                const Adrs a = addressOf(*row, i);
                SCOPED_TRACE(std::string(table.block) + "/" + row->name + " #" + std::to_string(i));
                PRM_INFO info;
                // A failing ASSERT leaves the lambda, so the rest of that table is skipped while
                // the following tables are still checked.
                ASSERT_TRUE(ctrl().paramInfo(kType, a.data(), &info));
                ASSERT_GE(info.size, 1);
                // The starting value has to lie within its own limits, otherwise a control would
                // open outside its range.
                EXPECT_LE(limit(a, false), value(a));
                EXPECT_LE(value(a), limit(a, true));
                const int16_t d = info.dispStyle;
                // Style -1 means the parameter is not shown. That is accepted for board rows and
                // for addresses a link can switch on later; elsewhere it would leave a parameter
                // nobody can reach.
                if (d == -1) {
                    EXPECT_TRUE(boardRows || switchedByLinks.count(a)) << "hidden without a reason";
                } else if (d >= 100) {
                    // Styles from 100 up select a text table by d - 100, so 100 is the first
                    // table. The index must stay below the number of loaded tables.
                    ASSERT_LT(d - 100, tables);
                    EXPECT_FALSE(text(a).isEmpty()) << "the starting value has a text";
                } else {
                    EXPECT_TRUE(d >= 0 && d <= 37 && d != 32) << d;
                }
                ++checked;
            }
        }
    };
    for (int t = 0; t < g_namedPrmTablesCount; ++t)
        checkTable(g_namedPrmTables[t]);
    for (int t = 0; t < g_auditionPrmTablesCount; ++t)
        checkTable(g_auditionPrmTables[t]);
    // The main tables hold 844 rows, and rows with four or 73 instances are counted once for each,
    // so a smaller number would mean that the loops stopped early.
    EXPECT_GT(checked, 844);
}

// The name a detail dialog shows above a parameter's control is made of
// words a musician reads ("EQ1 Frequency", "Key On Delay Sync"), never the
// control's identifier ("EQ1Freq", "KeyOnDelayTempoSync"): in the main
// file, in what the links give their targets, and in every board's file.
TEST_F(ShippedDataTest, EveryParameterNameReadsAsWords)
{
    // Two words run together, a blank at an end or twice, or no name.
    const QRegularExpression unreadable(QStringLiteral("[a-z][A-Z]|^\\s|\\s$|\\s\\s|^$"));
    // A name repeats across elements and drum keys; the set keeps it once and sorted, so the
    // failure message stays readable.
    std::set<std::string> bad;
    auto check = [&](const QString& name) {
        if (unreadable.match(name).hasMatch())
            bad.insert(name.toStdString());
    };
    // One parameter can carry several names, and each of them is checked.
    auto checkBlock = [&](const BLK& b) {
        for (const BLKPRM& p : b.params)
            for (int i = 0; i < p.names.count(); ++i)
                check(p.names.at(i));
    };
    int blocks = 0;
    for (int b = 0; b < map().blockCount(); ++b, ++blocks)
        checkBlock(*map().block(b));
    // A link can rename its targets, so these names never appear in the block definitions until a
    // selector is changed. They have to be read from the data sets directly.
    const CinitLink& links = map().initLinks();
    for (int d = 0; d < links.dataSetCount(); ++d)
        for (const INITDATAITEM& item : links.dataSet(d)->items)
            check(item.name);
    ASSERT_EQ(ctrl().boardCount(), 7);
    for (int i = 0; i < ctrl().boardCount(); ++i)
        for (const BLK& b : ctrl().boardRecord(i)->blocks)
            checkBlock(b), ++blocks;
    // The main file has 127 blocks and the seven boards bring one each on average, seven in total.
    // The fixed sum guards against a loop that silently visits nothing.
    EXPECT_EQ(blocks, 127 + 7);
    std::string list;
    for (const std::string& n : bad)
        list += "  \"" + n + "\"\n";
    EXPECT_TRUE(bad.empty()) << bad.size() << " names do not read as words:\n" << list;
}

TEST_F(ShippedDataTest, ValuesRangesAndTextsAreThoseOfTheData)
{
    struct Row {
        const char* block;
        const char* prm;
        int instance;
        long value, min, max;
        const char* text; // "" for a value without a text
    };
    // Values are decoded numbers and not message bytes. Many are stored with an offset: 64 in the
    // range 1 to 127, or 128 in 1 to 255, is shown as "0". Instances count from 0, so drum key 10
    // starts with wave 11.
    const Row rows[] = {
        {"kNormalCommonExtra", "kNrmComVoiceName1", 0, 'I', 32, 126, ""},
        {"kNormalCommonExtra", "kNrmComVoiceMainCategory", 0, 0, 0, 16, "--"},
        {"kNormalCommonExtra", "kNrmComARPType", 0, 0, 0, 8447, "Pf Rock 1"},
        {"kDrumCommonExtra", "kDrmComARPSF3", 0, 16383, 0, 16383, "No Type"},
        {"kNormalCommon", "kNrmComMicroTuningScale", 0, 0, 0, 12, "Equal"},
        {"kNormalCommonReverb", "kNrmRevType", 0, 1, 0, 20, "Hall"},
        {"kNormalCommonReverb", "kNrmRevParam8", 0, 64, 1, 127, "0"},
        {"kPluginCommonInsB", "kPlgInsBType", 0, 107, 0, 128, "Compressor"},
        {"kNormalCommonController", "kNrmComCtrlDest2", 0, 0, 0, 40, "Off"},
        {"kNormalCommonLFO", "kNrmComUserWaveTotalStep", 0, 6, 0, 6, "16"},
        {"kNormalElement", "kNrmElmWaveNumber", 2, 1, 1, 1935, "Pf Grand 1"},
        {"kNormalElementAmplitude", "kNrmElmLevelScalingOffset2", 1, 128, 1, 255, "0"},
        {"kNormalElementPitch", "kNrmElmCoarseTune", 3, 64, 16, 112, "0"},
        {"kNormalElementFilter", "kNrmElmFilterCutoffFreq", 1, 255, 0, 255, ""},
        {"kNormalElementEQ", "kNrmElmEQType", 3, 0, 0, 5, "2 Band"},
        {"kNormalElementLFO", "kNrmElmLFODepth3", 0, 127, 0, 127, ""},
        {"kDrumKey", "kDrmKeyWaveNumber", 10, 11, 1, 1935, "Pf Grand 11"},
        {"kDrumKey", "kDrmKeyVoiceNumber", 72, 0x3F1000, 0, 0x7F7F7F, ""},
        {"kDrumKey", "kDrmKeyOutputSelect", 40, 0, 0, 4, "L&R"},
        {"kDrumKeyEQ", "kDrmKeyEQ1Freq", 5, 200, 32, 2000, ""},
        {"kPluginCommon", "kPlgComInsertionConnectType", 0, 0, 0, 1, "Parallel"},
        {"kPluginElement", "kPlgElmNoteShift", 0, 64, 40, 88, "0"},
        {"kPluginNative", "kPlgNtvPluginBoardType", 0, 0, 0, 0x7F7F7F, "----------"},
        {"kPluginAudition", "kPlgAudPhraseNumber", 0, 0, 0, 127, "Pop 1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.block) + "/" + r.prm);
        const NAMED_PRM* found = nullptr;
        // One index runs over both table arrays: numbers from g_namedPrmTablesCount on are taken
        // from the audition tables after subtracting that count.
        for (int t = 0; t < g_namedPrmTablesCount + g_auditionPrmTablesCount && !found; ++t) {
            const NAMED_PRM_TABLE& table = t < g_namedPrmTablesCount
                ? g_namedPrmTables[t] : g_auditionPrmTables[t - g_namedPrmTablesCount];
            // The block comparison sits in the loop condition, so a table of another name is left
            // before its first row.
            for (const NAMED_PRM* row = table.rows; row->name && std::strcmp(table.block, r.block) == 0; ++row) {
                if (std::strcmp(row->name, r.prm) == 0)
                    found = row;
            }
        }
        ASSERT_NE(found, nullptr);
        const Adrs a = addressOf(*found, r.instance);
        EXPECT_EQ(value(a), r.value);
        EXPECT_EQ(limit(a, false), r.min);
        EXPECT_EQ(limit(a, true), r.max);
        EXPECT_EQ(text(a), QString::fromLatin1(r.text));
    }
}

TEST_F(ShippedDataTest, FixedAddressesLieInBlocks)
{
    // Describes what other code may rely on at a fixed address: that it exists, its size in bytes,
    // how it is assigned, and whether it carries a link.
    struct Fixed {
        Adrs adrs;
        int size;
        int16_t assignStyle; // -2: any
        bool linked;
    };
    std::vector<Fixed> fixed = {
        {{0x36, 0x00, 0x00}, 1, -2, false}, // edit voice kind
        {{0x36, 0x00, 0x60}, 4, 1, false},  // switch word
        {{0x4C, 0x20, 0x40}, 3, 0, false},  // board code
        {{0x4C, 0x10, 0x00}, 1, 0, false},  // board voice MSB, LSB, number
        {{0x4C, 0x10, 0x01}, 1, 0, false},
        {{0x4C, 0x10, 0x02}, 1, 0, false},
        {{0x40, 0x70, 0x0C}, 1, -2, true},  // main category selects the sub-category
        {{0x46, 0x70, 0x0C}, 1, -2, true},
        {{0x4C, 0x70, 0x0C}, 1, -2, true},
    };
    // Five addresses in each of the 16 parts. The last byte 0B is the one that solo and mute act
    // on.
    for (uint8_t p = 0; p < 16; ++p) {
        for (uint8_t low : {0x00, 0x01, 0x02, 0x0B, 0x27})
            fixed.push_back({{0x37, p, low}, 1, -2, false});
    }
    for (uint8_t high : {0x40, 0x46, 0x4C}) {
        for (uint8_t low = 0; low < 10; ++low)
            fixed.push_back({{high, 0x70, low}, 1, -2, false}); // name characters
    }
    for (uint8_t low = 0; low < 0x40; ++low)
        fixed.push_back({{0x4C, 0x20, low}, 1, -2, false}); // native space of the boards
    for (uint8_t e = 0; e < 4; ++e)
        fixed.push_back({{0x44, e, 0x00}, 1, -2, true}); // EQ types select their bands
    for (uint8_t k = 0; k < 73; ++k) {
        fixed.push_back({{0x4A, k, 0x00}, 1, -2, true});
        // The wave number needs two bytes because it runs past 127, the most a single seven-bit
        // byte can hold.
        fixed.push_back({{0x47, k, 0x06}, 2, 4, false}); // the wave a drum key plays
    }
    for (const Fixed& f : fixed) {
        // The casts to int make the address print as numbers; a uint8_t would be printed as a
        // character.
        SCOPED_TRACE(testing::Message() << std::hex << int(f.adrs[0]) << " " << int(f.adrs[1]) << " "
                                        << int(f.adrs[2]));
        PRM_INFO info;
        ASSERT_TRUE(ctrl().paramInfo(kType, f.adrs.data(), &info));
        EXPECT_EQ(info.size, f.size);
        if (f.assignStyle != -2) {
            EXPECT_EQ(info.assignStyle, f.assignStyle);
        }
        EXPECT_EQ(info.link != kNoLink, f.linked);
    }
    // The part addresses that solo and mute silence.
    ASSERT_EQ(map().partAddressCount(), 16);
    EXPECT_EQ(map().partAddress(5), (AdrsBytes{0x37, 0x05, 0x0B}));
}

TEST_F(ShippedDataTest, ReapplyingTheLinksAfterLoadingChangesNothing)
{
    // The definition lines already are what the starting values imply.
    std::vector<std::vector<BLKPRM>> before;
    for (int b = 0; b < map().blockCount(); ++b)
        before.push_back(map().block(b)->params);
    ctrl().applyAllInitLinks();
    for (int b = 0; b < map().blockCount(); ++b) {
        SCOPED_TRACE(map().block(b)->name);
        const std::vector<BLKPRM>& now = map().block(b)->params;
        ASSERT_EQ(now.size(), before[b].size());
        for (std::size_t p = 0; p < now.size(); ++p) {
            SCOPED_TRACE(now[p].names.at(0).toStdString());
            // The definitions are compared, not the stored values, because it is size, limits and
            // styles that a link replaces.
            EXPECT_EQ(now[p].size, before[b][p].size);
            EXPECT_EQ(now[p].minimum, before[b][p].minimum);
            EXPECT_EQ(now[p].maximum, before[b][p].maximum);
            EXPECT_EQ(now[p].dispStyles, before[b][p].dispStyles);
            EXPECT_EQ(now[p].assignStyles, before[b][p].assignStyles);
        }
    }
}

TEST_F(ShippedDataTest, AScaleBytePastTheScalesShowsTheRootWhateverTheVoiceBefore)
{
    const Adrs scale{0x40, 0x00, 0x04}, root{0x40, 0x00, 0x0F};
    ASSERT_TRUE(write(scale, {0x00}));
    EXPECT_EQ(dispStyle(root), -1) << "the equal scale has no root";
    // A received voice whose scale byte names no scale: the links are
    // applied again as after a receive.
    for (uint8_t damaged : {0x0D, 0x40, 0x7F}) {
        SCOPED_TRACE(int(damaged));
        // Going back to the equal scale hides the root before each round, so a root shown at the
        // end cannot be left over from the round before.
        ASSERT_TRUE(write(scale, {0x00}));
        uint8_t* at = nullptr;
        uint8_t size = 0;
        // This gives a pointer into the stored data itself. Writing through it skips the checks
        // and links of a normal write, just as a received block would, so nothing changes until
        // the links are applied below.
        ASSERT_TRUE(map().paramData(kType, scale.data(), &at, &size));
        *at = damaged;
        ctrl().applyAllInitLinks();
        EXPECT_NE(dispStyle(root), -1);
    }
}

TEST_F(ShippedDataTest, EqualiserTypeSelectsItsBands)
{
    const Adrs type{0x44, 0x01, 0x00}, resonance{0x44, 0x01, 0x01}, freq1{0x44, 0x01, 0x02},
        freq2{0x44, 0x01, 0x05}, gain2{0x44, 0x01, 0x07};
    EXPECT_EQ(dispStyle(resonance), -1) << "two shelves have no resonance";
    unsigned int linked = 0;
    // The fourth argument receives the number of links carried out, here the one attached to the
    // type.
    ASSERT_TRUE(write(type, {0x01}, &linked));
    EXPECT_EQ(linked, 1u);
    EXPECT_EQ(dispStyle(resonance), 6) << "peaking";
    EXPECT_EQ(text(resonance), "0.7");
    // Peaking uses one band over a wider range: the upper limit of the first frequency is 10000,
    // whereas a drum key with type 0 shows 2000 in the table above.
    EXPECT_EQ(limit(freq1, true), 10000);
    EXPECT_EQ(dispStyle(freq2), -1);
    // Changing the limits must not disturb a value that still fits them.
    EXPECT_EQ(value(freq1), 200) << "values are kept";
    ASSERT_TRUE(write(type, {0x03}));
    for (const Adrs& a : {resonance, freq1, freq2, gain2})
        EXPECT_EQ(dispStyle(a), -1) << "flat types have no parameters";
    // The data set does not transmit: only the two type changes went out.
    EXPECT_EQ(port().sent, (std::vector<Bytes>{message({0x44, 0x01, 0x00, 0x01}),
                                               message({0x44, 0x01, 0x00, 0x03})}));
    // The drum keys' equalisers share the link.
    ASSERT_TRUE(write({0x4A, 0x30, 0x00}, {0x01}));
    EXPECT_EQ(dispStyle({0x4A, 0x30, 0x01}), 6);
    EXPECT_EQ(dispStyle({0x4A, 0x31, 0x01}), -1) << "other keys keep theirs";
}

TEST_F(ShippedDataTest, EffectTypeGivesItsParametersNamesRangesAndDefaults)
{
    const Adrs param1{0x40, 0x01, 0x02}, param9{0x40, 0x01, 0x12};
    PRM_INFO info;
    ASSERT_TRUE(ctrl().paramInfo(kType, param1.data(), &info));
    EXPECT_EQ(info.name, "Reverb Time");
    // An insertion effect's type is written as its (MSB, LSB) pair.
    const Adrs insType{0x40, 0x03, 0x00}, insParam1{0x40, 0x03, 0x02}, insParam9{0x40, 0x03, 0x12};
    // Both type bytes go out in one write. Written separately, the first byte would briefly name a
    // different effect.
    ASSERT_TRUE(write(insType, {0x02, 0x00}));
    EXPECT_EQ(text(insType), "Delay LCR");
    ASSERT_TRUE(ctrl().paramInfo(kType, insParam1.data(), &info));
    EXPECT_EQ(info.name, "Delay Time L");
    // The default 2000 is stored as 0F 50, since 15 * 128 + 80 = 2000. The display counts in
    // tenths, which gives "200.0".
    EXPECT_EQ(value(insParam1), 2000) << "the type's default";
    EXPECT_EQ(limit(insParam1, false), 1);
    EXPECT_EQ(limit(insParam1, true), 7430);
    EXPECT_EQ(text(insParam1), "200.0");
    EXPECT_EQ(dispStyle(insParam9), -1) << "delays use eight parameters";
    uint8_t* data = nullptr;
    uint8_t size = 0;
    // The initial image is separate from the current values. It has to follow the type as well, or
    // resetting the parameter would bring back a number meant for the previous effect.
    ASSERT_TRUE(map().paramInitData(kType, insParam1.data(), &data, &size));
    EXPECT_EQ(Bytes(data, data + size), (Bytes{0x0F, 0x50})) << "the default is the new initial value too";
    // The new defaults are stored here without being sent; a single message with the type goes
    // out.
    EXPECT_EQ(port().sent, (std::vector<Bytes>{message({0x40, 0x03, 0x00, 0x02, 0x00})}));
    EXPECT_EQ(dispStyle(param9), 0) << "the reverb block is untouched";
}

TEST_F(ShippedDataTest, DrumWaveTypeSwapsWaveAndVoiceAndSendsTheKeptWave)
{
    const Adrs waveType{0x47, 0x05, 0x01}, wave{0x47, 0x05, 0x06}, voice{0x47, 0x05, 0x08};
    // Key 5 starts as a wave, so its voice number is hidden. The two share the key, and one of
    // them is shown at a time.
    EXPECT_EQ(dispStyle(voice), -1);
    ASSERT_TRUE(write(waveType, {0x01}));
    EXPECT_EQ(dispStyle(wave), -1);
    EXPECT_EQ(dispStyle(voice), 0);
    EXPECT_EQ(value(wave), 6) << "kept";
    // The wave is sent after the type even though it is now hidden and unchanged: 00 06 is the
    // kept wave 6. The order matters for this comparison, as the type comes first.
    EXPECT_EQ(port().sent, (std::vector<Bytes>{message({0x47, 0x05, 0x01, 0x01}),
                                               message({0x47, 0x05, 0x06, 0x00, 0x06})}));
}

TEST_F(ShippedDataTest, WaveSelectMovesTheWaveIntoItsBank)
{
    const Adrs select{0x41, 0x02, 0x01}, wave{0x41, 0x02, 0x03};
    ASSERT_TRUE(write(select, {0x01}));
    // The second bank starts at 8192, which is 40 00 in seven-bit bytes (64 * 128), and holds 256
    // waves up to 8447. Wave 1 does not lie in it, so the link has to move the value along with
    // the limits.
    EXPECT_EQ(value(wave), 8192);
    EXPECT_EQ(limit(wave, false), 8192);
    EXPECT_EQ(limit(wave, true), 8447);
    EXPECT_EQ(port().sent, (std::vector<Bytes>{message({0x41, 0x02, 0x01, 0x01}),
                                               message({0x41, 0x02, 0x03, 0x40, 0x00})}));
    // Switching back returns to wave 1, so the number from the other bank is not left behind
    // outside the limits.
    ASSERT_TRUE(write(select, {0x00}));
    EXPECT_EQ(value(wave), 1);
    EXPECT_EQ(text(wave), "Pf Grand 1");
}

TEST_F(ShippedDataTest, MainCategoryGivesSubCategoriesAndClampsTheSubCategory)
{
    const Adrs main{0x46, 0x70, 0x0C}, sub{0x46, 0x70, 0x0D};
    ASSERT_TRUE(write(main, {0x01})); // Ap: five sub-categories
    EXPECT_EQ(limit(sub, true), 4);
    // 4 is the last entry of this category and is chosen so that it does not fit the next one.
    ASSERT_TRUE(write(sub, {0x04}));
    EXPECT_EQ(text(sub), "Stage");
    ASSERT_TRUE(write(main, {0x07})); // Br: four
    // Four sub-categories allow 0 to 3, so the stored 4 becomes 3. The text then comes from the
    // table of the new category.
    EXPECT_EQ(value(sub), 3) << "clamped into the new range";
    EXPECT_EQ(text(sub), "Synth");
    EXPECT_EQ(text(main), "Br");
}

TEST_F(ShippedDataTest, WritesToPartsFollowSoloAndMute)
{
    const Adrs volume2{0x37, 0x02, 0x0B}, volume5{0x37, 0x05, 0x0B};
    // With part 5 soloed, the volume of any other part is stored but held back, so the instrument
    // keeps that part silent.
    ASSERT_TRUE(map().setSolo(5, true));
    ASSERT_TRUE(write(volume2, {0x50}));
    EXPECT_EQ(value(volume2), 0x50) << "stored";
    EXPECT_TRUE(port().sent.empty()) << "another part is soloed";
    ASSERT_TRUE(write(volume5, {0x51}));
    // Low byte 0A is not the address that silences a part, so it is sent although part 2 is not
    // the soloed one.
    ASSERT_TRUE(write({0x37, 0x02, 0x0A}, {0x02})) << "not a silencing parameter";
    ASSERT_TRUE(map().setSolo(5, false));
    // Solo is off by now, so what holds back the next volume is the mute of part 2 alone.
    ASSERT_TRUE(map().setMute(2, true));
    ASSERT_TRUE(write(volume2, {0x52}));
    // Two messages after four writes: the volumes 50 and 52 of part 2 are missing, the first
    // because of the solo and the second because of the mute.
    EXPECT_EQ(port().sent, (std::vector<Bytes>{message({0x37, 0x05, 0x0B, 0x51}),
                                               message({0x37, 0x02, 0x0A, 0x02})}));
    port().sent.clear();
    // Silencing sends volume 0 without storing it. The second call can therefore send the real
    // volume, 52, which was written while the part was muted and had not reached the instrument.
    map().sendPartState(2, true);
    map().sendPartState(2, false);
    EXPECT_EQ(port().sent, (std::vector<Bytes>{message({0x37, 0x02, 0x0B, 0x00}),
                                               message({0x37, 0x02, 0x0B, 0x52})}));
    EXPECT_EQ(value(volume2), 0x52) << "silencing leaves the stored value";
}

} // namespace
