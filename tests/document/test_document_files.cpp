// New, open and save of the voice library with the save question, their
// failures, and the current file name.

#include "DocumentFixture.h"

#include "converter_fixture.h"

#include <CLibraryFile.h>

#include <cstring>
#include <functional>
#include <ostream>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace doctest;

namespace {

const QString kQuestion = QStringLiteral("Voice Library: Save the modified Voice Library?");
const QString kOpenError = QStringLiteral("Corliss Editor: Error opening file");
const QString kSaveError = QStringLiteral("Corliss Editor: Error saving file");
const QString kApproximate = QStringLiteral("Corliss Editor: %1\nWaves and envelope times converted approximately.");

} // namespace

class FileCommands : public DocumentTest {
protected:
    // A modified library: a voice stored from the edit buffer.
    void modify()
    {
        fillVoice(0, 1, 71, QStringLiteral("MODIFIED"));
        ASSERT_TRUE(doc->loadToEditBuffer(0, 1, false));
        ASSERT_TRUE(doc->storeEditBuffer(0, 9));
        ASSERT_TRUE(doc->isVoiceLibraryDirty());
        log->clear();
        services.opened.clear();
    }
    QString saved() const { return tmpPath(QStringLiteral("saved.hq1")); }
};

TEST_F(FileCommands, SaveThenOpenRestoresTheVoices)
{
    fillVoice(0, 7, 31, QStringLiteral("SAVED 0 7"));
    fillVoice(2, 3, 32, QStringLiteral("SAVED 2 3"));
    doc->setVoiceLibraryDirty(true);
    const QByteArray library = libraryBytes();

    doc->fileSave(saved());
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_FALSE(doc->isVoiceLibraryDirty());
    EXPECT_EQ(doc->getCurrentFileName(), saved());
    EXPECT_TRUE(log->inOrder({"voiceLibrarySaved", "currentFileNameChanged(" + saved() + ")"}))
        << log->entries.join(' ').toStdString();
    ASSERT_TRUE(QFileInfo::exists(saved()));

    fillVoice(0, 7, 33, QStringLiteral("CHANGED"));
    fillVoice(2, 3, 34, QStringLiteral("CHANGED"));
    doc->setCurrentFileName(QString());
    log->clear();

    doc->fileOpen(saved(), false);
    EXPECT_TRUE(boxes.shown.isEmpty()) << "a clean library opens without a question";
    EXPECT_EQ(libraryBytes(), library);
    EXPECT_FALSE(doc->isVoiceLibraryDirty());
    EXPECT_EQ(doc->getCurrentFileName(), saved());
    EXPECT_TRUE(log->inOrder({"currentFileNameChanged(" + saved() + ")", "voiceLibraryOpened", "editBufferLoaded(-1,-1)"}))
        << log->entries.join(' ').toStdString();
    EXPECT_EQ(doc->todoItem(), HalvarIMemAPIQObject::TODO_NOTHING);
}

// A library file cut short opens with what it holds (the rest zero), and
// the musician is told once which banks it lacks; a whole file says nothing
// (the test above).
TEST_F(FileCommands, ALibraryFileCutShortOpensAndNamesTheBanksItLacks)
{
    fillVoice(0, 7, 31, QStringLiteral("KEPT 0 7"));
    fillVoice(1, 4, 35, QStringLiteral("KEPT 1 4"));
    fillVoice(1, 5, 36, QStringLiteral("LOST 1 5"));
    doc->fileSave(saved());
    ASSERT_TRUE(boxes.shown.isEmpty());
    const QByteArray kept0 = bankBytes(0);
    const QByteArray kept14 = voiceBytes(1, 4);

    // Cut inside voice 6 of bank 2 (index 1, voice 5).
    CLibraryFile layout(ctrl(), saved());
    const VOICEDATA_DATA& e = layout.voiceDataEntries().at(1);
    const qint64 cut = layout.voiceDataOffset() + e.offset + 5 * qint64(e.stride) + 10;
    QFile f(saved());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    const QString shortPath = tmpPath(QStringLiteral("cut.hq1"));
    ASSERT_TRUE(writeFile(shortPath, whole.left(cut)));

    doc->fileOpen(shortPath, false);
    ASSERT_EQ(boxes.shown.size(), 1) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
    const QString text = boxes.shown[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("\"cut.hq1\" is shorter than a voice library"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("holds %1 of %2 bytes").arg(cut).arg(whole.size()))) << text.toStdString();
    QStringList lacking{QStringLiteral("%1 from voice 6 on").arg(doc->bankName(1).trimmed())};
    for (short b = 2; b < 6; ++b)
        lacking << doc->bankName(b).trimmed();
    EXPECT_TRUE(text.endsWith(lacking.join(QStringLiteral(", ")) + QLatin1Char('.'))) << text.toStdString();
    EXPECT_FALSE(text.contains(doc->bankName(0).trimmed() + QLatin1Char(','))) << "bank 1 is whole";

    // What the file holds is opened; the file is the current one.
    EXPECT_EQ(bankBytes(0), kept0);
    EXPECT_EQ(voiceBytes(1, 4), kept14);
    EXPECT_EQ(voiceBytes(1, 6), QByteArray(voiceBytes(1, 6).size(), '\0'));
    EXPECT_EQ(doc->getCurrentFileName(), shortPath);
}

struct Answer {
    QMessageBox::StandardButton button;
    bool dirtyAfter;
    bool newDoc;
    int todo;
    bool saveDialog;
};

// Test names carry the answer, not the case's bytes.
void PrintTo(const Answer& a, std::ostream* os)
{
    *os << (a.button == QMessageBox::Yes ? "Yes" : a.button == QMessageBox::No ? "No" : "Cancel");
}

class SaveQuestion : public FileCommands, public ::testing::WithParamInterface<Answer> {};

TEST_P(SaveQuestion, BeforeANewLibrary)
{
    const Answer& a = GetParam();
    const QByteArray fresh = libraryBytes();
    doc->setCurrentFileName(saved());
    modify();
    ASSERT_FALSE(libraryBytes() == fresh);
    // Left from an earlier question: only Yes replaces it.
    doc->setTodoItem(HalvarIMemAPIQObject::TODO_OPEN);
    const QByteArray library = libraryBytes();
    boxes.answers = {a.button};

    doc->fileNew();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.texts()[0], kQuestion);
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.shown[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(doc->isVoiceLibraryDirty(), a.dirtyAfter);
    EXPECT_EQ(log->contains("newDoc"), a.newDoc);
    EXPECT_EQ(static_cast<int>(doc->todoItem()), a.todo);
    EXPECT_EQ(services.opened, a.saveDialog ? QList<RecordingServices::Opened>{dialogsEditor(15)}
                                            : QList<RecordingServices::Opened>{});
    if (a.newDoc) {
        EXPECT_TRUE(libraryBytes() == fresh) << "a new library has the initial voices";
        EXPECT_TRUE(doc->getCurrentFileName().isEmpty());
        EXPECT_TRUE(log->inOrder({"newDoc", "currentFileNameChanged()"}));
    } else {
        EXPECT_EQ(doc->getCurrentFileName(), saved());
        EXPECT_EQ(libraryBytes(), library);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveQuestion,
                         ::testing::Values(Answer{QMessageBox::No, false, true, 2, false},
                                           Answer{QMessageBox::Yes, true, false, 1, true},
                                           Answer{QMessageBox::Cancel, true, false, 2, false}));

TEST_F(FileCommands, SavingOnRequestCarriesOutTheNewLibrary)
{
    modify();
    boxes.answers = {QMessageBox::Yes};
    doc->fileNew();
    ASSERT_EQ(doc->todoItem(), HalvarIMemAPIQObject::TODO_NEW);

    // What the save dialog does once the user chose a name.
    doc->fileSave(saved());
    EXPECT_EQ(boxes.shown.size(), 1) << "saved: no second question";
    EXPECT_TRUE(log->inOrder({"voiceLibrarySaved", "newDoc", "currentFileNameChanged()"}))
        << log->entries.join(' ').toStdString();
    EXPECT_FALSE(doc->isVoiceLibraryDirty());
    EXPECT_TRUE(doc->getCurrentFileName().isEmpty());
    EXPECT_EQ(doc->todoItem(), HalvarIMemAPIQObject::TODO_NOTHING);
    EXPECT_TRUE(QFileInfo::exists(saved()));
}

TEST_F(FileCommands, SavingOnRequestCarriesOutTheRememberedOpen)
{
    fillVoice(0, 7, 41, QStringLiteral("OTHER FILE"));
    ASSERT_TRUE(api->synth()->saveLibraryFile(tmpPath(QStringLiteral("other.hq1"))));
    const QByteArray other = voiceBytes(0, 7);
    fillVoice(0, 7, 42, QStringLiteral("EDITED"));
    modify();
    boxes.answers = {QMessageBox::Yes};
    doc->fileOpen(tmpPath(QStringLiteral("other.hq1")), false);
    EXPECT_EQ(doc->todoItem(), HalvarIMemAPIQObject::TODO_OPEN);
    EXPECT_FALSE(log->contains("voiceLibraryOpened"));

    doc->fileSave(saved());
    EXPECT_TRUE(log->inOrder({"voiceLibrarySaved", "voiceLibraryOpened"})) << log->entries.join(' ').toStdString();
    EXPECT_EQ(voiceBytes(0, 7), other);
    EXPECT_EQ(doc->getCurrentFileName(), tmpPath(QStringLiteral("other.hq1")));
    EXPECT_EQ(doc->todoItem(), HalvarIMemAPIQObject::TODO_NOTHING);
}

TEST_F(FileCommands, ASaveThatFailsKeepsTheDocumentDirty)
{
    // A regular file as folder: no one can write below it, root neither.
    ASSERT_TRUE(writeFile(tmpPath(QStringLiteral("afile")), QByteArray("x")));
    const QString bad = tmpPath(QStringLiteral("afile/x.hq1"));
    doc->setCurrentFileName(saved());
    modify();

    doc->fileSave(bad);
    EXPECT_EQ(boxes.texts(), QStringList{kSaveError});
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Information);
    EXPECT_TRUE(doc->isVoiceLibraryDirty());
    EXPECT_FALSE(log->contains("voiceLibrarySaved"));
    EXPECT_EQ(doc->getCurrentFileName(), saved());

    // Saving was asked for a new library: that still follows, and asks
    // again since the library is still modified.
    boxes.shown.clear();
    boxes.answers = {QMessageBox::Yes, QMessageBox::Cancel};
    doc->fileNew();
    ASSERT_EQ(doc->todoItem(), HalvarIMemAPIQObject::TODO_NEW);
    doc->fileSave(bad);
    EXPECT_EQ(boxes.texts(), (QStringList{kQuestion, kSaveError, kQuestion}));
    EXPECT_TRUE(doc->isVoiceLibraryDirty());
    EXPECT_FALSE(log->contains("newDoc"));
    EXPECT_EQ(doc->todoItem(), HalvarIMemAPIQObject::TODO_NOTHING);
}

TEST_F(FileCommands, OpeningALibraryFileClearsPartSoloAndMute)
{
    doc->fileSave(saved());
    ASSERT_TRUE(QFileInfo::exists(saved()));
    ctrl()->setPartMute(3, 1, false);
    ctrl()->setPartSolo(5, 1, false);
    ASSERT_TRUE(ctrl()->isPartMuted(3));
    // The file carries no part states: none survive the open.
    EXPECT_TRUE(api->synth()->openLibraryFile(saved()));
    EXPECT_FALSE(ctrl()->isPartMuted(3));
    EXPECT_FALSE(ctrl()->isPartSoloed(5));
    // A failed open took nothing in: it fails, and the states stay.
    ctrl()->setPartMute(3, 1, false);
    ASSERT_TRUE(writeFile(tmpPath(QStringLiteral("broken.hq1")), QByteArray(1000, 'x')));
    EXPECT_FALSE(api->synth()->openLibraryFile(tmpPath(QStringLiteral("broken.hq1"))));
    EXPECT_TRUE(ctrl()->isPartMuted(3));
}

TEST_F(FileCommands, OpeningWhatIsNoLibraryChangesNothing)
{
    fillVoice(0, 7, 51, QStringLiteral("KEPT"));
    ASSERT_TRUE(doc->loadToEditBuffer(0, 7, false));
    doc->setCurrentFileName(saved());
    ASSERT_TRUE(writeFile(tmpPath(QStringLiteral("voices.txt")), QByteArray(1000, 'x')));
    ASSERT_TRUE(writeFile(tmpPath(QStringLiteral("broken.hq1")), QByteArray(1000, 'x')));
    const QByteArray library = libraryBytes();
    const QByteArray edit = editBytes();
    log->clear();

    doc->fileOpen(tmpPath(QStringLiteral("voices.txt")), false);
    EXPECT_EQ(boxes.texts(), QStringList{kOpenError});
    EXPECT_EQ(libraryBytes(), library);
    EXPECT_EQ(editBytes(), edit);
    EXPECT_EQ(doc->getCurrentFileName(), saved());
    EXPECT_FALSE(log->contains("voiceLibraryOpened"));

    // A damaged library file: the same box; the edit buffer is reloaded.
    boxes.shown.clear();
    doc->fileOpen(tmpPath(QStringLiteral("broken.hq1")), false);
    EXPECT_EQ(boxes.texts(), QStringList{kOpenError});
    EXPECT_EQ(libraryBytes(), library);
    EXPECT_EQ(doc->getCurrentFileName(), saved());
    EXPECT_FALSE(log->contains("voiceLibraryOpened"));
    EXPECT_TRUE(log->contains("editBufferLoaded(-1,-1)"));

    // Modified first: the question, then the box.
    modify();
    boxes.shown.clear();
    boxes.answers = {QMessageBox::No};
    doc->fileOpen(tmpPath(QStringLiteral("voices.txt")), false);
    EXPECT_EQ(boxes.texts(), (QStringList{kQuestion, kOpenError}));
    EXPECT_EQ(doc->getCurrentFileName(), saved());
}

TEST_F(FileCommands, ASiblingFileOpensAsAModifiedLibrary)
{
    const QString path = tmpPath(QStringLiteral("sibling.hq6"));
    std::vector<uint8_t> hq6 = fixture::makeFile(fixture::Kind::Hq6, 8);
    std::memcpy(&hq6[26400], "SIBLING  0", 10);
    ASSERT_TRUE(writeFile(path, hq6));
    fillVoice(1, 3, 61, QStringLiteral("BANK 1 KEPT"));
    const QByteArray secondBank = bankBytes(1);

    doc->fileOpen(path, false);
    // Its kind converts waves and envelope times by approximate tables.
    EXPECT_EQ(boxes.texts(), QStringList{kApproximate.arg(QStringLiteral("sibling.hq6"))});
    EXPECT_EQ(nameOf(doc, 0, 0), QStringLiteral("SIBLING  0"));
    EXPECT_EQ(bankBytes(1), secondBank) << "the file kind has no second normal bank";
    EXPECT_TRUE(doc->isVoiceLibraryDirty());
    EXPECT_EQ(doc->getCurrentFileName(), tmpPath(QStringLiteral("sibling.hq1")));
    EXPECT_EQ(editBytes(), voiceBytes(0, 0));
    EXPECT_TRUE(log->inOrder({"editBufferLoaded(0,0)", "voiceLibraryOpened"})) << log->entries.join(' ').toStdString();
}

// The kinds whose waves, levels and envelope times convert by approximate
// tables say so once the file is opened as the library, as the import
// window does; the others open without a word. The kind is the bytes'.
TEST_F(FileCommands, AnApproximateConversionIsToldOnceTheFileIsOpen)
{
    using fixture::Kind;
    struct Case {
        const char* fileName;
        Kind kind;
        bool told;
    };
    const Case cases[] = {
        {"a.hq2", Kind::Hq2, false}, {"b.hq3", Kind::Hq3, false}, {"c.hq4", Kind::Hq4, true},
        {"d.hq5", Kind::Hq5, true},  {"e.hq6", Kind::Hq6, true},  {"hq2-bytes.hq6", Kind::Hq2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        doc->setVoiceLibraryDirty(false);
        boxes.shown.clear();
        log->clear();
        const QString path = tmpPath(QLatin1String(c.fileName));
        ASSERT_TRUE(writeFile(path, fixture::makeFile(c.kind, 5)));
        doc->fileOpen(path, false);
        EXPECT_EQ(boxes.texts(),
                  c.told ? QStringList{kApproximate.arg(QLatin1String(c.fileName))} : QStringList{});
        EXPECT_TRUE(log->inOrder({"voiceLibraryOpened"})) << log->entries.join(' ').toStdString();
    }
    // A file that does not open says only that.
    doc->setVoiceLibraryDirty(false);
    boxes.shown.clear();
    const QString broken = tmpPath(QStringLiteral("broken.hq5"));
    ASSERT_TRUE(writeFile(broken, std::vector<uint8_t>(64, 0)));
    doc->fileOpen(broken, false);
    EXPECT_EQ(boxes.texts(), QStringList{kOpenError});
}

// Opened as the library, a file brings the banks its bytes hold, whatever
// its name claims: an hq2 file named as an hq6 brings its second normal
// bank, a library file so named brings every bank.
TEST_F(FileCommands, AFileOpensAsTheKindItsBytesAre)
{
    fillVoice(1, 100, 40, QStringLiteral("FROM FILE"));
    ASSERT_TRUE(api->synth()->saveLibraryFile(tmpPath(QStringLiteral("own.hq1"))));
    QFile own(tmpPath(QStringLiteral("own.hq1")));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    const QByteArray ownBytes = own.readAll();
    std::vector<uint8_t> hq2 = fixture::makeFile(fixture::Kind::Hq2, 9);
    std::memcpy(&hq2[8192 + 952 * 228], "SECOND 100", 10);
    struct Case {
        const char* fileName;
        QByteArray bytes;
        QString second100;
    };
    const Case cases[] = {
        {"hq2-named.hq6", QByteArray(reinterpret_cast<const char*>(hq2.data()), static_cast<int>(hq2.size())),
         QStringLiteral("SECOND 100")},
        {"library-named.hq6", ownBytes, QStringLiteral("FROM FILE")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        fillVoice(1, 100, 41, QStringLiteral("IN LIBRARY"));
        doc->setVoiceLibraryDirty(false);
        const QString path = tmpPath(QLatin1String(c.fileName));
        ASSERT_TRUE(writeFile(path, c.bytes));
        doc->fileOpen(path, false);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(nameOf(doc, 1, 100), c.second100);
    }
}

// The host's project holds the library: whatever changes the library
// changes the project, so that the host asks before closing without it. A
// save of the library file alone leaves the project changed.
TEST_F(FileCommands, EveryChangeOfTheLibraryIsAChangeOfTheProject)
{
    doc->fileSave(saved());
    const QString sibling = tmpPath(QStringLiteral("sibling.hq6"));
    ASSERT_TRUE(writeFile(sibling, fixture::makeFile(fixture::Kind::Hq6, 8)));
    const struct {
        const char* what;
        std::function<void(HalvarIMemAPIQObject*)> change;
    } cases[] = {
        {"a voice stored", [](HalvarIMemAPIQObject* d) { d->storeEditBuffer(0, 9); }},
        {"a rename, move or paste (its callers mark it)", [](HalvarIMemAPIQObject* d) { d->setVoiceLibraryDirty(true); }},
        {"a sibling file opened", [&](HalvarIMemAPIQObject* d) { d->fileOpen(sibling, false); }},
        {"a library file opened", [this](HalvarIMemAPIQObject* d) { d->fileOpen(saved(), false); }},
        {"a new library", [](HalvarIMemAPIQObject* d) { d->fileNew(); }},
    };
    for (const auto& c : cases) {
        // Each case starts from a saved library and a saved project.
        boxes.answers = {QMessageBox::No};
        doc->setVoiceLibraryDirty(false);
        doc->DSL_setDocumentDirty(false);
        c.change(doc);
        EXPECT_TRUE(doc->DSL_documentDirty()) << c.what;
    }

    doc->fileSave(saved());
    EXPECT_FALSE(doc->isVoiceLibraryDirty());
    EXPECT_TRUE(doc->DSL_documentDirty()) << "the project still holds the library as it was";
    doc->setVoiceLibraryDirty(false);
    EXPECT_TRUE(doc->DSL_documentDirty()) << "clearing the library's mark leaves the project's";
}

TEST_F(DocumentTest, CurrentFileNameIsResolvedWithoutChangingTheCurrentDirectory)
{
    const QString cwd = QDir::currentPath();
    const QString abs = QDir(cwd).absolutePath();
    const struct {
        QString given, stored;
    } cases[] = {
        {QStringLiteral("x.hq2"), abs + QStringLiteral("/x.hq1")},
        {QStringLiteral("sub/y.z.hq3"), abs + QStringLiteral("/sub/y.hq1")},
        // File names differ by case here: the name must stay the file's, or
        // the next save would write a new file beside the opened one.
        {QStringLiteral("x.HQ1"), abs + QStringLiteral("/x.HQ1")},
        {tmpPath(QStringLiteral("lib.hq1")), tmpPath(QStringLiteral("lib.hq1"))},
        {tmpPath(QStringLiteral("a.b.hq6")), tmpPath(QStringLiteral("a.hq1"))},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        log->clear();
        doc->setCurrentFileName(c.given);
        EXPECT_EQ(doc->getCurrentFileName(), c.stored) << c.given.toStdString();
        EXPECT_EQ(log->entries, QStringList{"currentFileNameChanged(" + c.stored + ")"});
        EXPECT_EQ(QDir::currentPath(), cwd);
    }
}
