// Voice memory on a small definition file of its own: categories, names,
// duplicates, moves, memory areas, initialisation and the preset file.

#include "MemoryMapTestSupport.h"

#include <CVceMem.h>

#include <QFile>

#include <cstring>

namespace {

constexpr uint16_t kType = 0;

// A block of one-byte parameters; the first named bytes start as 'A'.
QByteArray block(const char* section, const char* name, const char* first, int bytes, int named = 0)
{
    // Only the first four hex digits of the address are used; the rows count their last byte from
    // 00, so the address given should end in 00. For "407000" this yields 0x40 and 0x70.
    const int high = QByteArray(first).left(2).toInt(nullptr, 16);
    const int middle = QByteArray(first).mid(2, 2).toInt(nullptr, 16);
    // For "407000" with 16 bytes the range becomes 407000 to 40700F, the end being bytes - 1
    // written as two hex digits.
    QByteArray out = "[" + QByteArray(section) + "]\r\nMemSize=" + QByteArray::number(bytes)
        + "\r\nmidi=0\r\nadrsInfoSize=1\r\ninfo0=" + first + ","
        + QByteArray(first).left(4) + QByteArray::number(bytes - 1, 16).rightJustified(2, '0').toUpper()
        + ",000000,000000,0\r\nName=" + name + "\r\nBlkPrmSize=" + QByteArray::number(bytes)
        + "\r\nsize=" + QByteArray::number(bytes) + "\r\n";
    for (int i = 0; i < bytes; ++i) {
        const QByteArray adrs = QByteArray::number(high << 16 | middle << 8 | i, 16).rightJustified(6, '0').toUpper();
        // The initial value is hex 41, the letter A, for the first named bytes and 00 after them.
        // With 10 named bytes, row 9 at 407009 holds 41 and row 10 at 40700A holds 00.
        out += QByteArray::number(i) + "=" + adrs + ",0," + QByteArray::number(i) + ",1,00,7F,"
            + (i < named ? "41" : "00") + ",0,0,65535,P" + QByteArray::number(i) + "\r\n";
    }
    return out;
}

// Category 0: 120 voices of a 16-byte name block and two 8-byte blocks that
// are duplicates of each other, unique names of 10 characters, a memory area.
// Category 1: presets of the name and body blocks. Category 2: the current
// voice, without buffers.
QByteArray definition(const char* terminator = "terminator=32", const char* nameDuplicate = "name_duplicate=0")
{
    // A voice of category 0 is laid out as name at 0, body at 16 and duplicate at 24, 32 bytes in
    // all; category 1 has the first two blocks only, 24 bytes. The two arguments replace whole
    // lines. The tests of damaged files search for pieces of this text, line ends included, so
    // changing a line or its order here may require a change there.
    return formatSections() + commonSection() + crlf({"[voice_name_info]", terminator})
        + blockList({"BlkName", "BlkBody", "BlkDup", "BlkArea"}) + block("BlkName", "Name", "407000", 16, 10)
        + block("BlkBody", "Body", "400000", 8) + block("BlkDup", "Dup", "400100", 8)
        + block("BlkArea", "Area", "500000", 1) + noLinks() + noStyles() + noControllerTables()
        + crlf({"[voice_memory_category]", "size=3", "0=C0", "1=C1", "2=C2",
                "[C0]", "current=0", "name=Normal User", "voice_name_adrs=0,407000,10,0",
                "voice_cate_adrs=0,40700C,0,0", "voice_num=120", "template=0", "edit=1", nameDuplicate,
                "voice_name_def_len=8", "preset_voice=1", "size=3", "0=0,407000", "1=0,400000", "2=0,400100",
                "MemoryMaxSize=64", "MemoryAddress=0,500000",
                "[C1]", "current=0", "name=Normal Preset", "voice_name_adrs=0,407000,10,0",
                "voice_cate_adrs=0,40700C,0,0", "voice_num=3", "template=0", "edit=0", "preset_voice=1",
                "size=2", "0=0,407000", "1=0,400000",
                "[C2]", "current=1", "name=Current Normal", "voice_name_adrs=0,407000,10,0",
                "voice_cate_adrs=0,40700C,0,0", "voice_num=1", "template=0", "edit=0", "size=0",
                "[duplicate_blk]", "size=1", "0=0,400000,400100",
                "[voice_memory_template]", "size=2", "0=TplA", "1=TplB",
                "[TplA]", "size=1", "0=3,407000,407009,407000,407009,10"});
}

class VoiceMemory : public ::testing::Test {
protected:
    // May be called again within a test to go on with another definition. The previous controller
    // is destroyed then, so pointers into its voices and references from vm() must be fetched
    // anew.
    void load(const QByteArray& file)
    {
        m_ctrl = std::make_unique<LoadedCtrl>(m_files.write(file));
        ASSERT_EQ(m_ctrl->loaded, 1);
    }
    void SetUp() override { load(definition()); }
    CVceMem& vm() { return m_ctrl->ctrl->vceMem(); }
    // Gives the place of one parameter in the controller's current image, not in a stored voice.
    // Writing through the pointer plays an edit of the current sound.
    uint8_t* image(int high, int middle, int low)
    {
        uint8_t* data = nullptr;
        uint8_t size = 0;
        const uint8_t adrs[] = {uint8_t(high), uint8_t(middle), uint8_t(low)};
        EXPECT_TRUE(m_ctrl->ctrl->paramData(kType, adrs, &data, &size));
        return data;
    }
    std::vector<QString> names(int category, int count)
    {
        std::vector<QString> out;
        for (int v = 0; v < count; ++v)
            out.push_back(vm().voiceName(category, v));
        return out;
    }

    TempFiles m_files;
    // Declared after m_files and therefore destroyed before it, so the controller is gone before
    // the object that wrote its definition file.
    std::unique_ptr<LoadedCtrl> m_ctrl;
};

TEST_F(VoiceMemory, CategoriesAndTheirVoiceLayout)
{
    ASSERT_EQ(vm().categoryCount(), 3);
    const VCEMEM_CATEGORY c0 = vm().categoryInfo(0);
    EXPECT_STREQ(c0.name, "Normal User");
    EXPECT_EQ(c0.voiceCount, 120);
    EXPECT_EQ(c0.nameLength, 10u);
    EXPECT_EQ(c0.edit, 1u);
    // An index past the last category gives an empty record, not an error.
    EXPECT_STREQ(vm().categoryInfo(7).name, "");
    uint32_t size = 0;
    ASSERT_NE(vm().voicePointer(0, 119, &size), nullptr);
    // 16 bytes of name plus twice 8 bytes make 32, and the third block starts at 16 + 8 = 24.
    // Voice 119 is the last of 120, so 120 is the first index refused.
    EXPECT_EQ(size, 32u);
    EXPECT_EQ(vm().category(0)->blocks[2].offset, 24u);
    EXPECT_EQ(vm().voicePointer(0, 120, &size), nullptr);
    EXPECT_EQ(vm().voicePointer(2, 0, &size), nullptr) << "current voices have no buffer";
    EXPECT_NE(vm().initialData(0), nullptr);
    EXPECT_EQ(vm().initialData(1), nullptr) << "not editable";
    EXPECT_EQ(vm().duplicateCount(), 1);
    // Two templates are listed, but only TplA has a section. TplB still counts and has an empty
    // list, so a missing section does not fail the load.
    ASSERT_EQ(vm().templateCount(), 2);
    ASSERT_EQ(vm().templateList(0)->size(), 1u);
    EXPECT_EQ(vm().templateList(0)->at(0).value, 10u);
    EXPECT_TRUE(vm().templateList(1)->empty());

    const uint8_t area[] = {0x50, 0x00, 0x00};
    const uint8_t other[] = {0x50, 0x00, 0x01};
    // All three bytes of the address have to match: the right bytes with a length of 2 are
    // refused, and so is the neighbouring address. Category 1 names no memory address and has no
    // such area.
    EXPECT_TRUE(vm().isMemoryAreaAddress(0, area, 3));
    EXPECT_FALSE(vm().isMemoryAreaAddress(0, area, 2));
    EXPECT_FALSE(vm().isMemoryAreaAddress(0, other, 3));
    EXPECT_FALSE(vm().isMemoryAreaAddress(1, area, 3));
}

TEST_F(VoiceMemory, StoreRefreshAndLocateTheImage)
{
    // Both blocks of the pair get different values before the voice is stored, so that after the
    // refresh it can be seen which of the two was used. The image is cleared in between, so the
    // values must come from the stored voice.
    image(0x40, 0x00, 0x03)[0] = 0x33;
    image(0x40, 0x01, 0x03)[0] = 0x66;
    ASSERT_TRUE(vm().storeImageToVoice(0, 4));
    image(0x40, 0x00, 0x03)[0] = 0x00;
    image(0x40, 0x01, 0x03)[0] = 0x00;

    // Duplicate block pairs hold the same data after a refresh: the
    // duplicate's bytes stand in both.
    ASSERT_TRUE(vm().refreshVoice(0, 4, true));
    EXPECT_EQ(image(0x40, 0x00, 0x03)[0], 0x66);
    EXPECT_EQ(image(0x40, 0x01, 0x03)[0], 0x66);
    EXPECT_EQ(vm().voicePointer(0, 4, nullptr)[16 + 3], 0x33) << "the stored voice is left alone";
    EXPECT_FALSE(vm().refreshVoice(2, 0, false));

    uint8_t* at = nullptr;
    int size = 0;
    const uint8_t body[] = {0x40, 0x00, 0x00};
    // The size runs from the address to the end of its block: 8 from the first byte of the body, 8
    // - 6 = 2 from its seventh. The place is the voice's start plus 16, as the name block comes
    // first.
    ASSERT_TRUE(vm().voiceDataLocation(0, 4, body, &at, &size, nullptr));
    EXPECT_EQ(at, vm().voicePointer(0, 4, nullptr) + 16);
    EXPECT_EQ(size, 8) << "a block address gives its whole block";
    const uint8_t inside[] = {0x40, 0x00, 0x06};
    ASSERT_TRUE(vm().voiceDataLocation(0, 4, inside, &at, &size, nullptr));
    EXPECT_EQ(size, 2) << "never past the block's end";
    const uint8_t none[] = {0x45, 0x00, 0x00};
    EXPECT_FALSE(vm().voiceDataLocation(0, 4, none, &at, &size, nullptr));

    const uint8_t dump[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    bool changed = false;
    // No length is passed, so the dump has to cover the whole block, 8 bytes here. The flag is
    // written on each call: true when the bytes differ, false when the same dump comes a second
    // time.
    ASSERT_TRUE(vm().storeVoiceBytes(0, 4, body, dump, &changed));
    EXPECT_TRUE(changed);
    ASSERT_TRUE(vm().storeVoiceBytes(0, 4, body, dump, &changed));
    EXPECT_FALSE(changed);
    // A shorter dump changes only its own bytes.
    const uint8_t shortDump[2] = {9, 9};
    // Here the length is given: bytes 0 and 1 become 9, and byte 2 keeps the 3 of the earlier
    // dump.
    ASSERT_TRUE(vm().writeVoiceBytes(0, 4, body, shortDump, 2));
    EXPECT_EQ(vm().voicePointer(0, 4, nullptr)[16 + 1], 9);
    EXPECT_EQ(vm().voicePointer(0, 4, nullptr)[16 + 2], 3);

    // The preset category has no duplicate block: its pair is tried.
    const uint8_t dup[] = {0x40, 0x01, 0x00};
    EXPECT_FALSE(vm().findVoiceAddress(1, 0, dup, &at, &size, nullptr, false, 3));
    uint8_t mapped[] = {0x40, 0x00, 0x00};
    // The last argument chooses the direction: false leads from the body's address 400000 to the
    // duplicate's 400100, true leads back. The address is changed in place.
    vm().mapDuplicateAddress(kType, mapped, 3, false);
    EXPECT_EQ(mapped[1], 0x01);
    vm().mapDuplicateAddress(kType, mapped, 3, true);
    EXPECT_EQ(mapped[1], 0x00);
    ASSERT_TRUE(vm().findVoiceAddress(0, 4, body, &at, &size, nullptr, true, 3));

    QByteArray voice;
    ASSERT_TRUE(vm().getVoiceData(0, voice));
    EXPECT_EQ(voice.size(), 32);
    EXPECT_FALSE(vm().setVoiceData(0, voice.left(31)));
    // Byte 19 is the fourth byte of the body, 16 + 3, and shows up in the image at 400003. The
    // size has to fit exactly, which is why 31 bytes were refused just before.
    voice[19] = 0x55;
    ASSERT_TRUE(vm().setVoiceData(0, voice));
    EXPECT_EQ(image(0x40, 0x00, 0x03)[0], 0x55);
    EXPECT_FALSE(vm().setVoiceData(2, QByteArray()));
}

TEST_F(VoiceMemory, MovesMoveTheBuffers)
{
    for (int v = 0; v < 6; ++v)
        ASSERT_TRUE(vm().setVoiceName(0, v, QStringLiteral("V%1").arg(v)));
    // The address of V0's buffer is kept to show that a move rearranges the buffers themselves:
    // after it, the same address belongs to voice 3.
    const uint8_t* first = vm().voicePointer(0, 0, nullptr);
    // The target is a position in the old order, in front of which the voices are placed. Moving 0
    // and 1 to 5 puts them before V5, and since two voices have left the front they end up at 3
    // and 4.
    vm().moveVoices(0, 0, 5, 2);
    EXPECT_EQ(names(0, 6), (std::vector<QString>{"V2", "V3", "V4", "V0", "V1", "V5"}));
    EXPECT_EQ(vm().voicePointer(0, 3, nullptr), first);
    vm().moveVoices(0, 3, 0, 2);
    EXPECT_EQ(names(0, 6), (std::vector<QString>{"V0", "V1", "V2", "V3", "V4", "V5"}));
    // Into the moved range itself, past the end, or out of range: nothing.
    vm().moveVoices(0, 1, 2, 3);
    vm().moveVoices(0, 118, 0, 3);
    vm().moveVoices(0, 0, 121, 1);
    vm().moveVoices(5, 0, 1, 1);
    EXPECT_EQ(names(0, 6), (std::vector<QString>{"V0", "V1", "V2", "V3", "V4", "V5"}));
}

TEST_F(VoiceMemory, UniqueNamesAreSpacedToTheNameLength)
{
    ASSERT_TRUE(vm().setVoiceName(0, 0, QStringLiteral("ABCDEFGHIJ")));
    QString name = QStringLiteral("abcdefghij");
    // The last argument is a voice to leave out of the search. With -1 all are compared; with 0
    // the only voice of that name is skipped, so a voice does not clash with itself.
    EXPECT_TRUE(vm().findVoiceByName(0, name, -1)) << "letter case does not count";
    EXPECT_FALSE(vm().findVoiceByName(0, name, 0));
    const struct {
        int taken;
        const char* next;
    } steps[] = {{0, "ABCDEFG  1"}, {1, "ABCDEFG  2"}, {9, "ABCDEFG 10"}, {99, "ABCDEFG100"}};
    // The names taken add up from step to step. The number fills three places with leading blanks
    // and the name is cut to make room: 7 letters and "  1" give 10 characters. With 1 to 99
    // taken, the next is "ABCDEFG100".
    for (const auto& s : steps) {
        for (int n = 1; n <= s.taken; ++n)
            ASSERT_TRUE(vm().setVoiceName(0, n, QStringLiteral("ABCDEFG%1").arg(n, 3)));
        name = QStringLiteral("ABCDEFGHIJ");
        ASSERT_TRUE(vm().uniqueVoiceName(0, name, 10));
        EXPECT_EQ(name, QString::fromLatin1(s.next));
    }

    // A copied voice whose name is taken gets the next free one.
    QByteArray voice(32, 0);
    // The name block comes first in a voice, so the name is written to the start of the buffer.
    // Numbers 1 to 99 are still taken from the loop above, which leaves 100 for the copy.
    std::memcpy(voice.data(), "ABCDEFGHIJ", 10);
    ASSERT_TRUE(vm().copyVoiceNamed(0, reinterpret_cast<const uint8_t*>(voice.constData()), 0, 110));
    EXPECT_EQ(vm().voiceName(0, 110), QStringLiteral("ABCDEFG100"));
    EXPECT_FALSE(vm().copyVoiceNamed(1, reinterpret_cast<const uint8_t*>(voice.constData()), 0, 111))
        << "a preset voice is too short for this category";
}

TEST_F(VoiceMemory, NamesKeepTheTerminatorsPadding)
{
    ASSERT_TRUE(vm().setVoiceName(0, 0, QStringLiteral("Pad  ")));
    const uint8_t* v = vm().voicePointer(0, 0, nullptr);
    // The stored name has no terminator of its own: blanks fill it to 10 bytes and are dropped
    // when it is read. Blanks typed at the end are therefore lost, and a longer name is cut after
    // 10 characters.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(v), 10), QByteArray("Pad       "));
    EXPECT_EQ(vm().voiceName(0, 0), QStringLiteral("Pad"));
    ASSERT_TRUE(vm().setVoiceName(0, 0, QStringLiteral("A much longer name")));
    EXPECT_EQ(vm().voiceName(0, 0), QStringLiteral("A much lon"));

    load(definition("terminator=0"));
    ASSERT_TRUE(vm().setVoiceName(0, 0, QStringLiteral("Pad")));
    // Fetched again because the load replaced the controller and with it the voice buffers.
    v = vm().voicePointer(0, 0, nullptr);
    // With a zero terminator the name is followed by one zero and then by blanks, 3 + 1 + 6 bytes.
    // The length is given explicitly because the expected bytes contain a zero.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(v), 10), QByteArray("Pad\0      ", 10));
    EXPECT_EQ(vm().voiceName(0, 0), QStringLiteral("Pad"));

    // name_duplicate 1: names are never reported as taken.
    load(definition("terminator=32", "name_duplicate=1"));
    // The second call succeeds although the name is in use already, so equal names are allowed in
    // such a category.
    ASSERT_TRUE(vm().setVoiceName(0, 0, QStringLiteral("Same")));
    ASSERT_TRUE(vm().setVoiceName(0, 1, QStringLiteral("Same")));
    EXPECT_FALSE(vm().findVoiceByName(0, QStringLiteral("Same"), -1));
}

// A name as an instrument may send it, control bytes and a zero among its
// ten: with blank padding every byte is part of the name, and writing the
// name read back gives the same bytes. With a zero terminator the zero
// ends it.
TEST_F(VoiceMemory, ABlankPaddedNameKeepsItsZeroAndControlBytes)
{
    // The literal is split after \x7F because the D would otherwise be read as a further hex
    // digit. It holds ten bytes: eight of name, the last of them a zero, and two blanks.
    const QByteArray sent("A\0B\nC\x7F" "D\0  ", 10);
    uint8_t* v = vm().voicePointer(0, 0, nullptr);
    ASSERT_NE(v, nullptr);
    std::memcpy(v, sent.constData(), 10);
    const QString name = vm().voiceName(0, 0);
    EXPECT_EQ(name, QString::fromLatin1(sent.left(8)));
    // Reading drops only the two blanks at the end and writing puts them back, so the bytes in the
    // buffer must be the ones that were sent.
    ASSERT_TRUE(vm().setVoiceName(0, 0, name));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(v), 10), sent);

    load(definition("terminator=0"));
    v = vm().voicePointer(0, 0, nullptr);
    std::memcpy(v, sent.constData(), 10);
    // The zero at index 1 now ends the name, and what follows it in the buffer is ignored.
    EXPECT_EQ(vm().voiceName(0, 0), QStringLiteral("A"));
}

TEST_F(VoiceMemory, InitialisedVoicesTakeTheInitialDataAndAShortUniqueName)
{
    // The initial name is ten 'A's; voice_name_def_len cuts it to 8, and
    // as voice 1 has that name already it is made unique.
    ASSERT_EQ(vm().voiceName(0, 0), QStringLiteral("AAAAAAAAAA"));
    // Voice 0 gets another name, so that the name found afterwards can only come from the
    // initialisation.
    ASSERT_TRUE(vm().setVoiceName(0, 0, QStringLiteral("Other")));
    ASSERT_TRUE(vm().setVoiceName(0, 1, QStringLiteral("AAAAAAAA")));
    ASSERT_TRUE(vm().initVoice(0, 0));
    // The eight letters left after the cut are taken, so the name is shortened to seven and "  1"
    // is added, which makes the full ten characters.
    EXPECT_EQ(vm().voiceName(0, 0), QStringLiteral("AAAAAAA  1"));
    // Only the bytes after the 16-byte name block are compared, because the name was changed to a
    // unique one and differs from the initial data.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(vm().voicePointer(0, 0, nullptr)) + 16, 16),
              vm().initialData(0)->mid(16, 16));
    EXPECT_FALSE(vm().initVoice(1, 0)) << "no initial data";
    EXPECT_FALSE(vm().initVoice(2, 0));
}

TEST_F(VoiceMemory, PresetFileRoundTripAndRejectedFiles)
{
    for (int v = 0; v < 120; ++v)
        vm().setVoiceName(0, v, QStringLiteral("User %1").arg(v));
    for (int v = 0; v < 3; ++v)
        vm().setVoiceName(1, v, QStringLiteral("Preset %1").arg(v));
    const QString path = m_files.unusedPath();
    ASSERT_TRUE(vm().savePresets(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // Two records: index, voice size, count and the voices with lengths.
    ASSERT_EQ(bytes.size(), (9 + 120 * (4 + 32)) + (9 + 3 * (4 + 24)));
    // The numbers are stored with the high byte first: four bytes of index 0, four bytes of voice
    // size 0x20, that is 32, and one byte of count 0x78, that is 120.
    EXPECT_EQ(bytes.left(9), QByteArray("\x00\x00\x00\x00\x00\x00\x00\x20\x78", 9));

    const std::vector<QString> saved = names(0, 120);
    for (int v = 0; v < 120; ++v)
        vm().setVoiceName(0, v, QStringLiteral("Changed"));
    vm().setVoiceName(1, 2, QStringLiteral("Changed"));
    ASSERT_TRUE(vm().loadPresets(path));
    EXPECT_EQ(names(0, 120), saved);
    EXPECT_EQ(vm().voiceName(1, 2), QStringLiteral("Preset 2"));
    // Saving once more and comparing whole files also covers the voice bytes that the comparison
    // of names leaves out.
    const QString again = m_files.unusedPath();
    ASSERT_TRUE(vm().savePresets(again));
    QFile g(again);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), bytes);

    // A file that fails anywhere leaves every voice as it was.
    for (int v = 0; v < 120; ++v)
        vm().setVoiceName(0, v, QStringLiteral("Kept"));
    // Each entry is a good file with one field changed. In the first record, byte 7 is the low
    // byte of the voice size, byte 8 the count, and bytes 9 to 12 the length of the first voice.
    // The second record starts at 9 + 120 * 36 = 4329. The two entries that damage it leave the
    // first record valid, so they show that nothing is taken over before the whole file has been
    // checked.
    const struct {
        const char* what;
        QByteArray file;
    } bad[] = {
        {"other category index", QByteArray("\x00\x00\x00\x01", 4) + bytes.mid(4)},
        {"other voice size", bytes.left(7) + QByteArray("\x21", 1) + bytes.mid(8)},
        {"other voice count", bytes.left(8) + QByteArray("\x77", 1) + bytes.mid(9)},
        {"other voice length", bytes.left(9) + QByteArray("\x00\x00\x00\x1F", 4) + bytes.mid(13)},
        {"second record damaged", bytes.left(9 + 120 * 36) + QByteArray("\x00\x00\x00\x02", 4)
                                      + bytes.mid(9 + 120 * 36 + 4)},
        {"truncated in the second record", bytes.left(bytes.size() - 10)},
        {"empty", QByteArray()},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_FALSE(vm().loadPresets(m_files.write(b.file)));
        // Voice names from both categories are looked at, since a file refused late could already
        // have changed the first.
        EXPECT_EQ(vm().voiceName(0, 7), QStringLiteral("Kept"));
        EXPECT_EQ(vm().voiceName(1, 2), QStringLiteral("Preset 2"));
    }
    EXPECT_FALSE(vm().loadPresets(m_files.unusedPath()));
    // A write that fails says so and leaves no file behind.
    const QString nowhere = m_files.unusedPath() + QStringLiteral("/no/such/folder");
    EXPECT_FALSE(vm().savePresets(nowhere));
    EXPECT_FALSE(QFile::exists(nowhere));
}

// A current category has no voices of its own: marked for the preset file
// it is passed over, so the file still reads back; and a stored voice is
// never copied from a voice of a smaller category.
TEST_F(VoiceMemory, CurrentCategoriesAndSmallerSourcesAreLeftOut)
{
    QByteArray file = definition();
    const QByteArray from = "voice_num=1\r\ntemplate=0\r\nedit=0\r\nsize=0";
    // If the definition were reworded, the replacement below would change nothing and the test
    // would pass without trying anything, so the text is looked for first.
    ASSERT_TRUE(file.contains(from));
    // Turns category 2 into one that is marked for the preset file and lists a block, while it
    // stays a current category.
    file.replace(from, "voice_num=1\r\ntemplate=0\r\nedit=0\r\npreset_voice=1\r\nsize=1\r\n0=0,400000");
    load(file);
    const QString path = m_files.unusedPath();
    ASSERT_TRUE(vm().savePresets(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The same size as for the two ordinary categories, 4329 + 93 = 4422 bytes, so the current one
    // has not added even an empty record.
    EXPECT_EQ(f.size(), (9 + 120 * (4 + 32)) + (9 + 3 * (4 + 24)));
    EXPECT_TRUE(vm().loadPresets(path));

    // Category 1's voices are 24 bytes, category 0's 32.
    uint32_t small = 0, large = 0;
    const uint8_t* source = vm().voicePointer(1, 0, &small);
    const uint8_t* target = vm().voicePointer(0, 4, &large);
    ASSERT_TRUE(source && target);
    ASSERT_EQ(small, 24u);
    ASSERT_EQ(large, 32u);
    const QByteArray before(reinterpret_cast<const char*>(target), 32);
    // Taking 32 bytes from a 24-byte voice would read past its end. The copy has to be refused
    // before any byte of the target changes, which the comparison with the earlier bytes confirms.
    EXPECT_FALSE(vm().copyVoiceNamed(1, source, 0, 4));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(target), 32), before);
}

TEST_F(VoiceMemory, DamagedCategoriesFailTheLoad)
{
    // Each case makes one change to the definition that loads in the other tests, so a failure to
    // load comes from that change. A renamed section or key counts as missing, address 450000 lies
    // in no block, "size=3" announces a row 2 that is not there, and "4001" has four digits where
    // six are needed.
    const struct {
        const char* what;
        const char* from;
        const char* to;
    } cases[] = {
        {"no category list", "[voice_memory_category]", "[voice_memory_categories]"},
        {"missing current", "[C1]\r\ncurrent=0", "[C1]\r\ncurrentx=0"},
        {"missing name address", "voice_name_adrs=0,407000,10,0\r\nvoice_cate_adrs=0,40700C,0,0\r\nvoice_num=3",
         "voice_cate_adrs=0,40700C,0,0\r\nvoice_num=3"},
        {"block in no block", "1=0,400000\r\n2=0,400100", "1=0,450000\r\n2=0,400100"},
        {"missing block row", "size=2\r\n0=0,407000\r\n1=0,400000", "size=3\r\n0=0,407000\r\n1=0,400000"},
        {"short address", "0=0,400000,400100", "0=0,400000,4001"},
        {"no template list", "[voice_memory_template]", "[voice_memory_templates]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray file = definition();
        ASSERT_TRUE(file.contains(c.from));
        file.replace(c.from, c.to);
        // Each case gets a controller of its own, so nothing from an earlier load can take part.
        // The result is 0 for a refused file, where the fixture expects 1 for a good one.
        CPrmCtrl ctrl;
        EXPECT_EQ(ctrl.load(m_files.write(file)), 0);
    }
}

} // namespace
