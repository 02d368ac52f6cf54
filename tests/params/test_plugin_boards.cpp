// The plug-in boards: the shipped boards load in the listing's order with
// their codes, blocks, tables and voice lists, a selected board's block takes
// the place of the main block, and damaged or unsafe board files are left out.

#include "MemoryMapTestSupport.h"

#include <NamedPrmTables.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstring>
#include <string>

namespace {

// GoogleTest cases exercise the plug-in boards from two sides. One fixture opens the shipped
// definition file through a controller and compares its boards with the folder listing and with
// the named parameter tables. The other writes small board and voice files to a temporary folder
// and loads them into a separate CPlugInBoardBlk, so a single detail can be changed at a time.
// Board positions count from 0, while boardIndexOfCode counts from 1 and keeps 0 for no match. The
// current board is state held between calls: it decides which block answers a native address, so
// the order of select, write and read matters.
constexpr uint16_t kType = 0;

// Finds the rows by a linear search for the block name, so code "QM" looks for "kPluginNativeQM".
// Returns null when no table has that name; callers must check before walking the rows.
const NAMED_PRM* nativeRows(const QString& code)
{
    const std::string name = "kPluginNative" + code.toStdString();
    for (int i = 0; i < g_namedPrmTablesCount; ++i) {
        if (name == g_namedPrmTables[i].block)
            return g_namedPrmTables[i].rows;
    }
    return nullptr;
}

// Each test gets its own LoadedCtrl, built in SetUp. A failed ASSERT there makes GoogleTest skip
// the test body, so the bodies can use ctrl() without checking the load again.
class ShippedBoards : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_ctrl = std::make_unique<LoadedCtrl>(shippedDefinitionFile());
        ASSERT_EQ(m_ctrl->loaded, 1);
    }
    CPrmCtrl& ctrl() { return *m_ctrl->ctrl; }
    std::unique_ptr<LoadedCtrl> m_ctrl;
};

TEST_F(ShippedBoards, SevenBoardsLoadInTheOrderOfTheSizeSortedListing)
{
    CPlugInBoardBlk& boards = ctrl().boards();
    ASSERT_EQ(boards.boardCount(), 7);
    // The expected order is read from the folder at run time, so it follows the real file sizes
    // and needs no list of names here. QDir::Size puts the largest file first.
    const QStringList listing = QDir(boards.folder(), QStringLiteral("*.tpm"), QDir::Size, QDir::AllEntries).entryList();
    ASSERT_EQ(listing.size(), 7);
    QStringList byName = listing;
    byName.sort();
    EXPECT_NE(listing, byName) << "the data should show that the order is not the names' order";

    const QRegularExpression pattern(QStringLiteral("^Fenwick-(..)$"));
    // Two letters per board, arranged by product number and not by load order, since the listing
    // order says nothing about the codes.
    const QString codes = QStringLiteral("QMRKSWTZUVWBXJ");
    for (int i = 0; i < 7; ++i) {
        PLUGIN_BOARD_DATA info;
        ASSERT_TRUE(boards.boardInfo(i, info));
        EXPECT_EQ(QFileInfo(info.path).fileName(), listing[i]);
        const auto m = pattern.match(info.name);
        ASSERT_TRUE(m.hasMatch()) << info.name.toStdString();
        EXPECT_EQ(listing[i], QStringLiteral("Fenwick%1.tpm").arg(m.captured(1)));
        // The position of the pair, halved, plus one gives the product number: "UV" is found at 8,
        // and 8 / 2 + 1 = 5, so the board's code is 0x010005.
        const int product = codes.indexOf(m.captured(1)) / 2 + 1;
        EXPECT_EQ(boards.boardData(i)->code(), 0x010000 | product);
        // The lookup result is one higher than the position i, which leaves 0 free to mean that no
        // board has the code.
        EXPECT_EQ(boards.boardIndexOfCode(0x010000 | product), i + 1);
        EXPECT_EQ(info.voiceFile, QStringLiteral("Fenwick%1.vcl").arg(m.captured(1)));
        // The board's block is the main block's twin: name, type, sizes.
        ASSERT_EQ(boards.boardBlocks(i)->size(), 1u);
        BLK* main = nullptr;
        ASSERT_TRUE(ctrl().editorBlk().matchBlock(boards.boardBlocks(i)->front(), &main));
        EXPECT_EQ(main->name, "PluginNative");

        // Voices: one MSB with two full banks.
        EXPECT_EQ(boards.msbCount(i), 1);
        EXPECT_EQ(boards.msbValue(i, 0), 64);
        EXPECT_EQ(boards.lsbCount(i, 64), 2);
        EXPECT_EQ(boards.lsbValue(i, 64, 1), 1);
        EXPECT_TRUE(boards.voiceName(i, 64, 1, 127).startsWith(m.captured(1) + QLatin1Char(' ')));
        // The two banks are LSB 0 and 1, so LSB 2 names no bank and gives the fallback text, not
        // an error.
        EXPECT_EQ(boards.voiceName(i, 64, 2, 0), QStringLiteral("Silent"));
    }
    // Codes no board has: zero, and product 8, one past the seven boards. Below them, positions
    // just outside 0..6 give null pointers.
    EXPECT_EQ(boards.boardIndexOfCode(0), 0);
    EXPECT_EQ(boards.boardIndexOfCode(0x010008), 0);
    EXPECT_EQ(boards.boardData(7), nullptr);
    EXPECT_EQ(boards.boardBlocks(-1), nullptr);

    // The board-name display style lists the boards by their codes.
    const uint8_t board[] = {0x4C, 0x20, 0x40};
    QString text;
    // The value bytes are the board code with its high byte first: 01 00 05 is 0x010005, the code
    // of the fifth pair in the string above.
    const uint8_t code[] = {0x01, 0x00, 0x05};
    ASSERT_EQ(ctrl().valueText(kType, board, code, text), 1);
    EXPECT_EQ(text, QStringLiteral("Fenwick-UV"));
}

TEST_F(ShippedBoards, SelectedBoardsBlockTakesTheMainBlocksPlace)
{
    CPlugInBoardBlk& boards = ctrl().boards();
    const uint8_t first[] = {0x4C, 0x20, 0x00};
    PRM_INFO info;
    // paramInfo still succeeds for the reserved address; only a dispStyle of -1 tells it apart
    // from a real parameter. The loop below therefore checks both the result and the style.
    ASSERT_TRUE(ctrl().paramInfo(kType, first, &info));
    EXPECT_EQ(info.dispStyle, -1) << "without a board the native space is reserved";

    for (int b = 0; b < boards.boardCount(); ++b) {
        ctrl().selectPluginBoard(b, 1);
        // "Fenwick-" is eight characters long, so mid(8) leaves the two-letter code that
        // nativeRows expects.
        const QString code = boards.boardData(b)->name.mid(8);
        const NAMED_PRM* rows = nativeRows(code);
        ASSERT_NE(rows, nullptr);
        // The table has no count; a row with a null name ends it.
        for (const NAMED_PRM* r = rows; r->name; ++r) {
            // The rows keep the first two address bytes in the opposite order to the one the
            // controller takes, so they are swapped here. A row holding 20 4C 00 is asked for as
            // 4C 20 00.
            const uint8_t adrs[] = {r->adrs[1], r->adrs[0], r->adrs[2]};
            ASSERT_TRUE(ctrl().paramInfo(kType, adrs, &info)) << r->name;
            EXPECT_NE(info.dispStyle, -1) << r->name;
            // The name is the selected board's own for that byte.
            const BLKPRM* own = nullptr;
            for (const BLKPRM& p : boards.boardData(b)->blocks[0].params)
                if (std::equal(p.adrs.begin(), p.adrs.end(), adrs))
                    own = &p;
            ASSERT_NE(own, nullptr) << r->name;
            EXPECT_FALSE(info.name.isEmpty()) << r->name;
            EXPECT_EQ(info.name.toStdString(), own->names.at(0).toStdString()) << r->name;
        }
    }

    // A write while a board is current lands in the board's image only.
    const int qm = boards.boardIndexOfCode(0x010001) - 1;
    ctrl().selectPluginBoard(qm, 1);
    const uint8_t on[] = {1};
    // Nothing but the current board tells this write where to go; the address is the same one the
    // main block answers when no board is selected.
    ASSERT_TRUE(ctrl().setParamData(kType, first, on, nullptr, 0, 0));
    QString text;
    EXPECT_EQ(ctrl().valueText(kType, first, on, text), 1);
    EXPECT_EQ(text, QStringLiteral("On")) << "style 500 is the board's first table";
    EXPECT_EQ(boards.boardData(qm)->blocks[0].curImage[0], 1);
    // With the board deselected, the same address reads the main block again. It still holds 0,
    // which shows that the write of 1 did not reach it.
    ctrl().selectPluginBoard(-1, 1);
    uint8_t value[4] = {};
    EXPECT_EQ(ctrl().readParamData(kType, first, value), 1);
    EXPECT_EQ(value[0], 0);
    EXPECT_EQ(ctrl().valueText(kType, first, on, text), 0) << "style 500 needs a current board";

    // Selecting a board copies the main images into it when asked.
    ctrl().selectPluginBoard(qm, 0, true);
    EXPECT_EQ(boards.boardData(qm)->blocks[0].curImage[0], 0);
    // A board number past the last selects none.
    ctrl().selectPluginBoard(7, 1);
    EXPECT_EQ(boards.currentBoard(), -1);
}

TEST_F(ShippedBoards, VoiceStateIsEveryBoardBlockInOrder)
{
    CPlugInBoardBlk& boards = ctrl().boards();
    // Seven boards with one 64-byte block each make 448 bytes, joined in board order with nothing
    // between them.
    ASSERT_EQ(boards.voiceStateSize(), 7 * 64);
    QByteArray state;
    ASSERT_TRUE(boards.getVoiceState(state));
    ASSERT_EQ(state.size(), 7 * 64);
    // Offset 64 * 3 + 5 = 197 is byte 5 of the board at position 3. Changing a byte away from the
    // start of both state and block shows that the boards are split at the right places.
    state[64 * 3 + 5] = 42;
    ASSERT_TRUE(boards.setVoiceState(state));
    EXPECT_EQ(boards.boardData(3)->blocks[0].curImage[5], 42);
    // A state of 100 bytes is refused because it does not have the full 448, and the byte set
    // before keeps its value.
    EXPECT_FALSE(boards.setVoiceState(state.left(100)));
    EXPECT_EQ(boards.boardData(3)->blocks[0].curImage[5], 42);
}

// Board files of our own in a data folder of their own (parsed files are
// cached by path, so every case gets a new folder).
class BoardFiles : public ::testing::Test {
protected:
    // The controller is loaded only for its map, which load() hands to the board loader. The
    // boards under test live in a CPlugInBoardBlk that each test creates itself.
    void SetUp() override
    {
        m_ctrl = std::make_unique<LoadedCtrl>(shippedDefinitionFile());
        ASSERT_EQ(m_ctrl->loaded, 1);
    }
    // The data folder with its closing slash, as passed to load(). The loader finds the boards in
    // PlugIn below it, so paths given to write() start with "PlugIn/".
    QString root() const { return m_dir.path() + QLatin1Char('/'); }
    QString plugIn() const { return m_dir.path() + QStringLiteral("/PlugIn"); }
    // Creates the folders on the way, so "PlugIn/sub/Inner.vcl" needs no preparation. The ASSERT
    // leaves only this helper when the file cannot be opened; the calling test runs on.
    void write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Uses EXPECT because ASSERT needs a function returning void. Load must succeed even when no
    // board is found, so callers judge the outcome by the count.
    int load(CPlugInBoardBlk& boards)
    {
        EXPECT_TRUE(boards.load(root(), &m_ctrl->map()));
        return boards.boardCount();
    }

    std::unique_ptr<LoadedCtrl> m_ctrl;
    QTemporaryDir m_dir;
};

// Builds a complete board file that loads as it stands, given a good voice file. Tests damage it
// by replacing exact pieces of this text, so rewording a line here can turn a replace into one
// that changes nothing. MSB 1, LSB 2 and product 9 give the code 0x010209. The more argument goes
// after the last section.
QByteArray board(const char* name, const char* product, const QByteArray& voiceFileLine,
                 const QByteArray& more = QByteArray())
{
    // "PlugInBorad" is the section name the loader looks for. With the usual spelling the board is
    // left out, as the "no board section" case checks.
    QByteArray head = "[PlugInBorad]\r\nName=" + QByteArray(name) + "\r\nMSB=1\r\nLSB=2\r\nProductNo=" + product
        + "\r\n" + voiceFileLine;
    return head + blockList({"BlkN"})
        + crlf({"[BlkN]", "MemSize=2", "midi=0", "adrsInfoSize=1", "info0=4C2000,4C2001,000000,000000,0",
                "Name=PluginNative", "BlkPrmSize=2", "size=2", "0=4C2000,0,0,1,00,7F,00,0,500,65535,One",
                "1=4C2001,0,1,1,00,7F,00,0,0,65535,Two", "[DispStyleList]", "size=1", "0=T", "[T]", "szPrm=1",
                "size=3", "0=00,Off", "1=01,On", "2=00,Again", "[AssignStyleList]", "size=1", "0=0,3,0",
                "[AssignStyleDataList]", "size=1", "0=D", "[D]", "prmSize=1", "size=2", "0=0A", "1=0B"})
        + more;
}

// Each vce_list line gives an MSB and a section name. A type-0 section maps ranges of voice
// numbers to further sections; a type-2 section holds voice number, LSB and name. Some lines are
// meant to be dropped: voice 70 sits in Low, reached only for 0..63, voice 10 in High, reached
// only for 64..127, and voice 200 is above 127.
QByteArray voices()
{
    return crlf({"[vce_list]", "size=2", "0=64,Top", "1=65,Other", "[Top]", "type=0", "size=2", "0=0,63,Low",
                 "1=64,127,High", "[Low]", "type=2", "size=2", "0=0,0,Zero", "1=70,0,Seventy", "[High]", "type=2",
                 "size=3", "0=64,0,Sixty Four", "1=10,0,Ten", "2=127,1,Last", "[Other]", "type=2", "size=1",
                 "0=200,5,Too High"});
}

TEST_F(BoardFiles, VoiceListsStylesAndIndexQueries)
{
    write(QStringLiteral("PlugIn/One.tpm"), board("Fenwick-AA", "9", "VoiceFile=One.vcl\r\n"));
    write(QStringLiteral("PlugIn/One.vcl"), voices());
    CPlugInBoardBlk boards;
    ASSERT_EQ(load(boards), 1);
    const PLUGIN_BOARD_DATA* b = boards.boardData(0);
    EXPECT_EQ(b->code(), 0x010209);
    ASSERT_EQ(b->dispStyles.size(), 1u);
    EXPECT_EQ(b->dispStyles[0].texts.at("00"), QStringLiteral("Off")) << "a repeated key keeps its first text";
    ASSERT_EQ(b->asData.size(), 1u);
    EXPECT_EQ(b->asData[0].data, (std::vector<uint8_t>{0x0A, 0x0B}));

    // Two fallbacks must be kept apart. "Silence" means the bank exists but has no name for that
    // voice; "Silent" means there is no such board, MSB or LSB, or the voice number is above 127.
    struct Case {
        int msb, lsb, voice;
        const char* name;
    } cases[] = {
        {64, 0, 0, "Zero"},        {64, 0, 70, "Silence"}, // outside its line's range 0..63
        {64, 0, 64, "Sixty Four"}, {64, 0, 10, "Silence"}, // outside 64..127
        {64, 1, 127, "Last"},      {64, 1, 0, "Silence"},  {64, 9, 0, "Silent"},
        {99, 0, 0, "Silent"},      {65, 5, 0, "Silence"},  // the bank of a skipped voice exists
        {64, 0, 128, "Silent"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boards.voiceName(0, c.msb, c.lsb, c.voice), QString::fromLatin1(c.name))
            << c.msb << "/" << c.lsb << "/" << c.voice;
    EXPECT_EQ(boards.voiceName(1, 64, 0, 0), QStringLiteral("Silent"));

    EXPECT_EQ(boards.msbCount(0), 2);
    EXPECT_EQ(boards.msbValue(0, 1), 65);
    // Past the end the value queries give 0, and the index queries below also give 0 for a number
    // that is not there. An index of 0 can therefore mean the first entry or no match, as
    // msbIndexOf shows for 64 and 99.
    EXPECT_EQ(boards.msbValue(0, 2), 0);
    EXPECT_EQ(boards.msbIndexOf(0, 64), 0);
    EXPECT_EQ(boards.msbIndexOf(0, 65), 1);
    EXPECT_EQ(boards.msbIndexOf(0, 99), 0);
    EXPECT_EQ(boards.lsbCount(0, 64), 2);
    EXPECT_EQ(boards.lsbCount(0, 99), 0);
    EXPECT_EQ(boards.lsbIndexOf(0, 64, 1), 1);
    EXPECT_EQ(boards.lsbIndexOf(0, 64, 0), 0);
    EXPECT_EQ(boards.lsbIndexOf(0, 64, 7), 0);
    EXPECT_EQ(boards.lsbValue(0, 64, 5), 0);
    EXPECT_EQ(boards.msbCount(3), 0);

    // Display styles belong to the current board. Loading alone makes none current, so the query
    // gives null until setCurrentBoard; style 1 stays null because the file has a single table.
    EXPECT_EQ(boards.currentDispStyle(0), nullptr);
    boards.setCurrentBoard(0);
    ASSERT_NE(boards.currentDispStyle(0), nullptr);
    EXPECT_EQ(boards.currentDispStyle(1), nullptr);
}

TEST_F(BoardFiles, ALoneStyleKeyAndAnEmptySectionOfAnyTypeAreRead)
{
    // "2=02" has a key but no comma and no text. It is kept with an empty text, unlike "2=" with
    // no key at all, which rejects the whole board.
    write(QStringLiteral("PlugIn/One.tpm"),
          board("Fenwick-AA", "9", "VoiceFile=One.vcl\r\n").replace("2=00,Again", "2=02"));
    // Type 7 is accepted here because the section has no lines to interpret; an unknown type
    // counts as damage only once there is a line to read. MSB 64 is still listed, with no LSB
    // under it.
    write(QStringLiteral("PlugIn/One.vcl"), crlf({"[vce_list]", "size=2", "0=64,Empty", "1=65,Named", "[Empty]",
                                                 "type=7", "size=0", "[Named]", "type=2", "size=1", "0=0,0,Zero"}));
    CPlugInBoardBlk boards;
    ASSERT_EQ(load(boards), 1);
    const DSOBJ& table = boards.boardData(0)->dispStyles.at(0);
    ASSERT_EQ(table.texts.count("02"), 1u);
    EXPECT_TRUE(table.texts.at("02").isEmpty());
    EXPECT_EQ(table.texts.at("01"), QStringLiteral("On"));
    EXPECT_EQ(boards.msbCount(0), 2);
    EXPECT_EQ(boards.lsbCount(0, 64), 0);
    EXPECT_EQ(boards.voiceName(0, 65, 0, 0), QStringLiteral("Zero"));
}

TEST_F(BoardFiles, MissingOrEmptyFolderLoadsNoBoards)
{
    CPlugInBoardBlk boards;
    // PlugIn does not exist yet at this point. After that it holds only a text file, which the
    // *.tpm filter passes over.
    EXPECT_EQ(load(boards), 0);
    QDir().mkpath(plugIn());
    write(QStringLiteral("PlugIn/notes.txt"), "not a board");
    EXPECT_EQ(load(boards), 0);
    EXPECT_EQ(boards.voiceStateSize(), 0);
    QByteArray state;
    EXPECT_FALSE(boards.getVoiceState(state));
}

TEST_F(BoardFiles, BoardsFollowTheSizeSortedListing)
{
    // The three files differ in size only by the trailing comment line, 0, 17 and 33 bytes. Size
    // order is thus the reverse of name order, and a loader sorting by name would fail.
    write(QStringLiteral("PlugIn/A.tpm"), board("Fenwick-AA", "1", "VoiceFile=V.vcl\r\n"));
    write(QStringLiteral("PlugIn/B.tpm"), board("Fenwick-BB", "2", "VoiceFile=V.vcl\r\n", "; a longer file\r\n"));
    write(QStringLiteral("PlugIn/C.tpm"),
          board("Fenwick-CC", "3", "VoiceFile=V.vcl\r\n", "; the longest file of the three\r\n"));
    write(QStringLiteral("PlugIn/V.vcl"), crlf({"[vce_list]", "size=0"}));
    CPlugInBoardBlk boards;
    ASSERT_EQ(load(boards), 3);
    const QStringList listing = QDir(plugIn(), QStringLiteral("*.tpm"), QDir::Size, QDir::AllEntries).entryList();
    ASSERT_EQ(listing, (QStringList{"C.tpm", "B.tpm", "A.tpm"}));
    EXPECT_EQ(boards.boardData(0)->name, QStringLiteral("Fenwick-CC"));
    EXPECT_EQ(boards.boardData(2)->name, QStringLiteral("Fenwick-AA"));
    // Product 1 belongs to A.tpm, the smallest file, which loads last at position 2 and so is
    // number 3.
    EXPECT_EQ(boards.boardIndexOfCode(0x010201), 3);
    EXPECT_EQ(boards.msbCount(0), 0) << "an empty voice list is a success";
}

TEST_F(BoardFiles, DamagedOrUnsafeBoardFilesAreLeftOut)
{
    // Each case: a board file next to a good one; only the good one loads.
    struct Case {
        const char* what;
        QByteArray file;
    };
    // Loop names itself for the full voice range, so following it without a limit would never end.
    const QByteArray cycle = crlf({"[vce_list]", "size=1", "0=64,Loop", "[Loop]", "type=0", "size=1", "0=0,127,Loop"});
    QByteArray deep = crlf({"[vce_list]", "size=1", "0=64,L0"});
    // Twelve type-0 sections, L0 to L11, lead to the leaf L12. Each is valid alone; only the
    // length of the chain is refused.
    for (int i = 0; i < 12; ++i)
        deep += "[L" + QByteArray::number(i) + "]\r\ntype=0\r\nsize=1\r\n0=0,127,L" + QByteArray::number(i + 1) + "\r\n";
    deep += crlf({"[L12]", "type=2", "size=1", "0=0,0,Deep"});
    // Sections that name each other many times over: bounded work.
    QByteArray wide = crlf({"[vce_list]", "size=1", "0=64,W0"});
    // Eight levels of sixteen lines each lead to W8 along 16^8 = 4,294,967,296 paths, although the
    // file is small. A limit on depth alone does not bound that work; the number of sections read
    // has to be limited too.
    for (int i = 0; i < 8; ++i) {
        wide += "[W" + QByteArray::number(i) + "]\r\ntype=0\r\nsize=16\r\n";
        for (int j = 0; j < 16; ++j)
            wide += QByteArray::number(j) + "=0,127,W" + QByteArray::number(i + 1) + "\r\n";
    }
    wide += crlf({"[W8]", "type=2", "size=1", "0=0,0,Leaf"});
    // The files outside PlugIn and in its sub-folder hold a good voice list, so only their place
    // can be the reason for a refusal.
    write(QStringLiteral("Outside.vcl"), voices());
    write(QStringLiteral("PlugIn/sub/Inner.vcl"), voices());
    write(QStringLiteral("PlugIn/Cycle.vcl"), cycle);
    write(QStringLiteral("PlugIn/Deep.vcl"), deep);
    write(QStringLiteral("PlugIn/Wide.vcl"), wide);
    write(QStringLiteral("PlugIn/Type1.vcl"),
          crlf({"[vce_list]", "size=1", "0=64,X", "[X]", "type=1", "size=1", "0=0,0,Name"}));
    // Bank-select numbers past seven bits: each new pair would be a bank.
    const auto bank = [](const char* msb, const char* lsb) {
        return crlf({"[vce_list]", "size=1", QByteArray("0=") + msb + ",B", "[B]", "type=2", "size=1",
                     QByteArray("0=0,") + lsb + ",Name"});
    };
    write(QStringLiteral("PlugIn/Msb128.vcl"), bank("128", "0"));
    write(QStringLiteral("PlugIn/MsbNegative.vcl"), bank("-1", "0"));
    write(QStringLiteral("PlugIn/Lsb128.vcl"), bank("0", "128"));
    write(QStringLiteral("PlugIn/LsbHuge.vcl"), bank("0", "2147483647"));
    write(QStringLiteral("PlugIn/Good.vcl"), voices());
    // The link has a plain name inside PlugIn and only its target lies outside, so looking at the
    // name in the VoiceFile line is not enough to refuse it.
    QFile::link(m_dir.filePath(QStringLiteral("Outside.vcl")), plugIn() + QStringLiteral("/Link.vcl"));

    // Cases that damage the board file itself point at Good.vcl, which leaves the replaced text as
    // the only cause. The VoiceFile cases keep the board file whole and vary just that line.
    const Case cases[] = {
        {"no VoiceFile key", board("Fenwick-XX", "5", "")},
        {"voice file missing", board("Fenwick-XX", "5", "VoiceFile=Absent.vcl\r\n")},
        {"parent folder", board("Fenwick-XX", "5", "VoiceFile=../Outside.vcl\r\n")},
        {"absolute path", board("Fenwick-XX", "5", "VoiceFile=" + m_dir.filePath("Outside.vcl").toLatin1() + "\r\n")},
        {"sub-folder", board("Fenwick-XX", "5", "VoiceFile=sub/Inner.vcl\r\n")},
        {"backslash", board("Fenwick-XX", "5", "VoiceFile=..\\Outside.vcl\r\n")},
        {"link leading out", board("Fenwick-XX", "5", "VoiceFile=Link.vcl\r\n")},
        {"type-0 cycle", board("Fenwick-XX", "5", "VoiceFile=Cycle.vcl\r\n")},
        {"type-0 nesting too deep", board("Fenwick-XX", "5", "VoiceFile=Deep.vcl\r\n")},
        {"type-0 sections read too often", board("Fenwick-XX", "5", "VoiceFile=Wide.vcl\r\n")},
        {"line of an unknown section type", board("Fenwick-XX", "5", "VoiceFile=Type1.vcl\r\n")},
        {"display-style line without a key",
         board("Fenwick-XX", "5", "VoiceFile=Good.vcl\r\n").replace("2=00,Again", "2=")},
        {"bank MSB 128", board("Fenwick-XX", "5", "VoiceFile=Msb128.vcl\r\n")},
        {"bank MSB -1", board("Fenwick-XX", "5", "VoiceFile=MsbNegative.vcl\r\n")},
        {"bank LSB 128", board("Fenwick-XX", "5", "VoiceFile=Lsb128.vcl\r\n")},
        {"bank LSB 2147483647", board("Fenwick-XX", "5", "VoiceFile=LsbHuge.vcl\r\n")},
        {"no board section",
         board("Fenwick-XX", "5", "VoiceFile=Good.vcl\r\n").replace("[PlugInBorad]", "[PlugInBoard]")},
        {"no block list", board("Fenwick-XX", "5", "VoiceFile=Good.vcl\r\n").replace("[block_list]", "[blocks]")},
        {"missing table", board("Fenwick-XX", "5", "VoiceFile=Good.vcl\r\n").replace("[T]", "[U]")},
        {"missing assign data",
         board("Fenwick-XX", "5", "VoiceFile=Good.vcl\r\n").replace("0=0A\r\n1=0B", "0=0A\r\n1=0")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The number goes up between the two names, so Bad0 is paired with Good1 and Bad1 with
        // Good2. No path is used twice, which matters because a cached parse would otherwise stand
        // in for the new file.
        const QString name = QStringLiteral("PlugIn/Bad%1.tpm").arg(n++);
        write(name, c.file);
        write(QStringLiteral("PlugIn/Good%1.tpm").arg(n), board("Fenwick-GG", "6", "VoiceFile=Good.vcl\r\n"));
        CPlugInBoardBlk boards;
        // A count of 1 with the good board's name shows both that the damaged file is dropped and
        // that it does not stop its neighbour from loading.
        EXPECT_EQ(load(boards), 1);
        EXPECT_EQ(boards.boardData(0)->name, QStringLiteral("Fenwick-GG"));
        // Both files go before the next case, or the good board left behind would raise the count.
        QFile::remove(m_dir.filePath(name));
        QFile::remove(m_dir.filePath(QStringLiteral("PlugIn/Good%1.tpm").arg(n)));
    }

    // Nesting within the limit is read.
    QByteArray three = crlf({"[vce_list]", "size=1", "0=64,M0", "[M0]", "type=0", "size=1", "0=0,127,M1", "[M1]",
                             "type=0", "size=1", "0=0,127,M2", "[M2]", "type=2", "size=1", "0=3,0,Three"});
    write(QStringLiteral("PlugIn/Three.vcl"), three);
    write(QStringLiteral("PlugIn/Three.tpm"), board("Fenwick-TT", "7", "VoiceFile=Three.vcl\r\n"));
    CPlugInBoardBlk boards;
    ASSERT_EQ(load(boards), 1);
    EXPECT_EQ(boards.voiceName(0, 64, 0, 3), QStringLiteral("Three"));

    // The highest bank-select numbers are still banks.
    QFile::remove(m_dir.filePath(QStringLiteral("PlugIn/Three.tpm")));
    // 127 is the largest seven-bit number, one below the refused 128, so this fixes the upper end
    // of the range for MSB and LSB alike.
    write(QStringLiteral("PlugIn/Edge.vcl"), bank("127", "127"));
    write(QStringLiteral("PlugIn/Edge.tpm"), board("Fenwick-EE", "8", "VoiceFile=Edge.vcl\r\n"));
    CPlugInBoardBlk edge;
    ASSERT_EQ(load(edge), 1);
    EXPECT_EQ(edge.voiceName(0, 127, 127, 0), QStringLiteral("Name"));
}

} // namespace
