// Library header templates and bank block address lists, from the shipped
// definition file and from small files made for the edges.

#include "ParamsTestSupport.h"

#include <CBlkAdrs.h>
#include <CHdr.h>
#include <CMidiFormat.h>

namespace {

// Loads library header templates through CHdr and bank block address lists through CBlkAdrs, then
// reads counts and items back by index. Address lists take their address lengths from a loaded
// CMidiFormat, which is set before the lists are loaded. The shipped definition file gives the
// expected contents; small generated files give the failures, where a load returns 0 and yet keeps
// what it read before the bad row.
Bytes bytesOf(const unsigned char* p, int n)
{
    // A null address becomes an empty Bytes, so a missing address shows as a failed comparison and
    // not as a read through null.
    return p ? Bytes(p, p + n) : Bytes();
}

TEST(HdrTest, ShippedTemplatesDescribeNameNumberAndCategory)
{
    CHdr hdr;
    ASSERT_EQ(hdr.load(shippedDefinitionFile()), 1);
    ASSERT_EQ(hdr.templateCount(), 3);
    const unsigned char highs[] = {0x40, 0x46, 0x4C}; // normal, drum, plug-in
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        ASSERT_EQ(hdr.dataCount(t), 3);
        LIBHDRDATA name{}, number{}, category{};
        ASSERT_TRUE(hdr.data(&name, t, 0));
        ASSERT_TRUE(hdr.data(&number, t, 1));
        ASSERT_TRUE(hdr.data(&category, t, 2));
        EXPECT_EQ(name.kind, 1u);
        EXPECT_EQ(bytesOf(name.adrs, name.adrsLen), (Bytes{highs[t], 0x70, 0x00}));
        // One length, adrsLen, serves both addresses of an item.
        EXPECT_EQ(bytesOf(name.adrs2, name.adrsLen), (Bytes{highs[t], 0x70, 0x00}));
        EXPECT_EQ(name.size, 10);
        EXPECT_STREQ(name.text, "Name");
        EXPECT_EQ(number.kind, 0u);
        EXPECT_EQ(number.adrsLen, 0);
        EXPECT_EQ(number.adrs, nullptr) << "an item not read from voice memory has no address";
        EXPECT_EQ(number.size, 1);
        EXPECT_EQ(number.further, 3);
        EXPECT_EQ(bytesOf(category.adrs, category.adrsLen), (Bytes{highs[t], 0x70, 0x0C}));
        EXPECT_EQ(category.midiType, 0);
        EXPECT_STREQ(category.text, "Category");
    }
    EXPECT_EQ(hdr.dataCount(3), 0) << "index equal to the number of templates";
    LIBHDRDATA item{};
    // The template has items 0 to 2, so 3 is the first index past the end.
    EXPECT_FALSE(hdr.data(&item, 0, 3));
}

// The return value and the items kept are checked apart, because a failed load does not empty the
// template. A row that is absent adds no item, but a row whose address is too short is still
// counted: length 3 with address 0102 gives result 0 and one item. A caller must look at the
// result before it uses the items.
TEST(HdrTest, LoadFailsAtTheFirstMissingPiece)
{
    TempFiles files;
    const QByteArray list = crlf({"[LibHdrTplList]", "size=1", "0=T"});
    const struct {
        const char* what;
        QByteArray file;
        int result;
        int items;
    } cases[] = {
        {"complete", list + crlf({"[T]", "size=2", "0=1,2,0,0102,0304,4,0,Text", "1=0,0,0,00,00,2,5,N"}), 1, 2},
        {"row missing", list + crlf({"[T]", "size=2", "0=1,2,0,0102,0304,4,0,Text"}), 0, 1},
        {"address shorter than its length", list + crlf({"[T]", "size=1", "0=1,3,0,0102,0304,4,0,Text"}), 0, 1},
        {"template section missing", list, 0, 0},
        {"no list", crlf({"[T]", "size=0"}), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new loader for each case, so no count can come from an earlier file.
        CHdr hdr;
        EXPECT_EQ(hdr.load(files.write(c.file)), c.result);
        EXPECT_EQ(hdr.dataCount(0), c.items) << "what was read stays";
    }
}

TEST(BlkAdrsTest, ShippedListsHoldTheBlocksOfEachVoiceKind)
{
    CMidiFormat formats;
    ASSERT_EQ(formats.load(shippedDefinitionFile()), 1);
    CBlkAdrs lists;
    // The formats are loaded and set before the lists, since a row's type decides how many address
    // bytes it has. They are also declared first and so outlive the lists, which were given their
    // address.
    lists.setMidiFormat(&formats);
    ASSERT_EQ(lists.load(shippedDefinitionFile()), 1);
    ASSERT_EQ(lists.listCount(), 3);
    // Count, first, a middle and the last address of each list.
    const struct {
        int count;
        Bytes first, middle, last;
        int middleAt;
    } expected[] = {
        {32, {0x40, 0x70, 0x00}, {0x41, 0x00, 0x20}, {0x44, 0x03, 0x40}, 9},
        {80, {0x46, 0x70, 0x00}, {0x47, 0x00, 0x00}, {0x47, 0x48, 0x00}, 7},
        {10, {0x4C, 0x70, 0x00}, {0x4C, 0x20, 0x40}, {0x4C, 0x20, 0x00}, 8},
    };
    // The expected addresses are not in ascending order: the third list has 4C 20 40 at index 8
    // and ends with 4C 20 00 at index 9. Code that walks a list must not count on sorted
    // addresses.
    for (unsigned int l = 0; l < 3; ++l) {
        SCOPED_TRACE(l);
        const auto& e = expected[l];
        ASSERT_EQ(lists.adrsCount(l), e.count);
        // For list 1 the index passed is 0xE0000001, which must still give 80.
        EXPECT_EQ(lists.adrsCount(l | 0xE0000000u), e.count) << "the three high bits of the index are ignored";
        LIBVCEDATA_ADRS a{};
        for (int i = 0; i < e.count; ++i) {
            ASSERT_TRUE(lists.adrs(&a, l, i));
            EXPECT_EQ(a.midiType, 0);
            // Address bytes travel inside a MIDI message, where a data byte has seven bits; 0x80
            // or more would read as a status byte.
            for (int b = 0; b < 3; ++b)
                EXPECT_LT(a.adrs[b], 0x80);
        }
        lists.adrs(&a, l, 0);
        EXPECT_EQ(bytesOf(a.adrs, 3), e.first);
        lists.adrs(&a, l, e.middleAt);
        EXPECT_EQ(bytesOf(a.adrs, 3), e.middle);
        lists.adrs(&a, l, e.count - 1);
        EXPECT_EQ(bytesOf(a.adrs, 3), e.last);
    }
    EXPECT_EQ(lists.adrsCount(3), 0);
}

// The first field of a row picks the MIDI type and that type's adrsLen says how many bytes to
// take: 407000FFFF with length 3 gives 40 70 00. The row that fails is not counted, so a good row
// followed by one of a type with length 0 leaves a count of 1 and a result of 0.
TEST(BlkAdrsTest, AddressLengthComesFromTheMidiType)
{
    TempFiles files;
    const QByteArray formats = crlf({"[midi_format]", "size=2", "0=0,0,0,0", "1=1,1,1,1", "[midi_format_list]",
                                     "size=2", "0=Three", "1=None"});
    // Builds one format section; only the name and the address length differ between the two
    // types.
    auto format = [](const char* name, int adrsLen) {
        return QStringLiteral("[%1]\r\nmidi_type=0\r\nmidi_format=1,F0\r\ndevice_num_pos=0\r\nbyte_count_pos=65535\r\n"
                              "adrs_pos=1\r\nchecksum=65535,0\r\nheader=0\r\nadrsLen=%2\r\nmodify_flag=0\r\n")
            .arg(name)
            .arg(adrsLen)
            .toLatin1();
    };
    const QByteArray head = formats + format("Three", 3) + format("None", 0) +
                            crlf({"[bank_block_adrs_list]", "size=1", "0=L"});
    const struct {
        const char* what;
        QByteArray rows;
        int result;
        int count;
    } cases[] = {
        {"further characters are ignored", crlf({"[L]", "size=2", "0=0,407000FFFF", "1=0,41002099"}), 1, 2},
        {"a type without address length", crlf({"[L]", "size=2", "0=0,407000", "1=1,41"}), 0, 1},
        {"a type that does not exist", crlf({"[L]", "size=1", "0=5,407000"}), 0, 0},
        {"address too short", crlf({"[L]", "size=1", "0=0,4070"}), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One file holds both the formats and the list, so both loaders read the same path.
        const QString path = files.write(head + c.rows);
        CMidiFormat f;
        ASSERT_EQ(f.load(path), 1);
        CBlkAdrs lists;
        lists.setMidiFormat(&f);
        EXPECT_EQ(lists.load(path), c.result);
        EXPECT_EQ(lists.adrsCount(0), c.count);
        if (c.result) {
            LIBVCEDATA_ADRS a{};
            ASSERT_TRUE(lists.adrs(&a, 0, 0));
            EXPECT_EQ(bytesOf(a.adrs, 3), (Bytes{0x40, 0x70, 0x00}));
            ASSERT_TRUE(lists.adrs(&a, 0, 1));
            EXPECT_EQ(bytesOf(a.adrs, 3), (Bytes{0x41, 0x00, 0x20}));
        }
    }
    CBlkAdrs unset;
    EXPECT_EQ(unset.load(files.write(head)), 0) << "no MIDI formats to size the addresses";
}

} // namespace
