// Special functions: the exclusive flag over parameter pairs runs after a
// write through the controller, changes only the memory image and marks the
// flags it clears pending.

#include "MemoryMapTestSupport.h"

#include <CSpecialPrmInfo.h>

namespace {

constexpr uint16_t kType = 0;

// Flags at 30 00 00-03, their values at 30 00 08-0B. A function of another
// type claims flag 3 first; the type-100 function lists pairs 0 to 3.
QByteArray definition()
{
    QByteArray lines = "[BlkF]\r\nMemSize=16\r\nmidi=0\r\nadrsInfoSize=1\r\ninfo0=300000,30000F,000000,000000,0\r\n"
                       "Name=F\r\nBlkPrmSize=16\r\nsize=16\r\n";
    for (int i = 0; i < 16; ++i)
        lines += QByteArray::number(i) + "=3000" + QByteArray::number(i, 16).rightJustified(2, '0').toUpper() + ",0,"
            + QByteArray::number(i) + ",1,00,FF,00,0,0,65535,P" + QByteArray::number(i) + "\r\n";
    return formatSections() + commonSection() + blockList({"BlkF"}) + lines + noLinks() + noStyles()
        + noVoiceMemory() + noControllerTables()
        + crlf({"[param_special_func]", "size=4", "0=FnOther", "1=FnFlags", "2=FnRepeat", "3=FnMissing",
                "[FnOther]", "func_type=5", "repeat_cnt=0", "repeat_address=000000,000000", "param_size=1",
                "0=0,300003,0,30000B",
                "[FnFlags]", "func_type=100", "repeat_cnt=1", "repeat_address=000000,000000", "param_size=4",
                "0=0,300000,0,300008", "1=0,300001,0,300009", "2=0,300002,0,30000A", "3=0,300003,0,30000B",
                "[FnRepeat]", "func_type=100", "repeat_cnt=16", "repeat_address=0001,0000", "param_size=1",
                "0=0,00FF,0,10FF",
                // Skipped: an entry key is missing.
                "[FnMissing]", "func_type=100", "repeat_cnt=0", "repeat_address=000000,000000", "param_size=2",
                "0=0,300004,0,30000C"});
}

class SpecialFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_ctrl = std::make_unique<LoadedCtrl>(m_files.write(definition()));
        ASSERT_EQ(m_ctrl->loaded, 1);
    }
    CPrmCtrl& ctrl() { return *m_ctrl->ctrl; }
    uint8_t& at(int low)
    {
        uint8_t* data = nullptr;
        uint8_t size = 0;
        const uint8_t adrs[] = {0x30, 0x00, static_cast<uint8_t>(low)};
        EXPECT_TRUE(ctrl().paramData(kType, adrs, &data, &size));
        return *data;
    }
    // Flags (bit 1) and values of pairs 0 to 2.
    void set(std::array<uint8_t, 3> flags, std::array<uint8_t, 3> values)
    {
        for (int i = 0; i < 3; ++i) {
            at(i) = flags[i];
            at(8 + i) = values[i];
        }
    }
    // Writes one byte through the controller, as an edit does.
    void write(int low, uint8_t value)
    {
        const uint8_t adrs[] = {0x30, 0x00, static_cast<uint8_t>(low)};
        ASSERT_TRUE(ctrl().setParamData(kType, adrs, &value, nullptr, 1, 1));
    }
    std::vector<uint32_t> taken()
    {
        std::vector<uint32_t> out;
        uint32_t h, m, l;
        while (ctrl().takePending(&h, &m, &l))
            out.push_back(h << 16 | m << 8 | l);
        return out;
    }

    TempFiles m_files;
    std::unique_ptr<LoadedCtrl> m_ctrl;
};

TEST_F(SpecialFunctions, LoadExpandsRepeatsAndSkipsBrokenSections)
{
    const CSpecialPrmInfo& sf = ctrl().specialFunctions();
    ASSERT_EQ(sf.functionCount(), 3);
    EXPECT_EQ(sf.function(0)->func_type, 5);
    EXPECT_EQ(sf.function(1)->flags.size(), 4u);
    const SPECIAL_PRM_DATA* r = sf.function(2);
    ASSERT_EQ(r->flags.size(), 16u);
    ASSERT_EQ(r->values.size(), 16u);
    EXPECT_EQ(r->flags[1].adrs, (AdrsBytes{0x01, 0x00})) << "00 FF advanced by 00 01 carries";
    EXPECT_EQ(r->flags[15].adrs, (AdrsBytes{0x01, 0x0E}));
    EXPECT_EQ(r->values[2].adrs, (AdrsBytes{0x11, 0x01}));

    CSpecialPrmInfo other;
    EXPECT_FALSE(other.load(m_files.unusedPath()));
    EXPECT_TRUE(other.load(m_files.write(crlf({"[nothing]", "a=1"}))));
    EXPECT_EQ(other.functionCount(), 0);
}

TEST_F(SpecialFunctions, SettingAFlagClearsTheFlagsOfPairsWithOtherValues)
{
    set({0x82, 0x00, 0x02}, {5, 7, 5});
    taken();
    write(1, 0x02);
    EXPECT_EQ(at(0), 0x00) << "bits 0x02 and 0x80 cleared";
    EXPECT_EQ(at(2), 0x00);
    EXPECT_EQ(at(1), 0x02);
    // The write itself and the two cleared flags are pending; only the
    // write went to the instrument.
    EXPECT_EQ(taken(), (std::vector<uint32_t>{0x300000, 0x300002}));
    EXPECT_EQ(m_ctrl->port.sent.size(), 1u);
}

TEST_F(SpecialFunctions, RuleOutcomes)
{
    const uint8_t flag1[] = {0x30, 0x00, 0x01};
    const uint8_t value1[] = {0x30, 0x00, 0x09};
    const uint8_t flag3[] = {0x30, 0x00, 0x03};
    const uint8_t elsewhere[] = {0x30, 0x00, 0x05};
    CSpecialPrmInfo sf;
    sf.setContext(&ctrl().midiFormat(), &ctrl());
    ASSERT_TRUE(sf.load(m_ctrl->map().path()));

    // Flags agree on their value: nothing changes.
    set({0x02, 0x02, 0x00}, {5, 5, 9});
    EXPECT_FALSE(sf.onParamChanged(kType, flag1, 3));
    EXPECT_EQ(at(0), 0x02);

    // The value of a flagged pair now differs: its own flag goes.
    at(9) = 6;
    EXPECT_TRUE(sf.onParamChanged(kType, value1, 3));
    EXPECT_EQ(at(1), 0x00);
    EXPECT_EQ(at(0), 0x02);
    EXPECT_EQ(taken(), (std::vector<uint32_t>{0x300001}));

    // A cleared flag, an address of no function and a function of another
    // type (listed first for flag 3) change nothing.
    set({0x02, 0x00, 0x02}, {5, 7, 6});
    EXPECT_FALSE(sf.onParamChanged(kType, flag1, 3));
    EXPECT_FALSE(sf.onParamChanged(kType, elsewhere, 3));
    at(3) = 0x02;
    at(11) = 1;
    EXPECT_FALSE(sf.onParamChanged(kType, flag3, 3));
    EXPECT_FALSE(sf.onParamChanged(1, flag1, 3)) << "another MIDI type";
    EXPECT_EQ(at(0), 0x02);
    EXPECT_EQ(at(2), 0x02);
    EXPECT_TRUE(taken().empty());
}

} // namespace
