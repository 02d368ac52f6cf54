// The built-in named-parameter tables and their lookup.

#include "ParamsTestSupport.h"

#include <NamedPrmMap.h>

#include <QFile>

#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// One parameter after the runs are expanded. The first two address bytes are the same for a whole
// block and are kept there, so a row needs just the third.
struct Row {
    std::string name;
    int low;
};
// The count is the number the listing states, kept apart from rows so that a test can compare it
// with what the expansion really produced.
struct Block {
    std::string name;
    size_t count;
    int first;
    int second;
    std::vector<Row> rows;
};

// Reads the compact listing the tables are generated from, independently of
// the generator, and expands its runs.
std::vector<Block> readListing()
{
    // The path depends on an environment variable. If it is not set the file cannot be opened and
    // the function returns no blocks, which the size check in the calling test then reports.
    // EXPECT is used because ASSERT cannot leave a function that returns a value.
    QFile f(qEnvironmentVariable("CORLISS_SOURCE_DIR") + QStringLiteral("/tools/namedprm/named_prm.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // A line has the form "Name (count; XX YY): parts." with the count in decimal and the two
    // address bytes in upper-case hex. The final full stop is required and is not part of the
    // body.
    const std::regex line(R"(^(\w+) \((\d+); ([0-9A-F]{2}) ([0-9A-F]{2})\): (.*)\.$)");
    const std::regex single(R"(^(\w+) ([0-9A-F]{2})$)");
    // A run with its number at the end: "P1..3 from 02 step 02" stands for P1 at 02, P2 at 04 and
    // P3 at 06. The prefix is matched lazily so that the number gets all its digits; a greedy
    // prefix would take the 1 of 16.
    const std::regex runEnd(R"(^(\w*?)(\d+)\.\.(\d+) from ([0-9A-F]{2}) step ([0-9A-F]{2})$)");
    // A run with its number inside the name writes out both ends, as in "Sel1Rev..Sel4Rev". The
    // text behind the number may hold no digits, which fixes where the number stops.
    const std::regex runInside(R"(^(\w*?)(\d+)(\D+)\.\.(\w*?)(\d+)(\D+) from ([0-9A-F]{2}) step ([0-9A-F]{2})$)");
    std::vector<Block> blocks;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        // Trimming also removes a carriage return, so the listing reads the same with either kind
        // of line ending.
        const std::string text = raw.trimmed().toStdString();
        std::smatch m;
        if (text.empty() || text[0] == '#')
            continue;
        EXPECT_TRUE(std::regex_match(text, m, line)) << text;
        // Base 16 is needed for the address bytes, while the row count above it is read as
        // decimal.
        Block b{m[1], std::stoul(m[2]), std::stoi(m[3], nullptr, 16), std::stoi(m[4], nullptr, 16), {}};
        const std::string body = m[5];
        size_t start = 0;
        while (start <= body.size()) {
            size_t end = body.find("; ", start);
            // The last part has no separator behind it; npos as the length then takes the rest of
            // the body.
            const std::string part = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
            std::smatch r;
            if (std::regex_match(part, r, single)) {
                b.rows.push_back({r[1], std::stoi(r[2], nullptr, 16)});
            } else if (std::regex_match(part, r, runEnd)) {
                const int from = std::stoi(r[2]), to = std::stoi(r[3]);
                // Both ends of a run belong to it, and the step counts from the first number in
                // the run, not from 1. A run 3..5 from 10 step 02 gives 10, 12 and 14 in hex.
                for (int n = from; n <= to; ++n)
                    b.rows.push_back({std::string(r[1]) + std::to_string(n),
                                      std::stoi(r[4], nullptr, 16) + (n - from) * std::stoi(r[5], nullptr, 16)});
            } else if (std::regex_match(part, r, runInside)) {
                // The two written-out names may differ in their number alone. Anything else would
                // mean the line joins two different families of names, and the expansion would
                // invent parameters.
                EXPECT_EQ(r[1], r[4]) << part;
                EXPECT_EQ(r[3], r[6]) << part;
                const int from = std::stoi(r[2]), to = std::stoi(r[5]);
                for (int n = from; n <= to; ++n)
                    b.rows.push_back({std::string(r[1]) + std::to_string(n) + std::string(r[3]),
                                      std::stoi(r[7], nullptr, 16) + (n - from) * std::stoi(r[8], nullptr, 16)});
            } else {
                // A part that fits none of the three forms fails the test instead of being
                // dropped, which would otherwise show up merely as a wrong count.
                ADD_FAILURE() << "cannot read " << part;
            }
            if (end == std::string::npos)
                break;
            // The separator is a semicolon and a blank, so two characters are skipped.
            start = end + 2;
        }
        blocks.push_back(b);
    }
    return blocks;
}

class NamedPrmTest : public ::testing::Test {
protected:
    // Lookups work only while the shared map is attached, so each test holds one reference. The
    // release in TearDown brings the count back down, which the test of the map itself relies on
    // when it expects to find nothing attached.
    void SetUp() override { NamedPrmMap::addRef(); }
    void TearDown() override { NamedPrmMap::release(); }
};

TEST_F(NamedPrmTest, EveryListedNameResolvesToItsAddress)
{
    const std::vector<Block> blocks = readListing();
    // The sizes must hold before the loop runs, because it uses them as fixed split points: blocks
    // 0 to 41 belong to the main tables and 42 to 44 to the audition tables.
    ASSERT_EQ(blocks.size(), 45u);
    ASSERT_EQ(g_namedPrmTablesCount, 42);
    ASSERT_EQ(g_auditionPrmTablesCount, 3);
    size_t tableRows = 0, auditionRows = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        SCOPED_TRACE(b.name);
        // This compares the listing with itself: the stated count against the rows gained from the
        // runs. A mistyped run is caught here, before the built tables are looked at.
        EXPECT_EQ(b.rows.size(), b.count) << "rows of the listing";
        (i < 42 ? tableRows : auditionRows) += b.rows.size();
        const NAMED_PRM_TABLE& t = i < 42 ? g_namedPrmTables[i] : g_auditionPrmTables[i - 42];
        EXPECT_STREQ(t.block, b.name.c_str()) << "list order";

        // The table: the rows of the listing, in ascending order of the third
        // byte, all with the block's first two bytes, ended by the marker.
        std::vector<int> lows;
        // The pointer is declared outside the loop because the checks after it look at the row it
        // stopped on, the end marker with no name.
        const NAMED_PRM* r = t.rows;
        for (; r->name; ++r) {
            EXPECT_EQ(r->adrs[0], b.first) << r->name;
            EXPECT_EQ(r->adrs[1], b.second) << r->name;
            EXPECT_EQ(r->adrs[3], 0) << r->name;
            EXPECT_EQ(r->size, 1u) << r->name;
            if (!lows.empty()) {
                // Strictly ascending order also rules out two names in a block sharing one third
                // byte.
                EXPECT_LT(lows.back(), r->adrs[2]) << r->name;
            }
            lows.push_back(r->adrs[2]);
        }
        EXPECT_EQ(lows.size(), b.count);
        // The marker is filled with FF in the address and 255 in the size, so the end can be
        // recognised from either field and not just from the missing name.
        EXPECT_EQ(Bytes(r->adrs, r->adrs + 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
        EXPECT_EQ(r->size, 255u);

        for (const Row& row : b.rows) {
            PRM_ADRS a{};
            // After the raw table, the same row is looked up by block and name. This covers the
            // search itself, and the bytes must come out in the order the table stores them.
            ASSERT_TRUE(findNamedPrm(&a, b.name.c_str(), row.name.c_str())) << row.name;
            EXPECT_EQ(Bytes(a.adrs, a.adrs + 3), (Bytes{Bytes::value_type(b.first), Bytes::value_type(b.second),
                                                         Bytes::value_type(row.low)}))
                << row.name;
            EXPECT_EQ(a.size, 1) << row.name;
        }
    }
    // Totals over the expanded listing, so a row lost together with its stated count is still
    // noticed.
    EXPECT_EQ(tableRows, 844u);
    EXPECT_EQ(auditionRows, 9u);
}

// Rows picked from every block of the listing, typed in by hand: block,
// parameter, and the three bytes.
TEST_F(NamedPrmTest, SampleRowsOfEveryBlock)
{
    // Typed by hand so that an error shared by the listing and the tables would show. The bytes
    // are in table order, which for common blocks puts the block's part first: 70 40 09 here is 40
    // 70 09 on the instrument.
    const struct {
        const char* block;
        const char* prm;
        unsigned char a, b, c;
    } rows[] = {
        {"kNormalCommonExtra", "kNrmComVoiceName10", 0x70, 0x40, 0x09},
        {"kNormalCommonExtra", "kNrmComReleaseTime", 0x70, 0x40, 0x4A},
        {"kNormalCommon", "kNrmComVolume", 0x00, 0x40, 0x01},
        {"kNormalCommon", "kNrmComInsertionConnectType", 0x00, 0x40, 0x40},
        {"kNormalCommonReverb", "kNrmRevParam16", 0x01, 0x40, 0x20},
        {"kNormalCommonChorus", "kNrmChoChoToRev", 0x02, 0x40, 0x24},
        {"kNormalCommonInsA", "kNrmInsAParam1", 0x03, 0x40, 0x02},
        {"kNormalCommonInsB", "kNrmInsBParam8", 0x04, 0x40, 0x10},
        {"kNormalCommonController", "kNrmComCtrlDepth6", 0x05, 0x40, 0x1C},
        {"kNormalCommonLFO", "kNrmComUserWaveStepValue16", 0x06, 0x40, 0x24},
        {"kNormalCommonLFO", "kNrmComLFODepth3", 0x06, 0x40, 0x11},
        {"kNormalElement", "kNrmElmHalfDamperSw", 0x41, 0x00, 0x1D},
        {"kNormalElementAmplitude", "kNrmElmLevelScalingOffset4", 0x41, 0x00, 0x3A},
        {"kNormalElementPitch", "kNrmElmPitchFineScalingSens", 0x42, 0x00, 0x1D},
        {"kNormalElementFilter", "kNrmElmFilterCutoffScalingOffset3", 0x43, 0x00, 0x2B},
        {"kNormalElementEQ", "kNrmElmEQ1Freq", 0x44, 0x00, 0x02},
        {"kNormalElementLFO", "kNrmElmLFODepth3", 0x44, 0x00, 0x53},
        {"kDrumCommonExtra", "kDrmComAttackTime", 0x70, 0x46, 0x49},
        {"kDrumCommon", "kDrmComInsEffChorusSendLevel", 0x00, 0x46, 0x42},
        {"kDrumCommonReverb", "kDrmRevPan", 0x01, 0x46, 0x23},
        {"kDrumCommonChorus", "kDrmChoParam2", 0x02, 0x46, 0x04},
        {"kDrumCommonInsA", "kDrmInsAType", 0x03, 0x46, 0x00},
        {"kDrumCommonInsB", "kDrmInsBParam16", 0x04, 0x46, 0x20},
        {"kDrumCommonController", "kDrmComCtrlDest2", 0x05, 0x46, 0x06},
        {"kDrumKey", "kDrmKeyOutputSelect", 0x47, 0x00, 0x12},
        {"kDrumKeyAmplitude", "kDrmKeyAEGDecay1Level", 0x47, 0x00, 0x29},
        {"kDrumKeyPitch", "kDrmKeyVeloPitchSens", 0x48, 0x00, 0x02},
        {"kDrumKeyFilter", "kDrmKeyHPFCutoffFreq", 0x49, 0x00, 0x06},
        {"kDrumKeyEQ", "kDrmKeyEQ2Gain", 0x4A, 0x00, 0x07},
        {"kPluginCommonExtra", "kPlgComARPSF5", 0x70, 0x4C, 0x32},
        {"kPluginCommon", "kPlgComChorusSend", 0x00, 0x4C, 0x0C},
        {"kPluginCommonReverb", "kPlgRevReturn", 0x01, 0x4C, 0x22},
        {"kPluginCommonChorus", "kPlgChoPan", 0x02, 0x4C, 0x23},
        {"kPluginCommonInsA", "kPlgInsAParam9", 0x03, 0x4C, 0x12},
        {"kPluginCommonInsB", "kPlgInsBType", 0x04, 0x4C, 0x00},
        {"kPluginCommonController", "kPlgComCtrlDepth2", 0x05, 0x4C, 0x08},
        {"kPluginElement", "kPlgElmHPFCutoffFreq", 0x10, 0x4C, 0x22},
        {"kPluginNative", "kPlgNtvPluginBoardType", 0x20, 0x4C, 0x40},
        {"kPluginNativeQM", "kPlgNtvQMAC1Depth", 0x20, 0x4C, 0x20},
        {"kPluginNativeRK", "kPlgNtvRKInsDelayTime", 0x20, 0x4C, 0x17},
        {"kPluginNativeSW", "kPlgNtvSWNoteSel4Rev", 0x20, 0x4C, 0x22},
        {"kPluginNativeSW", "kPlgNtvSWNoteSel3", 0x20, 0x4C, 0x12},
        {"kPluginNativeTZ", "kPlgNtvTZMod6", 0x20, 0x4C, 0x0B},
        {"kPluginNativeUV", "kPlgNtvUVNoteSel2Tune", 0x20, 0x4C, 0x0B},
        {"kPluginNativeWB", "kPlgNtvWBEL4Level", 0x20, 0x4C, 0x09},
        {"kPluginNativeXJ", "kPlgNtvXJBreathMode", 0x20, 0x4C, 0x15},
        {"kNormalAudition", "kNrmAudVeloShift", 0x07, 0x40, 0x03},
        {"kDrumAudition", "kDrmAudNoteShift", 0x06, 0x46, 0x02},
        {"kPluginAudition", "kPlgAudPhraseNumber", 0x06, 0x4C, 0x00},
    };
    std::set<std::string> blocksSeen;
    for (const auto& r : rows) {
        PRM_ADRS a{};
        ASSERT_TRUE(findNamedPrm(&a, r.block, r.prm)) << r.prm;
        EXPECT_EQ(Bytes(a.adrs, a.adrs + 3), (Bytes{r.a, r.b, r.c})) << r.prm;
        blocksSeen.insert(r.block);
    }
    // Some blocks appear more than once above. Since a set counts each name once, 45 means that no
    // block was left out; a new block needs a row here too.
    EXPECT_EQ(blocksSeen.size(), 45u) << "a sample of every block";
}

TEST_F(NamedPrmTest, LookupEdges)
{
    PRM_ADRS a{};
    // A null parameter name asks for the start of the block. Rows are sorted by third byte, so
    // this is the lowest address and not necessarily 00, as both examples show.
    ASSERT_TRUE(findNamedPrm(&a, "kNormalCommon", nullptr));
    EXPECT_EQ(Bytes(a.adrs, a.adrs + 3), (Bytes{0x00, 0x40, 0x01})) << "no parameter name: the first row";
    ASSERT_TRUE(findNamedPrm(&a, "kPluginNative", nullptr));
    EXPECT_EQ(a.adrs[2], 0x40);

    // Values unlike any real result, so that a partial write by a failed lookup is visible.
    const PRM_ADRS before{{1, 2, 3}, 4};
    const struct {
        const char* block;
        const char* prm;
    } misses[] = {
        {"knormalcommon", "kNrmComVolume"}, {"kNormalCommon", "kNrmComvolume"}, {"kNoSuchBlock", nullptr},
        {"kNormalCommon", "kNrmRevType"},   {"kNormalCommon", ""},              {nullptr, "kNrmComVolume"},
    };
    // The misses cover names differing in the case of a letter, an unknown block, a null block,
    // and a real parameter asked for in the wrong block: kNrmRevType does not belong to
    // kNormalCommon.
    for (const auto& m : misses) {
        PRM_ADRS out = before;
        EXPECT_FALSE(findNamedPrm(&out, m.block, m.prm)) << (m.block ? m.block : "(null)");
        // Comparing the whole structure covers the size as well as the address bytes.
        EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0) << "out untouched";
    }
}

// This is a plain test without the fixture, because the fixture's own reference would shift the
// counts. It also needs other tests to have given back theirs, which the first check confirms.
TEST(NamedPrmMapTest, ResolvesOnlyWhileAttached)
{
    PRM_ADRS a{};
    ASSERT_EQ(NamedPrmMap::shared(), nullptr);
    EXPECT_FALSE(findNamedPrm(&a, "kNormalCommon", "kNrmComVolume"));
    EXPECT_EQ(NamedPrmMap::addRef(), 1u);
    EXPECT_EQ(NamedPrmMap::addRef(), 2u);
    // Both calls return the count after the change. One holder remains here, so the lookup below
    // must still succeed.
    EXPECT_EQ(NamedPrmMap::release(), 1u);
    EXPECT_TRUE(findNamedPrm(&a, "kNormalCommon", "kNrmComVolume")) << "still attached";
    EXPECT_EQ(NamedPrmMap::release(), 0u);
    EXPECT_FALSE(findNamedPrm(&a, "kNormalCommon", "kNrmComVolume"));
    EXPECT_EQ(NamedPrmMap::addRef(), 1u);
    EXPECT_EQ(NamedPrmMap::shared(), &NamedPrmMap::instance()) << "attaching again finds the same map";
    EXPECT_EQ(NamedPrmMap::instance().blockCount(), 45u);
    // The last reference is returned so that tests running later start from a detached map.
    EXPECT_EQ(NamedPrmMap::release(), 0u);
}

} // namespace
