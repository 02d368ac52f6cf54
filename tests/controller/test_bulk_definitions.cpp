// The bulk-dump definitions: what the engine reads from the shipped file,
// the optional keys and sections and their defaults, and failures.

#include "ControllerTestSupport.h"
#include "MemoryMapTestSupport.h"

#include <CBulk.h>

#include <gtest/gtest.h>

#include <climits>

namespace {

Bytes bytesOf(const BulkBytes& b)
{
    return Bytes(b.begin(), b.end());
}

TEST(BulkDefinitions, ShippedTablesFrameEveryVoiceKind)
{
    ShippedCtrl s;
    ASSERT_EQ(s.loaded, 1);
    const CBulk& b = s.ctrl->bulk();
    EXPECT_EQ(b.headers().size(), 16u);
    EXPECT_EQ(b.hooters().size(), 16u);
    ASSERT_EQ(b.bulkOutListSize(), 7);
    EXPECT_EQ(b.bulkReqListSize(), b.bulkOutListSize());
    // The recall items name the user banks by these names.
    const char* names[] = {"Normal User 1", "Normal User 2", "Drum User", "Plug-in 1 User",
                           "Plug-in 2 User", "Plug-in 3 User", "All"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(b.listItemName(i), QLatin1String(names[i]));
        EXPECT_EQ(b.requestLists()[i].name, names[i]);
    }
    EXPECT_EQ(b.bulkOutList()[6].items, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(b.listItemName(7).isEmpty());

    // Each request of a bank is addressed like the header of its dumps.
    ASSERT_EQ(b.bulkOutItems().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const BULKREQ& r = b.requestLists()[i];
        ASSERT_EQ(r.count, 1);
        EXPECT_NE(r.entries[0].framed, 0);
        const BULKOUTITEM& item = b.bulkOutItems()[i];
        EXPECT_EQ(item.libCategory, i);
        EXPECT_EQ(bytesOf(r.entries[0].adrs), bytesOf(item.header.adrs));
        EXPECT_EQ(item.controlMessages, 1);
        const int templ = s.ctrl->categoryRecord(i)->templ;
        EXPECT_EQ(item.count, s.ctrl->blkAdrs().adrsCount(templ)) << i;
    }
    // The edit buffer of each kind: header 0E mF 00, its kind's blocks, no
    // parameter changes, selected by setting the edit voice kind.
    ASSERT_EQ(b.currentItems().size(), 3u);
    const uint8_t mm[] = {0x0F, 0x2F, 0x1F};
    for (int t = 0; t < 3; ++t) {
        const BULKOUTITEM* item = s.ctrl->bulkOutCurrentItem(t);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(bytesOf(item->header.adrs), (Bytes{0x0E, mm[t], 0x00}));
        EXPECT_EQ(bytesOf(item->hooter.adrs), (Bytes{0x0F, mm[t], 0x00}));
        EXPECT_EQ(item->count, s.ctrl->blkAdrs().adrsCount(t));
        EXPECT_EQ(item->paramChangeCount, 0);
        const EDITBUFFSEL& sel = b.editBufferSelections()[t];
        ASSERT_EQ(sel.data.size(), 1u);
        EXPECT_EQ(bytesOf(sel.data[0].adrs), (Bytes{0x36, 0x00, 0x00}));
        EXPECT_EQ(bytesOf(sel.data[0].data), (Bytes{static_cast<unsigned char>(t)}));
        EXPECT_EQ(sel.data[0].valueIndex, -1);
    }
    EXPECT_EQ(s.ctrl->bulkOutCurrentItem(3), nullptr);
    EXPECT_EQ(b.editBufferSelectionMode(), 0);

    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(b.hasMultipleHeader(i));
        EXPECT_TRUE(b.hasMultipleFooter(i));
    }
    EXPECT_FALSE(b.hasMultipleHeader(7));
    EXPECT_EQ(bytesOf(b.multipleHeader(0).adrs), (Bytes{0x0E, 0x7F, 0x00}));
    EXPECT_EQ(bytesOf(b.multipleFooter(6).adrs), (Bytes{0x0F, 0x7F, 0x00}));

    EXPECT_EQ(b.presetMode(), 1);
    EXPECT_EQ(b.presetFile(), QStringLiteral("CORLISSPRESETS"));
    ASSERT_EQ(b.presetRequestLists().size(), 1u);
    EXPECT_EQ(b.presetRequestLists()[0].count, 7);
}

// A small bulk description over the test formats (type 0: three address
// bytes, type 1: none).
QByteArray bulkFile(const QByteArray& editSel, const QByteArray& multiple, const QByteArray& common)
{
    return formatSections()
        + crlf({"[header]", "size=1", "0=0,0E0000,000000,00007F,2,0",
                "[hooter]", "size=1", "0=0,0F0000,000000,00007F,2,0",
                "[bulk_req_list]", "time_out=10", "ReqWaitTime=2", "size=1", "0=Req0",
                "[Req0]", "name=Bank A,unused", "size=1", "0=0,0E0000,000000,00007F,1",
                "[bulk_out_list]", "size=1", "0=Bank A,1,0",
                "[bulk_out_item_list]", "size=1", "0=Item0",
                "[Item0]", "header=0,0E0000,000000,00007F", "hooter=0,0F0000,000000,00007F",
                "blkSize=12", "LibCateNo=0", "size=2", "0=0,400000,000000,000000",
                "1=0,400100,000000,000000",
                "[bulk_out_current_list]", "size=1", "0=Cur0",
                "[Cur0]", "header=0,0E0F00,000000,000000", "hooter=0,0F0F00,000000,000000",
                "blkSize=12", "BulkControlSend=0", "size=2", "0=0,400000,000000,000000",
                "1=0,400100,000000,000000", "ParameterChangeSize=2", "0=0,360060,000000,000000"})
        + editSel + multiple + common;
}

const QByteArray kEditSel = crlf({"[EditBuffSelPrmChngList]", "size=1", "0=Sel0",
                                  "[Sel0]", "waitTime=5", "size=2", "0=0,360000,2,0102,3",
                                  "1=0,360001,1,7F,"});
const QByteArray kMultiple = crlf({"[multiple_bulk_control]", "WaitTime=1", "header0=0,0E7F00,000000,000000,2"});

CBulk* loaded(CBulk& bulk, CMidiFormat& formats, TempFiles& files, const QByteArray& file, bool* ok)
{
    const QString path = files.write(file);
    EXPECT_EQ(formats.load(path), 1);
    bulk.init(nullptr, nullptr, nullptr, &formats);
    *ok = bulk.loadDefinitions(path);
    return &bulk;
}

// Request counts of a crafted list saturate instead of wrapping: 128
// entries that each step all three address bytes through 00..FF name 2^31
// requests, one more than an int holds.
TEST(BulkDefinitions, RequestCountsOfAHugeListSaturate)
{
    QByteArray file = bulkFile(kEditSel, kMultiple, QByteArray());
    QByteArray list = "[Req0]\r\nname=Bank A,unused\r\nsize=128\r\n";
    for (int i = 0; i < 128; ++i)
        list += QByteArray::number(i) + "=0,000000,000000,FFFFFF,1\r\n";
    const qsizetype at = file.indexOf("[Req0]");
    const qsizetype end = file.indexOf("[bulk_out_list]");
    ASSERT_TRUE(at > 0 && end > at);
    file.replace(at, end - at, list);

    TempFiles files;
    CMidiFormat formats;
    CBulk b;
    bool ok = false;
    loaded(b, formats, files, file, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(b.requestLists()[0].entries.size(), 128u);
    EXPECT_EQ(b.requestCount(0), INT_MAX);
}

// A request list may name one section many times over. A few kilobytes of
// names would so describe millions of entries; the file is refused once it
// describes more than 65536 in all (ten come from the rest of the file).
TEST(BulkDefinitions, AFileDescribingTooManyEntriesIsRefused)
{
    QByteArray section = "[Req0]\r\nname=Bank A\r\nsize=64\r\n";
    for (int i = 0; i < 64; ++i)
        section += QByteArray::number(i) + "=0,0E0000,000000,00007F,1\r\n";
    struct Case {
        int names;
        bool loads;
    } cases[] = {{1023, true}, {1025, false}};
    for (const Case& c : cases) {
        QByteArray file = bulkFile(kEditSel, kMultiple, QByteArray());
        QByteArray list = "[bulk_req_list]\r\ntime_out=10\r\nReqWaitTime=2\r\nsize=" + QByteArray::number(c.names)
            + "\r\n";
        for (int i = 0; i < c.names; ++i)
            list += QByteArray::number(i) + "=Req0\r\n";
        const qsizetype at = file.indexOf("[bulk_req_list]");
        const qsizetype end = file.indexOf("[bulk_out_list]");
        ASSERT_TRUE(at > 0 && end > at);
        file.replace(at, end - at, list + section);

        TempFiles files;
        CMidiFormat formats;
        CBulk b;
        bool ok = !c.loads;
        loaded(b, formats, files, file, &ok);
        EXPECT_EQ(ok, c.loads) << c.names;
        if (c.loads)
            EXPECT_EQ(b.requestLists().size(), static_cast<size_t>(c.names));
        else
            EXPECT_TRUE(b.bulkOutItems().empty()) << "nothing after the list is read";
        // The sections before the list stay read.
        EXPECT_EQ(b.headers().size(), 1u) << c.names;
    }
}

// Counts are kept in 16-bit fields and integers are whole tokens: a request
// list of 32768 entries, or "12x" where a number stands, fails the load
// instead of wrapping or being read as 12.
TEST(BulkDefinitions, CountsPastSixteenBitsAndPartlyNumericTokensFail)
{
    auto requestList = [](int entries) {
        QByteArray list = "[Req0]\r\nname=Bank A\r\nsize=" + QByteArray::number(entries) + "\r\n";
        for (int i = 0; i < entries; ++i)
            list += QByteArray::number(i) + "=0,0E0000,000000,000000,1\r\n";
        return list;
    };
    struct Case {
        const char* what;
        const char* from;
        QByteArray to;
        bool loads;
    } cases[] = {
        {"32767 requests", nullptr, requestList(32767), true},
        {"32768 requests", nullptr, requestList(32768), false},
        {"block size 12x", "blkSize=12\r\nLibCateNo", "blkSize=12x\r\nLibCateNo", false},
        {"header position 2x", "0=0,0E0000,000000,00007F,2,0", "0=0,0E0000,000000,00007F,2x,0", false},
        {"blank after a number", "blkSize=12\r\nLibCateNo", "blkSize=12 \r\nLibCateNo", true},
    };
    for (const Case& c : cases) {
        QByteArray file = bulkFile(kEditSel, kMultiple, QByteArray());
        if (c.from) {
            ASSERT_TRUE(file.contains(c.from)) << c.what;
            file.replace(c.from, c.to);
        } else {
            const qsizetype at = file.indexOf("[Req0]");
            const qsizetype end = file.indexOf("[bulk_out_list]");
            ASSERT_TRUE(at > 0 && end > at);
            file.replace(at, end - at, c.to);
        }
        TempFiles files;
        CMidiFormat formats;
        CBulk b;
        bool ok = !c.loads;
        loaded(b, formats, files, file, &ok);
        EXPECT_EQ(ok, c.loads) << c.what;
    }
}

TEST(BulkDefinitions, OptionalKeysTakeTheirDefaults)
{
    TempFiles files;
    CMidiFormat formats;
    CBulk b;
    bool ok = false;
    loaded(b, formats, files, bulkFile(kEditSel, kMultiple, QByteArray()), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(b.requestLists()[0].name, "Bank A");
    EXPECT_EQ(b.bulkOutItems()[0].controlMessages, 1); // no BulkControlSend
    EXPECT_EQ(b.currentItems()[0].controlMessages, 0);
    EXPECT_EQ(b.editBufferSelectionMode(), 0); // no mode
    const EDITBUFFSEL& sel = b.editBufferSelections()[0];
    EXPECT_EQ(sel.waitTime, 5);
    ASSERT_EQ(sel.data.size(), 2u);
    EXPECT_EQ(sel.data[0].valueIndex, 3);
    EXPECT_EQ(bytesOf(sel.data[0].data), (Bytes{0x01, 0x02}));
    EXPECT_EQ(sel.data[1].valueIndex, -1); // the fifth token is empty
    // A parameter-change key given once serves as the dump entry's too.
    const BULKOUTITEM& cur = b.currentItems()[0];
    ASSERT_EQ(cur.paramChanges.size(), 2u);
    EXPECT_EQ(bytesOf(cur.paramChanges[0].adrs), (Bytes{0x36, 0x00, 0x60}));
    EXPECT_EQ(bytesOf(cur.paramChanges[1].adrs), bytesOf(cur.entries[1].adrs));
    EXPECT_EQ(bytesOf(cur.entries[0].adrs), (Bytes{0x40, 0x00, 0x00}));
    // footer0 is missing: that record has no base address.
    EXPECT_TRUE(b.hasMultipleHeader(0));
    EXPECT_FALSE(b.hasMultipleFooter(0));
    EXPECT_TRUE(b.multipleFooter(0).adrs.empty());
    // No common_info: no preset lists.
    EXPECT_EQ(b.presetMode(), 0);
    EXPECT_TRUE(b.presetRequestLists().empty());
}

TEST(BulkDefinitions, PresetListsOnlyWithPresetMode)
{
    const QByteArray presets = crlf({"[preset_info]", "preset_file=PRESETS", "[preset_bulk_req_list]",
                                     "time_out=1", "ReqWaitTime=1", "size=1", "0=PReq",
                                     "[PReq]", "name=Presets", "size=1", "0=0,0E0400,000000,00007F,1"});
    struct Case {
        const char* common;
        size_t lists;
    } cases[] = {{"preset_mode=1", 1}, {"preset_mode=0", 0}, {"edit_mode=1", 0}};
    for (const Case& c : cases) {
        TempFiles files;
        CMidiFormat formats;
        CBulk b;
        bool ok = false;
        loaded(b, formats, files, bulkFile(kEditSel, QByteArray(), crlf({"[common_info]", c.common}) + presets), &ok);
        EXPECT_TRUE(ok) << c.common;
        EXPECT_EQ(b.presetRequestLists().size(), c.lists) << c.common;
        // Without multiple_bulk_control no bank is framed by multiple messages.
        EXPECT_FALSE(b.hasMultipleHeader(0));
    }
}

TEST(BulkDefinitions, MalformedRowsFailTheirSection)
{
    struct Case {
        const char* what;
        QByteArray editSel;
    } cases[] = {
        {"address of a type without address", crlf({"[EditBuffSelPrmChngList]", "size=1", "0=Sel0", "[Sel0]",
                                                    "waitTime=0", "size=1", "0=1,360000,1,01"})},
        {"data shorter than its length", crlf({"[EditBuffSelPrmChngList]", "size=1", "0=Sel0", "[Sel0]",
                                               "waitTime=0", "size=1", "0=0,360000,3,01"})},
        {"damaged address", crlf({"[EditBuffSelPrmChngList]", "size=1", "0=Sel0", "[Sel0]", "waitTime=0",
                                  "size=1", "0=0,36ZZ00,1,01"})},
        {"missing selection section", crlf({"[EditBuffSelPrmChngList]", "size=1", "0=Sel9"})},
    };
    for (const Case& c : cases) {
        TempFiles files;
        CMidiFormat formats;
        CBulk b;
        bool ok = true;
        loaded(b, formats, files, bulkFile(c.editSel, kMultiple, QByteArray()), &ok);
        EXPECT_FALSE(ok) << c.what;
        // The sections before it stay read; the multiple records were not.
        EXPECT_EQ(b.currentItems().size(), 1u) << c.what;
        EXPECT_FALSE(b.hasMultipleHeader(0)) << c.what;
    }
}

TEST(BulkDefinitions, ANumberPositionOutsideItsAddressFailsTheRecogniser)
{
    TempFiles files;
    CMidiFormat formats;
    CBulk b;
    bool ok = true;
    QByteArray file = bulkFile(kEditSel, kMultiple, QByteArray());
    file.replace("0=0,0F0000,000000,00007F,2,0", "0=0,0F0000,000000,00007F,3,0");
    file.replace("header0=0,0E7F00,000000,000000,2", "header0=0,0E7F00,000000,000000,9");
    loaded(b, formats, files, file, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(b.headers().size(), 1u);
    EXPECT_TRUE(b.hooters().empty());

    // In the optional multiple records it only leaves the record empty.
    file = bulkFile(kEditSel, kMultiple, QByteArray());
    file.replace("header0=0,0E7F00,000000,000000,2", "header0=0,0E7F00,000000,000000,9");
    CBulk b2;
    loaded(b2, formats, files, file, &ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(b2.hasMultipleHeader(0));
}

} // namespace
