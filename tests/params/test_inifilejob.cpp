// The definition-file reader: syntax, lookups, tokens and byte strings.

#include "ParamsTestSupport.h"

#include <CByteAlloc.h>
#include <CIniFileJob.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks the definition-file reader CIniFileJob, the parsed IniFileImage and the hexadecimal and
// text helpers of CByteAlloc. Reading goes in two steps: findSection makes a section current, then
// readString and readInt look keys up in it. A path is parsed once for the run and its readers
// share the result, so later changes to the file are not seen. Values are split by a first call
// and then next calls, whose position belongs to the thread and not to the reader.
std::string readValue(CIniFileJob& ini, const char* key, int index = -1)
{
    // The longest value read through here is the 509-character piece of an over-long line. With a
    // buffer too small readString returns false, and the value would pass for a missing one.
    char buf[600];
    if (!ini.readString(key, buf, index))
        return "<none>";
    return buf;
}

class IniFileJobTest : public ::testing::Test {
protected:
    TempFiles files;
};

// One case: a file, a section to make current (with an optional second
// name), a key and the value text the reader must give.
struct ValueCase {
    const char* what;
    QByteArray file;
    const char* section;
    // When given, the search for the section starts at the place of this second one; null searches
    // from the start of the file.
    const char* second;
    const char* key;
    // Picks among repeats of one key: -1 and 0 both take the first, a number past the repeats
    // takes the last, and other negative numbers find nothing.
    int index;
    const char* expected;
};

TEST_F(IniFileJobTest, ValuesFollowTheSyntaxOfTheDefinitionFiles)
{
    // With [list] as the second name the search starts at [list], passes over the first [data] and
    // lands on the next one, so k is "second". With [data] as its own second name the start itself
    // counts, which gives "first".
    const QByteArray repeated = crlf({"[data]", "k=first", "[list]", "n=1", "[data]", "k=second", "[data]",
                                      "k=third"});
    const QByteArray repeatedKeys = crlf({"[s]", "k=one", "k=two", "other=x"});
    // The reader takes at most 511 characters of a line at a time. "k=" and 509 letters fill the
    // first piece exactly, so the "x=7" behind them starts a new piece and is read as a key of its
    // own.
    const std::string longValue(509, 'a');
    const QByteArray longLine = QByteArray("[s]\r\nk=") + longValue.c_str() + "x=7\r\n[t]\r\nk=after\r\n";
    // A value ends at a tab, a semicolon or the CRLF, whichever comes first, and nothing is
    // trimmed: blanks before a comment stay in the value and blanks around a key stay in the key.
    // Only a line that starts with a semicolon hides the brackets in it; brackets elsewhere, even
    // in a value, make a header.
    const ValueCase cases[] = {
        {"first of repeated sections", repeated, "data", nullptr, "k", -1, "first"},
        {"repeated section after a second one", repeated, "data", "list", "k", -1, "second"},
        {"repeated section at or after itself", repeated, "data", "data", "k", -1, "first"},
        {"key index 0 is the first", repeatedKeys, "s", nullptr, "k", 0, "one"},
        {"key index 1 is the second", repeatedKeys, "s", nullptr, "k", 1, "two"},
        {"key index past the repeats is the last", repeatedKeys, "s", nullptr, "k", 5, "two"},
        {"negative index other than -1", repeatedKeys, "s", nullptr, "k", -2, "<none>"},
        {"blank before a comment stays", crlf({"[s]", "k=abc ;note"}), "s", nullptr, "k", -1, "abc "},
        {"tab ends the value", crlf({"[s]", "k=abc\tmore"}), "s", nullptr, "k", -1, "abc"},
        {"semicolon ends the value", crlf({"[s]", "k=abc;more"}), "s", nullptr, "k", -1, "abc"},
        {"bare line feed stays in the value", "[s]\nk=abc\n", "s", nullptr, "k", -1, "abc\n"},
        {"no line end at the end of the file", "[s]\r\nk=abc", "s", nullptr, "k", -1, "abc"},
        {"blanks around the key belong to it", crlf({"[s]", " k =v"}), "s", nullptr, " k ", -1, "v"},
        {"a tab inside the key: value runs to the line end", crlf({"[s]", "a\tb=v"}), "s", nullptr, "a\tb", -1,
         "v\r\n"},
        {"value after the first =", crlf({"[s]", "k=a=b"}), "s", nullptr, "k", -1, "a=b"},
        {"comment line with brackets is no header", crlf({"[s]", ";[t]", "k=1"}), "s", nullptr, "k", -1, "1"},
        {"header with a comment is a header", crlf({"[s]", "k=1", "[t] ; note", "k=2"}), "t", nullptr, "k", -1,
         "2"},
        {"value with brackets makes a header", crlf({"[s]", "k=[v]", "x=1"}), "v", nullptr, "x", -1, "1"},
        {"lines before the first header are ignored", crlf({"k=0", "[s]", "m=1"}), "s", nullptr, "k", -1,
         "<none>"},
        {"over-long line: first piece", longLine, "s", nullptr, "k", -1, longValue.c_str()},
        {"over-long line: second piece is a line of its own", longLine, "s", nullptr, "x", -1, "7"},
        {"section after an over-long line", longLine, "t", nullptr, "k", -1, "after"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        CIniFileJob ini(files.write(c.file));
        ASSERT_TRUE(ini.isOpen());
        ASSERT_TRUE(ini.findSection(c.section, c.second));
        EXPECT_EQ(readValue(ini, c.key, c.index), c.expected);
    }
}

TEST_F(IniFileJobTest, SectionLookupFailsCleanly)
{
    CIniFileJob ini(files.write(crlf({"[a]", "k=1", "[b]", "k=2"})));
    EXPECT_FALSE(ini.findSection("c"));
    EXPECT_EQ(readValue(ini, "k"), "<none>") << "no section is current after a failed lookup";
    EXPECT_FALSE(ini.findSection("a", "missing"));
    // Both sections exist here; the lookup fails on their order alone.
    EXPECT_FALSE(ini.findSection("a", "b")) << "no [a] stands at or after [b]";
    EXPECT_TRUE(ini.findSection("b", ""));
    // A failed lookup leaves the reader usable: the next one that succeeds makes its section
    // current again.
    EXPECT_EQ(readValue(ini, "k"), "2");
}

// Repeats are numbered by a count per name: a file with tens of thousands
// of them parses in one pass (numbering them by probing took minutes) and
// keeps the numbering of the first repeats and the last.
TEST_F(IniFileJobTest, ManyRepeatsOfOneKeyOrSectionKeepTheirNumbers)
{
    constexpr int kRepeats = 60000;
    QByteArray file = "[s]\r\n";
    for (int i = 0; i < kRepeats; ++i)
        file += "k=" + QByteArray::number(i) + "\r\n";
    // The marker stands between the repeated keys and the repeated sections, so that a search
    // starting from it meets the first [d].
    file += "[marker]\r\nm=1\r\n";
    for (int i = 0; i < kRepeats; ++i)
        file += "[d]\r\nv=" + QByteArray::number(i) + "\r\n";

    // The image is parsed directly to see the names under which repeats are stored. The first
    // keeps its plain name, [s]k; later keys get their number in front, as in 2[s]k, and later
    // sections get it in brackets, as in [2][d]v.
    IniFileImage image;
    image.parse(file.constData(), static_cast<std::size_t>(file.size()));
    struct {
        const char* key;
        const char* value;
    } const cases[] = {
        {"[s]k", "0"}, {"1[s]k", "1"}, {"2[s]k", "2"}, {"59999[s]k", "59999"},
        {"[d]v", "0"}, {"[1][d]v", "1"}, {"[2][d]v", "2"}, {"[59999][d]v", "59999"},
    };
    for (const auto& c : cases) {
        const IniFileImage::Entry* e = image.find(c.key);
        ASSERT_NE(e, nullptr) << c.key;
        EXPECT_EQ(e->value, c.value) << c.key;
    }
    // Numbers start at 0, so 60000 repeats end at 59999 and 60000 is the first free number.
    EXPECT_EQ(image.find("60000[s]k"), nullptr);
    EXPECT_EQ(image.find("[60000][d]"), nullptr);

    // The same text once more through a file and the reader, which must agree with the stored
    // numbering.
    CIniFileJob ini(files.write(file));
    ASSERT_TRUE(ini.findSection("s"));
    EXPECT_EQ(readValue(ini, "k", 0), "0");
    EXPECT_EQ(readValue(ini, "k", kRepeats - 1), "59999");
    // An index past the repeats falls back to the last one, 59999.
    EXPECT_EQ(readValue(ini, "k", kRepeats + 5), "59999");
    ASSERT_TRUE(ini.findSection("d", "marker"));
    EXPECT_EQ(readValue(ini, "v"), "0");
}

// The result tells only that the key exists, not that its text is a number: "12x" and "0x10" are
// found and give 0. A blank or a bare line feed after the digits does no harm, so "99\n" is 99.
TEST_F(IniFileJobTest, ReadIntTakesWholeDecimalNumbers)
{
    CIniFileJob ini(files.write(QByteArray("[s]\r\na=42\r\nb=-7 ;c\r\nc=12x\r\nd=0x10\r\n") + "e=99\n"));
    ASSERT_TRUE(ini.findSection("s"));
    const struct {
        const char* key;
        bool found;
        int value;
    } cases[] = {{"a", true, 42}, {"b", true, -7}, {"c", true, 0}, {"d", true, 0}, {"e", true, 99}, {"z", false, 5}};
    for (const auto& c : cases) {
        // Starts at 5, which no found key gives, so that a missing key can be seen to leave the
        // variable alone.
        int v = 5;
        EXPECT_EQ(ini.readInt(c.key, &v), c.found) << c.key;
        EXPECT_EQ(v, c.value) << c.key;
    }
}

// A table is a section with a size and rows whose keys are the numbers from 0 to size - 1. The
// rows are fetched by number, so a gap ends the reading: with rows 0 and 2 and a size of 3, row 0
// is kept and the read of row 1 fails.
TEST_F(IniFileJobTest, TableConventionReadsSizeThenRowsInOrder)
{
    CIniFileJob ini(files.write(crlf({"[list]", "size=3", "0=A,1", "1=B,2", "2=C,3", "[short]", "size=3", "0=A",
                                      "2=C"})));
    auto readRows = [&](const char* section, std::vector<std::string>* rows) {
        int n = 0;
        if (!ini.findSection(section) || !ini.readInt("size", &n))
            return false;
        for (int i = 0; i < n; ++i) {
            char row[64];
            if (!ini.readString(std::to_string(i).c_str(), row))
                return false;
            rows->push_back(row);
        }
        return true;
    };
    std::vector<std::string> rows;
    EXPECT_TRUE(readRows("list", &rows));
    EXPECT_EQ(rows, (std::vector<std::string>{"A,1", "B,2", "C,3"}));
    rows.clear();
    EXPECT_FALSE(readRows("short", &rows)) << "row 1 is missing";
    EXPECT_EQ(rows, (std::vector<std::string>{"A"}));
}

// A value longer than the caller's buffer used to be copied past its end.
TEST_F(IniFileJobTest, ReadStringNeverWritesPastTheBuffer)
{
    const std::string value(100, 'v');
    CIniFileJob ini(files.write(QByteArray("[s]\r\nk=") + value.c_str() + "\r\nfit=1234567\r\n"));
    ASSERT_TRUE(ini.findSection("s"));
    // The eight bytes after the bound of 16 are a guard; filled with '#', they show a write that
    // goes too far.
    char buf[16 + 8];
    std::memset(buf, '#', sizeof buf);
    // A cut value counts as a failure although the buffer holds its start: 15 characters and the
    // terminator.
    EXPECT_FALSE(ini.readString("k", buf, -1, 16));
    EXPECT_EQ(std::string(buf), std::string(15, 'v'));
    EXPECT_EQ(buf[16], '#') << "nothing written after the bound";

    char exact[8];
    // No bound is passed here; the size of the array, 8, serves as the bound.
    EXPECT_TRUE(ini.readString("fit", exact)) << "seven characters and the terminator fit";
    EXPECT_STREQ(exact, "1234567");
}

TEST_F(IniFileJobTest, MissingFileStaysMissingAndParsedFileIsKept)
{
    const QString missing = files.unusedPath();
    {
        // This first look at the path is what marks it as missing. The reader is gone before the
        // file is made, so the later answer does not come from a reader still alive.
        CIniFileJob ini(missing);
        EXPECT_FALSE(ini.isOpen());
        EXPECT_FALSE(ini.findSection("s"));
        int v = 0;
        EXPECT_FALSE(ini.readInt("k", &v));
    }
    QFile f(missing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[s]\r\nk=1\r\n");
    f.close();
    EXPECT_FALSE(CIniFileJob(missing).isOpen()) << "a file missing once stays missing for the run";

    const QString path = files.write(crlf({"[s]", "k=old"}));
    // Must be constructed before the file is rewritten, since it makes the parse that the second
    // reader gets.
    CIniFileJob first(path);
    QFile g(path);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
    g.write("[s]\r\nk=new\r\n");
    g.close();
    CIniFileJob second(path);
    ASSERT_TRUE(second.findSection("s"));
    EXPECT_EQ(readValue(second, "k"), "old") << "one parse per path";
}

TEST_F(IniFileJobTest, ReadersOfOnePathOnSeveralThreadsShareOneParse)
{
    QByteArray content = "[s]\r\nsize=200\r\n";
    for (int i = 0; i < 200; ++i)
        content += QByteArray::number(i) + "=" + QByteArray::number(i * 3) + "\r\n";
    const QString path = files.write(content);
    // Eight threads add to it at the same time, hence an atomic.
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            CIniFileJob ini(path);
            // Stays 1 only while each read succeeds with the right value, so the sum reaches 8
            // only if all threads read all 200 rows.
            int ok = ini.findSection("s");
            for (int i = 0; ok && i < 200; ++i) {
                int v = 0;
                ok = ini.readInt(std::to_string(i).c_str(), &v) && v == i * 3;
            }
            good += ok;
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(good.load(), 8);
}

TEST_F(IniFileJobTest, TokensSplitOnRunsOfDelimiters)
{
    CIniFileJob ini(files.write("[s]\r\n"));
    char tok[32];
    // Delimiters at the start are skipped and a run of them counts as one, so an empty field
    // vanishes instead of giving an empty token: the fields after it move up by one.
    ini.firstToken(",,a\t,b,,c", "\t,", tok);
    EXPECT_STREQ(tok, "a");
    ini.nextToken(tok);
    EXPECT_STREQ(tok, "b");
    ini.nextToken(tok);
    EXPECT_STREQ(tok, "c");
    ini.nextToken(tok);
    EXPECT_STREQ(tok, "") << "after the last token";

    EXPECT_EQ(ini.firstInt("12,-3\t+4", "\t,"), 12);
    EXPECT_EQ(ini.nextInt(), -3);
    EXPECT_EQ(ini.nextInt(), 4);
    // The 0 after the end looks the same as a 0 in the text, so a caller must know how many
    // numbers to expect.
    EXPECT_EQ(ini.nextInt(), 0) << "after the last token";

    EXPECT_EQ(ini.firstHex("7f,0E2F00", "\t,"), 0x7Fu);
    // The whole token is one number, 0x0E2F00, not a row of bytes.
    EXPECT_EQ(ini.nextHex(), 0x0E2F00u);

    EXPECT_EQ(ini.firstTokenString("name,rest", "\t,"), QStringLiteral("name"));
    // With no token at all the string is null, while the buffer form gives an empty text.
    EXPECT_TRUE(ini.firstTokenString(",,", "\t,").isNull());

    char small[4];
    ini.firstToken("abcdefgh", ",", small);
    EXPECT_STREQ(small, "abc") << "tokens are copied within the bound";
}

// The text being split and the place in it are kept per thread, and only the delimiters per
// reader. Two splits on one thread therefore must not be interleaved, even through different
// readers: b takes the 2 out of the text that a began, and a goes on with 3.
TEST_F(IniFileJobTest, SplitStateBelongsToTheThread)
{
    CIniFileJob a(files.write("[s]\r\n"));
    CIniFileJob b(files.write("[s]\r\n"));
    b.firstInt("0", ","); // gives b its delimiter set
    EXPECT_EQ(a.firstInt("1,2,3", ","), 1);
    EXPECT_EQ(b.nextInt(), 2) << "another reader on the same thread continues the split";

    int other = -1;
    std::thread t([&] {
        CIniFileJob c(files.write("[s]\r\n"));
        c.firstInt("10,20", ",");
        other = c.nextInt();
    });
    t.join();
    EXPECT_EQ(other, 20);
    EXPECT_EQ(a.nextInt(), 3) << "a split on another thread leaves this one alone";
}

TEST(ByteAllocTest, HexStringsGiveBytes)
{
    unsigned char* bytes = nullptr;
    // Four bytes take the first eight digits; what follows is not looked at, so the "xx" does no
    // harm.
    ASSERT_EQ(CByteAlloc::allocHex("F07d104Fxx", &bytes, 4), 1);
    EXPECT_EQ(Bytes(bytes, bytes + 4), (Bytes{0xF0, 0x7D, 0x10, 0x4F}));
    // The caller owns what allocHex and allocString return and gives it back through release.
    CByteAlloc::release(bytes);

    unsigned char buf[3] = {9, 9, 9};
    EXPECT_EQ(CByteAlloc::parseHex("0E2F00", buf, 3), 1);
    EXPECT_EQ(Bytes(buf, buf + 3), (Bytes{0x0E, 0x2F, 0x00}));

    // Points at a known place, so that a failed call can be seen to leave the caller's pointer as
    // it was.
    unsigned char* untouched = reinterpret_cast<unsigned char*>(&buf);
    EXPECT_EQ(CByteAlloc::allocHex("0E2F", &untouched, 3), 0) << "too short";
    EXPECT_EQ(CByteAlloc::allocHex("0G2F00", &untouched, 3), 0) << "not hexadecimal";
    EXPECT_EQ(untouched, reinterpret_cast<unsigned char*>(&buf));

    char* text = nullptr;
    // The size counts the terminator: 4 leaves room for three letters.
    ASSERT_EQ(CByteAlloc::allocString("Category", &text, 4), 1);
    EXPECT_STREQ(text, "Cat");
    CByteAlloc::release(text);
    // A size of 0 has no room even for the terminator and is refused.
    EXPECT_EQ(CByteAlloc::allocString("x", &text, 0), 0);
}

} // namespace
