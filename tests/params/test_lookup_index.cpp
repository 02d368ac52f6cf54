// The indexed lookups of the memory map answer exactly what a search of the
// block and parameter lists in order answers: for every address of the
// instrument's 7-bit space under every first byte the shipped map uses, with
// and without a plug-in board whose blocks take the place of main blocks.

#include "MemoryMapTestSupport.h"

#include <CMidiFormat.h>

#include <set>
#include <string>

namespace {

constexpr uint16_t kType = 0;

struct Answer {
    bool block = false;
    const BLK* blockRecord = nullptr;
    bool blockOf = false;
    const BLK* blockOfRecord = nullptr;
    std::string canonical;
    bool param = false;
    const BLK* paramBlock = nullptr;
    const BLKPRM* paramRecord = nullptr;
    bool info = false;
    int size = -1;
    int link = -1;
    int assignStyle = 0;
    int dispStyle = 0;
    QString name;
    const uint8_t* minimum = nullptr;
    const uint8_t* maximum = nullptr;
    uint8_t value[256] = {};
    int valueSize = 0;

    bool operator==(const Answer& o) const
    {
        return block == o.block && blockRecord == o.blockRecord && blockOf == o.blockOf
            && blockOfRecord == o.blockOfRecord && canonical == o.canonical && param == o.param
            && paramBlock == o.paramBlock && paramRecord == o.paramRecord && info == o.info && size == o.size
            && link == o.link && assignStyle == o.assignStyle && dispStyle == o.dispStyle && name == o.name
            && minimum == o.minimum && maximum == o.maximum && valueSize == o.valueSize
            && std::equal(value, value + valueSize, o.value);
    }
};

Answer ask(const CEditorBlk& map, const uint8_t adrs[3])
{
    Answer a;
    BLK* blk = nullptr;
    a.block = map.findBlock(kType, adrs, &blk);
    a.blockRecord = a.block ? blk : nullptr;
    uint8_t canonical[3] = {};
    blk = nullptr;
    a.blockOf = map.findBlockOf(kType, adrs, canonical, &blk);
    if (a.blockOf) {
        a.blockOfRecord = blk;
        a.canonical.assign(canonical, canonical + 3);
    }
    BLK* pb = nullptr;
    BLKPRM* prm = nullptr;
    a.param = map.findParam(kType, adrs, &pb, &prm);
    if (a.param) {
        a.paramBlock = pb;
        a.paramRecord = prm;
    }
    PRM_INFO info;
    a.info = map.paramInfo(kType, adrs, &info);
    if (a.info) {
        a.size = info.size;
        a.link = info.link;
        a.assignStyle = info.assignStyle;
        a.dispStyle = info.dispStyle;
        a.name = info.name;
        a.minimum = info.minimum;
        a.maximum = info.maximum;
    }
    a.valueSize = map.readParamData(kType, adrs, a.value);
    return a;
}

// Every first byte that a range of the map spans, and a few beside them.
std::set<int> firstBytes(const CEditorBlk& map)
{
    std::set<int> out{0x00, 0x7F, 0x80, 0xFF};
    for (int b = 0; b < map.blockCount(); ++b) {
        for (const BLKADRINFO& r : map.block(b)->ranges) {
            for (int v = r.lowest[0]; v <= r.highest[0]; ++v)
                out.insert(v);
            out.insert(std::max(0, r.lowest[0] - 1));
            out.insert(std::min(255, r.highest[0] + 1));
        }
    }
    return out;
}

// Compares the two lookups over the whole space; answers how many addresses
// hold a parameter.
int compareEverywhere(CEditorBlk& map)
{
    int found = 0;
    int differences = 0;
    for (const int high : firstBytes(map)) {
        for (int middle = 0; middle < 0x80; ++middle) {
            for (int low = 0; low < 0x80; ++low) {
                const uint8_t adrs[3] = {static_cast<uint8_t>(high), static_cast<uint8_t>(middle),
                                         static_cast<uint8_t>(low)};
                map.setIndexedLookups(false);
                const Answer searched = ask(map, adrs);
                map.setIndexedLookups(true);
                const Answer indexed = ask(map, adrs);
                if (!(searched == indexed) && ++differences <= 10)
                    ADD_FAILURE() << "the lookups differ at " << std::hex << high << " " << middle << " " << low;
                found += searched.param ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(differences, 0);
    return found;
}

// One case per board selection (none, then each board), so the sweeps of
// the whole address space run side by side.
class LookupIndexOverTheShippedMap : public ::testing::TestWithParam<int> {};

TEST_P(LookupIndexOverTheShippedMap, AnswersWhatTheSearchAnswersForEveryAddress)
{
    const int board = GetParam();
    LoadedCtrl loaded(shippedDefinitionFile());
    ASSERT_EQ(loaded.loaded, 1);
    CEditorBlk& map = loaded.map();
    // Every parameter of every block (each instance counted) must be among
    // the addresses found; the Part block alone has 640.
    int parameters = 0;
    for (int b = 0; b < map.blockCount(); ++b)
        parameters += static_cast<int>(map.block(b)->params.size());
    if (board < 0) {
        EXPECT_GE(compareEverywhere(map), parameters);
        return;
    }
    // A board selected: its blocks take the place of main blocks of the
    // same name, through the index as through the search.
    ASSERT_LT(board, loaded.ctrl->boards().boardCount());
    loaded.ctrl->selectPluginBoard(board, 1);
    EXPECT_GE(compareEverywhere(map), parameters / 2);
}

// No board, and the seven boards of the shipped data.
INSTANTIATE_TEST_SUITE_P(Boards, LookupIndexOverTheShippedMap, ::testing::Range(-1, 7),
                         [](const auto& info) {
                             return info.param < 0 ? std::string("NoBoard") : "Board" + std::to_string(info.param);
                         });

TEST(LookupIndex, AnAddressThatComesTwiceFindsTheFirstParameterOfTheList)
{
    // Two lines of block B name 50 00 02; the second block's range also
    // holds 40 00 01, behind block A which holds it first.
    TempFiles files;
    const QByteArray blockB = crlf({"[BlkB]", "MemSize=4", "midi=0", "adrsInfoSize=2",
                                    "info0=500000,500003,000000,000000,0", "info1=400000,400003,000000,000000,0",
                                    "Name=B", "BlkPrmSize=3", "size=3", "0=500002,0,0,1,00,7F,11,0,0,65535,First",
                                    "1=500001,0,1,1,00,7F,22,0,0,65535,Other",
                                    "2=500002,0,2,1,00,7F,33,0,0,65535,Second"});
    const QString path = files.write(formatSections() + commonSection() + blockList({"BlkA", "BlkB"}) + blockA()
                                     + blockB + noLinks());
    CMidiFormat formats;
    ASSERT_EQ(formats.load(path), 1);
    CEditorBlk map;
    map.setup(nullptr, &formats);
    ASSERT_TRUE(map.load(path));
    const uint8_t twice[3] = {0x50, 0x00, 0x02};
    const uint8_t shared[3] = {0x40, 0x00, 0x01};
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed);
        map.setIndexedLookups(indexed);
        PRM_INFO info;
        ASSERT_TRUE(map.paramInfo(kType, twice, &info));
        EXPECT_EQ(info.name, QStringLiteral("First"));
        uint8_t v = 0;
        ASSERT_EQ(map.readParamData(kType, twice, &v), 1);
        EXPECT_EQ(v, 0x11);
        BLK* blk = nullptr;
        ASSERT_TRUE(map.findBlock(kType, shared, &blk));
        EXPECT_EQ(blk->name, "A");
    }
}

} // namespace
