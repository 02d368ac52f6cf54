// The controller's copy-rule driver: a written trigger finds its
// repetition, that repetition's bank and the bank's rule; after a receive,
// a trigger whose bank has no rule is reset to the first bank and sent.

#include "MemoryMapTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Parameters 30 00 00-1F; two repetitions 0x10 apart of bank MSB (03),
// bank LSB (04) and trigger (05); bank 3F/00 has rule "BankA".
QByteArray definition()
{
    QByteArray lines = "[BlkC]\r\nMemSize=32\r\nmidi=0\r\nadrsInfoSize=1\r\ninfo0=300000,30001F,000000,000000,0\r\n"
                       "Name=C\r\nBlkPrmSize=32\r\nsize=32\r\n";
    for (int i = 0; i < 32; ++i)
        lines += QByteArray::number(i) + "=3000" + QByteArray::number(i, 16).rightJustified(2, '0').toUpper() + ",0,"
            + QByteArray::number(i) + ",1,00,7F,00,0,0,65535,P" + QByteArray::number(i) + "\r\n";
    return formatSections() + commonSection() + blockList({"BlkC"}) + lines + noLinks() + noStyles()
        + noVoiceMemory() + noControllerTables()
        + crlf({"[PrmCopyInfo]", "repeat_cnt=2", "repeat_address=0,000010", "BankMSB=0,300003", "BankLSB=0,300004",
                "Trigger=0,300005", "bank_size=2", "0=3F,00,5,BankA", "1=3F,01,6,BankA",
                "[InfoBankA]", "repeat_address=000010,000010", "copy_param_size=1", "0=0,300008,0,300009"});
}

class CopyDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_ctrl = std::make_unique<LoadedCtrl>(m_files.write(definition()));
        ASSERT_EQ(m_ctrl->loaded, 1);
    }
    CPrmCtrl& ctrl() { return *m_ctrl->ctrl; }
    void set(uint8_t low, uint8_t v)
    {
        const uint8_t a[3] = {0x30, 0x00, low};
        ASSERT_TRUE(ctrl().setParamData(0, a, &v, nullptr, 0, 0));
    }
    uint8_t get(uint8_t low)
    {
        const uint8_t a[3] = {0x30, 0x00, low};
        uint8_t v = 0xEE;
        ctrl().readParamData(0, a, &v);
        return v;
    }

    TempFiles m_files;
    std::unique_ptr<LoadedCtrl> m_ctrl;
};

TEST_F(CopyDriver, ATriggerNeedsItsRepetitionBankAndRule)
{
    const uint8_t trigger1[3] = {0x30, 0x00, 0x15};
    const uint8_t notTrigger[3] = {0x30, 0x00, 0x06};
    const uint8_t voice = 2;
    set(0x13, 0x3F);
    set(0x14, 0x01);
    ctrl().setCopyRefresh(true);
    EXPECT_FALSE(ctrl().applyCopyRule(0, notTrigger, 3, 1, &voice));
    EXPECT_TRUE(ctrl().copyRefresh()); // a failed run leaves the flag
    EXPECT_TRUE(ctrl().applyCopyRule(0, trigger1, 3, 1, &voice));
    EXPECT_FALSE(ctrl().copyRefresh());
    set(0x14, 0x05); // bank 3F/05 has no entry
    EXPECT_FALSE(ctrl().applyCopyRule(0, trigger1, 3, 1, &voice));

    // Reading a trigger while the refresh flag is set runs its rule first.
    set(0x14, 0x00);
    ctrl().setCopyRefresh(true);
    uint8_t* data = nullptr;
    uint8_t size = 0;
    ASSERT_TRUE(ctrl().paramData(0, trigger1, &data, &size));
    EXPECT_EQ(size, 1);
    EXPECT_FALSE(ctrl().copyRefresh());
    // Nothing links a copy-source controller, so no pair is copied or sent.
    EXPECT_EQ(ctrl().copySource(), nullptr);
    EXPECT_TRUE(m_ctrl->port.sent.empty());
}

TEST_F(CopyDriver, AfterAReceiveATriggerWithoutRuleIsResetAndSent)
{
    set(0x03, 0x3F); // repetition 0: bank with a rule, left alone
    set(0x04, 0x00);
    set(0x05, 0x07);
    set(0x13, 0x10); // repetition 1: no rule
    set(0x14, 0x11);
    set(0x15, 0x09);
    EXPECT_TRUE(ctrl().applyReceivedCopyRules());
    EXPECT_EQ(get(0x05), 0x07);
    EXPECT_EQ(get(0x13), 0x3F);
    EXPECT_EQ(get(0x14), 0x00);
    EXPECT_EQ(get(0x15), 0x00);
    const std::vector<Bytes> expect = {
        {0xF0, 0x7D, 0x10, 0x4F, 0x30, 0x00, 0x13, 0x3F, 0xF7},
        {0xF0, 0x7D, 0x10, 0x4F, 0x30, 0x00, 0x14, 0x00, 0xF7},
        {0xF0, 0x7D, 0x10, 0x4F, 0x30, 0x00, 0x15, 0x00, 0xF7},
    };
    EXPECT_EQ(m_ctrl->port.sent, expect);
    m_ctrl->port.sent.clear();
    EXPECT_FALSE(ctrl().applyReceivedCopyRules()); // every bank has its rule now
    EXPECT_TRUE(m_ctrl->port.sent.empty());
}

TEST_F(CopyDriver, AResetTheOutputRefusedStillCountsAsApplied)
{
    set(0x03, 0x10); // repetition 0: no rule
    set(0x04, 0x11);
    set(0x05, 0x09);
    ctrl().setDeviceNumber(0x80); // every system-exclusive change is refused
    EXPECT_TRUE(ctrl().applyReceivedCopyRules());
    ctrl().setDeviceNumber(0);
    EXPECT_TRUE(m_ctrl->port.sent.empty());
    EXPECT_EQ(get(0x03), 0x3F);
    EXPECT_EQ(get(0x04), 0x00);
    EXPECT_EQ(get(0x05), 0x00);
}

} // namespace
