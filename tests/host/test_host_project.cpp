// The host's project file as a musician meets it: a file that is not a
// project, or is cut short or damaged, is refused with a message that names
// the file and says why, and neither the editor's state nor the file
// changes; after a failed load, saving asks before it writes over the file.

#include "HostRig.h"

#include <CUserInterfaceServer.h>
#include <EditorIPrefsQuery.h>

#include <HostProject.h>
#include <HostWindow.h>
#include <ProjectFile.h>

#include <IMemAPI.h>
#include <TDocuSaveLoad.h>
#include <com/stream.h>
#include <winui/winui.h>

#include <QAbstractButton>
#include <QAction>
#include <QDataStream>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>

namespace {

// Returns nothing because the ASSERT macros need a void function. A failed one leaves only this
// helper: the calling test runs on, marked as failed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// An unopenable file and an empty one both come back as an empty array, so tests that must tell
// them apart ask QFileInfo as well.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray randomBytes(int n)
{
    QByteArray out(n, Qt::Uninitialized);
    // The seed is fixed, so each run gets the same bytes and a failure can be repeated. A longer
    // result begins with the bytes of a shorter one.
    QRandomGenerator gen(26);
    for (char& c : out)
        c = char(gen.bounded(256));
    return out;
}

// Each test gets its own folder and its own started component, since the framework builds a new
// fixture for each. The folder is declared before the rig and so is destroyed after it: the
// component has stopped by the time its files go.
class HostProjectTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests use the component
    // without first asking whether it started.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(rig.start());
    }

    // The component's whole state, as the host would save it.
    QByteArray state()
    {
        IPersistStream* persist = nullptr;
        EXPECT_EQ(rig.site->component()->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)), S_OK);
        IStream* stream = CreateMemoryStream();
        // FALSE leaves the document's changed mark as it was, so a test can compare states at any
        // point without altering what a later question about unsaved changes will find.
        EXPECT_EQ(persist->Save(stream, FALSE), S_OK);
        // The bytes are fetched while the stream is still held. Both references taken here, the
        // stream and the queried interface, are released before returning.
        const QByteArray bytes = MemoryStreamBytes(stream);
        stream->Release();
        persist->Release();
        return bytes;
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A project that the host wrote, to cut and damage.
    QByteArray savedProject()
    {
        // The file stays in the folder after its bytes are returned, and the first test below
        // loads it again by this name.
        const QString p = path("saved.corliss");
        EXPECT_EQ(rig.site->saveProject(p), S_OK);
        return readFile(p);
    }

    QTemporaryDir dir;
    HostRig rig;
};

} // namespace

TEST_F(HostProjectTest, EveryFileThatIsNotAProjectIsRefusedByNameAndChangesNothing)
{
    const QByteArray good = savedProject();
    // With at least 25 bytes, both cuts below really shorten the file: dropping 10 leaves 15 or
    // more, and keeping the first 15 drops at least 10.
    ASSERT_GT(good.size(), 24);
    // The editor holds a project, as when the user's work is open.
    ASSERT_EQ(rig.site->loadProject(path("saved.corliss")), S_OK);
    QByteArray damaged = good;
    // XOR with a value other than zero is sure to change the byte (0x00 becomes 0x5A), while the
    // length stays the same. The file can therefore be refused only for its content, not as cut
    // short.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5A);
    // A good envelope around the component's own layout whose settings
    // read well and whose voice data is garbage: the component takes the
    // settings, then fails, and the host puts its previous state back.
    QByteArray payload;
    {
        // The stream writes straight into payload, so it lives in a block of its own and is gone
        // before more bytes are appended by hand.
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_3_3);
        out.setByteOrder(QDataStream::BigEndian);
        out << QMap<int, QVariant>{{1, QVariant(QStringLiteral("{00000000-0000-0000-0000-00000000abcd}"))},
                                   {7, QVariant(9)}};
    }
    payload += randomBytes(64);
    QByteArray componentStream("BRKS2000");
    // The length goes in as four bytes, highest first, and counts the payload without the tag in
    // front. A payload of 300 bytes would give 00 00 01 2C.
    const auto n = quint32(payload.size());
    componentStream.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    // The wrapping is done by the real code, so the envelope is accepted and the refusal has to
    // come from the component.
    const QByteArray badState = ProjectFile::wrap(componentStream + payload);

    struct Case {
        const char* name;
        QByteArray bytes; // written as the file unless a folder or missing
        bool folder;
        bool missing;
        // A part of the expected message, not the whole, so the wording around it may change.
        const char* why;
    };
    const Case cases[] = {
        {"random.corliss", randomBytes(3000), false, false, "not a Corliss project"},
        {"notes.txt", QByteArray("Voice ideas for Saturday:\n- warm pad\n- bright bell\n"), false, false,
         "holds text"},
        {"empty.corliss", QByteArray(), false, false, "is empty"},
        {"short.corliss", good.left(good.size() - 10), false, false, "cut short"},
        {"header.corliss", good.left(15), false, false, "cut short"},
        {"damaged.corliss", damaged, false, false, "damaged"},
        {"folder.corliss", QByteArray(), true, false, "folder"},
        {"missing.corliss", QByteArray(), false, true, "does not exist"},
        {"garbage-state.corliss", badState, false, false, "could not take the state"},
    };
    // The cases share one running component. The state is read afresh in each round, so a case is
    // measured against what it found and not against the first one's start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        if (c.folder)
            ASSERT_TRUE(QDir().mkdir(file));
        else if (!c.missing)
            writeFile(file, c.bytes);
        // Read after the file is written and just before the load, so the comparison below covers
        // the load alone.
        const QByteArray before = state();

        HostProject project(rig.site, file);
        QStringList reported;
        project.setReport([&](const QString& m) { reported << m; });
        const bool loaded = project.load();

        if (c.missing) {
            // A project that is not there yet is a new one, said without alarm.
            EXPECT_TRUE(loaded);
            // Nothing is reported and no file is created: a missing project reaches the disk only
            // when it is saved.
            EXPECT_TRUE(reported.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(file));
            QString why;
            // Asked directly, the site gives the reason that the project object kept to itself.
            // S_FALSE is a success code in COM, so a check with SUCCEEDED would not tell this case
            // from a real load; compare with S_OK.
            EXPECT_EQ(rig.site->loadProject(file, &why), S_FALSE);
            EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
        } else {
            EXPECT_FALSE(loaded);
            ASSERT_EQ(reported.size(), 1);
            EXPECT_TRUE(reported[0].contains(file)) << reported[0].toStdString();
            EXPECT_TRUE(reported[0].contains(QLatin1String(c.why))) << reported[0].toStdString();
            // The message is for a musician, so no raw hexadecimal error code may show through.
            EXPECT_FALSE(reported[0].contains(QLatin1String("0x"))) << reported[0].toStdString();
            EXPECT_TRUE(project.loadFailed());
        }
        // This matters most for the garbage state, where the component had already taken the
        // settings: they must be undone to the byte.
        EXPECT_EQ(state(), before);
        // A folder is checked by its kind, because reading it would give an empty array, the same
        // as its empty entry in the table.
        if (c.folder) {
            EXPECT_TRUE(QFileInfo(file).isDir());
        } else if (!c.missing) {
            EXPECT_EQ(readFile(file), c.bytes);
        }
    }
}

TEST_F(HostProjectTest, AProjectTheHostSavedLoadsAndSoDoesOneSavedBeforeTheEnvelope)
{
    const QString file = path("round.corliss");
    ASSERT_EQ(rig.site->saveProject(file), S_OK);
    // Reading the file apart from the component yields the state inside the envelope, which is
    // then written out bare for the second half of the test.
    const ProjectFile::Contents contents = ProjectFile::read(file);
    ASSERT_EQ(contents.outcome, ProjectFile::Outcome::Loaded) << contents.reason.toStdString();
    HostProject project(rig.site, file);
    EXPECT_TRUE(project.load()) << project.lastMessage().toStdString();
    EXPECT_FALSE(project.loadFailed());

    // Earlier hosts wrote the component's stream alone.
    const QString bare = path("bare.corliss");
    writeFile(bare, contents.state);
    HostProject old(rig.site, bare);
    EXPECT_TRUE(old.load()) << old.lastMessage().toStdString();
}

TEST_F(HostProjectTest, ACopySavedWithoutClearingKeepsTheChangesMarked)
{
    IMemAPI* api = rig.component()->memAPI();
    ASSERT_NE(api, nullptr);
    // The cast goes from the interface's own object to the document class, and the result is only
    // borrowed: unlike the queried interface below, it is not released.
    auto* doc = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(api->MAPI_qself());
    ASSERT_NE(doc, nullptr);
    IPersistStream* persist = nullptr;
    ASSERT_EQ(rig.site->component()->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)), S_OK);
    doc->DSL_setDocumentDirty(true);
    ASSERT_EQ(persist->IsDirty(), S_OK);
    // The call is made for its side effect: it saves a copy with FALSE, after which the document
    // must still count as changed.
    EXPECT_FALSE(state().isEmpty());
    EXPECT_EQ(persist->IsDirty(), S_OK);
    IStream* stream = CreateMemoryStream();
    EXPECT_EQ(persist->Save(stream, TRUE), S_OK);
    // An unchanged document answers E_FAIL here, so a caller should compare with S_OK to learn of
    // changes.
    EXPECT_EQ(persist->IsDirty(), E_FAIL);
    stream->Release();
    persist->Release();
}

TEST_F(HostProjectTest, SavingAfterAFailedLoadAsksFirstAndKeepsTheFileWhenTheAnswerIsNo)
{
    const QString file = path("mine.corliss");
    const QByteArray userFile = randomBytes(500);
    writeFile(file, userFile);
    HostProject project(rig.site, file);
    ASSERT_FALSE(project.load());

    QStringList asked;
    // The list of questions is shared with the later callback, so its size counts every question
    // asked in this test: one now, still one after the save with no callback, two after the one
    // that is agreed to.
    project.setConfirm([&](const QString& q) {
        asked << q;
        return false;
    });
    EXPECT_FALSE(project.save());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(file));
    // The question repeats why the load failed, so the project has to remember the reason until
    // the save.
    EXPECT_TRUE(asked[0].contains(QLatin1String("not a Corliss project")));
    EXPECT_EQ(readFile(file), userFile);

    // Without anyone to ask, the file is never written over.
    project.setConfirm(nullptr);
    EXPECT_FALSE(project.save());
    EXPECT_EQ(readFile(file), userFile);

    project.setConfirm([&](const QString& q) {
        asked << q;
        return true;
    });
    EXPECT_TRUE(project.save());
    EXPECT_EQ(asked.size(), 2);
    // Reading the file back shows that the random bytes were replaced by a whole project, not
    // merely that save() returned true.
    EXPECT_EQ(ProjectFile::read(file).outcome, ProjectFile::Outcome::Loaded);
    // Once saved, the file is the editor's own: no more questions.
    EXPECT_TRUE(project.save());
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(HostProjectTest, TheWindowsSaveCommandAsksInAMessageBoxAfterAFailedLoad)
{
    const QString file = path("kept.corliss");
    const QByteArray userFile("just some words, not a project\n");
    writeFile(file, userFile);
    HostWindow window(file);
    window.setSite(rig.site);
    // The load fails before the window is given the project, so the failure must be remembered by
    // the project and not by the window.
    HostProject project(rig.site, file);
    ASSERT_FALSE(project.load());
    window.setProject(&project);
    window.show();

    auto* save = window.findChild<QAction*>(QStringLiteral("saveProjectAction"));
    ASSERT_NE(save, nullptr);

    QString question;
    // trigger() does not return while the message box is open, so the answer has to be set up
    // first. The timer fires inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        pumpUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; });
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failure here leaves only the lambda, not the test.
        ASSERT_NE(box, nullptr);
        // The text is copied before the click, which closes the box.
        question = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    save->trigger();
    EXPECT_TRUE(question.contains(file)) << question.toStdString();
    EXPECT_EQ(readFile(file), userFile);
    EXPECT_TRUE(window.statusText().contains(QLatin1String("not saved"))) << window.statusText().toStdString();
}

TEST(HostWindowStatus, AMenuHintDoesNotEraseTheStatusLine)
{
    HostWindow window(QStringLiteral("/nowhere/project.corliss"));
    window.show();
    window.showStatus(QStringLiteral("The MIDI input \"X\" could not be opened."));
    QStatusTipEvent hint(QStringLiteral("Save the project"));
    QApplication::sendEvent(&window, &hint);
    // The braces matter: with round ones this line would declare a function. An empty tip is what
    // Qt sends when the pointer leaves a menu entry.
    QStatusTipEvent cleared{QString()};
    QApplication::sendEvent(&window, &cleared);
    pump();
    EXPECT_EQ(window.statusText(), QStringLiteral("The MIDI input \"X\" could not be opened."));
    auto* label = window.statusBar()->findChild<QLabel*>(QStringLiteral("hostStatus"));
    ASSERT_NE(label, nullptr);
    // A temporary message in a QStatusBar hides its ordinary widgets, so the text alone could be
    // right while the label is out of sight. The window is shown above because a child of a hidden
    // window is never visible.
    EXPECT_TRUE(label->isVisible());
}



// The core writes the project's state, windows included, in the data-stream
// layout of Qt 3, whose type numbers differ from today's: the window records
// read back whatever the layout, so a project reopens every window it saved.
TEST_F(HostProjectTest, TheWindowRecordsOfAProjectReadBackInEveryLayout)
{
    CUserInterfaceServer* windows = rig.component()->userInterfaceServer();
    ASSERT_NE(windows, nullptr);
    // Two windows of four values each: a name, a rectangle, a value that may be empty, and a
    // number. The empty third value of the first record checks that one empty value does not end
    // the list.
    const QList<QVariant> records = {
        QVariant(QStringLiteral("1;{b40856e5-71f8-40a5-8b70-9191dd69d0dc}")), QVariant(QRect(10, 20, 300, 200)),
        QVariant(), QVariant(quint32(0)),
        QVariant(QStringLiteral("3;{2ff2debb-c7ad-4ffb-badc-c349ec4078a9}")), QVariant(QRect(0, 0, 640, 480)),
        QVariant(QByteArray("element")), QVariant(quint32(2)),
    };
    for (const QDataStream::Version version : {QDataStream::Qt_3_3, QDataStream::Qt_4_8, QDataStream::Qt_6_0}) {
        SCOPED_TRACE(int(version));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(version);
            out.setByteOrder(QDataStream::BigEndian);
            for (const QVariant& v : records)
                out << v;
            // A whole record of four empty values closes the list. Twelve values are written, and
            // the list read back holds the first eight.
            for (int i = 0; i < 4; ++i)
                out << QVariant();
        }
        QDataStream in(bytes);
        // The reader must use the writer's version, since that decides which number stands for
        // which type.
        in.setVersion(version);
        in.setByteOrder(QDataStream::BigEndian);
        EXPECT_EQ(windows->restoreEditorWindows(in), S_OK);
        EXPECT_EQ(windows->savedWindowList(), records);
    }

    // A value that is no plain one (here a list) is still refused, and the
    // windows saved before stay.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_3_3);
        // The list stands third, after a name and a rectangle that read well, so the refusal comes
        // in the middle of a record.
        out << QVariant(QStringLiteral("1;{b40856e5-71f8-40a5-8b70-9191dd69d0dc}")) << QVariant(QRect(1, 2, 3, 4))
            << QVariant(QStringList{QStringLiteral("a")}) << QVariant(quint32(0));
        for (int i = 0; i < 4; ++i)
            out << QVariant();
    }
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_3_3);
    EXPECT_EQ(windows->restoreEditorWindows(in), E_FAIL);
    // These are the records of the last round above: the new name and rectangle must not have
    // replaced them.
    EXPECT_EQ(windows->savedWindowList(), records);
}

namespace {

// The musician's answers to the host's questions, and what was asked.
class Answers {
public:
    // Both hooks are global and hold this object's address, so one such object is used at a time,
    // and the destructor takes the hooks away before the address goes stale.
    Answers()
    {
        WinUI::setMessageBoxHook([this](QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                                        QMessageBox::StandardButtons) {
            asked << text;
            // Answers are used up in order. Once none are left the reply is Cancel, so an
            // unexpected question gives nothing up and does not hang the test; it shows in the
            // count of questions.
            return next.isEmpty() ? QMessageBox::Cancel : next.takeFirst();
        });
        WinUI::setFileDialogHook([this](const WinUI::FileDialogRequest& r) {
            chosenFor << r.caption;
            // An empty name stands for a dialog that was cancelled.
            return files.isEmpty() ? QString() : files.takeFirst();
        });
    }
    ~Answers()
    {
        WinUI::setMessageBoxHook(nullptr);
        WinUI::setFileDialogHook(nullptr);
    }
    QList<QMessageBox::StandardButton> next;
    QStringList files;
    QStringList asked;
    // Filled each time a file dialog is asked for, so an empty list proves that none was opened.
    QStringList chosenFor;
};

// The editor's document takes a change, as an edit makes it.
void change(HostRig& rig)
{
    // The component is looked up on each call, because opening a project can start a new one.
    auto* doc = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(rig.component()->memAPI()->MAPI_qself());
    ASSERT_NE(doc, nullptr);
    doc->DSL_setDocumentDirty(true);
}

} // namespace

TEST_F(HostProjectTest, QuittingWithChangesAsksToSaveThemDiscardThemOrStay)
{
    struct Case {
        const char* name;
        bool changed;
        QMessageBox::StandardButton answer;
        bool asks, closes, saves;
    };
    // The order matters. All cases use one component, and cancel, escape and discard leave its
    // document marked as changed, so the case without changes has to come first.
    const Case cases[] = {
        {"no changes", false, QMessageBox::NoButton, false, true, false},
        {"cancel", true, QMessageBox::Cancel, true, false, false},
        {"escape", true, QMessageBox::NoButton, true, false, false},
        {"discard", true, QMessageBox::Discard, true, true, false},
        {"save", true, QMessageBox::Save, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("quit.corliss");
        // Each round starts without the file, so its presence at the end means that this round
        // saved it.
        QFile::remove(file);
        Answers answers;
        answers.next << c.answer;
        HostWindow window(file);
        window.setSite(rig.site);
        HostProject project(rig.site, file);
        window.setProject(&project);
        window.show();
        if (c.changed) {
            // The assertions inside change() would only leave that function; this wrapper ends the
            // test as well.
            ASSERT_NO_FATAL_FAILURE(change(rig));
        }
        QSignalSpy closing(&window, &HostWindow::closing);

        window.findChild<QAction*>(QStringLiteral("quitAction"))->trigger();
        pump();
        // Without changes the queued answer stays unused, and the count of zero shows that the
        // window closed without asking.
        ASSERT_EQ(answers.asked.size(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_TRUE(answers.asked[0].contains(QLatin1String("Save changes"))) << answers.asked[0].toStdString();
            EXPECT_TRUE(answers.asked[0].contains(file));
        }
        EXPECT_EQ(closing.size(), c.closes ? 1 : 0);
        EXPECT_EQ(window.isVisible(), !c.closes);
        EXPECT_EQ(QFileInfo::exists(file), c.saves);
        // Saved, the changes count as saved; otherwise they are still there.
        EXPECT_EQ(project.changed(), c.changed && !c.saves);
        if (c.saves) {
            EXPECT_EQ(ProjectFile::read(file).outcome, ProjectFile::Outcome::Loaded);
        }
    }
}

TEST_F(HostProjectTest, ASaveThatFailsWhenQuittingKeepsTheWindowOpen)
{
    // The project would go into a folder that is not there.
    const QString file = path("gone/quit.corliss");
    Answers answers;
    answers.next << QMessageBox::Save;
    HostWindow window(file);
    window.setSite(rig.site);
    HostProject project(rig.site, file);
    window.setProject(&project);
    window.show();
    ASSERT_NO_FATAL_FAILURE(change(rig));
    QSignalSpy closing(&window, &HostWindow::closing);
    // Closing the window directly, not through the Quit command, must lead to the same question.
    window.close();
    pump();
    EXPECT_EQ(closing.size(), 0);
    EXPECT_TRUE(window.isVisible());
    // The question, then the failure, by name.
    ASSERT_EQ(answers.asked.size(), 2);
    EXPECT_TRUE(answers.asked[1].contains(QLatin1String("not saved"))) << answers.asked[1].toStdString();
    EXPECT_TRUE(project.changed());
}

TEST_F(HostProjectTest, SaveAsWritesTheChosenFileWhichIsTheProjectFromThen)
{
    const QString first = path("first.corliss");
    Answers answers;
    HostWindow window(first);
    window.setSite(rig.site);
    HostProject project(rig.site, first);
    ASSERT_TRUE(project.load());
    window.setProject(&project);

    // Without a suffix the project's own is added.
    answers.files << path("second");
    // The dialog gives "second" and the file becomes "second.corliss". Nothing of that name exists
    // yet, so no question is asked.
    window.findChild<QAction*>(QStringLiteral("saveProjectAsAction"))->trigger();
    const QString second = path("second.corliss");
    EXPECT_EQ(ProjectFile::read(second).outcome, ProjectFile::Outcome::Loaded);
    EXPECT_EQ(project.path(), second);
    EXPECT_FALSE(QFileInfo::exists(first));
    // A plain save now goes to the new path; the first name must still not appear on disk.
    window.findChild<QAction*>(QStringLiteral("saveProjectAction"))->trigger();
    EXPECT_FALSE(QFileInfo::exists(first));

    // Another file of that name is replaced only when the musician says so.
    const QString other = path("letter.txt");
    writeFile(other, "a letter\n");
    // The same name is queued twice, once for each of the next two commands: the first is answered
    // No and the second Yes.
    answers.files << other << other;
    answers.next << QMessageBox::No << QMessageBox::Yes;
    window.findChild<QAction*>(QStringLiteral("saveProjectAsAction"))->trigger();
    EXPECT_EQ(readFile(other), QByteArray("a letter\n"));
    EXPECT_EQ(project.path(), second);
    window.findChild<QAction*>(QStringLiteral("saveProjectAsAction"))->trigger();
    // The name already has a suffix, so it stays "letter.txt" and nothing is added.
    EXPECT_EQ(ProjectFile::read(other).outcome, ProjectFile::Outcome::Loaded);
    EXPECT_EQ(project.path(), other);
    // Two in the whole test, both about the letter: neither the first Save As nor the plain save
    // asked anything.
    EXPECT_EQ(answers.asked.size(), 2);
    // Cancelled: nothing happens.
    window.findChild<QAction*>(QStringLiteral("saveProjectAsAction"))->trigger();
    EXPECT_EQ(project.path(), other);
}

TEST_F(HostProjectTest, OpenProjectAsksAboutChangesThenStartsTheEditorAnewOnTheFile)
{
    // Project A holds MIDI channel 8 (preference 519 = 7).
    EditorIPrefsQuery* prefs = rig.component()->prefs();
    prefs->setValue(519, 7);
    const QString a = path("a.corliss");
    ASSERT_EQ(rig.site->saveProject(a), S_OK);
    // The running editor now differs from the saved file, so 3 means that the old state is still
    // there and 7 that project A was loaded.
    prefs->setValue(519, 3);
    const QString current = path("current.corliss");

    Answers answers;
    HostWindow window(current);
    window.setSite(rig.site);
    HostProject project(rig.site, current);
    window.setProject(&project);
    window.show();
    QSignalSpy opened(&window, &HostWindow::projectOpened);
    QAction* open = window.findChild<QAction*>(QStringLiteral("openProjectAction"));

    // With changes the question comes first; staying asks for no file.
    ASSERT_NO_FATAL_FAILURE(change(rig));
    answers.next << QMessageBox::Cancel;
    // This file is queued but must stay unused, because the Cancel comes first. The later
    // assignments to the list replace it.
    answers.files << a;
    open->trigger();
    pump();
    EXPECT_EQ(answers.asked.size(), 1);
    EXPECT_TRUE(answers.chosenFor.isEmpty());
    EXPECT_EQ(opened.size(), 0);

    // A file that is not a project is refused before anything is given up.
    const QString letter = path("letter.txt");
    writeFile(letter, "Dear band,\n");
    // Kept only to compare addresses, so no reference is taken.
    IUnknown* before = rig.site->component();
    answers.files = {letter};
    answers.next << QMessageBox::Discard;
    open->trigger();
    pump();
    // The cancelled question, the one answered Discard, and the box that refuses the letter, which
    // finds no queued answer and gets Cancel.
    ASSERT_EQ(answers.asked.size(), 3);
    EXPECT_TRUE(answers.asked[2].contains(letter)) << answers.asked[2].toStdString();
    EXPECT_TRUE(answers.asked[2].contains(QLatin1String("holds text"))) << answers.asked[2].toStdString();
    EXPECT_EQ(rig.site->component(), before);
    EXPECT_EQ(rig.component()->prefs()->value(519).toInt(), 3);
    EXPECT_EQ(project.path(), current);
    EXPECT_EQ(opened.size(), 0);

    // Discarded, then project A: the editor is started on it.
    answers.files = {a};
    answers.next << QMessageBox::Discard;
    open->trigger();
    // The opening finishes in the event loop, not within trigger(), so the test waits for the
    // signal; the check after it catches a wait that ran out.
    pumpUntil([&] { return opened.size() == 1; });
    ASSERT_EQ(opened.size(), 1);
    ASSERT_NE(rig.component(), nullptr);
    // The preferences are fetched again, since the pointer taken at the start belongs to the
    // component that ran before.
    EXPECT_EQ(rig.component()->prefs()->value(519).toInt(), 7);
    EXPECT_EQ(project.path(), a);
    EXPECT_FALSE(project.changed());
    EXPECT_TRUE(window.statusText().contains(a)) << window.statusText().toStdString();
    // One more than before: the refused file had not cleared the changes, so Discard was asked for
    // again, and the successful opening shows no box.
    EXPECT_EQ(answers.asked.size(), 4);
}

TEST(HostWindowMenu, TheProjectMenuOffersOpenAndSaveAsAndTakesNoKeyOfTheComponent)
{
    HostWindow window(QStringLiteral("/nowhere/project.corliss"));
    QStringList items;
    // The first menu of the bar is compared entry by entry, ampersands and order included, so a
    // new or moved entry has to be entered here too.
    for (QAction* a : window.menuBar()->actions().value(0)->menu()->actions())
        if (!a->isSeparator())
            items << a->text();
    EXPECT_EQ(items, QStringList({QStringLiteral("&Open Project..."), QStringLiteral("&Save Project"),
                                  QStringLiteral("Save Project &As..."), QStringLiteral("&Quit")}));
    auto* save = window.findChild<QAction*>(QStringLiteral("saveProjectAction"));
    auto* quit = window.findChild<QAction*>(QStringLiteral("quitAction"));
    const QKeySequence saveKeys = save->shortcut();
    EXPECT_FALSE(saveKeys.isEmpty());
    // The usual save key is left free for the component.
    EXPECT_NE(saveKeys, QKeySequence(QKeySequence::Save));

    // A component whose menus use the host's keys keeps them.
    auto* componentMenu = new QMenu(window.pageArea());
    componentMenu->addAction(QStringLiteral("Snapshot"))->setShortcut(saveKeys);
    // Clashes are looked for when this is called, so it is called again after each change to the
    // component's menus. Only the clashing command loses its key; Quit keeps its own.
    window.yieldShortcuts();
    EXPECT_TRUE(save->shortcut().isEmpty());
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Given up only while the component uses it.
    delete componentMenu;
    window.yieldShortcuts();
    EXPECT_EQ(save->shortcut(), saveKeys);
}
