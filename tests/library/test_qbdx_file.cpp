// The chunked container form of the library file, on the shipped template
// and a definition file that asks for the form: save and open, the stream
// block, conversion of files with another head, absent chunks, positions
// and names that would leave their places.

#include "library_test_support.h"

#include <CHalvarFileConverter.h>
#include <CLibFileQBDX.h>
#include <HalvarIMemAPIQObject.h>

#include <QBuffer>
#include <QDataStream>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace libtest;

namespace {

constexpr int kHead = 32 + 80; // header and chunk information of the template

// Definition files in one folder with the plug-in files and the template:
// the shipped text with fileFormat=QBDX and further replacements.
class ContainerDefinitions {
public:
    ContainerDefinitions()
    {
        const QString shipped = shippedDefinitionFile();
        const QDir folder = QFileInfo(shipped).absoluteDir();
        m_text = readAll(shipped);
        QDir(m_dir.path()).mkpath(QStringLiteral("PlugIn"));
        for (const QString& f : QDir(folder.filePath(QStringLiteral("PlugIn"))).entryList(QDir::Files))
            QFile::copy(folder.filePath(QStringLiteral("PlugIn/") + f), m_dir.filePath(QStringLiteral("PlugIn/") + f));
        QFile::copy(folder.filePath(QStringLiteral("TLMCORLISS.qbd")), m_dir.filePath(QStringLiteral("TLMCORLISS.qbd")));
    }
    QString write(std::initializer_list<std::pair<const char*, const char*>> edits = {})
    {
        QByteArray text = m_text;
        text.replace("fileSize=522624\r\n", "fileSize=522624\r\nfileFormat=QBDX\r\n");
        for (const auto& [from, to] : edits) {
            EXPECT_TRUE(text.contains(from)) << from;
            text.replace(from, to);
        }
        const QString path = m_dir.filePath(QStringLiteral("container%1.tpm").arg(m_next++));
        EXPECT_TRUE(writeAll(path, text));
        return path;
    }
    QString templatePath() const { return m_dir.filePath(QStringLiteral("TLMCORLISS.qbd")); }
    // Another template beside the shipped one; a definition file names it
    // by replacing the data file's name.
    void writeTemplate(const char* name, const QByteArray& bytes)
    {
        EXPECT_TRUE(writeAll(m_dir.filePath(QString::fromLatin1(name)), bytes));
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_text;
    int m_next = 0;
};

// A converter that takes part in every conversion while armed.
class SpyConverter : public CHalvarFileConverter {
public:
    bool convert(const uint8_t* src, uint32_t srcSize, uint8_t* dst, uint32_t dstSize) override
    {
        if (!armed)
            return false;
        ++calls;
        source.assign(src, src + srcSize);
        target.assign(dst, dst + dstSize);
        if (accept && dstSize > poke)
            dst[poke] ^= 0x11;
        return accept;
    }
    int bankSize(int) override { return 0; }
    void reset(bool arm, bool take)
    {
        armed = arm;
        accept = take;
        poke = 0;
        calls = 0;
        source.clear();
        target.clear();
    }

    bool armed = false;
    bool accept = false;
    uint32_t poke = 0;
    int calls = 0;
    std::vector<uint8_t> source;
    std::vector<uint8_t> target;
};

SpyConverter& spy()
{
    static SpyConverter* s = new SpyConverter;
    return *s;
}

uint32_t be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void putBe32(char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>(v >> (24 - 8 * i));
}

class QbdxFile : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_defs = new ContainerDefinitions;
        s_ctrl = new LoadedCtrl(s_defs->write());
    }
    static void TearDownTestSuite()
    {
        delete s_ctrl;
        delete s_defs;
        s_ctrl = nullptr;
        s_defs = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(s_ctrl->loaded, 1);
        fillVoices(vm(), 1);
        spy().reset(false, false);
    }
    void TearDown() override { spy().armed = false; }
    CPrmCtrl* ctrl() { return s_ctrl->ctrl.get(); }
    CVceMem& vm() { return ctrl()->vceMem(); }
    QString path(const char* name) { return m_dir.filePath(QString::fromLatin1(name)); }
    QByteArray saved(const char* name, CPrmCtrl* c = nullptr)
    {
        CLibraryFile f(c ? c : ctrl(), path(name));
        EXPECT_TRUE(f.saveFile());
        return readAll(path(name));
    }
    // Body position of a chunk in a saved file, from its chunk information.
    static int chunk(const QByteArray& file, const char* id)
    {
        const int at = file.indexOf(id, 33);
        return at > 0 && at < kHead ? int(be32(reinterpret_cast<const uint8_t*>(file.constData()) + at + 4)) + 32 : -1;
    }
    std::unique_ptr<LoadedCtrl> variant(std::initializer_list<std::pair<const char*, const char*>> edits)
    {
        auto c = std::make_unique<LoadedCtrl>(s_defs->write(edits));
        EXPECT_EQ(c->loaded, 1);
        fillVoices(c->ctrl->vceMem(), 1);
        return c;
    }

    static ContainerDefinitions* s_defs;
    static LoadedCtrl* s_ctrl;
    QTemporaryDir m_dir;
};
ContainerDefinitions* QbdxFile::s_defs = nullptr;
LoadedCtrl* QbdxFile::s_ctrl = nullptr;

TEST_F(QbdxFile, DescriptionAndChunksOfTheTemplate)
{
    CLibraryFile f(ctrl(), path("unused"));
    ASSERT_TRUE(f.wantsContainer());
    EXPECT_EQ(f.readDescription(), 1);
    CLibFileQBDX* c = f.container();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->readDescription(), 1);
    const QByteArray tpl = readAll(s_defs->templatePath());
    EXPECT_EQ(f.fileSize(), tpl.size());
    EXPECT_TRUE(f.isUsable());
    EXPECT_TRUE(f.headerText().isEmpty()) << "the flat sections are not read";
    EXPECT_EQ(c->headerSize() + c->chunkInfoSize(), kHead);
    EXPECT_EQ(c->rootListId(), QStringLiteral("VLST"));
    EXPECT_EQ(c->rootValuePosition(), 2u);
    ASSERT_EQ(c->chunkPairs().size(), 3u);
    ASSERT_EQ(c->bankEntries().size(), 6u);
    EXPECT_TRUE(c->hasTemplateHead());
    // Bank k is category k, with the kind's address list as its pair.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(c->bankEntries()[k].pair, vm().categoryInfo(k).templ) << k;

    ASSERT_TRUE(c->allocImage());
    c->readTemplate();
    EXPECT_TRUE(c->checkHeader());
    const struct {
        const char* id;
        int body;
    } cases[] = {
        {"VLST", chunk(tpl, "VLST")}, {"DTPL", chunk(tpl, "DTPL")}, {"NMNO", chunk(tpl, "NMNO")},
        {"UNDO", -1}, {"NMN", -1}, {"DTNOX", -1}, {"XXXX", -1},
    };
    for (const auto& t : cases)
        EXPECT_EQ(c->findChunk(QString::fromLatin1(t.id)), t.body) << t.id;
    EXPECT_GT(cases[0].body, kHead);
    c->freeImage();
}

TEST_F(QbdxFile, EntryDirectlyAfterTheHeaderIsNeverFound)
{
    // One byte more of header: the root list's entry now starts at the
    // header's end, where no entry is searched.
    auto c = variant({{"FileHeaderSize=32", "FileHeaderSize=33"}});
    CLibraryFile f(c->ctrl.get(), path("shifted.hq1"));
    ASSERT_NE(f.container(), nullptr);
    ASSERT_TRUE(f.container()->allocImage());
    f.container()->readTemplate();
    EXPECT_EQ(f.container()->findChunk(QStringLiteral("VLST")), -1);
    f.container()->freeImage();
    ASSERT_TRUE(f.saveFile());
    EXPECT_EQ(readAll(path("shifted.hq1")), readAll(s_defs->templatePath())) << "nothing found, nothing written";
}

TEST_F(QbdxFile, EveryEntryStartingInsideTheChunkInformationIsSearched)
{
    // Header 32 and chunk information 80: the last entry starts at 105 and
    // its offset ends at 112, the first byte of the first chunk ("V" 0x56).
    const QByteArray shipped = readAll(s_defs->templatePath());
    QByteArray last = shipped;
    last.replace(105, 4, "ABCD");
    s_defs->writeTemplate("last.qbd", last);
    // The same, cut inside that entry: it cannot be read whole.
    QByteArray cut = last.left(111);
    cut.replace(97, 8, QByteArray("WXYZ\0\0\0\x10", 8));
    s_defs->writeTemplate("cut.qbd", cut);
    const struct {
        const char* tpl;
        const char* id;
        int body;
    } cases[] = {
        {"last.qbd", "ABCD", 118},
        {"cut.qbd", "WXYZ", 48},
        {"cut.qbd", "ABCD", -1},
    };
    for (const auto& t : cases) {
        auto c = variant({{"DataFile=TLMCORLISS.qbd", (std::string("DataFile=") + t.tpl).c_str()}});
        CLibraryFile f(c->ctrl.get(), path("unused"));
        ASSERT_NE(f.container(), nullptr);
        ASSERT_TRUE(f.container()->allocImage()) << t.tpl;
        f.container()->readTemplate();
        EXPECT_EQ(f.container()->findChunk(QString::fromLatin1(t.id)), t.body) << t.tpl << " " << t.id;
        f.container()->freeImage();
    }
}

TEST_F(QbdxFile, SavedContainerOpensToTheSameVoices)
{
    const Memory before = snapshot(vm());
    const QByteArray first = saved("a.hq1");
    const QByteArray tpl = readAll(s_defs->templatePath());
    ASSERT_EQ(first.size(), tpl.size());
    EXPECT_EQ(first.left(kHead), tpl.left(kHead));

    // Every name twice: from byte 16 of consecutive root-list records, from
    // byte 0 of the bank's records in its name chunk; the category value at
    // byte 2 of the root-list record.
    const auto* bytes = reinterpret_cast<const uint8_t*>(first.constData());
    const int root = chunk(first, "VLST");
    const int plugNames = chunk(first, "NMPL");
    const int firstOfBank[] = {0, 128, 256, 288, 352, 416};
    for (int k : {0, 3, 5}) {
        QString name;
        ctrl()->voiceHeaderText(name, vm().categoryInfo(k).templ, k, 0, 1);
        const QByteArray text = name.toLatin1().leftJustified(10, ' ');
        const uint8_t* rec = bytes + root + 32 * (firstOfBank[k] + 1);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(rec + 16), 10), text) << k;
        EXPECT_EQ(rec[26], 0) << k;
        uint8_t value[256] = {};
        ASSERT_TRUE(ctrl()->voiceHeaderValue(vm().categoryInfo(k).templ, k, 2, 1, value));
        EXPECT_EQ(rec[2], value[0]) << k;
        if (k >= 3) {
            const uint8_t* n = bytes + plugNames + 32 * ((k - 3) * 64 + 1);
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(n), 10), text) << k;
            EXPECT_EQ(n[16], k) << "the template's bytes behind the name stay";
        }
    }

    fillVoices(vm(), 2);
    CLibraryFile f(ctrl(), path("a.hq1"));
    ASSERT_TRUE(f.openFile());
    EXPECT_EQ(f.imported(), 0);
    EXPECT_TRUE(snapshot(vm()) == before);
    EXPECT_EQ(saved("b.hq1"), first);
}

TEST_F(QbdxFile, StreamBlockRoundTripAndShortBlockLeavesTheStreamReadable)
{
    const Memory before = snapshot(vm());
    QByteArray stream;
    {
        QDataStream s(&stream, QIODevice::WriteOnly);
        CLibraryFile f(ctrl(), QStringLiteral("saveViaStream"));
        ASSERT_TRUE(f.saveToStream(s));
    }
    const int size = CLibraryFile(ctrl(), QString()).fileSize();
    ASSERT_EQ(stream.size(), 4 + size);

    // A block one byte short, then the good block and a marker behind it.
    QByteArray two;
    {
        QDataStream s(&two, QIODevice::WriteOnly);
        s.writeBytes(stream.constData() + 4, static_cast<uint>(size - 1));
        s.writeRawData(stream.constData(), stream.size());
        s << quint32(0xC0FFEE);
    }
    fillVoices(vm(), 3);
    const Memory other = snapshot(vm());
    QDataStream in(two);
    CLibraryFile f(ctrl(), QStringLiteral("loadViaStream"));
    std::vector<uint8_t> image(static_cast<size_t>(size), 0xAA);
    EXPECT_FALSE(f.loadFromStream(in, image.data()));
    EXPECT_EQ(image[0], 0xAA) << "the short block is not read";
    EXPECT_TRUE(snapshot(vm()) == other);
    ASSERT_TRUE(f.loadFromStream(in, image.data()));
    ASSERT_TRUE(f.applyToMemory(image.data()));
    EXPECT_TRUE(snapshot(vm()) == before);
    quint32 marker = 0;
    in >> marker;
    EXPECT_EQ(marker, 0xC0FFEEu);

    // A whole block whose head is not the template's is read but refused.
    image[40] ^= 1;
    fillVoices(vm(), 3);
    EXPECT_FALSE(f.applyToMemory(image.data()));
    EXPECT_TRUE(snapshot(vm()) == other);
}

TEST_F(QbdxFile, AStreamThatTakesNoBlockIsAFailedSave)
{
    QByteArray bytes;
    QBuffer readOnly(&bytes);
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    QDataStream out(&readOnly);
    CLibraryFile f(ctrl(), QStringLiteral("saveViaStream"));
    ASSERT_NE(f.container(), nullptr);
    EXPECT_FALSE(f.saveToStream(out));
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(QbdxFile, ARootValuePositionPastTheRecordsFirstHalfWritesNothing)
{
    // Position 0 writes no value; 16 lies in the name half, cleared right
    // after; 40 would be byte 8 of the next record.
    auto none = variant({{"root=VoiceList,VLST,2", "root=VoiceList,VLST,0"}});
    const QByteArray plain = saved("none.hq1", none->ctrl.get());
    for (const char* root : {"root=VoiceList,VLST,16", "root=VoiceList,VLST,40"}) {
        auto c = variant({{"root=VoiceList,VLST,2", root}});
        EXPECT_EQ(saved("far.hq1", c->ctrl.get()), plain) << root;
    }
}

TEST_F(QbdxFile, HeadDifferingByOneByteGoesToConversion)
{
    const QByteArray good = saved("good.hq1");
    // The first and last byte of the head, then the first byte after it.
    for (int at : {0, kHead - 1, kHead}) {
        for (bool accept : {false, true}) {
            SCOPED_TRACE(testing::Message() << "byte " << at << (accept ? " accepted" : " declined"));
            QByteArray file = good;
            file[at] = static_cast<char>(file[at] ^ 0x40);
            ASSERT_TRUE(writeAll(path("head.hq1"), file));
            fillVoices(vm(), 4);
            const Memory current = snapshot(vm());
            spy().reset(true, accept);
            // A byte of voice 0 of the first bank, in the template filled
            // from voice memory.
            spy().poke = static_cast<uint32_t>(be32(reinterpret_cast<const uint8_t*>(good.constData())
                                                    + chunk(good, "DTNO") + 8)
                                               + chunk(good, "DTNO") - 32 + 20);
            CLibraryFile f(ctrl(), path("head.hq1"));
            const bool opened = f.openFile();
            if (at == kHead) {
                // The head is the template's: opened as a container.
                EXPECT_TRUE(opened);
                EXPECT_EQ(spy().calls, 0);
                continue;
            }
            EXPECT_EQ(opened, accept);
            ASSERT_EQ(spy().calls, 1);
            EXPECT_TRUE(spy().source == std::vector<uint8_t>(file.begin(), file.end()));
            EXPECT_EQ(spy().target.size(), good.size());
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(spy().target.data()), kHead), good.left(kHead))
                << "conversion starts from the template";
            EXPECT_EQ(f.imported(), accept ? 1 : 0);
            EXPECT_EQ(f.converterUsed(), accept ? &spy() : nullptr);
            Memory expected = current;
            if (accept)
                expected[0][20] ^= 0x11;
            EXPECT_TRUE(snapshot(vm()) == expected);
        }
    }
}

TEST_F(QbdxFile, BankWhoseDataChunkIsAbsentIsSkipped)
{
    // The drum pair's data chunk is the listed-but-absent one.
    auto c = variant({{"1=NMDR,DTDR", "1=NMDR,UNDO"}});
    CVceMem& cvm = c->ctrl->vceMem();
    const Memory before = snapshot(cvm);
    const QByteArray file = saved("absent.hq1", c->ctrl.get());
    const QByteArray tpl = readAll(s_defs->templatePath());
    ASSERT_EQ(file.size(), tpl.size());
    const int drum = chunk(tpl, "DTDR");
    EXPECT_EQ(file.mid(drum, 32 * 32 + 3915), tpl.mid(drum, 32 * 32 + 3915)) << "drum data not written";

    fillVoices(cvm, 5);
    Memory expected = before;
    const Memory changed = snapshot(cvm);
    // Drum bank: entries 256 to 287 of the snapshot.
    for (int i = 256; i < 288; ++i)
        expected[i] = changed[i];
    CLibraryFile f(c->ctrl.get(), path("absent.hq1"));
    ASSERT_TRUE(f.openFile());
    EXPECT_TRUE(snapshot(cvm) == expected);

    CLibraryFile imp(c->ctrl.get(), path("absent.hq1"));
    ASSERT_TRUE(imp.openImportFile());
    uint32_t list = 99;
    EXPECT_EQ(imp.voiceDataPointer(2, 0, &list), nullptr);
    EXPECT_EQ(list, 1u);
    EXPECT_NE(imp.voiceDataPointer(3, 0, &list), nullptr);
    imp.copyVoiceToMemory(2, 1, 2, 0, 0);
    EXPECT_TRUE(snapshot(cvm) == expected);
    QString name;
    imp.importVoiceName(&name, 2, 0);
    EXPECT_FALSE(name.isNull()) << "the names chunk is there";
}

// A bank whose names chunk is listed but absent still has its voices: the
// document names each of them with an empty name, and only a number past
// the bank's end with the null one, so the import window lists them all.
TEST_F(QbdxFile, BankWhoseNamesChunkIsAbsentKeepsItsVoicesListable)
{
    auto c = variant({{"1=NMDR,DTDR", "1=UNDO,DTDR"}});
    saved("nonames.hq1", c->ctrl.get());
    CLibraryFile imp(c->ctrl.get(), path("nonames.hq1"));
    ASSERT_TRUE(imp.openImportFile());
    const int count = imp.bankVoiceCount(2);
    ASSERT_GT(count, 0);
    QString name = QStringLiteral("x");
    imp.importVoiceName(&name, 2, 0);
    ASSERT_TRUE(name.isNull()) << "the file has no name for it";

    HalvarIMemAPIQObject doc(nullptr);
    for (short v = 0; v < count; ++v) {
        const QString n = doc.importVoiceName(&imp, 2, v);
        EXPECT_FALSE(n.isNull()) << v;
        EXPECT_TRUE(n.isEmpty()) << v;
    }
    EXPECT_TRUE(doc.importVoiceName(&imp, 2, short(count)).isNull());
    imp.importVoiceName(&name, 3, 0);
    EXPECT_EQ(doc.importVoiceName(&imp, 3, 0), name) << "another bank keeps its names";
}

TEST_F(QbdxFile, DataPositionsFromTheFileStayInsideTheImage)
{
    const QByteArray good = saved("good.hq1");
    const int records = chunk(good, "DTNO");
    const int origin = records - 32;
    const int size = good.size();
    const struct {
        uint32_t position;
        const char* what;
    } cases[] = {
        {0xFFFFFFF0u, "far outside"},
        {static_cast<uint32_t>(size - origin), "at the end"},
        {static_cast<uint32_t>(size - origin - 5), "first block leaves the image"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        QByteArray file = good;
        putBe32(file.data() + records + 8, t.position); // bank 0 voice 0
        ASSERT_TRUE(writeAll(path("bad.hq1"), file));
        fillVoices(vm(), 6);
        const Memory current = snapshot(vm());
        CLibraryFile f(ctrl(), path("bad.hq1"));
        ASSERT_TRUE(f.openFile());
        const Memory after = snapshot(vm());
        EXPECT_TRUE(after[0] == current[0]) << "voice 0 untouched";
        EXPECT_FALSE(after[1] == current[1]) << "voice 1 read";

        CLibraryFile imp(ctrl(), path("bad.hq1"));
        ASSERT_TRUE(imp.openImportFile());
        uint32_t list = 0;
        EXPECT_EQ(imp.voiceDataPointer(0, 0, &list), nullptr);
        EXPECT_NE(imp.voiceDataPointer(0, 1, &list), nullptr);
        imp.copyVoiceToMemory(0, 0, 0, 5, 0);
        EXPECT_TRUE(snapshot(vm())[5] == after[5]);
    }
}

TEST_F(QbdxFile, NameLongerThanItsFieldIsCutToTheField)
{
    // Normal voices with 24-character names and a name length of 24.
    auto c = variant({{"0=1,3,0,407000,407000,10,0,Name", "0=1,3,0,407000,407000,24,0,Name"},
                      {"voice_name_adrs=0,407000,10,0", "voice_name_adrs=0,407000,24,0"}});
    CVceMem& cvm = c->ctrl->vceMem();
    ASSERT_EQ(cvm.categoryInfo(0).nameLength, 24u);
    for (int v = 0; v < 2; ++v) {
        uint8_t* name = nullptr;
        int left = 0;
        const uint8_t adrs[] = {0x40, 0x70, 0x00};
        ASSERT_TRUE(cvm.voiceDataLocation(0, v, adrs, &name, &left, nullptr));
        ASSERT_GE(left, 24);
        std::memcpy(name, v ? "SHORT                   " : "ABCDEFGHIJKLMNOPQRSTUVWX", 24);
    }
    const QByteArray file = saved("long.hq1", c->ctrl.get());
    const QByteArray tpl = readAll(s_defs->templatePath());
    const int root = chunk(file, "VLST");
    const int names = chunk(file, "NMNO");
    EXPECT_EQ(file.mid(root + 16, 16), QByteArray("ABCDEFGHIJKLMNOP"));
    // The next record keeps its bytes (but the category value at byte 2).
    EXPECT_EQ(file.mid(root + 32, 2), tpl.mid(root + 32, 2));
    EXPECT_EQ(file.mid(root + 35, 13), tpl.mid(root + 35, 13));
    EXPECT_EQ(file.mid(root + 32 + 16, 16), QByteArray("SHORT           ")) << "padding stops at the field";
    EXPECT_EQ(file.mid(names, 16), QByteArray("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(file.mid(names + 16, 16), tpl.mid(names + 16, 16));

    CLibraryFile imp(c->ctrl.get(), path("long.hq1"));
    ASSERT_TRUE(imp.openImportFile());
    QString name;
    imp.importVoiceName(&name, 0, 0);
    EXPECT_EQ(name, QStringLiteral("ABCDEFGHIJKLMNOP"));
    imp.importVoiceName(&name, 0, 1);
    EXPECT_EQ(name, QStringLiteral("SHORT"));
}

TEST_F(QbdxFile, ContainerOfAnotherLengthIsReadAsFarAsTheImageGoes)
{
    const QByteArray good = saved("good.hq1");
    const struct {
        const char* what;
        QByteArray bytes;
        QByteArray as;
    } cases[] = {
        {"one byte short", good.left(good.size() - 1), good.left(good.size() - 1) + QByteArray(1, '\0')},
        {"with a tail", good + QByteArray(3, '\0'), good},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeAll(path("as.hq1"), c.as));
        fillVoices(vm(), 7);
        CLibraryFile whole(ctrl(), path("as.hq1"));
        ASSERT_TRUE(whole.openFile()) << c.what;
        const Memory expected = snapshot(vm());
        ASSERT_TRUE(writeAll(path("len.hq1"), c.bytes));
        fillVoices(vm(), 7);
        CLibraryFile f(ctrl(), path("len.hq1"));
        EXPECT_TRUE(f.openFile()) << c.what;
        EXPECT_TRUE(snapshot(vm()) == expected) << c.what;
        CLibraryFile imp(ctrl(), path("len.hq1"));
        EXPECT_TRUE(imp.openImportFile()) << c.what;
    }
}

// A container cut short tells which banks it did not hold whole, so that
// the musician can be told; a whole one tells nothing.
TEST_F(QbdxFile, AContainerCutShortNamesTheBanksItDoesNotHoldWhole)
{
    const QByteArray good = saved("good.hq1");
    CLibraryFile whole(ctrl(), path("good.hq1"));
    ASSERT_TRUE(whole.openFile());
    EXPECT_FALSE(whole.shortfall().isShort());

    const int plugNames = chunk(good, "NMPL") - 32;
    const int drumData = chunk(good, "DTDR");
    ASSERT_GT(plugNames, drumData);
    // Voice 6 of the drum bank: where its record says its blocks start.
    const int drumVoice5 =
        drumData - 32 + int(be32(reinterpret_cast<const uint8_t*>(good.constData()) + drumData + 32 * 5 + 8));
    const struct {
        const char* what;
        int length;
        std::vector<std::pair<int, int>> banks;
    } cases[] = {
        {"before the plug-in banks' names", plugNames, {{3, 0}, {4, 0}, {5, 0}}},
        {"inside the drum bank's records", drumData + 32 * 5 + 4, {{2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {"inside a drum voice's blocks", drumVoice5 + 10, {{2, 5}, {3, 0}, {4, 0}, {5, 0}}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeAll(path("cut.hq1"), good.left(c.length)));
        CLibraryFile f(ctrl(), path("cut.hq1"));
        ASSERT_TRUE(f.openFile()) << c.what;
        EXPECT_EQ(f.shortfall().fileBytes, c.length) << c.what;
        EXPECT_EQ(f.shortfall().libraryBytes, good.size()) << c.what;
        EXPECT_EQ(f.shortfall().banks, c.banks) << c.what;
    }
}

TEST_F(QbdxFile, UnknownAddressEndsTheBank)
{
    // The normal banks' list names, as its second address, one the
    // parameter model does not know.
    auto c = variant({{"[BankBlkNormal]\r\nsize=32\r\n0=0,407000\r\n1=0,400000\r\n",
                       "[BankBlkNormal]\r\nsize=32\r\n0=0,407000\r\n1=0,7F7F7F\r\n"}});
    CVceMem& cvm = c->ctrl->vceMem();
    fillVoices(cvm, 3);
    const QByteArray file = saved("odd.hq1", c->ctrl.get());
    const QByteArray tpl = readAll(s_defs->templatePath());
    ASSERT_EQ(file.size(), tpl.size());
    const int body = chunk(tpl, "DTNO");
    ASSERT_GT(body, 0);
    const auto* t = reinterpret_cast<const uint8_t*>(tpl.constData());
    auto position = [&](int v) { return body - 32 + int(be32(t + body + 32 * v + 8)); };
    const uint8_t first[3] = {0x40, 0x70, 0x00};
    auto block = [&](int voice) {
        uint8_t* data = nullptr;
        int size = 0;
        EXPECT_TRUE(cvm.voiceDataLocation(0, voice, first, &data, &size, nullptr));
        return QByteArray(reinterpret_cast<const char*>(data), size);
    };
    const QByteArray voice0 = block(0);
    ASSERT_FALSE(voice0.isEmpty());
    EXPECT_EQ(file.mid(position(0), voice0.size()), voice0) << "the block before the unknown address is written";
    EXPECT_EQ(file.mid(position(1), voice0.size()), tpl.mid(position(1), voice0.size()))
        << "the bank ends there: the next voice keeps the template's bytes";
    ASSERT_NE(block(1), tpl.mid(position(1), voice0.size()));

    fillVoices(cvm, 4);
    const QByteArray voice1 = block(1);
    CLibraryFile f(c->ctrl.get(), path("odd.hq1"));
    ASSERT_TRUE(f.openFile());
    EXPECT_EQ(block(0), voice0) << "read back up to the unknown address";
    EXPECT_EQ(block(1), voice1) << "the voices after it are not read";
}

} // namespace
