// Assign styles (value packing) and display styles (value text): the
// built-in styles as tables of cases, and the tables of small definition
// files, the plug-in boards' entries included.

#include "MemoryMapTestSupport.h"

#include <CAsgnStyle.h>
#include <CDispStyle.h>
#include <CPlugInBoardBlk.h>

#include <memory>

namespace {

// Fill byte for output buffers: a position that still holds it after a call was not written. The
// expected results of the assign style tests never contain 0xEE as real data.
constexpr uint8_t kUntouched = 0xEE;

TEST(AssignStyleTest, BuiltInStylesPackAndUnpack)
{
    // data <-> value; a value byte shown as kUntouched is left as it was.
    const struct {
        int16_t style;
        // Bytes run from high to low. Style 4 joins two 7-bit bytes, so 0F 50 is 15 * 128 + 80 =
        // 2000, or 07 D0. Style 7 does the same with three: 01 00 02 is 16384 + 2, or 00 40 02.
        // Style 1 joins nibbles, 01 02 03 04 becoming 12 34.
        Bytes data;
        Bytes value;
        // False where decoding drops bits that encoding cannot restore, as style 3 does when 0F 7F
        // becomes 07 7F, and for style 6, whose two directions are not inverse.
        bool encodes; // value -> data gives data back
    } cases[] = {
        {0, {0x12, 0x34}, {0x12, 0x34}, true},
        {50, {0x12, 0x34}, {0x12, 0x34}, true},
        {-3, {0x12, 0x34}, {0x12, 0x34}, true},
        {1, {0x01, 0x02, 0x03, 0x04}, {0x12, 0x34, kUntouched, kUntouched}, true},
        {2, {0x0A, 0x0B}, {0xAB, kUntouched}, true},
        {3, {0x07, 0x7F}, {0x07, 0x7F}, true},
        {3, {0x0F, 0x7F}, {0x07, 0x7F}, false},
        {4, {0x7F, 0x7F}, {0x3F, 0xFF}, true},
        {4, {0x0F, 0x50}, {0x07, 0xD0}, true}, // 2000
        {5, {0x85, 0x7F}, {0x05, 0x7F}, false},
        {6, {0x01}, {kUntouched}, false},
        {6, {0x01, 0x02, 0x03, 0x04, 0x05}, {0x12, 0x34, kUntouched, kUntouched, kUntouched}, false},
        {7, {0x7F, 0x7F, 0x7F}, {0x1F, 0xFF, 0xFF}, true},
        {7, {0x01, 0x00, 0x02}, {0x00, 0x40, 0x02}, true},
        {8, {0x7F, 0x7F, 0x7F, 0x7F}, {0x0F, 0xFF, 0xFF, 0xFF}, true},
        {8, {0x00, 0x00, 0x01, 0x00}, {0x00, 0x00, 0x00, 0x80}, true},
    };
    CAsgnStyle styles;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " size " << c.data.size());
        const int size = static_cast<int>(c.data.size());
        // The result buffer is as long as the parameter even when the packing yields fewer bytes,
        // so the tail shows whether decode wrote beyond its result.
        Bytes value(size, kUntouched);
        ASSERT_TRUE(styles.decode(c.style, c.data.data(), value.data(), size));
        EXPECT_EQ(value, c.value);
        Bytes min(size, kUntouched);
        ASSERT_TRUE(styles.minValue(c.style, c.data.data(), min.data(), size));
        EXPECT_EQ(min, c.value) << "a built-in minimum is its data decoded";
        if (c.encodes) {
            Bytes data(size, 0);
            Bytes v = c.value;
            // The marker only stands for bytes decode left alone, so it is zeroed before encoding.
            // Style 1 is then given 12 34 00 00 and must return 01 02 03 04.
            for (uint8_t& b : v)
                b = b == kUntouched ? 0 : b;
            ASSERT_TRUE(styles.encode(c.style, v.data(), data.data(), size));
            EXPECT_EQ(data, c.data);
        }
    }
    // Style 6 encodes as a copy.
    const Bytes v{0x12, 0x34};
    // Decoding joins nibbles (01 02 03 04 gives 12 34), but encoding hands 12 34 back as it is,
    // which is why the style 6 rows above skip the encode check.
    Bytes d(2, 0);
    ASSERT_TRUE(styles.encode(6, v.data(), d.data(), 2));
    EXPECT_EQ(d, v);
    // In place, as the remote control decodes.
    Bytes inPlace{0x01, 0x02, 0x03, 0x04};
    // Source and destination are the same buffer, so the packing must have read a nibble before it
    // overwrites the byte that holds it. Bytes 2 and 3 keep 03 04 because the result is only two
    // bytes long.
    ASSERT_TRUE(styles.decode(1, inPlace.data(), inPlace.data(), 4));
    EXPECT_EQ(inPlace, (Bytes{0x12, 0x34, 0x03, 0x04}));
}

TEST(AssignStyleTest, BuiltInPackingsNeverReachPastTheParameter)
{
    // Each packing reads and writes its fixed number of bytes; a parameter
    // with fewer fails and nothing is touched.
    const struct {
        // Each size is one byte less than the style needs: four bytes for styles 1 and 8, three
        // for 7, two for 2, 3 and 4.
        int16_t style;
        int size;
    } cases[] = {{1, 3}, {2, 1}, {3, 1}, {4, 1}, {7, 2}, {8, 3}};
    CAsgnStyle styles;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // Both buffers hold four bytes whatever size is passed, so an access beyond the declared
        // size stays inside the arrays and a stray write shows up as a changed marker.
        Bytes in(4, 0x11), out(4, kUntouched);
        EXPECT_FALSE(styles.decode(c.style, in.data(), out.data(), c.size));
        EXPECT_FALSE(styles.encode(c.style, in.data(), out.data(), c.size));
        EXPECT_FALSE(styles.maxValue(c.style, in.data(), out.data(), c.size));
        EXPECT_EQ(out, Bytes(4, kUntouched));
    }
}

// Row n of the style list defines style 100 + n as minimum, maximum and data table index. Row 1
// gives style 101 the range -1 to 5 and table 1, AsTwo. Row 2 names table 7, which does not exist,
// to show that loading accepts it and only the lookup fails.
QByteArray assignFile(const char* boardTable = "")
{
    // A data entry's index is its value and its hex text is the data, so 20 in AsOne decodes to 1.
    // Text after a comma is not part of the data: the entry 0304,ignored is found by 03 04.
    return crlf({"[AssignStyleList]", "size=4", "0=0,2,0", "1=-1,5,1", "2=0,3,7", "3=0,3,2",
                 "[AssignStyleDataList]", "size=3", "0=AsOne", "1=AsTwo", "2=PlugInBoardType",
                 "[AsOne]", "prmSize=1", "size=3", "0=10", "1=20", "2=30",
                 "[AsTwo]", "prmSize=2", "size=2", "0=0102", "1=0304,ignored",
                 "[PlugInBoardType]", "prmSize=3", "size=1", "0=000000"})
        + boardTable;
}

// The int packs a board's three type bytes: 0x010002 gives msb 01, lsb 00 and productNo 02. The
// order in the list matters to the tests, which address boards by position.
std::unique_ptr<CPlugInBoardBlk> boardsOf(std::initializer_list<std::pair<const char*, int>> boards)
{
    auto out = std::make_unique<CPlugInBoardBlk>();
    for (const auto& [name, code] : boards) {
        auto b = std::make_unique<PLUGIN_BOARD_DATA>();
        b->name = QString::fromLatin1(name);
        b->msb = static_cast<uint8_t>(code >> 16);
        b->lsb = static_cast<uint8_t>(code >> 8);
        b->productNo = static_cast<uint8_t>(code);
        b->voiceFile = b->name + QStringLiteral(".vcl");
        // The board is moved in, so b is null afterwards and must not be used again in this pass
        // of the loop.
        out->appendBoard(std::move(b));
    }
    return out;
}

TEST(AssignStyleTest, TableStylesLookUpTheirEntries)
{
    TempFiles files;
    CAsgnStyle styles;
    // A null board list is accepted; the board type table then holds just what the file gives it.
    ASSERT_TRUE(styles.load(files.write(assignFile()), nullptr));
    const struct {
        int16_t style;
        Bytes data;
        Bytes value;
    } cases[] = {
        {100, {0x20}, {0x01}},
        {100, {0x00, 0x30}, {0x00, 0x02}}, // entries of one byte in a two-byte parameter
        {101, {0x03, 0x04}, {0x00, 0x01}},
        {101, {0x04}, {0x01}},             // the last byte of a two-byte entry
    };
    // Decoding searches the table for the data and returns its index; encoding takes the index
    // back to the data. For style 100, 00 30 gives 00 02, and 00 02 gives 00 30 again, with the
    // unused high byte written as zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " size " << c.data.size());
        const int size = static_cast<int>(c.data.size());
        Bytes value(size, kUntouched), data(size, kUntouched);
        ASSERT_TRUE(styles.decode(c.style, c.data.data(), value.data(), size));
        EXPECT_EQ(value, c.value);
        ASSERT_TRUE(styles.encode(c.style, c.value.data(), data.data(), size));
        EXPECT_EQ(data, c.data);
    }
    Bytes value{kUntouched};
    // A failed lookup returns false and leaves the output alone, so a caller must test the result
    // before using the buffer.
    EXPECT_FALSE(styles.decode(100, Bytes{0x25}.data(), value.data(), 1)) << "data not in the table";
    EXPECT_EQ(value, Bytes{kUntouched});
    EXPECT_FALSE(styles.encode(100, Bytes{0x03}.data(), value.data(), 1)) << "index past the table";
    EXPECT_FALSE(styles.decode(102, Bytes{0x10}.data(), value.data(), 1)) << "no data table 7";
    // The list has four rows, styles 100 to 103, which makes 104 the first number past it.
    EXPECT_FALSE(styles.decode(104, Bytes{0x10}.data(), value.data(), 1)) << "no such style";
    EXPECT_FALSE(styles.minValue(104, Bytes{0x10}.data(), value.data(), 1));

    Bytes limit(2, 0);
    // A table style takes its limits from its own list row, so the data pointer may be null here.
    // Built-in styles differ: their minimum is decoded from the data passed in.
    ASSERT_TRUE(styles.minValue(101, nullptr, limit.data(), 2));
    EXPECT_EQ(limit, (Bytes{0xFF, 0xFF})) << "-1";
    // A parameter narrower than the limit receives its low bytes; for -1 that is a single FF.
    ASSERT_TRUE(styles.minValue(101, nullptr, limit.data(), 1));
    EXPECT_EQ(limit[0], 0xFF);
    ASSERT_TRUE(styles.maxValue(101, nullptr, limit.data(), 2));
    EXPECT_EQ(limit, (Bytes{0x00, 0x05}));
    // Six bytes are wider than the 32-bit limit. The limit fills the last four, and the two in
    // front are written as zero rather than left at the marker or filled with the sign.
    Bytes wide(6, kUntouched);
    ASSERT_TRUE(styles.minValue(101, nullptr, wide.data(), 6));
    EXPECT_EQ(wide, (Bytes{0, 0, 0xFF, 0xFF, 0xFF, 0xFF})) << "sign-extended to 32 bits";
}

TEST(AssignStyleTest, BoardTypeTableHoldsEveryBoardsTypeBytes)
{
    TempFiles files;
    const QString path = files.write(assignFile());
    CAsgnStyle none;
    // Baseline without boards: only the entry 000000 from the file is in the table.
    ASSERT_TRUE(none.load(path, nullptr));
    EXPECT_EQ(none.table(2)->count, 1);
    const auto boards = boardsOf({{"Fenwick-QM", 0x010001}, {"Fenwick-RK", 0x010002}, {"Fenwick-SW", 0x010003}});
    CAsgnStyle styles;
    ASSERT_TRUE(styles.load(path, boards.get()));
    // One entry from the file plus three boards.
    ASSERT_EQ(styles.table(2)->count, 4);
    Bytes value(3, 0);
    // The file's entry keeps index 0, so the board at position n is found at n + 1: 01 00 02 is
    // the second board, position 1, and decodes to 2.
    ASSERT_TRUE(styles.decode(103, Bytes{0x01, 0x00, 0x02}.data(), value.data(), 3));
    EXPECT_EQ(value, (Bytes{0, 0, 2})) << "board 1 is entry 2";
}

TEST(AssignStyleTest, LoadFailsAtTheFirstMissingPiece)
{
    TempFiles files;
    const QByteArray base = assignFile();
    // Each row holds a name, a text to find in the valid file and its replacement. The callback
    // returns true when load refuses the changed file. Search texts that span two lines contain
    // CRLF and have to match the line ends that crlf produces.
    expectEachMutationRefused(files, base, {
        {"no style list", "[AssignStyleList]", "[AssignStyleLst]"},
        {"style row missing", "3=0,3,2\r\n", ""},
        {"no data list", "[AssignStyleDataList]", "[AssignStyleDataLst]"},
        {"data section missing", "[AsTwo]", "[AsTwoo]"},
        {"no prmSize", "[AsOne]\r\nprmSize=1", "[AsOne]"},
        {"entry missing", "2=30\r\n", ""},
        {"entry shorter than prmSize", "1=0304,ignored", "1=03"},
        {"board table without its first entry", "0=000000", "1=000000"},
    }, [](const QString& path) { return !CAsgnStyle().load(path, nullptr); });
    CAsgnStyle missing;
    // A path with no file behind it must fail as well, not count as an empty set of styles.
    EXPECT_FALSE(missing.load(files.unusedPath(), nullptr));
}

TEST(DisplayStyleTest, BuiltInFormats)
{
    // Style 1 joins four nibbles and shows the distance from 1024 without a sign: 0 3 F 8 is 1016
    // and 0 4 0 8 is 1032, and both give 8. Style 2 does so around 128 with two nibbles: 7 B is
    // 123 and gives 5. Styles 3 and 4 pad to three characters, so their leading spaces are part of
    // the expected text.
    const struct {
        int16_t style;
        Bytes value;
        const char* text; // null: no format
    } cases[] = {
        {1, {0x00, 0x04, 0x00, 0x00}, "0"},
        {1, {0x00, 0x03, 0x0F, 0x08}, "8"},
        {1, {0x00, 0x04, 0x00, 0x08}, "8"},
        {1, {0x00, 0x04}, nullptr}, // four bytes, one nibble each, or nothing
        {2, {0x08, 0x05}, "5"},
        {2, {0x07, 0x0B}, "5"},
        {2, {0x08}, nullptr},
        {3, {9}, " 10"},
        {4, {7}, "  7"},
        {5, {127}, "127"},
        {6, {123}, "12.3"},
        {7, {5}, "0.05"},
        {8, {0}, "-64"},
        {9, {0x80}, "0"},
        {10, {0x01, 0x00}, "0"},
        {11, {64}, "0"},
        {12, {0x00, 0x32}, "-50"},
        {13, {200}, "0"},
        {14, {5}, "10"},
        {15, {5}, "15"},
        {16, {0}, "64"},
        {17, {0}, "128"},
        {18, {0}, "256"},
        {19, {1}, "195"},
        {20, {0}, "100"},
        {21, {0}, "200"},
        {22, {0}, "1"},
        {22, {0, 0, 0, 7, 9}, "8"}, // the first four bytes count
        {23, {0}, "0"},
        {23, {5}, "-5"},
        {24, {0x02, 0x00}, "0"},
        {25, {0}, "-1024"},
        {26, {0}, "-2048"},
        {27, {0}, "-4096"},
        {28, {0x20, 0x00}, "0"},
        {29, {0}, "-16384"},
        {30, {0x80, 0x00}, "0"},
        {31, {0}, "-65536"},
        {32, {0}, nullptr},
        {33, {0}, "-262144"},
        {34, {0}, "-524288"},
        {35, {0}, "-1048576"},
        {36, {3}, "30"},
        {37, {3}, "300"},
        {0, {3}, nullptr},
        {-1, {3}, nullptr},
        {38, {3}, nullptr},
        {99, {3}, nullptr},
    };
    CDispStyle styles;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        // The preset text tells a call that fails and leaves the output alone from one that fails
        // after clearing it.
        QString out = QStringLiteral("unchanged");
        // The null last argument is the parameter memory, which the built-in formats do without.
        const bool ok = styles.text(c.style, c.value.data(), static_cast<int>(c.value.size()), out, nullptr);
        EXPECT_EQ(ok, c.text != nullptr);
        EXPECT_EQ(out, c.text ? QString::fromLatin1(c.text) : QStringLiteral("unchanged"));
    }
}

// Row n of the list names the section behind style 100 + n. szPrm is the number of trailing value
// bytes that form the key, and 0 takes the whole value: 01 0A is looked up as 0A in DsA but as
// 010A in DsB.
QByteArray displayFile()
{
    // The odd entries are test cases: 0A occurs twice so that the later text wins, 0b is in lower
    // case and is not found by the upper-case key built from the value, and 00 has no text at all.
    return crlf({"[DispStyleList]", "size=4", "0=DsA", "1=DsB", "2=DsEmpty", "3=PlugInBoardName",
                 "[DsA]", "szPrm=1", "size=3", "0=0A,Ten", "1=01,One", "2=0A,Ten again",
                 "[DsB]", "szPrm=0", "size=3", "0=010A,Both", "1=0b,lower", "2=00",
                 "[DsEmpty]", "szPrm=3", "size=0",
                 "[PlugInBoardName]", "szPrm=0", "size=1", "0=000000,----------"});
}

TEST(DisplayStyleTest, TablesGiveTheTextsOfTheirKeys)
{
    TempFiles files;
    CDispStyle styles;
    ASSERT_TRUE(styles.load(files.write(displayFile()), nullptr));
    ASSERT_EQ(styles.count(), 4);
    const struct {
        int16_t style;
        Bytes value;
        const char* text;
    } cases[] = {
        {100, {0x01, 0x0A}, "Ten again"}, // the last byte only; a later entry replaces
        {100, {0x01}, "One"},
        {101, {0x01, 0x0A}, "Both"},
        {101, {0x0A}, nullptr},
        {101, {0x0B}, nullptr}, // written in lower case
        {101, {0x00}, ""},      // a key without a text
        {102, {0x00}, nullptr},
        {103, {0x00, 0x00, 0x00}, "----------"},
        {104, {0x00}, nullptr}, // one past the list, below the board styles
        {500, {0x00}, nullptr}, // no board
    };
    // An empty expected text and a null one differ: the first is a successful lookup that yields
    // nothing, the second a failure that keeps the old text.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        QString out = QStringLiteral("unchanged");
        const bool ok = styles.text(c.style, c.value.data(), static_cast<int>(c.value.size()), out, nullptr);
        EXPECT_EQ(ok, c.text != nullptr);
        EXPECT_EQ(out, c.text ? QString::fromLatin1(c.text) : QStringLiteral("unchanged"));
    }
    // The file gives DsEmpty a szPrm of 3, yet with size=0 the loaded entry reports 0.
    EXPECT_EQ(styles.entry(2)->szPrm, 0) << "an empty table has no key width";
    // Position of the PlugInBoardName section in the style list.
    EXPECT_EQ(styles.boardStyleIndex(), 3);
}

TEST(DisplayStyleTest, BoardsAddTheirNamesAndTheCurrentBoardItsTables)
{
    TempFiles files;
    // Declared before styles and memory, so the boards are destroyed after both objects that are
    // given the raw pointer.
    const auto boards = boardsOf({{"Fenwick-QM", 0x010001}, {"Fenwick-RK", 0x010002}});
    CDispStyle styles;
    ASSERT_TRUE(styles.load(files.write(displayFile()), boards.get()));
    QString out;
    // The three type bytes form the key 010002, under which loading has entered the second board's
    // name.
    ASSERT_TRUE(styles.text(103, Bytes{0x01, 0x00, 0x02}.data(), 3, out, nullptr));
    EXPECT_EQ(out, "Fenwick-RK");
    // The file's dashes entry plus two boards.
    EXPECT_EQ(styles.entry(3)->texts.size(), 3u);

    // Style 500 and on: the selected board's own tables, reached through
    // the parameter memory.
    DSOBJ table;
    table.texts["05"] = QStringLiteral("Five");
    // push_back stores a copy, so the text has to be entered in the table first. The table becomes
    // number 0 of board 1 and is reached as style 500.
    boards->boardData(1)->dispStyles.push_back(table);
    CEditorBlk memory;
    memory.setBoardSubstitution(boards.get());
    // Attaching the board list is not enough: until setCurrentBoard picks a board, style 500 has
    // no table to read.
    EXPECT_FALSE(styles.text(500, Bytes{0x05}.data(), 1, out, &memory)) << "no board selected";
    boards->setCurrentBoard(1);
    ASSERT_TRUE(styles.text(500, Bytes{0x05}.data(), 1, out, &memory));
    EXPECT_EQ(out, "Five");
    // The three failures are the edges of the range: 501 would be a second table of a board that
    // has one, 499 lies below the board styles and past the list, and 500 without the parameter
    // memory cannot reach the board.
    EXPECT_FALSE(styles.text(501, Bytes{0x05}.data(), 1, out, &memory));
    EXPECT_FALSE(styles.text(499, Bytes{0x05}.data(), 1, out, &memory));
    EXPECT_FALSE(styles.text(500, Bytes{0x05}.data(), 1, out, nullptr));
}

TEST(DisplayStyleTest, LoadFailsAtTheFirstMissingPiece)
{
    TempFiles files;
    const QByteArray base = displayFile();
    // The rows work as in the assign style test. DsEmpty shows that size=0 is a valid table while
    // a missing size line is refused.
    expectEachMutationRefused(files, base, {
        {"no list", "[DispStyleList]", "[DispStyleLst]"},
        {"list row missing", "1=DsB\r\n", ""},
        {"table section missing", "[DsB]", "[DsC]"},
        {"no szPrm", "[DsA]\r\nszPrm=1", "[DsA]"},
        {"no size", "szPrm=3\r\nsize=0", "szPrm=3"},
        {"entry missing", "1=01,One\r\n", ""},
        {"board table without its first entry", "0=000000,----------", "1=000000,----------"},
    }, [](const QString& path) { return !CDispStyle().load(path, nullptr); });
}

} // namespace
