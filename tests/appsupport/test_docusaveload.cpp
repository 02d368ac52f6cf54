/*
 * Drives the save, load and discard paths of TDocuSaveLoad against real files in a temporary
 * directory, with the user's answers scripted through mocked dialogs. TextDocument plays the
 * document: it streams a magic word and one string, and records which formats, files and erasures
 * it was asked for. A test edits the document, sets the dialog expectations, calls the operation
 * and then compares the result code, the bytes on disk and the dirty and saved flags. Expectations
 * must be set before the call, and because the mock is strict, a dialog nobody announced fails the
 * test.
 */
#include "TDocuSaveLoad.h"

#include <com/com.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace NS_Utilities;
using ::testing::_;
using ::testing::DoAll;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::SetArgPointee;
using ::testing::StrictMock;

namespace {

class MockDialogs : public TDocuDialogs
{
public:
    // The last parameter is an out pointer through which the dialog reports the selected filter;
    // answerSave() fills it.
    MOCK_METHOD(QString, getSaveFileName, (QWidget*, const QString&, const QString&, const QString&, QString*),
                (override));
    MOCK_METHOD(QString, getOpenFileName, (QWidget*, const QString&, const QString&, const QString&, QString*),
                (override));
    MOCK_METHOD(QMessageBox::StandardButton, question,
                (QWidget*, const QString&, const QString&, QMessageBox::StandardButtons), (override));
    MOCK_METHOD(void, critical, (QWidget*, const QString&, const QString&), (override));
};

// The filter text TDocuSaveLoad builds from a registered format: ".txt" with "Text file" becomes
// "Text file( *.txt)". Several formats are joined with ";;" in the order of registration.
const QString kTxtFilter = QStringLiteral("Text file( *.txt)");
const QString kRawFilter = QStringLiteral("Raw data( *.raw)");
const QString kBothFilters = kTxtFilter + QStringLiteral(";;") + kRawFilter;

// A document of one line of text. Its file starts with a magic word; a load
// that meets a damaged body fails after it has already changed the text,
// as a real document half way through its records would.
class TextDocument : public TDocuSaveLoad
{
public:
    explicit TextDocument(bool registerFormats = true)
    {
        // The order of registration gives the format numbers the tests rely on: .txt is 0, the
        // default, and .raw is 1.
        if (registerFormats) {
            DSL_registerExtension(QStringLiteral(".txt"), QStringLiteral("Text file"));
            DSL_registerExtension(QStringLiteral(".raw"), QStringLiteral("Raw data"));
        }
        DSL_setDialogs(&dialogs);
    }

    QString DSL_moduleName() const override { return QStringLiteral("Test Module"); }
    void DSL_newSession() override {}
    const char* DSL_hostAppName() const override { return "Test Host"; }
    QString DSL_documentKind() const override { return kind; }

    long DSL_saveViaStream(QDataStream& s, int format) override
    {
        // Recorded before the failure switch, so `formats` also shows attempts that failed, and an
        // empty list means the document was never asked to write.
        formats.append(format);
        if (failSave)
            return E_FAIL;
        // On disk this is 4 bytes of magic, 4 bytes of length and 2 bytes per UTF-16 unit.
        // documentBytes() builds the same layout, so the two must change together.
        s << quint32(0x54585431) << text;
        return 0;
    }
    long DSL_loadViaStream(QDataStream& s, int format) override
    {
        formats.append(format);
        // The magic is read again here, so the stream must stand at the start of the file and not
        // where DSL_loadTest left it.
        quint32 magic = 0;
        s >> magic;
        text = QStringLiteral("half loaded");
        QString body;
        s >> body;
        // A body that ends too early sets the stream's status to an error, and the method returns
        // with "half loaded" still in `text`. Bringing back the old text is left to the caller.
        if (s.status() != QDataStream::Ok)
            return E_FAIL;
        text = body;
        return 0;
    }
    // Returns 0 to accept the file and 1 to refuse it. It looks at the magic alone and leaves the
    // document untouched, so a file with a damaged body still passes.
    long DSL_loadTest(QDataStream& s, int) override
    {
        quint32 magic = 0;
        s >> magic;
        return magic == 0x54585431 ? 0 : 1;
    }
    void DSL_eraseCurrentDocument(int) override
    {
        // Counted so that a test can prove a refused load never got as far as erasing the
        // document.
        ++erased;
        text.clear();
    }
    // Called once a file has become the document's own, after a save or a load. The flags are set
    // here, so a save that does not lead here does not mark the document clean through this
    // method.
    void DSL_updateDocumentStatus(QString& fileName) override
    {
        statusFiles.append(fileName);
        DSL_setDocumentDirty(false);
        DSL_setDocumentSaved(true);
    }

    using TDocuSaveLoad::DSL_discardCurrentDocument;
    using TDocuSaveLoad::DSL_documentName;
    using TDocuSaveLoad::DSL_documentSaved;
    using TDocuSaveLoad::DSL_replaceExtension;

    // Leaves the state a user's change would: new text and the dirty flag, with the saved flag as
    // it was.
    void edit(const QString& t)
    {
        text = t;
        DSL_setDocumentDirty(true);
    }

    StrictMock<MockDialogs> dialogs;
    QString text;
    QString kind;
    bool failSave = false;
    int erased = 0;
    QList<int> formats;
    QStringList statusFiles;
};

// A file that cannot be opened reads as empty, so a comparison with non-empty bytes also fails
// when the file is missing.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not the
// test. The file is closed on return, so the caller finds all bytes on disk.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray documentBytes(const QString& text)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << quint32(0x54585431) << text;
    return bytes;
}

// Index 4 is the out pointer for the filter. The open dialog has the same parameter list, so this
// action answers both dialogs despite its name.
auto answerSave(const QString& path, const QString& filter)
{
    return DoAll(SetArgPointee<4>(filter), Return(path));
}

// The directory is removed with the fixture, so each test begins with an empty one and may reuse
// file names.
class DocuSaveLoadTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(DocuSaveLoadTest, SaveOverwriteAndLoadRoundTrip)
{
    TextDocument doc;
    doc.kind = QStringLiteral("Text");
    const QString file = path(QStringLiteral("song.txt"));

    // First save: the dialog starts with the untitled name and the filter of
    // every registered format; the chosen name gets the filter's extension.
    doc.edit(QStringLiteral("first"));
    EXPECT_CALL(doc.dialogs, getSaveFileName(nullptr, QString("Untitled 1"), kBothFilters,
                                             QString("Choose a filename to save under"), _))
        .WillOnce(answerSave(path(QStringLiteral("song")), kTxtFilter));
    EXPECT_EQ(doc.DSL_save(nullptr, 0), 0);
    EXPECT_EQ(fileBytes(file), documentBytes(QStringLiteral("first")));
    EXPECT_EQ(doc.statusFiles, QStringList{file});
    EXPECT_FALSE(doc.DSL_documentDirty());
    EXPECT_TRUE(doc.DSL_documentSaved());

    // A document with a file of its own is saved into it without a dialog.
    doc.edit(QStringLiteral("second"));
    EXPECT_EQ(doc.DSL_save(nullptr, 0), 0);
    EXPECT_EQ(fileBytes(file), documentBytes(QStringLiteral("second")));
    // The document is still named "Untitled 1" after the first save. This makes sure the second
    // save used the stored path and did not take the name for a file in the current directory.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("Untitled 1.txt"))));

    // Save as onto the existing file asks before it overwrites.
    doc.edit(QStringLiteral("third"));
    // gMock tries the newest matching expectation first, so this one takes the call and not the
    // used up one from the first save.
    EXPECT_CALL(doc.dialogs, getSaveFileName(_, _, _, _, _)).WillOnce(answerSave(file, kTxtFilter));
    EXPECT_CALL(doc.dialogs,
                question(nullptr, QString("Overwrite File? - Text"),
                         QString("A file called %1 already exists. Do you want to overwrite it?").arg(file),
                         QMessageBox::Yes | QMessageBox::No))
        .WillOnce(Return(QMessageBox::Yes));
    EXPECT_EQ(doc.DSL_saveAs(nullptr, 0), 0);
    EXPECT_EQ(fileBytes(file), documentBytes(QStringLiteral("third")));

    // Loading a dirty document offers to save it first.
    doc.edit(QStringLiteral("unsaved"));
    // The question shows the document's name, which stays "Untitled 1" although its file is
    // song.txt. "No" gives up the edit and lets the load go on.
    EXPECT_CALL(doc.dialogs, question(nullptr, QString("Save Changes... - Text"), QString("Save changes to Untitled 1?"),
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel))
        .WillOnce(Return(QMessageBox::No));
    EXPECT_CALL(doc.dialogs, getOpenFileName(nullptr, QString(), kBothFilters, QString("Choose a document to load"), _))
        .WillOnce(answerSave(file, kTxtFilter));
    EXPECT_EQ(doc.DSL_load(nullptr, 0), 0);
    EXPECT_EQ(doc.text, QStringLiteral("third"));
    EXPECT_EQ(doc.statusFiles.last(), file);
    EXPECT_FALSE(doc.DSL_documentDirty());
    EXPECT_TRUE(doc.DSL_documentSaved());
}

TEST_F(DocuSaveLoadTest, ChosenNameGetsTheExtensionOfTheSelectedFilter)
{
    struct Case {
        const char* chosen;
        QString filter;
        const char* written;
        int format;
    };
    // An empty filter selects format 0. Otherwise the filter decides over the typed extension:
    // "data.bak" with the raw filter loses ".bak" and is written as data.raw in format 1. The "RAW
    // DATA (*.RAW)" case shows that letter case and the space around the bracket do not matter,
    // and that the extension is written as registered.
    const Case cases[] = {
        {"plain", QString(), "plain.txt", 0},
        {"dir.old/file", QString(), "dir.old/file.txt", 0}, // a dot before the last "/" is no extension
        {"data.bak", kRawFilter, "data.raw", 1},
        {"upper.TXT", QStringLiteral("RAW DATA (*.RAW)"), "upper.raw", 1},
        {"other.raw", kTxtFilter, "other.txt", 0},
    };
    // The save does not have to create directories, so the one in the second case must exist
    // beforehand.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("dir.old")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        TextDocument doc;
        EXPECT_CALL(doc.dialogs, getSaveFileName(_, _, _, _, _)).WillOnce(answerSave(path(c.chosen), c.filter));
        EXPECT_EQ(doc.DSL_save(nullptr, 0), 0);
        EXPECT_TRUE(QFile::exists(path(c.written)));
        EXPECT_EQ(doc.formats, QList<int>{c.format});
        // Only the default format makes the file the document's own.
        EXPECT_EQ(doc.statusFiles.size(), c.format == 0 ? 1 : 0);
    }
}

TEST_F(DocuSaveLoadTest, WithoutFormatsTheFilterIsEmptyAndTheNameKept)
{
    TextDocument doc(false);
    // Only the path is returned and the filter pointer is left alone. With no formats registered
    // there is no extension to put on, so ".name" survives.
    EXPECT_CALL(doc.dialogs, getSaveFileName(_, _, QString(), _, _)).WillOnce(Return(path(QStringLiteral("bare.name"))));
    EXPECT_EQ(doc.DSL_save(nullptr, 0), 0);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("bare.name"))));
}

TEST_F(DocuSaveLoadTest, ReplacedExtensionIsWrittenAndOffered)
{
    TextDocument doc;
    doc.DSL_replaceExtension(1, QStringLiteral(".dat"));
    doc.DSL_replaceExtension(5, QStringLiteral(".none")); // out of range: ignored
    // The replaced extension has to work both ways: it is offered in the filter text, and the same
    // text coming back must be recognised as format 1 so that "x" becomes x.dat.
    EXPECT_CALL(doc.dialogs, getSaveFileName(_, _, kTxtFilter + QStringLiteral(";;Raw data( *.dat)"), _, _))
        .WillOnce(answerSave(path(QStringLiteral("x")), QStringLiteral("Raw data( *.dat)")));
    EXPECT_EQ(doc.DSL_save(nullptr, 0), 0);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("x.dat"))));
}

TEST_F(DocuSaveLoadTest, EveryDocumentNamesItselfOnceWithItsOwnCounter)
{
    TextDocument a, b;
    EXPECT_EQ(a.DSL_documentName(), QStringLiteral("Untitled 1"));
    // The first call fixes the name; asking again must not count on to "Untitled 2".
    EXPECT_EQ(a.DSL_documentName(), QStringLiteral("Untitled 1"));
    EXPECT_EQ(b.DSL_documentName(), QStringLiteral("Untitled 1"));
}

TEST_F(DocuSaveLoadTest, AnsweringNoToOverwriteKeepsTheFileAndFails)
{
    TextDocument doc;
    const QString file = path(QStringLiteral("keep.txt"));
    writeFile(file, "old contents");
    doc.edit(QStringLiteral("new"));
    EXPECT_CALL(doc.dialogs, getSaveFileName(_, _, _, _, _)).WillOnce(answerSave(file, kTxtFilter));
    EXPECT_CALL(doc.dialogs, question(_, _, _, _)).WillOnce(Return(QMessageBox::No));
    EXPECT_CALL(doc.dialogs, critical(nullptr, QString("Test Module"), QString("Document \"%1\" not saved.").arg(file)));
    // Refusing the overwrite counts as a failed save, with E_FAIL and a message, while cancelling
    // the file dialog gives E_ABORT and no message.
    EXPECT_EQ(doc.DSL_save(nullptr, 0), E_FAIL);
    EXPECT_EQ(fileBytes(file), QByteArray("old contents"));
    EXPECT_TRUE(doc.formats.isEmpty());
    EXPECT_TRUE(doc.DSL_documentDirty());
}

TEST_F(DocuSaveLoadTest, FailedOverwriteLeavesThePreviousFile)
{
    TextDocument doc;
    const QString file = path(QStringLiteral("precious.txt"));
    writeFile(file, "precious");
    // The user agrees to the overwrite and only then does the document's own writer fail, the
    // point at which a file opened for direct overwriting would already be empty.
    doc.failSave = true;
    EXPECT_CALL(doc.dialogs, getSaveFileName(_, _, _, _, _)).WillOnce(answerSave(file, kTxtFilter));
    EXPECT_CALL(doc.dialogs, question(_, _, _, _)).WillOnce(Return(QMessageBox::Yes));
    // No critical() is expected, so the strict mock also proves that a failure reported by the
    // document's writer brings up no message.
    EXPECT_EQ(doc.DSL_save(nullptr, 0), E_FAIL);
    EXPECT_EQ(fileBytes(file), QByteArray("precious"));
    // The listing would show any partial or temporary file left beside the original.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("precious.txt")});
    EXPECT_TRUE(doc.DSL_documentDirty());
    EXPECT_FALSE(doc.DSL_documentSaved());
    EXPECT_TRUE(doc.statusFiles.isEmpty());
}

TEST_F(DocuSaveLoadTest, UnwritablePlaceIsReportedWithCaptionOfTheWindow)
{
    TextDocument doc;
    doc.kind = QStringLiteral("Text");
    QWidget window;
    window.setWindowTitle(QStringLiteral("Editor"));
    // The dialogs get the child as their parent, but the caption is taken from the title of the
    // window that contains it.
    QWidget child(&window);
    const QString file = path(QStringLiteral("missing/dir/file.txt"));
    EXPECT_CALL(doc.dialogs, getSaveFileName(&child, _, _, _, _)).WillOnce(answerSave(file, kTxtFilter));
    QString text;
    // The reason at the end of the message depends on the system, so the text is captured and
    // checked by its start, and by being longer than that start.
    EXPECT_CALL(doc.dialogs, critical(&child, QString("Editor - Text"), _)).WillOnce(::testing::SaveArg<2>(&text));
    EXPECT_EQ(doc.DSL_save(&child, 0), E_FAIL);
    EXPECT_TRUE(text.startsWith(QString("Could not open '%1' for writing: ").arg(file))) << text.toStdString();
    EXPECT_GT(text.size(), QString("Could not open '%1' for writing: ").arg(file).size());
}

TEST_F(DocuSaveLoadTest, CaptionFallsBackToTheKindOrTheDefaultText)
{
    struct Case {
        bool window;
        const char* title;
        const char* kind;
        const char* caption;
    };
    // Title and kind are joined with " - ", and an empty one drops out together with the dash. The
    // module name stands in only when there is no window: a window without a title gives just
    // "Text", not "Test Module - Text".
    const Case cases[] = {
        {false, "", "", "Test Module"},
        {false, "", "Text", "Test Module - Text"},
        {true, "", "Text", "Text"},
        {true, "Editor", "", "Editor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TextDocument doc;
        doc.kind = QString::fromLatin1(c.kind);
        QWidget window;
        window.setWindowTitle(QString::fromLatin1(c.title));
        QWidget* w = c.window ? &window : nullptr;
        // A file that does not exist is the shortest way to an error message, as DSL_okToLoad()
        // asks nothing first.
        QFile missing(path(QStringLiteral("nothing.txt")));
        EXPECT_CALL(doc.dialogs, critical(w, QString::fromLatin1(c.caption), _));
        EXPECT_EQ(doc.DSL_okToLoad(w, 0, missing), E_FAIL);
    }
}

TEST_F(DocuSaveLoadTest, CancelledSaveDialogAborts)
{
    TextDocument doc;
    doc.edit(QStringLiteral("x"));
    // An empty name is how the file dialog reports that the user cancelled.
    EXPECT_CALL(doc.dialogs, getSaveFileName(_, _, _, _, _)).WillOnce(Return(QString()));
    EXPECT_EQ(doc.DSL_save(nullptr, 0), E_ABORT);
    EXPECT_TRUE(doc.DSL_documentDirty());
}

TEST_F(DocuSaveLoadTest, SaveChangesQuestionDecidesTheDiscard)
{
    {
        // Each block has a document of its own, so its mock is verified at the closing brace and
        // no state reaches the next case.
        TextDocument doc;
        EXPECT_EQ(doc.DSL_discardCurrentDocument(nullptr, 0), 0); // clean: no question
    }
    {
        TextDocument doc;
        doc.edit(QStringLiteral("x"));
        EXPECT_CALL(doc.dialogs, question(_, _, _, _)).WillOnce(Return(QMessageBox::Cancel));
        EXPECT_EQ(doc.DSL_discardCurrentDocument(nullptr, 0), E_ABORT);
        EXPECT_TRUE(doc.DSL_documentDirty());
    }
    {
        TextDocument doc;
        doc.edit(QStringLiteral("x"));
        EXPECT_CALL(doc.dialogs, question(_, _, _, _)).WillOnce(Return(QMessageBox::No));
        // "No" succeeds without saving: the dirty flag is cleared so that the caller may go on,
        // and the saved flag stays false because nothing was written.
        EXPECT_EQ(doc.DSL_discardCurrentDocument(nullptr, 0), 0);
        EXPECT_FALSE(doc.DSL_documentDirty());
        EXPECT_FALSE(doc.DSL_documentSaved());
    }
    {
        // "Yes" saves; cancelling that save cancels the discard.
        TextDocument doc;
        doc.edit(QStringLiteral("x"));
        // Ties the two expectations to their order: the question has to come before the file
        // dialog.
        InSequence order;
        EXPECT_CALL(doc.dialogs, question(_, _, _, _)).WillOnce(Return(QMessageBox::Yes));
        EXPECT_CALL(doc.dialogs, getSaveFileName(_, _, _, _, _)).WillOnce(Return(QString()));
        EXPECT_EQ(doc.DSL_discardCurrentDocument(nullptr, 0), E_ABORT);
    }
}

TEST_F(DocuSaveLoadTest, RefusedLoadsLeaveTheDocumentAlone)
{
    const QString foreign = path(QStringLiteral("foreign.txt"));
    // The first four bytes, "not ", are read as the magic and do not match, so DSL_loadTest()
    // refuses the file.
    writeFile(foreign, "not our kind of data");

    {
        // Cancelled dialog: a document that was dirty and never saved stays dirty.
        TextDocument doc;
        doc.edit(QStringLiteral("mine"));
        EXPECT_CALL(doc.dialogs, question(_, _, _, _)).WillOnce(Return(QMessageBox::No));
        EXPECT_CALL(doc.dialogs, getOpenFileName(_, _, _, _, _)).WillOnce(Return(QString()));
        EXPECT_EQ(doc.DSL_load(nullptr, 0), E_ABORT);
        // The "No" had already cleared the dirty flag, so the cancelled load has to set it again,
        // or the unsaved edit could be lost later without a question.
        EXPECT_TRUE(doc.DSL_documentDirty());
        EXPECT_EQ(doc.text, QStringLiteral("mine"));
    }
    {
        TextDocument doc;
        doc.edit(QStringLiteral("mine"));
        // A clean document skips the save question, which leaves the missing file as the only
        // thing under test.
        doc.DSL_setDocumentDirty(false);
        const QString missing = path(QStringLiteral("missing.txt"));
        EXPECT_CALL(doc.dialogs, getOpenFileName(_, _, _, _, _)).WillOnce(answerSave(missing, kTxtFilter));
        QString text;
        EXPECT_CALL(doc.dialogs, critical(_, QString("Test Module"), _)).WillOnce(::testing::SaveArg<2>(&text));
        EXPECT_EQ(doc.DSL_load(nullptr, 0), E_FAIL);
        EXPECT_TRUE(text.startsWith(QString("Could not open '%1' for reading: ").arg(missing))) << text.toStdString();
        // Opening the file must come before erasing the document, or a wrong name would cost the
        // user the text.
        EXPECT_EQ(doc.erased, 0);
        EXPECT_EQ(doc.text, QStringLiteral("mine"));
    }
    {
        TextDocument doc;
        doc.edit(QStringLiteral("mine"));
        EXPECT_CALL(doc.dialogs, question(_, _, _, _)).WillOnce(Return(QMessageBox::No));
        EXPECT_CALL(doc.dialogs, getOpenFileName(_, _, _, _, _)).WillOnce(answerSave(foreign, kTxtFilter));
        EXPECT_CALL(doc.dialogs, critical(_, QString("Test Module"), QString("Different Kinds of Data!")));
        EXPECT_EQ(doc.DSL_load(nullptr, 0), E_FAIL);
        EXPECT_EQ(doc.erased, 0);
        EXPECT_EQ(doc.text, QStringLiteral("mine"));
        EXPECT_TRUE(doc.DSL_documentDirty()); // restored after the "No"
    }
}

TEST_F(DocuSaveLoadTest, FailedLoadKeepsTheDocument)
{
    TextDocument doc;
    const QString own = path(QStringLiteral("own.txt"));
    doc.edit(QStringLiteral("precious"));
    EXPECT_CALL(doc.dialogs, getSaveFileName(_, _, _, _, _)).WillOnce(answerSave(own, kTxtFilter));
    ASSERT_EQ(doc.DSL_save(nullptr, 0), 0);

    // Right kind of file, body cut short.
    const QString damaged = path(QStringLiteral("damaged.txt"));
    // The 19 characters make 4 + 4 + 38 = 46 bytes. The first 10 hold the magic, the full length
    // and a single character, so DSL_loadTest() accepts the file and DSL_loadViaStream() then runs
    // out of data.
    writeFile(damaged, documentBytes(QStringLiteral("a long body of text")).left(10));
    EXPECT_CALL(doc.dialogs, getOpenFileName(_, _, _, _, _)).WillOnce(answerSave(damaged, kTxtFilter));
    EXPECT_EQ(doc.DSL_load(nullptr, 0), E_FAIL);
    // The failed load had set `text` to "half loaded", so the old text can be here only if
    // TDocuSaveLoad put it back.
    EXPECT_EQ(doc.text, QStringLiteral("precious"));
    EXPECT_FALSE(doc.DSL_documentDirty());
    EXPECT_TRUE(doc.DSL_documentSaved());
    // Putting the old document back must not report a file again, neither the damaged one nor its
    // own.
    EXPECT_EQ(doc.statusFiles, QStringList{own});

    // Still its own file: a save goes back there.
    doc.edit(QStringLiteral("precious, edited"));
    // The single answer for the save dialog is used up, so asking for a name here would fail the
    // test.
    EXPECT_EQ(doc.DSL_save(nullptr, 0), 0);
    EXPECT_EQ(fileBytes(own), documentBytes(QStringLiteral("precious, edited")));
}

TEST(DocuFileFormat, KindAndVersionFieldsOfTheDescriptor)
{
    TextDocument doc(false);
    const QVariant good(QStringLiteral("a;1.9;b;c"));
    const QVariant three(QStringLiteral("a;1.9;b"));
    // The kind is the fourth field, compared with regard to case. A descriptor with only three
    // fields never matches, whatever they hold.
    EXPECT_TRUE(doc.DSL_checkFileFormat(QStringLiteral("c"), good));
    EXPECT_FALSE(doc.DSL_checkFileFormat(QStringLiteral("C"), good));
    EXPECT_FALSE(doc.DSL_checkFileFormat(QStringLiteral("c"), three));
    EXPECT_TRUE(doc.DSL_checkFileFormat(QStringLiteral("c"), QVariant(QStringLiteral(";a;;1.9;b;c;")))); // empty fields dropped

    struct Case {
        float version;
        const char* descriptor;
        bool match;
    };
    // The cases fit a comparison of whole parts only: 1.5 matches "1.9" since both give 1, while
    // 2.9 and "3.0" differ although they are close. A version that is not a number counts as 0, so
    // 0.5 matches "x". Here too the fourth field must be present.
    const Case cases[] = {
        {1.5f, "a;1.9;b;c", true},  {2.0f, "a;1.9;b;c", false}, {1.5f, "a;1.9;b", false},
        {0.5f, "a;x;b;c", true},    {2.0f, "a;2;b;c", true},    {2.9f, "a;3.0;b;c", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descriptor);
        EXPECT_EQ(doc.DSL_checkFileFormat(c.version, QVariant(QString::fromLatin1(c.descriptor))), c.match);
    }
}

} // namespace
