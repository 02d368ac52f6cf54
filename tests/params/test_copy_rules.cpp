// Block copy rules and parameter copy rules read from definition files.

#include "CCopyBlkInfo.h"
#include "CCopyPrmInfo.h"
#include "CMidiFormat.h"
#include "ParamsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The MIDI formats every rule file starts with: type 0 has 3 address bytes.
QByteArray formats()
{
    // Type 0 is the only MIDI type defined here, so a rule line naming another type, such as 5,
    // finds no address length.
    return crlf({"[midi_format]", "size=1", "0=0,0,0,0", "[midi_format_list]", "size=1", "0=Fmt",
                 "[Fmt]", "midi_type=0", "midi_format=4,F07D104F", "device_num_pos=2",
                 "byte_count_pos=65535", "adrs_pos=4", "checksum=65535,0", "header=0", "adrsLen=3",
                 "modify_flag=0"});
}

// Each rule file is loaded twice: file() reads its formats into m_formats, then the test hands the
// path to a rule reader. The reader gets a pointer to m_formats through setContext, so one
// setContext call serves several loads in a test.
class CopyRules : public ::testing::Test {
protected:
    QString file(const QByteArray& body)
    {
        const QString path = m_files.write(formats() + body);
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which does not compile in
        // a function answering a QString.
        EXPECT_EQ(m_formats.load(path), 1);
        return path;
    }
    TempFiles m_files;
    CMidiFormat m_formats;
};

// Comparing whole vectors checks the length too, so every comparison below also demands exactly
// three address bytes.
Bytes bytes(const AdrsBytes& a)
{
    return Bytes(a.begin(), a.end());
}

TEST_F(CopyRules, BlockRecordsStopAtTheFirstMissingOrRejectedSection)
{
    // One reader takes four files in a row. The counts 0, 2, 0, 3 show that a load replaces the
    // earlier records instead of adding to them.
    CCopyBlkInfo blk;
    blk.setContext(&m_formats, nullptr);

    // No section 0: nothing, even though section 1 exists.
    EXPECT_TRUE(blk.load(file(crlf({"[PrmCopyInfo1]", "trigger_size=0", "blk_size=0"}))));
    // The load still answered true: the count, not the return value, tells whether rules were
    // read.
    EXPECT_EQ(blk.count(), 0);

    // Section 2 lacks "blk_size": two records.
    EXPECT_TRUE(blk.load(file(crlf({"[PrmCopyInfo0]", "trigger_size=0", "blk_size=0", "[PrmCopyInfo1]",
                                    "trigger_size=0", "blk_size=0", "[PrmCopyInfo2]", "trigger_size=0",
                                    "[PrmCopyInfo3]", "trigger_size=0", "blk_size=0"}))));
    // Sections 0 and 1 are kept. Section 3 is complete but never reached, because the list ends at
    // 2.
    EXPECT_EQ(blk.count(), 2);

    // A block line whose MIDI type has no address length rejects the section.
    EXPECT_TRUE(blk.load(file(crlf({"[PrmCopyInfo0]", "trigger_size=1", "blk_size=1", "trigger0=1",
                                    "0=5,400000"}))));
    EXPECT_EQ(blk.count(), 0);

    // A negative count reads no entries and the list goes on.
    EXPECT_TRUE(blk.load(file(crlf({"[PrmCopyInfo0]", "trigger_size=-1", "blk_size=0", "[PrmCopyInfo1]",
                                    "trigger_size=1", "blk_size=-5", "trigger0=3", "[PrmCopyInfo2]",
                                    "trigger_size=0", "blk_size=0", "MemoryMaxSize=8", "MemoryOffsetSize=4"}))));
    // All three sections count: -1 triggers gives a record without triggers, while -5 blocks still
    // keeps trigger 3, with an empty block list.
    ASSERT_EQ(blk.count(), 3);
    EXPECT_TRUE(blk.record(0)->triggers.empty());
    ASSERT_EQ(blk.record(1)->triggers.size(), 1u);
    EXPECT_TRUE(blk.record(1)->triggers[0].blocks.empty());
    EXPECT_EQ(blk.memoryOffsetSize(2), 4);
}

TEST_F(CopyRules, BlockRecordKeepsItsKeysAndEveryTriggerTheSameBlocks)
{
    CCopyBlkInfo blk;
    blk.setContext(&m_formats, nullptr);
    ASSERT_TRUE(blk.load(file(crlf({"[PrmCopyInfo0]", "EmptyVoice=63,0,5", "VoiceMSB=370000,370000,000000,000000,7",
                                    "trigger_size=2", "blk_size=3", "trigger0=11", "trigger1=12", "0=0,400000",
                                    "1=0,400100", "2=0,410000", "MemoryMaxSize=64", "MemoryOffsetSize=1",
                                    "MemoryBlock=0,4C2000", "param_update=1",
                                    // Without "MemoryMaxSize" the offset is not read.
                                    "[PrmCopyInfo1]", "trigger_size=0", "blk_size=0", "MemoryOffsetSize=5"}))));
    ASSERT_EQ(blk.count(), 2);
    const COPY_BLK_INFO* r = blk.record(0);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->hasEmptyVoice);
    EXPECT_EQ(r->emptyVoice[0], 63);
    EXPECT_EQ(r->emptyVoice[2], 5);
    // Of the five fields of "VoiceMSB", the first is read as address 37 00 00 and the last as the
    // value 7. "VoiceLSB" is not in the file, which leaves its set flag false rather than failing
    // the record.
    EXPECT_TRUE(r->voiceMsb.set);
    EXPECT_EQ(r->voiceMsb.value, 7);
    EXPECT_EQ(bytes(r->voiceMsb.adrs[0]), (Bytes{0x37, 0, 0}));
    EXPECT_FALSE(r->voiceLsb.set);
    ASSERT_EQ(r->triggers.size(), 2u);
    EXPECT_EQ(r->triggers[0].trigger, 11);
    EXPECT_EQ(r->triggers[1].trigger, 12);
    for (const COPY_BLK_ADRS& t : r->triggers) {
        // The block lines are written once but stored under both triggers. The field before the
        // comma is the MIDI type; the six hex digits after it become three bytes, so 400100 is 40
        // 01 00.
        ASSERT_EQ(t.blocks.size(), 3u);
        EXPECT_EQ(bytes(t.blocks[1].adrs), (Bytes{0x40, 0x01, 0x00}));
        EXPECT_EQ(bytes(t.blocks[2].adrs), (Bytes{0x41, 0x00, 0x00}));
    }
    EXPECT_EQ(bytes(r->memoryBlock), (Bytes{0x4C, 0x20, 0x00}));
    EXPECT_EQ(r->paramUpdate, 1);
    EXPECT_EQ(blk.memoryOffsetSize(0), 1);
    EXPECT_EQ(blk.memoryOffsetSize(1), 0);
    EXPECT_EQ(blk.memoryOffsetSize(2), 0);  // past the list
    // An index outside the list answers 0, the same as a record without an offset, so callers
    // cannot tell the two apart.
    EXPECT_EQ(blk.memoryOffsetSize(-1), 0);
}

// A bank line holds MSB and LSB in hex, a bank number and a rule name; name A leads to section
// "InfoA". Passing another section name for the second rule leaves bank name B without its
// section.
QByteArray prmRules(const char* secondInfo = "[InfoB]")
{
    return crlf({"[PrmCopyInfo]", "repeat_cnt=16", "repeat_address=0,000100", "BankMSB=0,300000",
                 "BankLSB=0,300001", "Trigger=0,300005", "bank_size=3", "0=3F,00,4,A", "1=3F,01,5,B",
                 "2=3F,02,6,A", "[InfoA]", "repeat_address=000100,000200", "copy_param_size=2",
                 "0=0,400000,0,500000", "1=0,4000FF,0,5000FF", secondInfo, "repeat_address=000000,000000",
                 "copy_param_size=0"});
}

TEST_F(CopyRules, ParameterRulesRepeatTriggersAndShareRulesByName)
{
    CCopyPrmInfo prm;
    prm.setContext(&m_formats, nullptr);
    ASSERT_TRUE(prm.load(file(prmRules())));
    ASSERT_EQ(prm.triggers().size(), 16u);
    // Address i is the base plus i times the repeat step: 300005 + 15 * 000100 = 300F05.
    EXPECT_EQ(bytes(prm.triggers()[15]), (Bytes{0x30, 0x0F, 0x05}));
    const unsigned char t3[] = {0x30, 0x03, 0x05};
    EXPECT_EQ(prm.triggerIndex(0, t3, 3), 3);
    EXPECT_EQ(prm.triggerIndex(1, t3, 3), -1);  // another MIDI type
    // This would be repeat 16, one past the last valid index, 15.
    const unsigned char none[] = {0x30, 0x10, 0x05};
    EXPECT_EQ(prm.triggerIndex(0, none, 3), -1);
    ASSERT_NE(prm.bankLsbAddress(2), nullptr);
    EXPECT_EQ(bytes(*prm.bankLsbAddress(2)), (Bytes{0x30, 0x02, 0x01}));
    EXPECT_EQ(prm.bankMsbAddress(16), nullptr);

    EXPECT_EQ(prm.ruleCount(), 2);  // A and B, A shared by two banks
    EXPECT_EQ(prm.bankNumber(0x3F, 0x01), 5);
    EXPECT_EQ(prm.bankNumber(0x3F, 0x09), -1);
    // Rule indices follow the first use of a name in the bank list, A then B, and differ from bank
    // numbers: 3F 01 is bank 5 but rule 1.
    EXPECT_EQ(prm.ruleIndex(0x3F, 0x00), 0);
    EXPECT_EQ(prm.ruleIndex(0x3F, 0x02), 0);
    EXPECT_EQ(prm.ruleIndex(0x3F, 0x01), 1);
    EXPECT_EQ(prm.ruleIndex(0x00, 0x00), -1);

    std::vector<PRM_ADDRESS> src, dst;
    ASSERT_TRUE(prm.expandRule(0, 0, 3, &src, &dst));
    ASSERT_EQ(src.size(), 2u);
    EXPECT_EQ(bytes(src[1].adrs), (Bytes{0x40, 0x00, 0xFF}));
    EXPECT_EQ(bytes(dst[0].adrs), (Bytes{0x50, 0x00, 0x00}));
    src.clear();
    dst.clear();
    ASSERT_TRUE(prm.expandRule(0, 2, 3, &src, &dst));
    // Source and destination have steps of their own. For repeat 2 the source is 400000 + 2 *
    // 000100 = 400200, and the second destination is 5000FF + 2 * 000200 = 5004FF.
    EXPECT_EQ(bytes(src[0].adrs), (Bytes{0x40, 0x02, 0x00}));
    EXPECT_EQ(bytes(dst[1].adrs), (Bytes{0x50, 0x04, 0xFF}));
    EXPECT_TRUE(prm.expandRule(1, 3, 3, &src, &dst));  // a rule without pairs
    // False means that the rule index does not exist; a rule with nothing to copy still answers
    // true.
    EXPECT_FALSE(prm.expandRule(2, 0, 3, &src, &dst));
}

TEST_F(CopyRules, ParameterRulesClearOnAMissingRuleButLoadSucceeds)
{
    CCopyPrmInfo prm;
    prm.setContext(&m_formats, nullptr);
    // Bank name B has no "Info" section: every rule and address list goes.
    ASSERT_TRUE(prm.load(file(prmRules("[InfoC]"))));
    // Rule A goes as well, although its section is intact: rules are kept all together or not at
    // all.
    EXPECT_EQ(prm.ruleCount(), 0);
    EXPECT_TRUE(prm.triggers().empty());
    EXPECT_EQ(prm.bankMsbAddress(0), nullptr);
    EXPECT_EQ(prm.banks().size(), 3u);  // the bank list stays

    // No "PrmCopyInfo": an empty rule set; no file at all: failure.
    EXPECT_TRUE(prm.load(file(crlf({"[Other]", "a=1"}))));
    EXPECT_TRUE(prm.triggers().empty());
    EXPECT_FALSE(prm.load(m_files.unusedPath()));

    // A missing trigger key is caught like the other keys.
    EXPECT_TRUE(prm.load(file(crlf({"[PrmCopyInfo]", "repeat_cnt=2", "repeat_address=0,000100",
                                    "BankMSB=0,300000", "BankLSB=0,300001", "bank_size=0"}))));
    EXPECT_TRUE(prm.triggers().empty());
}

TEST_F(CopyRules, ParameterRulesReadNoEntriesForANegativeCount)
{
    CCopyPrmInfo prm;
    prm.setContext(&m_formats, nullptr);
    // The text ends inside [PrmCopyInfo], so the "bank_size" and bank lines appended below still
    // belong to that section.
    const QByteArray head = crlf({"[PrmCopyInfo]", "repeat_cnt=2", "repeat_address=0,000100", "BankMSB=0,300000",
                                  "BankLSB=0,300001", "Trigger=0,300005"});

    ASSERT_TRUE(prm.load(file(head + crlf({"bank_size=-1", "0=3F,00,4,A", "[InfoA]", "repeat_address=000000,000000",
                                           "copy_param_size=0"}))));
    // Unlike a missing rule section, a negative count leaves the triggers in place: 300005 and
    // 300105.
    EXPECT_EQ(prm.triggers().size(), 2u);
    EXPECT_TRUE(prm.banks().empty());
    EXPECT_EQ(prm.ruleCount(), 0);

    ASSERT_TRUE(prm.load(file(head + crlf({"bank_size=1", "0=3F,00,4,A", "[InfoA]", "repeat_address=000000,000000",
                                           "copy_param_size=-1", "0=0,400000,0,500000"}))));
    EXPECT_EQ(prm.triggers().size(), 2u);
    // Must be fatal, since rule(0) is dereferenced next. The rule survives without pairs, and its
    // bank still finds it at index 0.
    ASSERT_EQ(prm.ruleCount(), 1);
    EXPECT_TRUE(prm.rule(0)->src.empty());
    EXPECT_EQ(prm.ruleIndex(0x3F, 0x00), 0);
}

} // namespace
