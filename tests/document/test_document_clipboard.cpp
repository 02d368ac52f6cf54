// Voices through the clipboard image, within one memory API and between
// two, and voices of import files: own library files and a sibling
// editor's file.

#include "DocumentFixture.h"

#include "converter_fixture.h"

#include <CLibraryFile.h>

#include <QFile>

#include <cstring>

using namespace doctest;

namespace {

constexpr int kNormalSize = 956;

QByteArray header(int bank, int first, int last)
{
    QByteArray h(4, '\0');
    h[0] = 'u';
    h[1] = static_cast<char>(bank);
    h[2] = static_cast<char>(first);
    h[3] = static_cast<char>(last);
    return h;
}

} // namespace

TEST_F(DocumentTest, VoicesCopiedInOneMemoryApiArePastedEqualInAnother)
{
    CapturingMIDIPort otherPort;
    TestPrefsQuery otherPrefs;
    RecordingServices otherServices;
    HalvarIMemAPI* other = open(otherPort, otherPrefs, otherServices);
    ASSERT_NE(other, nullptr);
    for (int v = 2; v <= 4; ++v)
        fillVoice(0, v, 10 + v, QStringLiteral("CLIP %1").arg(v));
    const QByteArray copied = voiceBytes(0, 2) + voiceBytes(0, 3) + voiceBytes(0, 4);

    ASSERT_TRUE(doc->copyToClipboard(0, 2, 4, nullptr));
    const QByteArray image = clipboardBytes();
    EXPECT_EQ(image, header(0, 2, 4) + copied);
    QByteArray viaData;
    ASSERT_TRUE(doc->getVoiceData(0, 2, 4, viaData));
    EXPECT_EQ(viaData, image);

    HalvarIMemAPIQObject* target = other->document();
    const QByteArray untouched = voiceBytes(other, 1, 0);
    EXPECT_TRUE(target->canPasteFromClipboard(1, 0));
    ASSERT_TRUE(target->pasteFromClipboard(1, 10));
    EXPECT_EQ(voiceBytes(other, 1, 10) + voiceBytes(other, 1, 11) + voiceBytes(other, 1, 12), copied);
    EXPECT_EQ(voiceBytes(other, 1, 0), untouched);
    EXPECT_EQ(nameOf(target, 1, 11), QStringLiteral("CLIP 3"));
    EXPECT_FALSE(target->isVoiceLibraryDirty()) << "the caller marks the library";

    // setVoiceData takes the same image.
    target->setVoiceData(0, 20, image);
    EXPECT_EQ(voiceBytes(other, 0, 21), voiceBytes(0, 3));
    EXPECT_EQ(other->Release(), 0u);
}

TEST_F(DocumentTest, PastingPastTheEndOfABankStoresWhatFits)
{
    fillVoice(0, 0, 1, QStringLiteral("FIRST"));
    fillVoice(0, 1, 2, QStringLiteral("SECOND"));
    ASSERT_TRUE(doc->copyToClipboard(0, 0, 1, nullptr));
    const int last = vm().categoryInfo(0).voiceCount - 1;
    ASSERT_EQ(last, 127);
    const QByteArray nextBank = bankBytes(1);
    const QByteArray before = bankBytes(0);

    EXPECT_TRUE(doc->pasteFromClipboard(0, static_cast<short>(last)));
    EXPECT_EQ(voiceBytes(0, last), voiceBytes(0, 0));
    EXPECT_EQ(bankBytes(0).left(last * kNormalSize), before.left(last * kNormalSize));
    EXPECT_EQ(bankBytes(1), nextBank);
}

TEST_F(DocumentTest, APasteThatStoresNoVoiceFails)
{
    ASSERT_TRUE(doc->copyToClipboard(0, 0, 1, nullptr));
    QByteArray image;
    ASSERT_TRUE(doc->getVoiceData(0, 0, 1, image));
    const QByteArray before = bankBytes(0);
    // A target voice past the bank's last has no size: no record has a
    // place, whether the image holds records or none.
    EXPECT_FALSE(api->synth()->pasteVoices(0, 128, image));
    EXPECT_FALSE(api->synth()->pasteVoices(0, 128, QByteArray("u\0\0\0", 4)));
    EXPECT_EQ(bankBytes(0), before);
}

TEST_F(DocumentTest, VoiceImageBounds)
{
    struct Case {
        short bank, first, last;
        int size; // -1: refused
    } cases[] = {
        {0, 5, 3, -1}, {0, 0, 0, 4 + kNormalSize}, {0, 126, 127, 4 + 2 * kNormalSize}, {0, 127, 128, -1},
        {0, -1, 2, -1}, {2, 0, 0, 4 + 3915},   {3, 0, 1, 4 + 2 * 349},            {99, 0, 0, -1},
    };
    for (const Case& c : cases) {
        QByteArray out("stale");
        const bool ok = doc->getVoiceData(c.bank, c.first, c.last, out);
        EXPECT_EQ(ok, c.size >= 0) << c.bank << ":" << c.first << ".." << c.last;
        if (ok) {
            EXPECT_EQ(out.size(), c.size);
            EXPECT_EQ(out.left(4), header(c.bank, c.first, c.last));
        }
    }
    // A refused range leaves the clipboard empty.
    doc->copyToClipboard(0, 5, 3, nullptr);
    EXPECT_TRUE(clipboardBytes().isEmpty());
    EXPECT_FALSE(doc->copyToClipboard(0, -1, 3, nullptr));
    EXPECT_TRUE(clipboardBytes().isEmpty());
}

TEST_F(DocumentTest, APasteCheckedAgainstTheBankTypeAndTheImage)
{
    const QByteArray normal = bankBytes(0);

    // A drum voice offered to a normal bank.
    ASSERT_TRUE(doc->copyToClipboard(2, 0, 0, nullptr));
    EXPECT_TRUE(doc->canPasteFromClipboard(2, 5));
    EXPECT_FALSE(doc->canPasteFromClipboard(0, 0));
    EXPECT_FALSE(doc->pasteFromClipboard(0, 0)) << "the voice sizes differ";
    EXPECT_EQ(bankBytes(0), normal);
    EXPECT_FALSE(doc->canPasteFromClipboard(99, 0));
    EXPECT_FALSE(doc->pasteFromClipboard(99, 0));

    // Types match, yet the image does not begin as one.
    QByteArray bad = header(1, 0, 0) + voiceBytes(0, 7);
    bad[0] = 'x';
    setClipboardBytes(bad);
    EXPECT_TRUE(doc->canPasteFromClipboard(0, 0));
    EXPECT_FALSE(doc->pasteFromClipboard(0, 0));
    // Truncated, and last before first.
    setClipboardBytes(header(0, 0, 1) + voiceBytes(0, 7));
    EXPECT_FALSE(doc->pasteFromClipboard(0, 0));
    setClipboardBytes(header(0, 3, 2));
    EXPECT_FALSE(doc->pasteFromClipboard(0, 0));
    setClipboardBytes(QByteArray("u"));
    EXPECT_FALSE(doc->canPasteFromClipboard(0, 0));
    EXPECT_FALSE(doc->pasteFromClipboard(0, 0));
    EXPECT_EQ(bankBytes(0), normal);

    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(doc->canPasteFromClipboard(0, 0));
    EXPECT_FALSE(doc->pasteFromClipboard(0, 0));
}

TEST_F(DocumentTest, OwnLibraryFileAsImportFile)
{
    fillVoice(0, 7, 21, QStringLiteral("IN FILE"));
    const QByteArray inFile = voiceBytes(0, 7);
    const QString path = tmpPath(QStringLiteral("own.hq1"));
    ASSERT_TRUE(api->synth()->saveLibraryFile(path));
    fillVoice(0, 7, 22, QStringLiteral("IN MEMORY"));
    const QByteArray library = libraryBytes();

    IHalvarVoiceData::ImportFile file = doc->loadImportFile(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(libraryBytes(), library);
    EXPECT_EQ(doc->importVoiceName(file, 0, 7), QStringLiteral("IN FILE"));
    EXPECT_TRUE(doc->importVoiceName(file, 0, 128).isNull());
    EXPECT_EQ(doc->importBankName(file, 2), doc->bankName(2));
    EXPECT_EQ(doc->importBankType(file, 2), doc->bankType(2));

    // Copied to the clipboard from the file: the library stays as it was.
    ASSERT_TRUE(doc->copyToClipboard(0, 6, 7, file));
    EXPECT_EQ(libraryBytes(), library);
    EXPECT_EQ(clipboardBytes().mid(4 + kNormalSize), inFile);

    EXPECT_TRUE(doc->copyToMainVoices(file, 0, 7, 1, 30, false));
    EXPECT_EQ(voiceBytes(1, 30), inFile);
    EXPECT_FALSE(doc->copyToMainVoices(file, 0, 128, 1, 30, false));
    EXPECT_FALSE(doc->copyToMainVoices(nullptr, 0, 7, 1, 30, false));
    EXPECT_TRUE(boxes.shown.isEmpty());
    doc->closeImportFile(file);
    doc->closeImportFile(nullptr);
}

// A voice without a name is still a voice of the import file: its name is
// empty, and only a number past the bank's end answers the null name, so
// a caller can list a bank to its end. The file's names are blank-padded
// as the voice memory's: a zero or a control byte is one of the name's
// bytes there too, read as the library reads its own voice.
TEST_F(DocumentTest, ImportVoiceNamesAreNullOnlyPastTheBanksEnd)
{
    const VCEMEM_INFO* info = vm().category(0);
    ASSERT_NE(info, nullptr);
    const int count = vm().categoryInfo(0).voiceCount;
    ASSERT_GT(count, 10);
    auto nameBytes = [&](int voice) {
        uint8_t* name = nullptr;
        int size = 0;
        uint8_t range = 0;
        EXPECT_TRUE(vm().voiceDataLocation(0, voice, info->nameAdrs.data(), &name, &size, &range));
        EXPECT_GE(size, int(info->nameLength));
        return name;
    };
    fillVoice(0, 9, 3, QStringLiteral("AFTER"));
    std::memset(nameBytes(4), ' ', info->nameLength); // all blanks
    uint8_t* zeroLed = nameBytes(6);
    zeroLed[0] = 0; // a name whose first byte is a zero
    const QByteArray sent("N\0a\nm\x7F" "e 12", 10);
    std::memcpy(nameBytes(7), sent.constData(), size_t(sent.size()));
    const QString zeroLedName = vm().voiceName(0, 6);
    ASSERT_TRUE(zeroLedName.startsWith(QChar(0)));
    ASSERT_GT(zeroLedName.size(), 1);
    const QString path = tmpPath(QStringLiteral("nameless.hq1"));
    ASSERT_TRUE(api->synth()->saveLibraryFile(path));

    IHalvarVoiceData::ImportFile file = doc->loadImportFile(path);
    ASSERT_NE(file, nullptr);
    struct Case {
        short voice;
        QString name;
        bool null;
    };
    const Case cases[] = {
        {4, QString(), false},
        {6, zeroLedName, false},
        {7, QString::fromLatin1(sent), false},
        {9, QStringLiteral("AFTER"), false},
        {short(count), QString(), true},
    };
    for (const Case& c : cases) {
        const QString name = doc->importVoiceName(file, 0, c.voice);
        EXPECT_EQ(name.isNull(), c.null) << c.voice;
        EXPECT_EQ(name, c.name) << c.voice;
    }
    for (short v = 0; v < count; ++v)
        EXPECT_FALSE(doc->importVoiceName(file, 0, v).isNull()) << v;
    EXPECT_TRUE(doc->importVoiceName(nullptr, 0, 0).isNull());
    EXPECT_TRUE(doc->importVoiceName(file, 0, -1).isNull());
    doc->closeImportFile(file);
}

TEST_F(DocumentTest, SiblingEditorsFileAsImportFile)
{
    using namespace fixture;
    std::vector<uint8_t> hq6 = makeFile(Kind::Hq6, 5);
    std::memcpy(&hq6[26400 + 880 * 3], "SIBLING  3", 10); // normal voice 3
    const QString path = tmpPath(QStringLiteral("sibling.hq6"));
    ASSERT_TRUE(writeFile(path, hq6));
    const QByteArray library = libraryBytes();

    IHalvarVoiceData::ImportFile file = doc->loadImportFile(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(libraryBytes(), library);
    EXPECT_EQ(doc->importVoiceName(file, 0, 3), QStringLiteral("SIBLING  3"));
    ASSERT_TRUE(doc->copyToMainVoices(file, 0, 3, 0, 40, true));
    EXPECT_EQ(nameOf(doc, 0, 40), QStringLiteral("SIBLING  3"));
    EXPECT_EQ(bankBytes(1), library.mid(128 * kNormalSize, 128 * kNormalSize));

    // The file kind has no second normal bank: the import file got the
    // template voice there, named as the template, and a copy from it
    // brings that voice.
    const QByteArray* init = vm().initialData(1);
    ASSERT_NE(init, nullptr);
    const QString templateName = CLibraryFile::fieldText(init->constData(), vm().categoryInfo(1).nameLength);
    EXPECT_FALSE(templateName.trimmed().isEmpty());
    for (short v : {0, 64, 127}) {
        const QString name = doc->importVoiceName(file, 1, v);
        EXPECT_EQ(name, templateName) << v;
        EXPECT_FALSE(name.contains(QChar(0))) << v;
    }
    fillVoice(1, 0, 9, QStringLiteral("PATTERN"));
    const QByteArray pattern = voiceBytes(1, 0);
    ASSERT_TRUE(doc->copyToMainVoices(file, 1, 0, 1, 0, false));
    EXPECT_NE(voiceBytes(1, 0), pattern);
    EXPECT_TRUE(boxes.shown.isEmpty());
    doc->closeImportFile(file);
}

// An import file is taken for what its bytes are, whatever its name
// claims: the banks its kind lacks are filled, the banks it has are kept,
// and its conversion is approximate exactly for the hq4, hq5 and hq6 kinds.
TEST_F(DocumentTest, AnImportFileIsTakenForWhatItsBytesAreNotItsName)
{
    using namespace fixture;
    const QByteArray* init = vm().initialData(1);
    ASSERT_NE(init, nullptr);
    const QString templateName = CLibraryFile::fieldText(init->constData(), vm().categoryInfo(1).nameLength);
    // Each file names voice 100 of the second normal bank where its kind
    // has that bank; an hq6 or hq5 file has none.
    auto named = [](Kind k, size_t at) {
        std::vector<uint8_t> f = makeFile(k, 6);
        std::memcpy(&f[at], "SECOND 100", 10);
        return f;
    };
    fillVoice(1, 100, 30, QStringLiteral("OWN 100"));
    const QString own = tmpPath(QStringLiteral("own.hq1"));
    ASSERT_TRUE(api->synth()->saveLibraryFile(own));
    QFile ownFile(own);
    ASSERT_TRUE(ownFile.open(QIODevice::ReadOnly));
    const QByteArray ownBytes = ownFile.readAll();
    fillVoice(1, 100, 31, QStringLiteral("LIBRARY"));

    struct Case {
        const char* fileName;
        QByteArray bytes;
        QString second100;
        bool approximate;
    };
    auto bytesOf = [](const std::vector<uint8_t>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<int>(v.size()));
    };
    const Case cases[] = {
        {"hq2-named.hq6", bytesOf(named(Kind::Hq2, 8192 + 952 * 228)), QStringLiteral("SECOND 100"), false},
        {"hq6-named.hq2", bytesOf(makeFile(Kind::Hq6, 6)), templateName, true},
        {"plain.hq6", bytesOf(makeFile(Kind::Hq6, 6)), templateName, true},
        {"plain.hq5", bytesOf(makeFile(Kind::Hq5, 6)), templateName, true},
        {"plain.hq4", bytesOf(named(Kind::Hq4, 5632 + 918 * 228)), QStringLiteral("SECOND 100"), true},
        {"hq3-named.hq4", bytesOf(named(Kind::Hq3, 39712 + 960 * 228)), QStringLiteral("SECOND 100"), false},
        {"library-named.hq6", ownBytes, QStringLiteral("OWN 100"), false},
    };
    const QByteArray library = libraryBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        const QString path = tmpPath(QLatin1String(c.fileName));
        ASSERT_TRUE(writeFile(path, c.bytes));
        IHalvarVoiceData::ImportFile file = doc->loadImportFile(path);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(doc->importVoiceName(file, 1, 100), c.second100);
        EXPECT_EQ(doc->importIsApproximate(file), c.approximate);
        doc->closeImportFile(file);
    }
    EXPECT_FALSE(doc->importIsApproximate(nullptr));
    EXPECT_EQ(libraryBytes(), library);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(DocumentTest, ImportFileThatCannotBeOpened)
{
    ASSERT_TRUE(writeFile(tmpPath(QStringLiteral("short.hq6")), QByteArray(100, 'x')));
    const QString names[] = {tmpPath(QStringLiteral("voices.txt")), tmpPath(QStringLiteral("missing.hq1")),
                             tmpPath(QStringLiteral("short.hq6"))};
    const QByteArray library = libraryBytes();
    for (const QString& name : names) {
        boxes.shown.clear();
        EXPECT_EQ(doc->loadImportFile(name), nullptr) << name.toStdString();
        ASSERT_EQ(boxes.shown.size(), 1) << name.toStdString();
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Corliss Editor"));
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Error opening file"));
    }
    EXPECT_EQ(libraryBytes(), library);
}
