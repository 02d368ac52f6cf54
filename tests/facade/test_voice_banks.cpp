// The bank table of parts.ini: the shipped banks, and a file with a row
// that lost a field, a repeated bank and a bank of fixed voices.

#include "FacadeTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks the bank table of the shared facade s_m, and tables loaded from short texts, through
// lookups by msb and lsb and by row index. loadFile turns such a text into a file and loads it
// with s_m's controller, so tests with their own CVoiceBanks still need the suite's facade.
class VoiceBanksTest : public ShippedFacadeSuite {
protected:
    static bool loadFile(CVoiceBanks& banks, const QByteArray& text)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("parts.ini"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        // Closing flushes the text before load reads it. The directory goes when this returns, so
        // later lookups rest on what load kept in memory.
        f.close();
        return banks.load(s_m->controller(), path);
    }
};

TEST_F(VoiceBanksTest, TheShippedBanksNameEveryStoredCategory)
{
    const CVoiceBanks& banks = s_m->voiceBanks;
    ASSERT_EQ(banks.bankCount(), 13);
    QString text;
    // A start value of 99 shows that shortName writes the position both ways: the row index when
    // the bank is found, the bank count when it is not.
    unsigned int position = 99;
    ASSERT_TRUE(banks.shortName(63, 8, text, &position));
    EXPECT_EQ(text, QStringLiteral("USR1"));
    EXPECT_EQ(position, 0u);
    EXPECT_FALSE(banks.shortName(0, 0, text, &position));
    EXPECT_EQ(position, 13u);
    for (int n = 0; n < banks.bankCount(); ++n) {
        int type = 0, msb = 0, lsb = 0, table = -1;
        QString shortName, name;
        ASSERT_TRUE(banks.displayEntry(n, &type, &msb, &lsb, shortName, name, &table));
        EXPECT_EQ(type, 1);
        QString category;
        s_m->bankName(table, category);
        EXPECT_EQ(category, name) << n;
        EXPECT_EQ(banks.count(msb, lsb), s_m->controller()->vceMemInfo(table).voiceCount) << n;
    }
    // A user bank: number, category and name of the stored voice.
    QString number, expected;
    ASSERT_TRUE(banks.voiceNumberText(63, 8, 0, number));
    ASSERT_TRUE(s_m->voiceName(0, 0, expected));
    EXPECT_EQ(number, expected);
    EXPECT_FALSE(banks.voiceNumberText(63, 8, 128, number));
    EXPECT_FALSE(banks.voiceName(63, 8, 128, number));
    // Preset banks have their voice texts too.
    ASSERT_TRUE(banks.voiceName(63, 0, 0, text));
    unsigned int table = 0;
    ASSERT_TRUE(banks.tableId(63, 32, &table));
    EXPECT_EQ(table, 11u);
}

TEST_F(VoiceBanksTest, RowsWithAnEmptyFieldAreSkippedAndTheFirstOfTwoBanksAnswers)
{
    CVoiceBanks banks;
    ASSERT_TRUE(loadFile(banks, "[VoiceSelectType0]\r\nCategoryNum=6\r\n"
                                "1=1,Normal User 1,PRE1,5,0,1\r\n"
                                "2=1,Lost,,0,2,2\r\n"
                                "4=1,Second,SEC,1,0,1\r\n"
                                "5=0,Fixed,FIX,0,3,4\r\n"
                                "6=1,Short,SH,1,9\r\n"));
    // Key 3 is absent, row 2 has no short name and row 6 has five fields, not six, so rows 1, 4
    // and 5 remain. Row 4 repeats bank 0, 1 and still counts.
    EXPECT_EQ(banks.bankCount(), 3);
    QString text;
    unsigned int position = 9;
    ASSERT_TRUE(banks.shortName(0, 1, text, &position));
    EXPECT_EQ(text, QStringLiteral("PRE1"));
    EXPECT_EQ(position, 0u);
    unsigned int table = 0;
    ASSERT_TRUE(banks.tableId(0, 1, &table));
    EXPECT_EQ(table, 5u);
    EXPECT_FALSE(banks.shortName(2, 2, text, nullptr));
    // A bank of fixed voices numbers its voices and names them by table.
    ASSERT_TRUE(banks.voiceNumberText(3, 4, 0, text));
    QString named;
    s_m->controller()->styleText(named, 0, 0);
    // Voice 0 shows as 1, padded to three places.
    EXPECT_EQ(text, QStringLiteral("  1 ") + named);
    int type = 9;
    QString shortName, name;
    // The index counts kept rows, not file keys: key 5 sits at 2, and 3 is past the end.
    ASSERT_TRUE(banks.displayEntry(2, &type, nullptr, nullptr, shortName, name, nullptr));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(name, QStringLiteral("Fixed"));
    EXPECT_FALSE(banks.displayEntry(3, &type, nullptr, nullptr, shortName, name, nullptr));
}

TEST_F(VoiceBanksTest, AnUnreadableFileKeepsTheTable)
{
    CVoiceBanks banks;
    ASSERT_TRUE(loadFile(banks, "[VoiceSelectType0]\r\nCategoryNum=1\r\n1=1,A,B,0,1,2\r\n"));
    // A missing section, a missing CategoryNum and a missing file each make load return false, and
    // the one row loaded before must survive all three.
    EXPECT_FALSE(loadFile(banks, "[Other]\r\nCategoryNum=1\r\n"));
    EXPECT_FALSE(loadFile(banks, "[VoiceSelectType0]\r\n1=1,A,B,0,1,2\r\n"));
    EXPECT_FALSE(banks.load(s_m->controller(), QStringLiteral("/nonexistent/parts.ini")));
    EXPECT_EQ(banks.bankCount(), 1);
}

} // namespace
