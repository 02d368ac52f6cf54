// The memory map from small definition files: what it reads and refuses,
// the address arithmetic, the lookups and the value writes.

#include "MemoryMapTestSupport.h"

#include <CIniFileJob.h>
#include <CMidiFormat.h>

#include <cstring>

namespace {

// Builds small definition files as text, loads them and checks what the load refuses, how
// addresses turn into places in a block's image, and what reads and writes do to that image. The
// section builders supply the text, and Map loads it with nothing but a CMidiFormat beside the
// map. The MemoryMapTest fixture goes through LoadedCtrl instead, which also gives the tests a
// port that records what is sent and a list of plug-in boards. The expected numbers follow from
// the text of the blocks, so a changed address, offset or starting byte there has to be carried
// into the tests.
constexpr uint16_t kType = 0;

// A link whose data set gives block A's two-byte parameter a new range.
QByteArray linkSections()
{
    // A target line holds the MIDI type, the address and the mask. The data item's first value is
    // its size in bytes, and a two-byte item needs a second line for its second byte, so size=2
    // under SetA counts lines and not items.
    return crlf({"[InitLinkList]", "size=1", "0=0,0",
                 "[Init adrs]", "size=1", "0=TgtA", "[TgtA]", "size=1", "0=0,000001,FFFF00",
                 "[Init data]", "size=1", "0=SetA", "[SetA]", "prmSize=1,0", "size=2",
                 "0=02,00,7F,FF,4,0,Word", "1=1,00,7F,FF",
                 "[InitDataMapList]", "size=1", "0=MapA", "[MapA]", "size=1", "0=10,0"});
}

// The refusal test cuts and replaces literal pieces of this text, CRLF line ends included. A piece
// that no longer occurs here after an edit leaves its mutation without effect.
QByteArray baseFile()
{
    return formatSections() + commonSection() + blockList({"BlkA", "BlkParts"}) + blockA() + blockParts()
        + soloMuteParts() + linkSections();
}

struct Map {
    // The map is handed the address of formats in setup, so formats is declared first: it is then
    // built before the map and destroyed after it.
    CMidiFormat formats;
    CEditorBlk map;
    // Keeps the answer of the load instead of asserting it, because the refusal test needs a file
    // that fails to load to be an ordinary result.
    bool loaded = false;
    explicit Map(const QString& path)
    {
        // EXPECT is used because the ASSERT macros return from the function and do not compile in
        // a constructor. A file with broken format sections is reported here, apart from a refusal
        // by the map.
        EXPECT_EQ(formats.load(path), 1);
        map.setup(nullptr, &formats);
        loaded = map.load(path);
    }
};

TEST(MemoryMapLoadTest, ADamagedFileIsRefusedWithoutHarm)
{
    TempFiles files;
    const QByteArray base = baseFile();
    // The unchanged file has to load first. If it did not, the mutations below would be refused
    // for a reason of its own and would prove nothing.
    ASSERT_TRUE(Map(files.write(base)).loaded);
    // An entry is a label, the text to find and its replacement. The numbers sit right at the
    // limits: block A has 4 bytes of memory, so offset 4 for a one-byte parameter is the first one
    // outside, and with adrsInfoSize=1 range index 1 is the first one missing. BlkPrmSize counts
    // parameters (3) while size counts lines (4), since the two-byte parameter takes two. The
    // format sections must stay intact, because Map expects them to load for a mutated file too.
    expectEachMutationRefused(files, base, {
        {"no common_info", "[common_info]", "[common_inf]"},
        {"no edit_mode", "edit_mode=1\r\n", ""},
        {"voice mode without its section", "edit_mode=1", "edit_mode=1\r\nvoice_mode=1"},
        {"part mode without its section", "edit_mode=1", "edit_mode=1\r\npart_mode=1"},
        {"no block_list", "[block_list]", "[block_lst]"},
        {"a block list count beyond reason", "[block_list]\r\nsize=2", "[block_list]\r\nsize=2000000000"},
        {"block section missing", "1=BlkParts\r\n", "1=BlkMissing\r\n"},
        {"block section name of 64 characters", "0=BlkA\r\n", "0=" + QByteArray(64, 'B') + "\r\n"},
        {"no Name", "Name=A\r\n", ""},
        {"no MemSize", "MemSize=4\r\n", ""},
        {"MemSize beyond reason", "MemSize=4\r\n", "MemSize=1073741824\r\n"},
        {"no midi", "midi=0\r\nadrsInfoSize=1\r\ninfo0=4000", "adrsInfoSize=1\r\ninfo0=4000"},
        {"MIDI type without address", "midi=0\r\nadrsInfoSize=1\r\ninfo0=4000", "midi=1\r\nadrsInfoSize=1\r\ninfo0=4000"},
        {"range key missing", "info0=400000,400003,000000,000000,0\r\n", ""},
        {"more parameters than lines", "BlkPrmSize=3", "BlkPrmSize=4"},
        {"line count beyond the parameters", "size=4\r\n0=400000", "size=5\r\n0=400000"},
        {"parameter line missing", "3=400003,0,3,1,05,0A,07,0,0,65535,Last\r\n", ""},
        {"second byte's line missing", "2=400002,0,2,1,00,0F,02\r\n", ""},
        {"offset past the image", "3=400003,0,3,1", "3=400003,0,4,1"},
        {"negative offset", "0=400000,0,0,1", "0=400000,0,-1,1"},
        {"range index out of bounds", "0=400000,0,0,1", "0=400000,1,0,1"},
        {"address outside its range", "3=400003,", "3=400013,"},
        {"short hex address", "0=400000,0,0,1", "0=4000,0,0,1"},
        {"parameter of size 0", "3=400003,0,3,1", "3=400003,0,3,0"},
        {"parameter line without styles", "3=400003,0,3,1,05,0A,07,0,0,65535,Last", "3=400003,0,3,1,05,0A,07"},
        {"instances counted by the last byte collide", "info0=370000,370F01,000000,000F00,2",
         "info0=370000,37000F,000000,00000F,2"},
        {"instances counted by two bytes collide", "info0=370000,370F01,000000,000F00,2",
         "info0=370000,370F0F,000000,000F0F,2"},
        {"repeat high below repeat low", "info0=370000,370F01,000000,000F00,2",
         "info0=370000,370F01,000F00,000000,2"},
        {"instances on top of each other", "000F00,2", "000F00,0"},
        {"solo and mute without a size", "midi_format=0\r\nsize=4", "midi_format=0"},
        {"solo and mute of a MIDI type without address", "midi_format=0\r\nsize=4", "midi_format=1\r\nsize=4"},
        {"part address of short hex", "0=370001", "0=3701"},
        {"no InitLinkList", "[InitLinkList]", "[InitLinkLst]"},
        {"no Init adrs", "[Init adrs]", "[Init adr]"},
        {"target list section missing", "[TgtA]", "[TgtB]"},
        {"target of a MIDI type without address", "0=0,000001,FFFF00", "0=1,000001,FFFF00"},
        {"target mask of short hex", "0=0,000001,FFFF00", "0=0,000001,FF"},
        {"no Init data", "[Init data]", "[Init dat]"},
        {"data item's second line missing", "1=1,00,7F,FF\r\n", ""},
        {"data item of size 0", "0=02,00,7F,FF,4,0,Word", "0=00,00,7F,FF,4,0,Word"},
        {"no InitDataMapList", "[InitDataMapList]", "[InitDataMapLst]"},
        {"value map section missing", "[MapA]", "[MapB]"},
    }, [](const QString& path) { return !Map(path).loaded; });
}

TEST(MemoryMapLoadTest, OptionalSectionsTakeTheirDefaults)
{
    TempFiles files;
    Map m(files.write(baseFile()));
    ASSERT_TRUE(m.loaded);
    EXPECT_EQ(m.map.voiceNameTerminator(), 32);
    EXPECT_TRUE(m.map.invalidNameChars().empty());
    EXPECT_TRUE(m.map.invalidHeadChars().empty());
    // Without an initial_edit key both values are -1, which stays distinct from a 0 written in the
    // file.
    EXPECT_EQ(m.map.commonInfo().initialEdit[0], -1);
    EXPECT_EQ(m.map.commonInfo().initialEdit[1], -1);
    EXPECT_EQ(m.map.commonInfo().partMode, 0);
    EXPECT_EQ(m.map.assignRuleCount(), 0);
    EXPECT_FALSE(m.map.customMode());
    ASSERT_EQ(m.map.blockCount(), 2);
    EXPECT_EQ(m.map.block(0)->midiFormat, 0) << "midiformat absent: the block's own type";
    ASSERT_NE(m.map.blockNames(0), nullptr) << "edit mode keeps the names";
    // Names are counted by parameter, not by line: block A has four lines but three names, so
    // Last, whose line key is 3, is name 2.
    EXPECT_EQ(m.map.blockNames(0)->count(), 3);
    EXPECT_EQ(m.map.blockNames(0)->at(2), "Last");

    Map noEdit(files.write(formatSections() + commonSection("edit_mode=0") + blockList({"BlkA"}) + blockA()
                           + linkSections()));
    ASSERT_TRUE(noEdit.loaded);
    EXPECT_EQ(noEdit.map.blockNames(0), nullptr);
    EXPECT_EQ(noEdit.map.partAddressCount(), 0) << "no solo_mute_info";
    // With no part addresses there is no part to hold back, so the address is allowed. The
    // temporary AdrsBytes lives until the call has returned, which keeps its data pointer valid.
    EXPECT_TRUE(noEdit.map.soloMuteAllows(kType, AdrsBytes{0x40, 0, 0}.data(), 3));
}

TEST(MemoryMapLoadTest, SettingsSectionsAreKept)
{
    TempFiles files;
    // Three lists lack a key, and the load treats each gap differently: the missing invalid
    // character 1 becomes 0, the missing entry 1 of RuleA repeats entry 0, and the missing part
    // address 1 is closed up. The replace puts midiformat=5 into block A alone, so BlkParts shows
    // the default beside it.
    QByteArray file = formatSections()
        + crlf({"[common_info]", "edit_mode=1", "part_mode=1", "lib_mode=1,2", "initial_edit=3,4",
                "store_mode=5", "init_file=first.hq1",
                "[voice_name_info]", "terminator=0", "invalid_num=2", "0=92", "invalid_head_num=1", "head0=45",
                "[part_mode]", "part_max=16", "board_max=3", "data_pos=6", "data_status=1", "waitTime=20",
                "size=2", "0=0,370000,1,05", "1=0,370001,2,0102,7",
                "[disable_cmd]", "size=2", "0=11", "1=12",
                "[AssignRule]", "size=2", "0=RuleA", "1=RuleB", "[RuleA]", "size=3", "0=2,3", "2=5,1"})
        + blockList({"BlkA", "BlkParts"}) + blockA().replace("midi=0\r\n", "midi=0\r\nmidiformat=5\r\n")
        + blockParts()
        + crlf({"[save_info]", "custom_mode=1", "save_mode=3",
                "[solo_mute_info]", "solo_mode=1", "mute_mode=0", "midi_format=0", "size=4", "0=370001",
                "2=370201", "3=370301"})
        + linkSections();
    Map m(files.write(file));
    ASSERT_TRUE(m.loaded);
    EXPECT_EQ(m.map.voiceNameTerminator(), 0);
    EXPECT_EQ(m.map.block(0)->midiFormat, 5);
    EXPECT_EQ(m.map.block(1)->midiFormat, 0);
    EXPECT_EQ(m.map.invalidNameChars(), (std::vector<uint8_t>{92, 0})) << "a missing key leaves 0";
    EXPECT_EQ(m.map.invalidHeadChars(), (std::vector<uint8_t>{45}));
    EXPECT_EQ(m.map.commonInfo().libMode[1], 2);
    EXPECT_EQ(m.map.commonInfo().initialEdit[0], 3);
    EXPECT_EQ(m.map.commonInfo().storeMode, 5);
    EXPECT_EQ(m.map.commonInfo().initFile, "first.hq1");
    const EDITBLK_PART_MODE& parts = m.map.partModeInfo();
    ASSERT_EQ(parts.assignments.size(), 2u);
    EXPECT_EQ(parts.assignments[0].number, 65535) << "a line of four values";
    EXPECT_EQ(parts.assignments[0].data, (std::vector<uint8_t>{0x05}));
    EXPECT_EQ(parts.assignments[1].number, 7);
    // The third value of the line is the byte count and the fourth the bytes in hex: 2 and 0102
    // give 01 02.
    EXPECT_EQ(parts.assignments[1].data, (std::vector<uint8_t>{0x01, 0x02}));
    EXPECT_EQ(m.map.disabledCommands(), (std::vector<unsigned int>{11, 12}));
    ASSERT_EQ(m.map.assignRuleCount(), 2);
    ASSERT_EQ(m.map.assignRule(0)->entries.size(), 3u);
    EXPECT_EQ(m.map.assignRule(0)->entries[1].pos, 2) << "a missing entry repeats the one before";
    EXPECT_EQ(m.map.assignRule(0)->entries[2].source, 1);
    EXPECT_TRUE(m.map.assignRule(1)->entries.empty()) << "a rule without a section of its own";
    EXPECT_EQ(m.map.assignRule(2), nullptr);
    EXPECT_TRUE(m.map.customMode());
    EXPECT_EQ(m.map.saveMode(), 3);
    // Part 1's key is missing: the later parts move up one place.
    ASSERT_EQ(m.map.partAddressCount(), 3);
    EXPECT_EQ(m.map.partAddress(1), (AdrsBytes{0x37, 0x02, 0x01}));
    // The flags are counted by size=4 and the addresses by the keys found, which are three. Part
    // number 3 can therefore be soloed below although the address list ends at index 2.
    EXPECT_EQ(m.map.partFlagCount(), 4);
    // The section sets solo_mode=1 and mute_mode=0, so the same kind of call is refused for mute
    // and taken for solo.
    EXPECT_FALSE(m.map.setMute(0, true)) << "mute mode is off";
    EXPECT_FALSE(m.map.setSolo(4, true)) << "no fifth part";
    EXPECT_TRUE(m.map.setSolo(3, true));
    EXPECT_TRUE(m.map.anySolo());
    // The refused setMute must leave no flag behind.
    EXPECT_FALSE(m.map.anyMute());
    // A part is found by the given length of its address: two bytes name
    // part 1, which is not the soloed one; a longer address than any part's
    // names none.
    EXPECT_FALSE(m.map.soloMuteAllows(kType, AdrsBytes{0x37, 0x02}.data(), 2));
    // An address that matches no part is allowed even while another part is soloed.
    EXPECT_TRUE(m.map.soloMuteAllows(kType, AdrsBytes{0x37, 0x02, 0x01, 0x00}.data(), 4));
}

TEST(AddressArithmeticTest, InstancesAreCountedByTheRepeatedBytes)
{
    const uint8_t same[] = {0, 0, 0}, sixteen[] = {0x00, 0x0F, 0x00};
    // The count is the product over the bytes of high minus low plus one: 1 x 16 x 1 gives 16 for
    // the second pair. With a length of 0 no byte takes part and the product stays 1.
    EXPECT_EQ(CEditorBlk::instanceCount(same, same, 3), 1);
    EXPECT_EQ(CEditorBlk::instanceCount(same, sixteen, 3), 16);
    EXPECT_EQ(CEditorBlk::instanceCount(same, sixteen, 0), 1);
    // The fields are the lowest and highest address, the low and high repeat bounds, the distance
    // between instances in memory and the instance count.
    BLKADRINFO r{{0x30, 0x00, 0x00}, {0x30, 0x0F, 0x7F}, {0, 0, 0}, {0x00, 0x0F, 0x00}, 2, 16};
    const uint8_t a[] = {0x30, 0x05, 0x12};
    // Only the middle byte is repeated, so the index is 05 - 00 = 5; the 12 in the last byte names
    // the parameter and adds nothing.
    EXPECT_EQ(CEditorBlk::adrsIndex(a, 3, r), 5);

    TempFiles files;
    // The address range runs to a middle byte of 1F but the repeat bounds stop at 0F, which leaves
    // addresses such as 30 12 12 inside one and outside the other. MemSize is 16 instances of 2
    // bytes. The parameter line itself is written with middle byte 12, and still loads.
    const QByteArray block = crlf({"[BlkR]", "MemSize=32", "midi=0", "adrsInfoSize=1",
                                   "info0=300000,301F7F,000000,000F00,2", "Name=R", "BlkPrmSize=1", "size=1",
                                   "0=301212,0,0,1,00,7F,09,0,0,65535,P"});
    Map m(files.write(formatSections() + commonSection() + blockList({"BlkR"}) + block + linkSections()));
    ASSERT_TRUE(m.loaded);
    // The repeated byte is replaced by its low bound, so 30 12 12 in the file becomes 30 00 12.
    // Lookups reduce an address in the same way before they compare it.
    EXPECT_EQ(m.map.block(0)->params[0].adrs, (AdrsBytes{0x30, 0x00, 0x12})) << "stored canonical";
    uint8_t canonical[3];
    EXPECT_TRUE(m.map.adrsInBlock(a, *m.map.block(0), canonical));
    EXPECT_EQ(AdrsBytes(canonical, canonical + 3), (AdrsBytes{0x30, 0x00, 0x12}));
    uint8_t* first = nullptr;
    uint8_t* fifth = nullptr;
    uint8_t size = 0;
    const uint8_t a0[] = {0x30, 0x00, 0x12};
    ASSERT_TRUE(m.map.paramData(kType, a0, &first, &size));
    ASSERT_TRUE(m.map.paramData(kType, a, &fifth, &size));
    // Both pointers lie in the one image of the block, so their difference is the instance index
    // times the distance: 5 x 2 = 10.
    EXPECT_EQ(fifth - first, 10) << "instance 5, two bytes apart";
    EXPECT_EQ(*fifth, 0x09) << "every instance gets the starting byte";
    const uint8_t beyond[] = {0x30, 0x12, 0x12};
    EXPECT_FALSE(m.map.paramExists(kType, beyond)) << "inside the address bounds, outside the repeat bounds";
    // The middle byte is a valid instance, but the canonical address 30 00 13 has no parameter
    // line.
    const uint8_t notAParam[] = {0x30, 0x05, 0x13};
    EXPECT_FALSE(m.map.paramExists(kType, notAParam));
}

TEST(AddressArithmeticTest, FillRepeatedCopiesTheDecodedBytes)
{
    // Three copies of two bytes, three apart, start at 0, 3 and 6 and end exactly at the eighth
    // byte. The bytes between them, at 2 and 5, are not written.
    uint8_t target[8] = {};
    EXPECT_TRUE(CEditorBlk::fillRepeated("0A0B", target, 2, 3, 3));
    EXPECT_EQ(Bytes(target, target + 8), (Bytes{0x0A, 0x0B, 0, 0x0A, 0x0B, 0, 0x0A, 0x0B}));
    // One byte is decoded where two are asked for, so the call refuses instead of filling in part
    // of a copy.
    EXPECT_FALSE(CEditorBlk::fillRepeated("0A", target, 2, 3, 3)) << "short hex";
}

// Loads three blocks through the whole controller for every test. They are numbered in the order
// of the block list: 0 is block A, 1 is BlkParts with 16 instances of 2 bytes, and 2 is BlkFour.
class MemoryMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Four one-byte parameters in 16 instances, 4 bytes apart, fill the 64 bytes of MemSize,
        // so a running parameter number is instance times 4 plus the parameter.
        const QByteArray four = crlf({"[BlkFour]", "MemSize=64", "midi=0", "adrsInfoSize=1",
                                      "info0=380000,380F03,000000,000F00,4", "Name=Four", "BlkPrmSize=4",
                                      "size=4", "0=380000,0,0,1,00,7F,00,0,0,65535,P0",
                                      "1=380001,0,1,1,00,7F,00,0,0,65535,P1",
                                      "2=380002,0,2,1,00,7F,00,0,0,65535,P2",
                                      "3=380003,0,3,1,00,7F,00,0,0,65535,P3"});
        m_path = m_files.write(formatSections() + commonSection() + blockList({"BlkA", "BlkParts", "BlkFour"})
                               + blockA() + blockParts() + four + soloMuteParts() + linkSections()
                               + noStyles() + noVoiceMemory() + noControllerTables());
        m_ctrl = std::make_unique<LoadedCtrl>(m_path);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // map without checking the load again.
        ASSERT_EQ(m_ctrl->loaded, 1);
    }
    CEditorBlk& map() { return m_ctrl->map(); }
    // Answers a copy, so a test can keep the image from before a write and compare it with the one
    // after.
    Bytes image(int block, bool initial = false)
    {
        const BLK* b = map().block(block);
        return initial ? b->initImage : b->curImage;
    }

    TempFiles m_files;
    QString m_path;
    std::unique_ptr<LoadedCtrl> m_ctrl;
};

TEST_F(MemoryMapTest, TwoByteParameterTakesTwoLines)
{
    const BLKPRM& word = map().block(0)->params[1];
    EXPECT_EQ(word.size, 2);
    EXPECT_EQ(word.minimum, (std::vector<uint8_t>{0x00, 0x00}));
    // The first line gives the range 00 to 7F for byte one, the second 00 to 0F for byte two, so
    // the bounds are kept byte by byte and not as one number.
    EXPECT_EQ(word.maximum, (std::vector<uint8_t>{0x7F, 0x0F}));
    EXPECT_EQ(image(0), (Bytes{0x10, 0x01, 0x02, 0x07}));
    // After the load the second image equals the current one; a later write changes just the
    // current one.
    EXPECT_EQ(map().block(0)->secondImage, image(0));
}

TEST_F(MemoryMapTest, SetParamDataStoresTheCurrentValueAndSendsIt)
{
    const uint8_t word[] = {0x40, 0x00, 0x01}, data[] = {0x05, 0x06};
    // Starts at 9 so that the 0 checked below must have been written by the call.
    unsigned int linked = 9;
    ASSERT_TRUE(map().setParamData(kType, word, data, &linked, 1, 1));
    EXPECT_EQ(linked, 0u) << "the parameter drives no link";
    EXPECT_EQ(image(0), (Bytes{0x10, 0x05, 0x06, 0x07}));
    EXPECT_EQ(image(0, true), (Bytes{0x10, 0x01, 0x02, 0x07})) << "the initial image stays";
    EXPECT_EQ(map().block(0)->secondImage, image(0, true));
    ASSERT_EQ(m_ctrl->port.sent.size(), 1u);
    // F0 and F7 are the start and end of a MIDI system exclusive message. The address 40 00 01 and
    // the two data bytes 05 06 stand just before the end.
    EXPECT_EQ(m_ctrl->port.sent[0], (Bytes{0xF0, 0x7D, 0x10, 0x4F, 0x40, 0x00, 0x01, 0x05, 0x06, 0xF7}));
    // The pointer for the links may be null, and zeros in the last two arguments store the value
    // without sending it.
    ASSERT_TRUE(map().setParamData(kType, word, data, nullptr, 0, 0));
    EXPECT_EQ(m_ctrl->port.sent.size(), 1u) << "no transmission asked";
    // This is the second byte of the two-byte parameter. It has a line in the file, but a write
    // has to name the address where the parameter starts.
    const uint8_t inside[] = {0x40, 0x00, 0x02};
    EXPECT_FALSE(map().setParamData(kType, inside, data, nullptr, 1, 1)) << "no parameter starts there";
    uint8_t out[2] = {};
    EXPECT_EQ(map().readParamData(kType, word, out), 2);
    EXPECT_EQ(Bytes(out, out + 2), (Bytes{0x05, 0x06}));
}

TEST_F(MemoryMapTest, ReadParamBytesStaysInsideTheImage)
{
    const uint8_t first[] = {0x40, 0x00, 0x00}, last[] = {0x40, 0x00, 0x03};
    uint8_t out[2] = {0xEE, 0xEE};
    // The last argument moves the read away from the parameter's own place: First is at 0, so -1
    // falls before the image, and Last is at 3, so +1 gives 4, just past it.
    EXPECT_FALSE(map().readParamBytes(kType, first, out, -1)) << "before the image";
    EXPECT_FALSE(map().readParamBytes(kType, last, out, 1)) << "past the image";
    EXPECT_TRUE(map().readParamBytes(kType, last, out, -1));
    // Offset 3 - 1 = 2 holds the second byte of the two-byte parameter.
    EXPECT_EQ(out[0], 0x02);
}

TEST_F(MemoryMapTest, SetBlockDataWritesTheWholeImageOrNothing)
{
    const uint8_t part3[] = {0x37, 0x03, 0x00};
    Bytes dump(32);
    for (int i = 0; i < 32; ++i)
        dump[i] = static_cast<uint8_t>(i);
    // The address only has to lie in the block. Part 3 would begin at 3 x 2 = 6, yet the dump is
    // written from byte 0.
    ASSERT_TRUE(map().setBlockData(kType, part3, dump.data(), 32));
    EXPECT_EQ(image(1), dump) << "from the first byte, whatever part the address names";
    const Bytes before = image(1);
    const Bytes shorter(31, 0x55);
    EXPECT_FALSE(map().setBlockData(kType, part3, shorter.data(), 31)) << "a short dump";
    EXPECT_EQ(image(1), before) << "nothing of it is taken";
    const Bytes longer(40, 0x66);
    ASSERT_TRUE(map().setBlockData(kType, part3, longer.data(), 40));
    // Of the 40 bytes the first 32 are taken and the rest is ignored, so a long dump is accepted
    // where a short one is not.
    EXPECT_EQ(image(1), Bytes(32, 0x66));
    const uint8_t nowhere[] = {0x10, 0x00, 0x00};
    EXPECT_FALSE(map().setBlockData(kType, nowhere, longer.data(), 40));
}

TEST_F(MemoryMapTest, ParameterAddressesCountedOverTheInstances)
{
    uint8_t out[3] = {};
    // 9 = 2 x 4 + 1: the quotient goes into the repeated middle byte, the remainder picks the
    // parameter.
    ASSERT_TRUE(map().blockParamAddress(2, 9, out));
    EXPECT_EQ(Bytes(out, out + 3), (Bytes{0x38, 0x02, 0x01})) << "instance 2, parameter 1";
    ASSERT_TRUE(map().blockParamAddress(2, 3, out));
    EXPECT_EQ(Bytes(out, out + 3), (Bytes{0x38, 0x00, 0x03}));
    EXPECT_FALSE(map().blockParamAddress(2, 64, out)) << "n at the memory size";
    EXPECT_FALSE(map().blockParamAddress(3, 0, out)) << "no such block";
    // Block A has 4 bytes of memory but three parameters, numbered 0 to 2, so 3 is refused
    // although it is below the memory size.
    EXPECT_FALSE(map().blockParamAddress(0, 3, out)) << "a block without repeated bytes has one instance";

    AdrsBytes next;
    const uint8_t first[] = {0x40, 0x00, 0x00};
    // Counts parameters and not bytes: two steps from First pass the two-byte one and reach Last
    // at 40 00 03. A third step leaves the block, and a negative count is refused.
    ASSERT_TRUE(map().nthParamAddress(kType, first, 2, &next));
    EXPECT_EQ(next, (AdrsBytes{0x40, 0x00, 0x03}));
    EXPECT_FALSE(map().nthParamAddress(kType, first, 3, &next));
    EXPECT_FALSE(map().nthParamAddress(kType, first, -1, &next));
}

TEST_F(MemoryMapTest, ReplaceParamKeepsTheLayout)
{
    const uint8_t word[] = {0x40, 0x00, 0x01};
    BLK* blk = nullptr;
    BLKPRM* prm = nullptr;
    ASSERT_TRUE(map().findParam(kType, word, &blk, &prm));
    // Works on a copy, since prm points at the map's own record and a change through it would
    // bypass the checks of replaceParam.
    BLKPRM changed = *prm;
    // The size shrinks from 2 to 1 while the range arrays keep their two entries, and this is
    // accepted.
    changed.size = 1;
    changed.dispStyles[0] = 12;
    ASSERT_TRUE(map().replaceParam(kType, word, changed));
    PRM_INFO info;
    ASSERT_TRUE(map().paramInfo(kType, word, &info));
    EXPECT_EQ(info.size, 1);
    EXPECT_EQ(info.dispStyle, 12);
    changed.minimum.resize(1);
    EXPECT_FALSE(map().replaceParam(kType, word, changed)) << "range arrays of another size";
    // Reads prm again after the replacement, so the test relies on the record being overwritten
    // where it stands, not moved.
    changed = *prm;
    changed.size = 3;
    EXPECT_FALSE(map().replaceParam(kType, word, changed)) << "larger than its room";
}

TEST_F(MemoryMapTest, CurrentBoardsBlockTakesThePlaceOfTheMainBlock)
{
    // A board file with its own block "A": a three-byte parameter and one
    // byte.
    const QString boardPath = m_files.write(
        formatSections()
        + crlf({"[block_list]", "size=1", "0=BoardA", "[BoardA]", "MemSize=4", "midi=0", "adrsInfoSize=1",
                "info0=400000,400003,000000,000000,0", "Name=A", "BlkPrmSize=2", "size=4",
                "0=400000,0,0,3,00,7F,11,0,0,65535,Big", "1=400001,0,1,1,00,7F,22", "2=400002,0,2,1,00,7F,33",
                "3=400003,0,3,1,00,7F,44,0,0,65535,Tail"}));
    // The board owns its blocks and is handed over by the move below; from then on it is reached
    // through boardData.
    auto board = std::make_unique<PLUGIN_BOARD_DATA>();
    {
        // The inner scope ends the life of the file reader before the board is used.
        CIniFileJob ini(boardPath);
        ASSERT_TRUE(map().loadBlocks(ini, board->blocks));
    }
    CPlugInBoardBlk& boards = m_ctrl->ctrl->boards();
    boards.appendBoard(std::move(board));
    const uint8_t first[] = {0x40, 0x00, 0x00};
    PRM_INFO info;
    ASSERT_TRUE(map().paramInfo(kType, first, &info));
    EXPECT_EQ(info.name, "First") << "no board is current";
    // Appending a board does not select it. From here on lookups by parameter go to the board's
    // block A.
    boards.setCurrentBoard(0);
    ASSERT_TRUE(map().paramInfo(kType, first, &info));
    EXPECT_EQ(info.name, "Big");
    EXPECT_EQ(info.size, 3);
    uint8_t out[3] = {};
    EXPECT_EQ(map().readParamData(kType, first, out), 3);
    EXPECT_EQ(Bytes(out, out + 3), (Bytes{0x11, 0x22, 0x33})) << "the board's image";
    const uint8_t word[] = {0x40, 0x00, 0x01};
    // Main block A has its two-byte parameter at this address, but the lookup does not fall back
    // to it; here the address is the second byte of Big.
    EXPECT_FALSE(map().paramExists(kType, word)) << "the board has no parameter there";
    BLK* found = nullptr;
    ASSERT_TRUE(map().findBlock(kType, first, &found));
    EXPECT_EQ(found, map().block(0)) << "findBlock answers the main block";
    // Leads from a board's block back to the main block it stands in for; both carry the name A.
    ASSERT_TRUE(map().matchBlock(*boards.boardData(0)->blocks.data(), &found));
    EXPECT_EQ(found, map().block(0));
    boards.setCurrentBoard(3);
    ASSERT_TRUE(map().paramInfo(kType, first, &info));
    EXPECT_EQ(info.name, "First") << "a board number past the last selects none";
}

} // namespace
