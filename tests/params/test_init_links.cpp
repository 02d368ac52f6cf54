// Initial-data links from a small definition file: a selector of sixteen
// instances with two targets, and a drum-key selector whose kept target
// value is still sent.

#include "MemoryMapTestSupport.h"

namespace {

// Writes selector parameters into a loaded map and checks what their initial-data links do to the
// target parameters. The written value is looked up in the link's data map, which names a data
// set; the set's items then give the targets a new name, range, display style or size, and in some
// cases a value. Each test loads its own map, because a change can reach every instance of a
// parameter. The helpers read definitions, current values and the initial image separately, and
// the messages sent are compared whole and in order.
constexpr uint16_t kType = 0;

// Block L: 50 p 00 - 50 p 03 for sixteen instances: the selector at 00 (link
// 0), T1 at 01 and the two-byte T2 at 02. Block K: 47 00 05, the selector of
// link 1, and its target W at 47 00 06.
QByteArray linkFile()
{
    // For example, 00 written to the selector of block L finds "00,0" in MapL and so takes
    // SetSend. Its first item, 01,00,10,05, gives T1 one byte, the range 00 to 10 and the value
    // 05; FF in the place of the value keeps the current one. Block L has four bytes for each of
    // sixteen instances, which makes its MemSize of 64.
    return formatSections() + commonSection() + blockList({"BlkL", "BlkK"})
        + crlf({"[BlkL]", "MemSize=64", "midi=0", "adrsInfoSize=1", "info0=500000,500F03,000000,000F00,4",
                "Name=L", "BlkPrmSize=3", "size=4", "0=500000,0,0,1,00,7F,00,0,0,0,Sel",
                "1=500001,0,1,1,00,7F,20,0,0,65535,T1", "2=500002,0,2,2,00,7F,01,0,0,65535,T2",
                "3=500003,0,3,1,00,7F,02",
                "[BlkK]", "MemSize=2", "midi=0", "adrsInfoSize=1", "info0=470005,470006,000000,000000,0",
                "Name=K", "BlkPrmSize=2", "size=2", "0=470005,0,0,1,00,7F,00,0,0,1,Sel2",
                "1=470006,0,1,1,00,7F,05,0,0,65535,W"})
        + crlf({"[InitLinkList]", "size=2", "0=0,0", "1=1,1",
                "[Init adrs]", "size=2", "0=TgtL", "1=TgtK",
                "[TgtL]", "size=2", "0=0,000001,FFFF00", "1=0,000002,FFFF00",
                "[TgtK]", "size=1", "0=0,000006,FFFF00",
                "[Init data]", "size=5", "0=SetSend", "1=SetClamp", "2=SetShrink", "3=SetKeep", "4=SetBig",
                // Explicit values, sent.
                "[SetSend]", "prmSize=2,1", "size=3", "0=01,00,10,05,0,7,T1a", "1=02,00,7F,11,0,0,T2a",
                "2=1,00,7F,12",
                // Kept and clamped; one item for two targets.
                "[SetClamp]", "prmSize=2", "size=1", "0=01,02,04,FF,0,8,T1b",
                // T2 becomes one byte.
                "[SetShrink]", "prmSize=2,1", "size=2", "0=01,00,10,FF,0,0,T1c", "1=01,00,09,03,0,0,T2c",
                "[SetKeep]", "prmSize=1,1", "size=1", "0=01,00,7F,FF,0,0,Wk",
                // An item larger than its target.
                "[SetBig]", "prmSize=1", "size=3", "0=03,00,7F,01,0,0,Big", "1=1,00,7F,02", "2=2,00,7F,03",
                "[InitDataMapList]", "size=2", "0=MapL", "1=MapK",
                "[MapL]", "size=6", "0=00,0", "1=01,1", "2=01,2", "3=0a,2", "4=3302,2", "5=04,4",
                "[MapK]", "size=2", "0=00,3", "1=01,3"})
        + noStyles() + noVoiceMemory() + noControllerTables();
}

Bytes message(std::initializer_list<uint8_t> adrsAndData)
{
    // The full frame as it is sent: four header bytes, the address, the data and F7, with no
    // checksum between.
    Bytes m{0xF0, 0x7D, 0x10, 0x4F};
    m.insert(m.end(), adrsAndData);
    m.push_back(0xF7);
    return m;
}

class InitLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_ctrl = std::make_unique<LoadedCtrl>(m_files.write(linkFile()));
        ASSERT_EQ(m_ctrl->loaded, 1);
    }
    CEditorBlk& map() { return m_ctrl->map(); }
    // The list grows over the whole test, so an expectation covers all messages since the map was
    // loaded.
    std::vector<Bytes>& sent() { return m_ctrl->port.sent; }

    static std::array<uint8_t, 3> at(uint8_t instance, uint8_t low) { return {0x50, instance, low}; }
    // linked is optional. It is set to 1 when the parameter has a link, even if the value selected
    // nothing.
    bool write(std::array<uint8_t, 3> a, Bytes data, unsigned int* linked = nullptr)
    {
        return map().setParamData(kType, a.data(), data.data(), linked, 1, 1);
    }
    PRM_INFO info(std::array<uint8_t, 3> a)
    {
        PRM_INFO i;
        EXPECT_TRUE(map().paramInfo(kType, a.data(), &i));
        return i;
    }
    Bytes current(std::array<uint8_t, 3> a)
    {
        uint8_t out[4] = {};
        // The length comes from the map, so a parameter that has shrunk returns fewer bytes here.
        const uint8_t n = map().readParamData(kType, a.data(), out);
        return Bytes(out, out + n);
    }
    // Instance 1's selector follows instance 0's last byte: 0x33 there and
    // the new value 02 make the fallback key 3302.
    void selectThroughFallback()
    {
        uint8_t* t2 = nullptr;
        uint8_t size = 0;
        ASSERT_TRUE(map().paramData(kType, at(0, 0x02).data(), &t2, &size));
        // The second byte of T2 in instance 0 is 50 00 03, directly before the selector at 50 01
        // 00. It is set in memory, past setParamData, so that no message is sent for it.
        t2[1] = 0x33;
        // MapL has no key 02, so the byte before is put in front; 3302 is there and names set 2,
        // SetShrink.
        ASSERT_TRUE(write(at(1, 0x00), {0x02}));
    }
    Bytes initial(std::array<uint8_t, 3> a)
    {
        uint8_t* data = nullptr;
        uint8_t size = 0;
        EXPECT_TRUE(map().paramInitData(kType, a.data(), &data, &size));
        return Bytes(data, data + size);
    }

    // Declared before the controller and so destroyed after it.
    TempFiles m_files;
    std::unique_ptr<LoadedCtrl> m_ctrl;
};

TEST_F(InitLinkTest, AValueInTheMapRedefinesTheTargetsAndSendsTheirValues)
{
    unsigned int linked = 0;
    ASSERT_TRUE(write(at(3, 0x00), {0x00}, &linked));
    EXPECT_EQ(linked, 1u);
    const PRM_INFO t1 = info(at(3, 0x01));
    EXPECT_EQ(t1.name, "T1a");
    EXPECT_EQ(t1.dispStyle, 7);
    EXPECT_EQ(t1.maximum[0], 0x10);
    EXPECT_EQ(current(at(3, 0x01)), (Bytes{0x05}));
    EXPECT_EQ(initial(at(3, 0x01)), (Bytes{0x05})) << "the initial image takes the value too";
    EXPECT_EQ(current(at(3, 0x02)), (Bytes{0x11, 0x12}));
    // The selector's own message goes first, then the targets in their order. T2 is sent as one
    // message, though its two bytes come from two rows of the set.
    EXPECT_EQ(sent(), (std::vector<Bytes>{message({0x50, 0x03, 0x00, 0x00}), message({0x50, 0x03, 0x01, 0x05}),
                                          message({0x50, 0x03, 0x02, 0x11, 0x12})}));
    EXPECT_EQ(info(at(4, 0x01)).name, "T1") << "other instances keep their definitions";
}

TEST_F(InitLinkTest, AKeptValueIsClampedAndAShortDataSetLeavesTheLastTarget)
{
    // MapL has the key 01 twice, for sets 1 and 2; the first line gives SetClamp.
    ASSERT_TRUE(write(at(2, 0x00), {0x01}));
    const PRM_INFO t1 = info(at(2, 0x01));
    EXPECT_EQ(t1.name, "T1b") << "of two lines with one key the first holds";
    EXPECT_EQ(current(at(2, 0x01)), (Bytes{0x04})) << "0x20 clamped into 02..04";
    // Only the current value is clamped; the initial image keeps 0x20, outside the new range.
    EXPECT_EQ(initial(at(2, 0x01)), (Bytes{0x20}));
    // SetClamp has one item, so the second target keeps both its definition and its value.
    EXPECT_EQ(info(at(2, 0x02)).name, "T2");
    EXPECT_EQ(current(at(2, 0x02)), (Bytes{0x01, 0x02}));
    EXPECT_EQ(sent(), (std::vector<Bytes>{message({0x50, 0x02, 0x00, 0x01})})) << "the set does not transmit";
}

TEST_F(InitLinkTest, AValueOutsideTheMapFallsBackToTheByteBeforeTheParameter)
{
    ASSERT_NO_FATAL_FAILURE(selectThroughFallback());
    EXPECT_EQ(info(at(1, 0x01)).name, "T1c");
    // Instance 0 has no byte before it: no link applies.
    unsigned int linked = 0;
    // 02 is not a key by itself, and 50 00 00 is the first byte of the block, so no longer key can
    // be made.
    ASSERT_TRUE(write(at(0, 0x00), {0x02}, &linked));
    EXPECT_EQ(linked, 1u) << "the parameter has a link, whether or not it applied";
    EXPECT_EQ(info(at(0, 0x01)).name, "T1");
    // A map key written in lower case never matches.
    ASSERT_TRUE(write(at(5, 0x00), {0x0A}));
    // The longer key does not help either: the byte before 50 05 00 is 02, and MapL has no 020A.
    EXPECT_EQ(info(at(5, 0x01)).name, "T1");
}

TEST_F(InitLinkTest, AnItemOfOneByteShrinksATwoByteParameterForEveryInstance)
{
    ASSERT_NO_FATAL_FAILURE(selectThroughFallback());
    const PRM_INFO t2c = info(at(1, 0x02));
    EXPECT_EQ(t2c.size, 1);
    EXPECT_EQ(t2c.maximum[0], 0x09);
    EXPECT_EQ(current(at(1, 0x02)), (Bytes{0x03}));
    // The size is shared by the instances although the link ran for instance 1 alone. Instance 7
    // still has 01 02 in memory but now reads only 01.
    EXPECT_EQ(current(at(7, 0x02)), (Bytes{0x01})) << "every instance reads one byte now";
    // The kept value of T1 is not sent (not a drum-key wave); T2's is.
    EXPECT_EQ(sent(), (std::vector<Bytes>{message({0x50, 0x01, 0x00, 0x02}), message({0x50, 0x01, 0x02, 0x03})}));
    // An item longer than a parameter's room is left out.
    ASSERT_TRUE(write(at(6, 0x00), {0x04}));
    // The item is three bytes long and T1 has room for one, so neither its definition nor its
    // value changes.
    EXPECT_EQ(info(at(6, 0x01)).name, "T1");
    EXPECT_EQ(current(at(6, 0x01)), (Bytes{0x20}));
}

TEST_F(InitLinkTest, AKeptDrumKeyWaveIsSent)
{
    const std::array<uint8_t, 3> sel{0x47, 0x00, 0x05}, wave{0x47, 0x00, 0x06};
    // 01 leads through MapK to SetKeep, whose FF keeps the 05 that W already has. Unlike the kept
    // values in block L, this one is transmitted.
    ASSERT_TRUE(write(sel, {0x01}));
    EXPECT_EQ(info(wave).name, "Wk");
    EXPECT_EQ(sent(), (std::vector<Bytes>{message({0x47, 0x00, 0x05, 0x01}), message({0x47, 0x00, 0x06, 0x05})}));
}

TEST_F(InitLinkTest, ReapplyingAllLinksUsesEveryInstancesOwnValue)
{
    // The selectors are set in memory so that no link runs before applyAllInitLinks: even
    // instances get 00, for T1a, and odd ones 01, for T1b.
    for (uint8_t p = 0; p < 16; ++p) {
        uint8_t* sel = nullptr;
        uint8_t size = 0;
        ASSERT_TRUE(map().paramData(kType, at(p, 0x00).data(), &sel, &size));
        *sel = p % 2 ? 0x01 : 0x00;
    }
    m_ctrl->ctrl->applyAllInitLinks();
    for (uint8_t p = 0; p < 16; ++p) {
        SCOPED_TRACE(int(p));
        EXPECT_EQ(info(at(p, 0x01)).name, p % 2 ? "T1b" : "T1a");
        // Applied with values, T1a would have set 05 and T1b would have clamped to 04; 0x20 shows
        // that neither happened.
        EXPECT_EQ(current(at(p, 0x01)), (Bytes{0x20})) << "definitions only, no values";
    }
    EXPECT_TRUE(sent().empty());
    // T1 has no link of its own, so both calls return false. For a selector the result is true
    // even when the link number passed last matches none: it tells that a link exists, not that it
    // was applied.
    EXPECT_FALSE(map().applyInitLinks(kType, at(0, 0x01).data(), Bytes{0}.data(), 1, kNoLink));
    EXPECT_FALSE(map().applyLinkValues(kType, at(0, 0x01).data(), Bytes{0}.data(), 1, kNoLink));
    EXPECT_TRUE(map().applyInitLinks(kType, at(0, 0x00).data(), Bytes{0}.data(), 1, 7)) << "no such link: none applies";
}

} // namespace
