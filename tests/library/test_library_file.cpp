// The voice library file on the shipped data: its description, save and
// open, the stream block, damaged files, and import of sibling files
// through the converters.

#include "converter_fixture.h"
#include "library_test_support.h"

#include <CHQ3ToHQ1Converter.h>
#include <CHalvarFileConverter.h>

#include <QBuffer>
#include <QDataStream>

#include <cstring>

using namespace libtest;

namespace {

// The controller is loaded once for the suite and shared by its tests, while SetUp refills the
// voice memory, so a test may change voices freely. Files go into a temporary folder that belongs
// to the single test and is removed with it.
class LibraryFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ctrl = new LoadedCtrl(shippedDefinitionFile()); }
    static void TearDownTestSuite()
    {
        // LibraryDescription inherits these functions, so the pointer is filled again for that
        // suite and must not keep the old address.
        delete s_ctrl;
        s_ctrl = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can rely
        // on a loaded controller.
        ASSERT_EQ(s_ctrl->loaded, 1);
        fillVoices(vm(), 1);
    }
    CPrmCtrl* ctrl() { return s_ctrl->ctrl.get(); }
    CVceMem& vm() { return ctrl()->vceMem(); }
    QString path(const char* name) { return m_dir.filePath(QString::fromLatin1(name)); }
    // Saves the current voice memory and answers the file's bytes.
    QByteArray saved(const char* name)
    {
        CLibraryFile f(ctrl(), path(name));
        EXPECT_TRUE(f.saveFile());
        return readAll(path(name));
    }

    static LoadedCtrl* s_ctrl;
    QTemporaryDir m_dir;
};
LoadedCtrl* LibraryFile::s_ctrl = nullptr;

TEST_F(LibraryFile, DescriptionPlacesTheConvertersRegions)
{
    CLibraryFile f(ctrl(), QStringLiteral("unused"));
    ASSERT_TRUE(f.isUsable());
    EXPECT_EQ(f.readDescription(), 1);
    EXPECT_EQ(f.fileSize(), kImageSize);
    EXPECT_FALSE(f.wantsContainer());
    ASSERT_EQ(f.directoryEntries().size(), 6u);
    ASSERT_EQ(f.voiceDataEntries().size(), 6u);
    // Absolute starts of the names and records of each bank, as the
    // converters write them.
    const int directory[] = {608, 4704, 8832, 9888, 11936, 13984};
    // Banks 0 and 1 hold 128 normal voices each, bank 2 holds 32 drum voices and banks 3 to 5 hold
    // 64 plug-in voices each, so bank 1 starts at 39712 + 128 * 960 = 162592.
    const int records[] = {39712, 162592, 286528, 455008, 477536, 500064};
    const int strides[] = {960, 960, 5072, 352, 352, 352};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(f.directoryOffset() + int(f.directoryEntries()[k].offset), directory[k]) << k;
        EXPECT_EQ(f.directoryEntries()[k].voiceCount, vm().categoryInfo(k).voiceCount) << k;
        EXPECT_EQ(f.voiceDataOffset() + int(f.voiceDataEntries()[k].offset), records[k]) << k;
        EXPECT_EQ(int(f.voiceDataEntries()[k].stride), strides[k]) << k;
    }
    EXPECT_EQ(f.directoryRecordSize(), 32);
}

TEST_F(LibraryFile, SaveOpenSaveGivesTheSameFileAndVoices)
{
    const Memory before = snapshot(vm());
    const QByteArray first = saved("a.hq1");
    ASSERT_EQ(first.size(), kImageSize);

    // Voice 0 of every bank: its name in the directory, its blocks at the
    // record's start.
    const int directory[] = {608, 4704, 8832, 9888, 11936, 13984};
    const int records[] = {39712, 162592, 286528, 455008, 477536, 500064};
    for (int k = 0; k < 6; ++k) {
        uint32_t size = 0;
        const uint8_t* voice = vm().voicePointer(k, 0, &size);
        // A directory record is a copy of the voice's first 32 bytes, so the name stands in the
        // file twice, here and at the start of the record.
        EXPECT_EQ(std::memcmp(first.constData() + directory[k], voice, 32), 0) << k;
        EXPECT_EQ(std::memcmp(first.constData() + records[k], voice, size), 0) << k;
    }
    EXPECT_TRUE(first.startsWith("CORLISS_TLM Voice Library 1.0"));

    // Other voices are put in place first, so the equality after openFile can come only from the
    // file.
    fillVoices(vm(), 2);
    ASSERT_NE(snapshot(vm()), before);
    CLibraryFile open(ctrl(), path("a.hq1"));
    ASSERT_TRUE(open.openFile());
    EXPECT_EQ(open.imported(), 0);
    EXPECT_EQ(snapshot(vm()), before);
    EXPECT_EQ(saved("b.hq1"), first);
}

TEST_F(LibraryFile, SaveReplacesALongerFileWholeAndAFailedSaveTouchesNothing)
{
    // The old file is 5000 bytes longer than an image, so a save that only overwrote the front
    // would leave its tail and the wrong size.
    QByteArray old(kImageSize + 5000, 'x');
    ASSERT_TRUE(writeAll(path("long.hq1"), old));
    const QByteArray now = saved("long.hq1");
    EXPECT_EQ(now.size(), kImageSize);
    EXPECT_FALSE(now.contains("xxxx"));

    CLibraryFile missingFolder(ctrl(), path("no/such/folder.hq1"));
    EXPECT_FALSE(missingFolder.saveFile());

    // A description the file object refuses writes nothing.
    VariantDefinitions defs;
    QByteArray text = shippedLibrarySections();
    // The last records end at 500064 + 64 * 352 = 522592, so an image of 400000 bytes cannot hold
    // the described regions and the object is unusable from the start.
    text.replace("fileSize=522624", "fileSize=400000");
    LoadedCtrl other(defs.write(text));
    ASSERT_EQ(other.loaded, 1);
    CLibraryFile refused(other.ctrl.get(), path("long.hq1"));
    EXPECT_FALSE(refused.isUsable());
    EXPECT_FALSE(refused.saveFile());
    EXPECT_EQ(readAll(path("long.hq1")), now);
}

TEST_F(LibraryFile, FilesWithoutTheHeaderAreRefusedAndLeaveTheVoices)
{
    const QByteArray good = saved("good.hq1");
    // The memory now differs from good.hq1, so voices taken from a refused file would show in the
    // snapshot.
    fillVoices(vm(), 3);
    const Memory before = snapshot(vm());
    QByteArray header = good;
    header[5] = header[5] ^ 0x20;
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"one header byte changed", header},
        {"header too short to be one", good.left(20)},
        {"empty", QByteArray()},
        {"same size, no header", QByteArray(kImageSize, '\x01')},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeAll(path("bad.hq1"), c.bytes));
        CLibraryFile f(ctrl(), path("bad.hq1"));
        EXPECT_FALSE(f.openFile()) << c.what;
        EXPECT_EQ(snapshot(vm()), before) << c.what;
        // Opening for import is a second way in with its own result: on refusal it must leave no
        // image behind.
        CLibraryFile imp(ctrl(), path("bad.hq1"));
        EXPECT_FALSE(imp.openImportFile()) << c.what;
        EXPECT_EQ(imp.image(), nullptr) << c.what;
    }
    CLibraryFile missing(ctrl(), path("missing.hq1"));
    EXPECT_FALSE(missing.openFile());
    EXPECT_EQ(snapshot(vm()), before);
}

TEST_F(LibraryFile, ShorterAndLongerFilesWithTheHeaderAreReadAsFarAsTheImageGoes)
{
    const QByteArray good = saved("whole.hq1");
    // An earlier, shorter layout: what it lacks is read as zero.
    const struct {
        const char* what;
        QByteArray bytes;
        // The full-size image that the bytes must be read as; opening it first gives the voices to
        // expect.
        QByteArray as;
    } cases[] = {
        {"cut short by one byte", good.left(kImageSize - 1), good.left(kImageSize - 1) + QByteArray(1, '\0')},
        {"only the first bank", good.left(162592), good.left(162592) + QByteArray(kImageSize - 162592, '\0')},
        {"with a tail", good + QByteArray("more"), good},
    };
    // 162592 is where bank 1's records start, so the second case has the header, all directories
    // and the records of bank 0.
    for (const auto& c : cases) {
        ASSERT_TRUE(writeAll(path("as.hq1"), c.as));
        fillVoices(vm(), 9);
        CLibraryFile whole(ctrl(), path("as.hq1"));
        ASSERT_TRUE(whole.openFile()) << c.what;
        const Memory expected = snapshot(vm());

        ASSERT_TRUE(writeAll(path("other.hq1"), c.bytes));
        fillVoices(vm(), 9);
        CLibraryFile f(ctrl(), path("other.hq1"));
        EXPECT_TRUE(f.openFile()) << c.what;
        EXPECT_NE(f.memorySize(), 0) << c.what;
        EXPECT_EQ(snapshot(vm()), expected) << c.what;
        CLibraryFile imp(ctrl(), path("other.hq1"));
        ASSERT_TRUE(imp.openImportFile()) << c.what;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(imp.image()), kImageSize), c.as) << c.what;
    }
}

TEST_F(LibraryFile, ShorterStreamBlockIsReadIntoAZeroFilledImage)
{
    const QByteArray image = saved("short.hq1");
    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        // A stream block is a 32-bit length followed by that many bytes. The trailer behind it
        // shows whether loadFromStream stops exactly at the block's end.
        s << quint32(162592);
        s.writeRawData(image.constData(), 162592);
        s << quint32(0xBEEF);
    }
    QDataStream in(bytes);
    CLibraryFile f(ctrl(), QStringLiteral("loadViaStream"));
    // The 0xEE fill makes sure that the zeros behind the 162592 bytes are written by
    // loadFromStream.
    std::vector<uint8_t> out(kImageSize, 0xEE);
    ASSERT_TRUE(f.loadFromStream(in, out.data()));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.data()), kImageSize),
              image.left(162592) + QByteArray(kImageSize - 162592, '\0'));
    quint32 trailer = 0;
    in >> trailer;
    EXPECT_EQ(trailer, 0xBEEFu);
}

TEST_F(LibraryFile, SaveWritesInPlaceWhereTheFolderTakesNoNewFile)
{
    const QString folder = path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/lib.hq1");
    ASSERT_TRUE(writeAll(file, QByteArray(kImageSize + 100, 'x')));
    // Without write permission the folder takes no new entry, while lib.hq1 itself stays writable,
    // so a save by way of a temporary file beside it cannot work and the file has to be
    // overwritten in place.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Someone who may write anywhere (root) cannot show this.
    const bool folderLocked = !QFile(folder + QStringLiteral("/probe")).open(QIODevice::WriteOnly);
    if (folderLocked) {
        CLibraryFile f(ctrl(), file);
        EXPECT_TRUE(f.saveFile());
        const QByteArray now = readAll(file);
        // The old file was 100 bytes longer, so writing in place must also cut it to length.
        EXPECT_EQ(now.size(), kImageSize);
        EXPECT_TRUE(now.startsWith("CORLISS_TLM Voice Library 1.0"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("lib.hq1")});
    }
    // The permission comes back before the test ends, or QTemporaryDir could not delete the file
    // in the folder.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::remove(folder + QStringLiteral("/probe"));
    // GTEST_SKIP returns from the test, so it stands behind the clean-up.
    if (!folderLocked)
        GTEST_SKIP() << "the folder's permissions do not bind this user";
}

TEST_F(LibraryFile, StreamBlockRoundTripClearsSoloAndMute)
{
    const Memory before = snapshot(vm());
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        CLibraryFile f(ctrl(), QStringLiteral("saveViaStream"));
        ASSERT_TRUE(f.saveToStream(out));
        out << quint32(0xC0FFEE);
    }
    ASSERT_EQ(bytes.size(), 4 + kImageSize + 4);
    // QDataStream writes the high byte first by default: 0x0007F980 is 522624, the image size.
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("0007f980"));
    EXPECT_EQ(bytes.mid(4, kImageSize), saved("same.hq1"));

    fillVoices(vm(), 4);
    // The part states are set so that their clearing can be seen: loadFromStream clears them while
    // it fills the caller's buffer, and applyToMemory then brings the voices back.
    ctrl()->setPartMute(3, 1, false);
    ctrl()->setPartSolo(9, 1, false);
    QDataStream in(bytes);
    CLibraryFile f(ctrl(), QStringLiteral("loadViaStream"));
    std::vector<uint8_t> image(static_cast<size_t>(f.fileSize()));
    ASSERT_TRUE(f.loadFromStream(in, image.data()));
    EXPECT_FALSE(ctrl()->isPartMuted(3));
    EXPECT_FALSE(ctrl()->isPartSoloed(9));
    quint32 trailer = 0;
    in >> trailer;
    EXPECT_EQ(trailer, 0xC0FFEEu);
    ASSERT_TRUE(f.applyToMemory(image.data()));
    EXPECT_EQ(snapshot(vm()), before);
}

TEST_F(LibraryFile, AStreamThatTakesNoBlockIsAFailedSave)
{
    QByteArray bytes;
    // A buffer opened for reading only takes no bytes, so the failure has to be noticed at the
    // write, with a file object made from the shipped description.
    QBuffer readOnly(&bytes);
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    QDataStream out(&readOnly);
    CLibraryFile f(ctrl(), QStringLiteral("saveViaStream"));
    EXPECT_FALSE(f.saveToStream(out));
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(LibraryFile, BadStreamBlocksAreRefused)
{
    const QByteArray image = saved("img.hq1");
    fillVoices(vm(), 5);
    const Memory before = snapshot(vm());
    // The announced length is independent of the data, so a block can promise more or fewer bytes
    // than follow; the 0xBEEF behind the data marks where the next reader would go on.
    auto block = [](quint32 length, const QByteArray& data) {
        QByteArray b;
        QDataStream s(&b, QIODevice::WriteOnly);
        s << length;
        s.writeRawData(data.constData(), static_cast<int>(data.size()));
        s << quint32(0xBEEF);
        return b;
    };
    QByteArray foreign = image;
    foreign[0] = 'X';
    const struct {
        const char* what;
        QByteArray bytes;
        // True where the stream holds all the announced bytes: a refused block must still be read
        // past, so that what follows it stays readable. With 522624 announced and 5000 present
        // there is nothing left to go on with.
        bool trailerReadable;
    } cases[] = {
        {"longer than an image", block(kImageSize + 16, image + QByteArray(16, 0)), true},
        {"shorter than an image, without the header", block(10, image.left(10)), true},
        {"length beyond the stream", block(kImageSize, image.left(5000)), false},
        {"no library header", block(kImageSize, foreign), true},
        {"empty stream", QByteArray(), false},
    };
    for (const auto& c : cases) {
        ctrl()->setPartMute(1, 1, false);
        QDataStream in(c.bytes);
        CLibraryFile f(ctrl(), QStringLiteral("loadViaStream"));
        std::vector<uint8_t> out(kImageSize, 0xEE);
        EXPECT_FALSE(f.loadFromStream(in, out.data())) << c.what;
        if (c.trailerReadable) {
            quint32 trailer = 0;
            in >> trailer;
            EXPECT_EQ(trailer, 0xBEEFu) << c.what;
            EXPECT_FALSE(ctrl()->isPartMuted(1)) << c.what;
        }
        // applyToMemory looks at the header itself, so an image that did not come from a
        // successful load is refused as well.
        EXPECT_FALSE(f.applyToMemory(reinterpret_cast<const uint8_t*>(foreign.constData()))) << c.what;
        EXPECT_EQ(snapshot(vm()), before) << c.what;
    }
}

TEST_F(LibraryFile, Hq3FileOpensThroughTheConverter)
{
    using namespace fixture;
    std::vector<uint8_t> hq3 = makeFile(Kind::Hq3, 11);
    // Element 1 of normal voice 7: plain widening.
    uint8_t* E = &hq3[hq3Element(7, 1)];
    // Bytes 28, 29, 58 and 59 lie on both sides of the two places where the converter puts in a
    // byte: 0x22 moves from 29 to 30 and 0x24 from 59 to 61.
    E[1] = 0, E[28] = 0x21, E[29] = 0x22, E[58] = 0x23, E[59] = 0x24, E[158] = 0x25;
    // Drum voice 3, key 10: selection 2 is recoded.
    uint8_t* K = &hq3[drumKey(3, 10)];
    K[0] = 9, K[1] = 2, K[2] = 0x31, K[6] = 1, K[7] = 1;
    // Voice 130 of the hq3 file is voice 130 - 128 = 2 of bank 1; plug-in voice 66 is voice 2 of
    // bank 4, as bank 3 takes the first 64.
    std::memcpy(&hq3[normalVoice(130)], "SECONDBANK", 10);
    std::memcpy(&hq3[drumVoice(3)], "DRUMVOICE3", 10);
    std::memcpy(&hq3[pluginVoice(64 + 2)], "PLUGIN 4-2", 10);
    ASSERT_TRUE(writeAll(path("sib.hq3"), hq3));

    CLibraryFile f(ctrl(), path("sib.hq3"));
    ASSERT_TRUE(f.openFile());
    EXPECT_EQ(f.imported(), 1);
    EXPECT_EQ(f.converterUsed(), &CHQ3ToHQ1Converter::instance());

    uint32_t size = 0;
    const uint8_t* v7 = vm().voicePointer(0, 7, &size);
    const uint8_t* el = v7 + 312 + 161;
    EXPECT_EQ(std::vector<int>({el[28], el[29], el[30], el[59], el[60], el[61], el[160]}),
              std::vector<int>({0x21, 0, 0x22, 0x23, 127, 0x24, 0x25}));
    EXPECT_EQ(std::memcmp(v7, &hq3[normalVoice(7)], 312), 0);
    const uint8_t* key = vm().voicePointer(2, 3, &size) + 265 + 50 * 10;
    EXPECT_EQ(std::vector<int>({key[0], key[1], key[2], key[6], key[7]}), std::vector<int>({0, 0, 0x31, 7, 76}));
    EXPECT_EQ(vm().voiceName(1, 2), QStringLiteral("SECONDBANK"));
    EXPECT_EQ(vm().voiceName(2, 3), QStringLiteral("DRUMVOICE3"));
    EXPECT_EQ(vm().voiceName(4, 2), QStringLiteral("PLUGIN 4-2"));
}

TEST_F(LibraryFile, Hq5FileLeavesTheBanksItLacks)
{
    using namespace fixture;
    std::vector<uint8_t> hq5 = makeFile(Kind::Hq5, 13);
    std::memcpy(&hq5[26400 + 880 * 3], "HQ5 NORM 3", 10);
    ASSERT_TRUE(writeAll(path("five.hq5"), hq5));
    const Memory before = snapshot(vm());
    uint32_t size = 0;
    // Copied before the open, because voicePointer gives the live memory that openFile writes to.
    const std::vector<uint8_t> secondBank(vm().voicePointer(1, 9, &size), vm().voicePointer(1, 9, &size) + size);

    CLibraryFile f(ctrl(), path("five.hq5"));
    ASSERT_TRUE(f.openFile());
    EXPECT_EQ(f.converterUsed(), CHalvarFileConverter::registry().front());
    EXPECT_EQ(vm().voiceName(0, 3), QStringLiteral("HQ5 NORM 3"));
    // The hq5 kind has no second normal bank: it comes back as it was.
    EXPECT_EQ(std::vector<uint8_t>(vm().voicePointer(1, 9, &size), vm().voicePointer(1, 9, &size) + size),
              secondBank);
    EXPECT_NE(snapshot(vm()), before);
}

TEST_F(LibraryFile, ImportFileObjectNamesAndRecords)
{
    using namespace fixture;
    std::vector<uint8_t> hq6 = makeFile(Kind::Hq6, 12);
    // Names at the hq6 records of normal voice 3, drum voice 2, plug-in 65.
    std::memcpy(&hq6[26400 + 880 * 3], "HQ6 NORM 3", 10);
    std::memcpy(&hq6[139584 + 5024 * 2], "HQ6 DRUM  ", 10);
    // Plug-in voice 65 is voice 1 of bank 4, since bank 3 holds 0 to 63; it is read back there
    // below.
    std::memcpy(&hq6[226144 + 304 * 65], "HQ6 PLUG65", 10);
    ASSERT_TRUE(writeAll(path("six.hq6"), hq6));
    const Memory before = snapshot(vm());

    CLibraryFile f(ctrl(), path("six.hq6"));
    ASSERT_TRUE(f.openImportFile());
    EXPECT_EQ(snapshot(vm()), before) << "an import file leaves the voice memory";
    EXPECT_EQ(f.imported(), 1);
    EXPECT_EQ(f.converterUsed(), &CHQ3ToHQ1Converter::instance());
    ASSERT_NE(f.image(), nullptr);
    EXPECT_TRUE(f.checkHeader());
    // What the converter does not write: the voice header text, the file's
    // own bytes between the regions, the directory bytes behind each name
    // as the current voice memory has them.
    EXPECT_EQ(std::memcmp(f.image() + 128, "VOICE DATA", 10), 0);
    EXPECT_EQ(f.image()[20000], hq6[20000]);
    uint32_t size = 0;
    // Entry 5 starts at 608 + 32 * 5 = 768; behind its ten name bytes and four zeros the last 18
    // bytes come from the voice in memory.
    EXPECT_EQ(std::memcmp(f.image() + 608 + 32 * 5 + 14, vm().voicePointer(0, 5, &size) + 14, 18), 0);

    EXPECT_EQ(f.bankVoiceCount(0), 128);
    EXPECT_EQ(f.bankVoiceCount(2), 32);
    EXPECT_EQ(f.bankVoiceCount(5), 64);
    EXPECT_EQ(f.bankVoiceCount(6), 0);
    QString name;
    f.importVoiceName(&name, 0, 3);
    EXPECT_EQ(name, QStringLiteral("HQ6 NORM 3"));
    // The drum and plug-in names lie at their entries' offsets, past the
    // gaps the converters leave behind each directory.
    f.importVoiceName(&name, 2, 2);
    EXPECT_EQ(name, QStringLiteral("HQ6 DRUM"));
    f.importVoiceName(&name, 4, 1);
    EXPECT_EQ(name, QStringLiteral("HQ6 PLUG65"));
    // For a bank or voice out of range the name is set to null, so the text of the call before
    // does not stay in it.
    f.importVoiceName(&name, 7, 0);
    EXPECT_TRUE(name.isNull());
    f.importVoiceName(&name, 2, 32);
    EXPECT_TRUE(name.isNull());

    uint32_t list = 99;
    // The result is the record's place in the image, 286528 + 5072 * 2 = 296672, and list receives
    // the number of the block list to pass to blockAddress.
    const uint8_t* record = f.voiceDataPointer(2, 2, &list);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record - f.image(), 286528 + 5072 * 2);
    EXPECT_EQ(list, 1u);
    EXPECT_EQ(std::memcmp(record, "HQ6 DRUM  ", 10), 0);
    EXPECT_EQ(f.voiceDataPointer(6, 0, &list), nullptr);
    EXPECT_EQ(f.voiceDataPointer(2, 32, &list), nullptr);
    LIBVCEDATA_ADRS a{nullptr, 0};
    ASSERT_NE(f.blockAddress(&a, list, 0)->adrs, nullptr);
    EXPECT_EQ(std::vector<int>(a.adrs, a.adrs + 3), std::vector<int>({0x46, 0x70, 0x00}));
    // Past the end of the list adrs becomes null, while the returned pointer still leads to a, so
    // a caller has to look at adrs.
    EXPECT_EQ(f.blockAddress(&a, list, 999)->adrs, nullptr);

    // Directory records by the entry's position; another bank changes
    // nothing.
    uint8_t record32[32] = {};
    std::memcpy(record32, "NEW NAME  ", 10);
    f.setDirectoryRecord(2, 5, record32);
    f.importVoiceName(&name, 2, 5);
    EXPECT_EQ(name, QStringLiteral("NEW NAME"));
    const std::vector<uint8_t> image(f.image(), f.image() + kImageSize);
    // Bank 6 and drum voice 32 are just out of range and must write nothing; counted on, voice 32
    // would land at 8832 + 32 * 32 = 9856, in the gap behind the drum directory.
    f.setDirectoryRecord(6, 0, record32);
    f.setDirectoryRecord(2, 32, record32);
    EXPECT_EQ(std::vector<uint8_t>(f.image(), f.image() + kImageSize), image);

    // A voice copied across into the user's bank.
    CPrmCtrl* previous = f.setParamController(ctrl());
    EXPECT_EQ(previous, ctrl());
    // Bank 0, voice 3 of the image goes to bank 1, voice 20 of the controller's memory.
    f.copyVoiceToMemory(0, 3, 1, 20, 0);
    EXPECT_EQ(vm().voiceName(1, 20), QStringLiteral("HQ6 NORM 3"));
}

TEST_F(LibraryFile, OwnFileAsImportFileKeepsItsBytes)
{
    const QByteArray file = saved("own.hq1");
    CLibraryFile f(ctrl(), path("own.hq1"));
    ASSERT_TRUE(f.openImportFile());
    EXPECT_EQ(f.imported(), 0);
    EXPECT_EQ(f.converterUsed(), nullptr);
    // With no conversion the image is the file as it stands, while a converted one takes parts
    // from the current memory.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.image()), kImageSize), file);
    QString name;
    f.importVoiceName(&name, 3, 0);
    EXPECT_EQ(name, vm().voiceName(3, 0));
}

TEST_F(LibraryFile, FileTypeOfName)
{
    // The name's last three characters decide, without regard to case: hq7 needs no dot, while
    // a.hq10 ends in q10 and is no type. Types 0 to 4 match CHalvarFileConverter::sourceType, and
    // 5 is hq1 and hq7.
    const struct {
        const char* name;
        int type;
    } cases[] = {
        {"a.hq6", 0}, {"a.hq5", 1}, {"a.hq4", 2}, {"a.hq8", 2}, {"a.hqc", 2}, {"a.hq3", 3},  {"a.hq9", 3},
        {"a.hqb", 3}, {"a.hq2", 4}, {"a.hqa", 4}, {"a.hq1", 5}, {"A.HQ1", 5}, {"hq7", 5},    {"a.hq10", -1},
        {"a.hq0", -1}, {"q1", -1},  {"", -1},     {"x.HqB", 3}, {"lib.txt", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLibraryFile::fileTypeOfName(QString::fromLatin1(c.name)), c.type) << c.name;
}

TEST_F(LibraryFile, FieldText)
{
    EXPECT_EQ(CLibraryFile::fieldText("ABC       ", 10), QStringLiteral("ABC"));
    // The length 7 ends the field before xyz; trailing blanks go and inner ones stay.
    EXPECT_EQ(CLibraryFile::fieldText("A B C  xyz", 7), QStringLiteral("A B C"));
    const QString blank = CLibraryFile::fieldText("          ", 10);
    EXPECT_TRUE(blank.isEmpty());
    // A blank field is an empty text, while null is the answer for a length above 1024.
    EXPECT_FALSE(blank.isNull());
    const std::vector<char> big(1100, 'a');
    EXPECT_EQ(CLibraryFile::fieldText(big.data(), 1024).size(), 1024);
    EXPECT_TRUE(CLibraryFile::fieldText(big.data(), 1025).isNull());
    // 0xE9 is read as Latin-1, not as UTF-8, where it would be no valid character by itself.
    EXPECT_EQ(CLibraryFile::fieldText("\xE9t\xE9 ", 4), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
}

// ---- descriptions other than the shipped one -----------------------------------

class LibraryDescription : public LibraryFile {
protected:
    // A controller for the shipped file with its library sections edited.
    std::unique_ptr<LoadedCtrl> variant(const QByteArray& sections)
    {
        // CLibraryFile is handed a plain pointer to this object's controller, so the caller keeps
        // the returned object for as long as it uses the file object.
        auto c = std::make_unique<LoadedCtrl>(m_defs.write(sections));
        EXPECT_EQ(c->loaded, 1);
        fillVoices(c->ctrl->vceMem(), 1);
        return c;
    }
    static QByteArray edited(const char* from, const char* to)
    {
        QByteArray text = shippedLibrarySections();
        // Without this a text that is not in the sections would leave them unedited, and the test
        // would run on the shipped description.
        EXPECT_TRUE(text.contains(from)) << from;
        text.replace(from, to);
        return text;
    }
    VariantDefinitions m_defs;
};

TEST_F(LibraryDescription, ContainerFormatWithoutItsTemplateRefusesAndItsLowerCaseIsNot)
{
    // The variant's folder holds no template container file.
    auto qbdx = variant(edited("fileSize=522624", "fileSize=522624\r\nfileFormat=QBDX"));
    CLibraryFile container(qbdx->ctrl.get(), path("c.hq1"));
    EXPECT_TRUE(container.wantsContainer());
    EXPECT_FALSE(container.isUsable());
    EXPECT_EQ(container.fileSize(), 0);
    EXPECT_TRUE(container.headerText().isEmpty()) << "the other sections are not read";
    EXPECT_TRUE(container.voiceDataEntries().empty());
    EXPECT_FALSE(container.saveFile());
    EXPECT_FALSE(QFile::exists(path("c.hq1")));
    EXPECT_FALSE(container.openFile());
    EXPECT_FALSE(container.openImportFile());
    QByteArray stream;
    QDataStream out(&stream, QIODevice::WriteOnly);
    EXPECT_FALSE(container.saveToStream(out));

    // The format name is compared with its case: qbdx is not the container format, and the library
    // is used as a plain file.
    auto lower = variant(edited("fileSize=522624", "fileSize=522624\r\nfileFormat=qbdx"));
    CLibraryFile plain(lower->ctrl.get(), path("p.hq1"));
    EXPECT_FALSE(plain.wantsContainer());
    EXPECT_TRUE(plain.isUsable());
    EXPECT_EQ(plain.headerText(), QStringLiteral("CORLISS_TLM Voice Library 1.0"));
    EXPECT_TRUE(plain.saveFile());
}

TEST_F(LibraryDescription, SecondExtraHeaderPassesTheHeaderTest)
{
    auto c = variant(edited("header=CORLISS_TLM Voice Library 1.0",
                            "header=CORLISS_TLM Voice Library 1.0\r\nex_header_size=2\r\n"
                            "0=OLD LIBRARY A\r\n1=OLD LIBRARY B,ignored"));
    CLibraryFile f(c->ctrl.get(), path("x.hq1"));
    ASSERT_TRUE(f.isUsable());
    ASSERT_EQ(f.extraHeaders().size(), 2u);
    EXPECT_EQ(f.extraHeaders()[1], QStringLiteral("OLD LIBRARY B"));
    std::vector<uint8_t> image(kImageSize, 0);
    EXPECT_FALSE(f.checkHeaderAt(image.data()));
    // The second extra header is used so that a check against only the main header and the first
    // extra one would fail.
    std::memcpy(image.data(), "OLD LIBRARY B", 13);
    EXPECT_TRUE(f.checkHeaderAt(image.data()));
    std::memcpy(image.data(), "OLD LIBRARY C", 13);
    EXPECT_FALSE(f.checkHeaderAt(image.data()));
    EXPECT_FALSE(f.checkHeaderAt(nullptr));
}

TEST_F(LibraryDescription, IncompleteDescriptionsAndRegionsOutsideTheImageAreRefused)
{
    // Some limits in numbers: the records end at 522592, beyond 522000; the header's 29 characters
    // do not fit at 522620 in 522624 bytes; a directory of 64 * 32 bytes at 608 + 522000 runs past
    // the end, and so do 64 records with stride 400, ending at 500064 + 25600 = 525664.
    const struct {
        const char* what;
        const char* from;
        const char* to;
    } cases[] = {
        {"image too small for the records", "fileSize=522624", "fileSize=522000"},
        {"header beyond the image", "mem_offset=0\r\n", "mem_offset=522620\r\n"},
        {"directory entry beyond the image", "5=5,64,13376", "5=5,64,522000"},
        {"stride beyond the image", "5=5,64,460352,352,2", "5=5,64,460352,400,2"},
        {"no image", "fileSize=522624", "fileSize=0"},
        {"negative size", "fileSize=522624", "fileSize=-5"},
        {"no voice-data section", "[library_Voice_Data]", "[library_Voice_Data_]"},
        {"a directory row missing", "5=5,64,13376", ""},
        {"no header key", "header=CORLISS", "title=CORLISS"},
    };
    for (const auto& c : cases) {
        auto ctrl = variant(edited(c.from, c.to));
        CLibraryFile f(ctrl->ctrl.get(), path("r.hq1"));
        EXPECT_FALSE(f.isUsable()) << c.what;
        EXPECT_EQ(f.readDescription(), 0) << c.what;
        EXPECT_EQ(f.fileSize(), 0) << c.what;
        EXPECT_FALSE(f.openFile()) << c.what;
        EXPECT_FALSE(f.saveFile()) << c.what;
        EXPECT_FALSE(f.applyToMemory(std::vector<uint8_t>(kImageSize).data())) << c.what;
    }
}

TEST_F(LibraryDescription, UnknownAddressEndsTheVoiceRecord)
{
    // Bank 0 walks a list whose second address the parameter model does not
    // know: only the first block is written and read.
    const QByteArray sections = edited("0=0,128,0,960,0", "0=0,128,0,960,3")
        + "\r\n[BankBlkOdd]\r\nsize=3\r\n0=0,407000\r\n1=0,7F7F7F\r\n2=0,400000\r\n";
    // The extra list is added as number 3, and bank 0's row names it in its last field in place of
    // 0.
    LoadedCtrl odd(m_defs.write(sections, "[bank_block_adrs_list]\r\nsize=3\r\n",
                                "[bank_block_adrs_list]\r\nsize=4\r\n3=BankBlkOdd\r\n"));
    ASSERT_EQ(odd.loaded, 1);
    CVceMem& ovm = odd.ctrl->vceMem();
    fillVoices(ovm, 7);
    uint32_t size = 0;
    const std::vector<uint8_t> voice(ovm.voicePointer(0, 4, &size), ovm.voicePointer(0, 4, &size) + size);

    CLibraryFile f(odd.ctrl.get(), path("odd.hq1"));
    ASSERT_TRUE(f.isUsable());
    ASSERT_TRUE(f.saveFile());
    const QByteArray file = readAll(path("odd.hq1"));
    const char* record = file.constData() + 39712 + 960 * 4;
    // The first block is 82 bytes long; the record's other 878 bytes are zeros in the file, not
    // voice data.
    EXPECT_EQ(std::memcmp(record, voice.data(), 82), 0);
    EXPECT_EQ(QByteArray(record + 82, 960 - 82), QByteArray(960 - 82, '\0'));

    // A new fill tells the two parts apart on reading: bytes 0 to 81 must return to the saved
    // voice, and the rest must keep this fill, not take the zeros of the file.
    fillVoices(ovm, 8);
    const std::vector<uint8_t> other(ovm.voicePointer(0, 4, &size), ovm.voicePointer(0, 4, &size) + size);
    ASSERT_TRUE(f.openFile());
    const uint8_t* now = ovm.voicePointer(0, 4, &size);
    EXPECT_EQ(std::memcmp(now, voice.data(), 82), 0) << "the block before the unknown address is read";
    EXPECT_EQ(std::memcmp(now + 82, other.data() + 82, size - 82), 0) << "the blocks after it are not";
}

} // namespace
