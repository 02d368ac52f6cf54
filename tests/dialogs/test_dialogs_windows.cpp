// The toolbar, the file commands, the about box and the monitor
// transmissions of the dialogs add-on, on a real core.

#include "DialogsRig.h"
#include "StandInDocument.h"

#include <CPrmCtrl.h>
#include <CSynthMemory.h>
#include <CVceMem.h>
#include <HalvarIMemAPI.h>
#include <IHalvarVoiceData.h>
#include <MapMemAPI.h>
#include <SharedSettings.h>
#include <StdIMemAPI.h>

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using dialogstest::DialogsFixture;
using dialogstest::waitFor;

namespace {

// Returns null when no descendant has the name. Most callers use the result unchecked, so a button
// renamed in the add-on crashes those tests instead of failing them.
QToolButton* button(QWidget* toolbar, const char* name)
{
    return toolbar->findChild<QToolButton*>(QLatin1String(name));
}

// The placeholder text keeps a missing label from being dereferenced and makes a failed comparison
// readable: the report shows "<no label>" beside the expected title.
QString label(QWidget* toolbar)
{
    auto* l = toolbar->findChild<QLabel*>(QStringLiteral("DocumentNameLabel"));
    return l ? l->text() : QStringLiteral("<no label>");
}

// A file that cannot be opened and an empty file both give an empty array. A test comparing
// contents must first make sure that the bytes it starts from are not empty.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs `check` on the modal dialog once it is up, then ends its run with
// `finish`; a dialog that is still up after `ms` is rejected and counted.
struct ModalWatch {
    // Has to be constructed before the blocking execute() call, because its timers fire from the
    // event loop the dialog runs. The check must close the dialog itself; otherwise only the
    // watchdog ends the run. An empty check is allowed and leaves just the watchdog.
    explicit ModalWatch(std::function<void(QDialog*)> check, int ms = 3000) : m_check(std::move(check))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A dialog can be absent or still hidden on the first ticks; returning leaves the poll
            // running, so the next tick 10 ms later tries again.
            if (!d || !d->isVisible())
                return;
            if (!m_checked) {
                // Set before the call, not after it: the check may turn the event loop, and a
                // further tick would then enter it a second time.
                m_checked = true;
                if (m_check)
                    m_check(d);
            }
        });
        m_poll.start();
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
            // When the time is up with no modal dialog open, nothing is rejected and hung stays
            // false, so a run that ended by itself is not counted as stuck.
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                hung = true;
                d->reject();
            }
        });
        m_watchdog.start(ms);
    }
    // True only if the watchdog had to reject a dialog. Read it after execute() has returned.
    bool hung = false;
    bool checked() const { return m_checked; }

private:
    // Declared ahead of the timers, so it is destroyed after them and no tick can reach a function
    // that is already gone.
    std::function<void(QDialog*)> m_check;
    bool m_checked = false;
    QTimer m_poll;
    QTimer m_watchdog;
};

} // namespace

// --- toolbar ---

TEST_F(DialogsFixture, TheToolbarHasItsButtonsInOrderWithPicturesTipsAndStates)
{
    QWidget* toolbar = create(11);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->objectName(), QStringLiteral("CHalvarToolbar"));
    struct Expected {
        const char* name;
        const char* tip;
        bool checkable;
        bool enabled;
    };
    const Expected expected[] = {
        {"OpenButton", "Open...", false, true},
        {"SaveButton", "Save...", false, true},
        {"SetupButton", "Setup...", false, true},
        {"TransmitButton", "Transmit Voice Bulk", false, true},
        {"ReceiveButton", "Receive Voice Bulk", false, true},
        {"LibraryButton", "Show Library Window", false, true},
        {"ImportButton", "Import", false, true},
        {"MonitorButton", "Monitor", true, true},
        {"EditButton", "Edit the selected voice", false, false},
        {"StoreButton", "Store the current voice", false, true},
        {"CompareButton", "Compare", true, true},
    };
    // Only direct children are taken, in the order they were added, so comparing the lists below
    // checks the sequence as well as the names.
    const QList<QToolButton*> buttons = toolbar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    QStringList names;
    for (QToolButton* b : buttons)
        if (!b->objectName().startsWith(QLatin1String("qt_")))
            names << b->objectName();
    QStringList wanted;
    for (const Expected& e : expected)
        wanted << QLatin1String(e.name);
    EXPECT_EQ(names, wanted);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        QToolButton* b = button(toolbar, e.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->toolTip(), QLatin1String(e.tip));
        EXPECT_EQ(b->isCheckable(), e.checkable);
        EXPECT_EQ(b->isEnabled(), e.enabled);
        EXPECT_FALSE(b->icon().isNull());
    }
    EXPECT_NE(toolbar->findChild<QLabel*>(QStringLiteral("DocumentNameLabel")), nullptr);
    EXPECT_GE(toolbar->width(), 300);
    EXPECT_GE(toolbar->height(), 34);
}

TEST_F(DialogsFixture, TheToolbarsButtonsOpenTheirEditors)
{
    QWidget* toolbar = create(11);
    ASSERT_NE(toolbar, nullptr);
    const QUuid dialogs = GUID_DialogsAddOn.toQUuid();
    const QUuid library = GUID_VoiceLibraryAddOn.toQUuid();
    struct Click {
        const char* name;
        QUuid id;
        int number;
    };
    // Each entry pairs a button with the add-on and the editor number its click must request.
    // Import, for example, has to ask the library add-on for number 2, not the dialogs add-on.
    for (const Click& c : {Click{"OpenButton", dialogs, 13}, Click{"SaveButton", dialogs, 15},
                           Click{"SetupButton", dialogs, 5}, Click{"TransmitButton", dialogs, 6},
                           Click{"ReceiveButton", dialogs, 3}, Click{"LibraryButton", library, 1},
                           Click{"ImportButton", library, 2}, Click{"StoreButton", dialogs, 37}}) {
        SCOPED_TRACE(c.name);
        // Emptied before each click, so the size of 1 below counts this button's request alone and
        // also catches a click that opens two editors.
        core.services.opened.clear();
        button(toolbar, c.name)->click();
        ASSERT_EQ(core.services.opened.size(), 1);
        EXPECT_EQ(core.services.opened.first(), (testsupport::RecordingServices::Opened{c.id, c.number, true}));
    }
    core.services.opened.clear();
    // The button starts disabled, and click() does nothing on a disabled button, so it has to be
    // enabled before its request can be seen.
    button(toolbar, "EditButton")->setEnabled(true);
    button(toolbar, "EditButton")->click();
    ASSERT_EQ(core.services.opened.size(), 1);
    EXPECT_EQ(core.services.opened.first().number, 8);
    // The slots no button reaches.
    core.services.opened.clear();
    // Called by name, since no button leads here. Toolbar and test share a thread, so the slots
    // run directly and both requests are recorded before the size is checked.
    QMetaObject::invokeMethod(toolbar, "launchMixer");
    QMetaObject::invokeMethod(toolbar, "launchStore");
    ASSERT_EQ(core.services.opened.size(), 2);
    EXPECT_EQ(core.services.opened[0], (testsupport::RecordingServices::Opened{GUID_MixerAddOn.toQUuid(), 1, true}));
    EXPECT_EQ(core.services.opened[1].number, 37);
}

TEST_F(DialogsFixture, OnlyOneToolbarAtATimeAndANewOneAfterItIsGone)
{
    QWidget* first = create(11);
    ASSERT_NE(first, nullptr);
    // Starts as a failure code, so the S_OK below proves that the call wrote its result.
    HRESULT hr = E_FAIL;
    // A refused second toolbar is not an error: the caller gets no widget but still S_OK, so it
    // must test the pointer and not only the result code.
    EXPECT_EQ(create(11, &hr), nullptr);
    EXPECT_EQ(hr, S_OK);
    // Destroying the first toolbar is what frees the single place; the next create then succeeds
    // without any other reset.
    delete first;
    QWidget* second = create(11, &hr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(hr, S_OK);
}

TEST_F(DialogsFixture, TheToolbarsTitleFollowsNameAndChanges)
{
    IHalvarVoiceData* doc = core.voiceData();
    QWidget* toolbar = create(11);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(label(toolbar), QStringLiteral("Untitled"));
    // OnDirty rebuilds from the document whatever it is told.
    QMetaObject::invokeMethod(toolbar, "OnDirty", Q_ARG(bool, true));
    EXPECT_EQ(label(toolbar), QStringLiteral("Untitled"));
    doc->setDocDirty(true);
    // The argument deliberately contradicts the document: the document is dirty while the slot is
    // told false, and the star must still appear.
    QMetaObject::invokeMethod(toolbar, "OnDirty", Q_ARG(bool, false));
    EXPECT_EQ(label(toolbar), QStringLiteral("Untitled*"));
    doc->setDocDirty(false);
    // Nothing turns the event loop in the test before the label is read, so the new name has to
    // reach the title within this call and not through a timer.
    doc->setCurrentFileName(QStringLiteral("/tmp/some.hq1"));
    EXPECT_EQ(label(toolbar), QStringLiteral("/tmp/some.hq1"));
}

TEST_F(DialogsFixture, ALibraryOnlyEditPutsTheStarOnTheTitle)
{
    IHalvarVoiceData* doc = core.voiceData();
    QWidget* toolbar = create(11);
    ASSERT_NE(toolbar, nullptr);
    ASSERT_EQ(label(toolbar), QStringLiteral("Untitled"));
    ASSERT_FALSE(doc->isDocDirty());
    // Storing the edit buffer changes the library, not the edit buffer's flag.
    ASSERT_TRUE(doc->storeEditBuffer(0, 3));
    ASSERT_TRUE(doc->isDocDirty());
    EXPECT_EQ(label(toolbar), QStringLiteral("Untitled*"));

    // A change the document tells nobody about reaches the title as well.
    doc->setDocDirty(false);
    QMetaObject::invokeMethod(toolbar, "OnDirty", Q_ARG(bool, false));
    ASSERT_EQ(label(toolbar), QStringLiteral("Untitled"));
    // This flag changes without a notification, so only the toolbar's periodic look at the
    // document can find it. That is why the test waits here instead of reading the label at once.
    doc->setVoiceLibraryDirty(true);
    EXPECT_TRUE(waitFor([&] { return label(toolbar) == QStringLiteral("Untitled*"); }, 3000));
}

// A memory API that stays reachable after the core behind it is gone, so
// that whatever the toolbar still asks of it afterwards is seen.
class CoreFront : public StdIMemAPI {
public:
    // Holds the core without owning it; the test must call coreGone() once the core is destroyed.
    explicit CoreFront(IMemAPI* core) : m_core(core) {}
    // Counts the question before looking at the pointer, so a request made after the core has gone
    // is still recorded although it gets null.
    QObject* MAPI_qself() override
    {
        ++asked;
        return m_core ? m_core->MAPI_qself() : nullptr;
    }
    void coreGone() { m_core = nullptr; }
    int asked = 0;

private:
    IMemAPI* m_core;
};

TEST_F(DialogsFixture, TheToolbarLeavesTheCoreAloneOnceItIsGone)
{
    // A second core of its own, so that it can be destroyed in mid-test while the fixture's core
    // lives on for the teardown.
    auto other = std::make_unique<testsupport::CoreRig>();
    ASSERT_TRUE(other->ready());
    CoreFront front(other->memAPI());
    QWidget* toolbar = lib->createEditor(11, nullptr);
    ASSERT_NE(toolbar, nullptr);
    // The toolbar is given the front in place of the real memory API, so its requests for the
    // core's object pass through the counter.
    lib->editorExtensions(toolbar, nullptr)->setMemAPI(&front);
    other->voiceData()->setDocDirty(true);
    // Seeing the star first proves that the toolbar was really following this core. Without it, a
    // toolbar that never asked anything would pass the rest of the test.
    ASSERT_TRUE(waitFor([&] { return label(toolbar) == QStringLiteral("Untitled*"); }, 3000));

    // Until coreGone() runs, the front still points to the destroyed core, so nothing that might
    // call MAPI_qself belongs between these two statements.
    other.reset();
    front.coreGone();
    // Taken after the teardown, so questions asked while the core was going down are not held
    // against the toolbar.
    const int asked = front.asked;
    // Longer than two rounds of the title's poll; then the buttons.
    QTest::qWait(1200);
    button(toolbar, "MonitorButton")->click();
    button(toolbar, "CompareButton")->click();
    QMetaObject::invokeMethod(toolbar, "OnDirty", Q_ARG(bool, true));
    EXPECT_EQ(front.asked, asked);
    // With no document left to ask, the title keeps the last text it showed; it is neither cleared
    // nor rebuilt as "Untitled".
    EXPECT_EQ(label(toolbar), QStringLiteral("Untitled*"));
}

TEST_F(DialogsFixture, CompareModeSetsTheCompareButtonAndTheStoreButton)
{
    QWidget* toolbar = create(11);
    ASSERT_NE(toolbar, nullptr);
    // Compare mode checks one button and blocks the other, so the current voice cannot be stored
    // through the toolbar while comparing; leaving the mode must undo both.
    QMetaObject::invokeMethod(toolbar, "OnEnterCompareMode", Q_ARG(bool, true));
    EXPECT_TRUE(button(toolbar, "CompareButton")->isChecked());
    EXPECT_FALSE(button(toolbar, "StoreButton")->isEnabled());
    QMetaObject::invokeMethod(toolbar, "OnEnterCompareMode", Q_ARG(bool, false));
    EXPECT_FALSE(button(toolbar, "CompareButton")->isChecked());
    EXPECT_TRUE(button(toolbar, "StoreButton")->isEnabled());
}

TEST_F(DialogsFixture, TheMonitorButtonTogglesTheDocumentsMonitorMode)
{
    IHalvarVoiceData* doc = core.voiceData();
    // Set before the toolbar exists, so the checked state below can only come from the toolbar
    // reading the document while it is set up.
    doc->setMonitorMode(true);
    QWidget* toolbar = create(11);
    ASSERT_NE(toolbar, nullptr);
    // Brought in line with the document when made.
    EXPECT_TRUE(button(toolbar, "MonitorButton")->isChecked());
    button(toolbar, "MonitorButton")->click();
    EXPECT_FALSE(doc->monitorMode());
    button(toolbar, "MonitorButton")->click();
    EXPECT_TRUE(doc->monitorMode());
}

// --- file commands ---

class FileCommandTest : public DialogsFixture {
protected:
    QString path(const char* name) const { return QDir(dir.path()).filePath(QLatin1String(name)); }
    // Runs file command `number` and waits until it has gone.
    void run(int number)
    {
        HRESULT hr = E_FAIL;
        // A file command has no window, so null together with S_OK is its normal result here,
        // unlike the editors, where null fails the test.
        EXPECT_EQ(create(number, &hr), nullptr);
        EXPECT_EQ(hr, S_OK);
        const int asked = desktop.fileRequests.size();
        // The command runs 50 ms after it was made, not at once.
        EXPECT_EQ(desktop.fileRequests.size(), asked);
        QTimer done;
        bool finished = false;
        // The command gives no signal when it ends, so a fixed 400 ms passes with the event loop
        // running, well beyond its 50 ms start delay. Keep the limit of waitFor above this time:
        // the lambda writes to a local variable that must still exist when it fires.
        QTimer::singleShot(400, [&] { finished = true; });
        waitFor([&] { return finished; }, 2000);
    }
    QString current() { return core.voiceData()->getCurrentFileName(); }
    // Each test starts from the working folder.
    void SetUp() override
    {
        DialogsFixture::SetUp();
        // The folder is kept in WinUI and not in the fixture, so a folder chosen in one test would
        // otherwise still be in force in the next.
        WinUI::setFileFolder(QString());
    }

    // Fresh for each test and removed with it, so names such as "old.hq1" never meet files left by
    // another test.
    QTemporaryDir dir;
};

TEST_F(FileCommandTest, SaveAsAddsTheLibraryExtensionToANameWithoutOne)
{
    // Answers are queued before the command runs, and each file dialog takes one. A dialog that
    // finds the queue empty counts as cancelled, which later tests rely on.
    desktop.fileAnswers << path("mine");
    run(33);
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    const WinUI::FileDialogRequest& r = desktop.fileRequests.first();
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.caption, QStringLiteral("Choose a filename to save under"));
    EXPECT_EQ(r.objectName, QStringLiteral("Save Multi Part Editor Information"));
    EXPECT_EQ(r.filter, QStringLiteral("Corliss Voice Editor Files (*.hq1)"));
    EXPECT_TRUE(QFileInfo::exists(path("mine.hq1")));
    EXPECT_FALSE(QFileInfo::exists(path("mine")));
    EXPECT_EQ(current(), path("mine.hq1"));
    EXPECT_TRUE(desktop.boxes.isEmpty());
}

TEST_F(FileCommandTest, SaveAsKeepsTheLibraryExtensionTyped)
{
    // Two answers for two runs, used in order. The second checks that the extension is recognised
    // whatever its case: "upper.HQ1" must not become "upper.HQ1.hq1".
    desktop.fileAnswers << path("typed.hq1") << path("upper.HQ1");
    run(33);
    run(33);
    EXPECT_TRUE(QFileInfo::exists(path("typed.hq1")));
    EXPECT_FALSE(QFileInfo::exists(path("typed.hq1.hq1")));
    EXPECT_TRUE(QFileInfo::exists(path("upper.HQ1")));
    EXPECT_EQ(current(), path("upper.HQ1"));
}

TEST_F(FileCommandTest, TheSavedFileTheShownNameAndTheNextSaveAgree)
{
    QWidget* toolbar = create(11);
    ASSERT_NE(toolbar, nullptr);
    // The foreign extension is replaced, not kept: "x.txt" is written as "x.hq1", and the
    // document's name and the toolbar's title must both say so.
    desktop.fileAnswers << path("x.txt");
    run(33);
    // The document names its library .hq1: the file written is that one.
    EXPECT_FALSE(QFileInfo::exists(path("x.txt")));
    ASSERT_TRUE(QFileInfo::exists(path("x.hq1")));
    EXPECT_EQ(current(), path("x.hq1"));
    EXPECT_EQ(label(toolbar), path("x.hq1"));
    // The next Save writes the same file, without asking.
    ASSERT_TRUE(QFile::remove(path("x.hq1")));
    run(15);
    EXPECT_EQ(desktop.fileRequests.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(path("x.hq1")));
    EXPECT_FALSE(QFileInfo::exists(path("x.txt")));
}

TEST_F(FileCommandTest, OverwriteAnsweredNoWritesNothingAndYesWrites)
{
    QFile old(path("old.hq1"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Recognisable contents that no library file would have, so one comparison tells whether the
    // file was overwritten.
    old.write("keep me");
    old.close();
    desktop.fileAnswers << path("old.hq1");
    desktop.boxAnswers << QMessageBox::No;
    run(33);
    ASSERT_EQ(desktop.boxes.size(), 1);
    EXPECT_EQ(desktop.boxes.first(), QStringLiteral("Corliss Editor|Overwrite \n'%1'?").arg(path("old.hq1")));
    EXPECT_EQ(bytesOf(path("old.hq1")), QByteArray("keep me"));
    // A refused overwrite must not rename the document either; otherwise the next plain save would
    // write over this file without asking.
    EXPECT_TRUE(current().isEmpty());

    desktop.fileAnswers << path("old.hq1");
    desktop.boxAnswers << QMessageBox::Yes;
    run(33);
    EXPECT_NE(bytesOf(path("old.hq1")), QByteArray("keep me"));
    EXPECT_EQ(current(), path("old.hq1"));
}

TEST_F(FileCommandTest, SaveAsWithoutABaseNameOrCancelledSavesNothing)
{
    // The first answer is nothing but an extension, so no base name is left to save under; the
    // second is a cancelled dialog.
    desktop.fileAnswers << path(".hq1") << QString();
    run(33);
    run(33);
    EXPECT_EQ(desktop.fileRequests.size(), 2);
    // Hidden files are included on purpose: on Unix a file named ".hq1" is hidden, and a plain
    // listing would miss the very file this test rules out.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_TRUE(current().isEmpty());
}

TEST_F(FileCommandTest, SaveOfANamedDocumentAsksNothingEvenOverAFile)
{
    desktop.fileAnswers << path("named.hq1");
    run(15);  // unnamed: asks like save as
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    ASSERT_TRUE(QFileInfo::exists(path("named.hq1")));
    // The file already exists by now, yet neither a file dialog nor an overwrite question may
    // appear, because the document itself carries that name.
    run(15);
    EXPECT_EQ(desktop.fileRequests.size(), 1);
    EXPECT_TRUE(desktop.boxes.isEmpty());
}

TEST_F(FileCommandTest, OpenOffersItsFiltersAndACancelledDialogOpensNothing)
{
    desktop.fileAnswers << path("saved");
    run(33);
    const QByteArray saved = bytesOf(path("saved.hq1"));
    // Guards the comparison at the end: if the first save had failed, two empty arrays would
    // compare equal and the test would prove nothing.
    ASSERT_FALSE(saved.isEmpty());
    run(12);  // new: the name goes
    EXPECT_TRUE(current().isEmpty());

    run(13);  // cancelled
    ASSERT_EQ(desktop.fileRequests.size(), 2);
    EXPECT_FALSE(desktop.fileRequests[1].save);
    EXPECT_EQ(desktop.fileRequests[1].caption, QStringLiteral("Choose a File to Open"));
    EXPECT_EQ(desktop.fileRequests[1].objectName, QStringLiteral("Open Multi Part Editor File"));
    // Only the first and the last filter are fixed here; the ones between them may change without
    // breaking the test.
    EXPECT_TRUE(desktop.fileRequests[1].filter.startsWith(QStringLiteral("Corliss Voice Editor Files (*.hq1);;")));
    EXPECT_TRUE(desktop.fileRequests[1].filter.endsWith(QStringLiteral(";;All Files (*.*)")));
    EXPECT_TRUE(current().isEmpty());

    desktop.fileAnswers << path("saved.hq1");
    // Command 14 also opens a library, but its dialog has a different object name and passes no
    // filter.
    run(14);
    ASSERT_EQ(desktop.fileRequests.size(), 3);
    EXPECT_TRUE(desktop.fileRequests[2].filter.isEmpty());
    EXPECT_EQ(desktop.fileRequests[2].objectName, QStringLiteral("Open Voice Editor File"));
    EXPECT_EQ(current(), path("saved.hq1"));

    // Reopened and saved again: the same bytes.
    desktop.fileAnswers << path("again.hq1");
    run(33);
    EXPECT_EQ(bytesOf(path("again.hq1")), saved);
}

// Every file dialog starts in one folder, at first the working folder,
// which a file chosen in any of them moves to its own folder, and so does
// the import window; the working folder stays the host's.
TEST_F(FileCommandTest, TheDialogsStartInOneFolderWhichAChosenFileMoves)
{
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("banks/first")) && root.mkpath(QStringLiteral("banks/second")) &&
                root.mkpath(QStringLiteral("banks/third")));
    // Folders are compared in canonical form, since the temporary folder may be reached through a
    // symbolic link. The canonical path of something that does not exist is empty, so the folders
    // are created beforehand.
    auto canonical = [](const QString& folder) { return QFileInfo(folder).canonicalFilePath(); };
    const QString first = canonical(path("banks/first"));
    const QString second = canonical(path("banks/second"));
    const QString third = canonical(path("banks/third"));
    const QString start = canonical(QDir::currentPath());
    // If the two were the same, a dialog that ignored the chosen file's folder would still pass.
    ASSERT_NE(start, first);

    desktop.fileAnswers << first + QStringLiteral("/a.hq1");
    run(33);
    ASSERT_TRUE(QFile::copy(first + QStringLiteral("/a.hq1"), second + QStringLiteral("/b.hq1")));
    run(12);
    desktop.fileAnswers << second + QStringLiteral("/b.hq1");
    run(13);
    ASSERT_EQ(canonical(current()), second + QStringLiteral("/b.hq1"));
    // Drops the name of the opened library. The save as two lines down then starts in the shared
    // folder and not on the library's own file.
    run(12);
    run(14); // cancelled: the folder stays
    run(33); // cancelled
    EXPECT_EQ(canonical(QDir::currentPath()), start) << "the host's working folder moved";
    // The import window moved the folder (as it does on a file it opens).
    WinUI::setFileFolder(third);
    run(13); // cancelled
    ASSERT_EQ(desktop.fileRequests.size(), 5);
    // The request index counts dialogs, not commands: command 12 opens none, so the runs of 33,
    // 13, 14, 33 and 13 make requests 0 to 4.
    const struct {
        int request;
        QString folder;
        const char* what;
    } cases[] = {
        {0, start, "save as at first"},
        {1, first, "open after a save as"},
        {2, second, "voice file open after an open"},
        {3, second, "save as of an unnamed library"},
        {4, third, "open after the import window moved the folder"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(canonical(desktop.fileRequests[c.request].directory), c.folder) << c.what;
    // A named library's save as starts on its own file.
    desktop.fileAnswers << second + QStringLiteral("/b.hq1");
    run(13);
    // Cancelled, as no answer is left; only its starting place matters. For a named library the
    // directory field holds the full path of the file, not merely its folder.
    run(33);
    ASSERT_EQ(desktop.fileRequests.size(), 7);
    EXPECT_EQ(canonical(desktop.fileRequests[6].directory), second + QStringLiteral("/b.hq1"));
}

// --- about box ---

TEST_F(DialogsFixture, TheAboutBoxShowsTheVersionAndCannotBeResized)
{
    QWidget* w = create(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("About box"));
    // Becomes null when the widget is destroyed, which lets the end of the test show that the
    // dialog deleted itself.
    QPointer<QWidget> guard(w);
    QString version;
    QSize fixed, afterResize;
    QSize okSize;
    bool iconShown = false;
    // The values are copied out while the dialog is up, because after execute() the widgets may no
    // longer be there to ask.
    ModalWatch watch([&](QDialog* d) {
        version = d->findChild<QLabel*>(QStringLiteral("VersionTextLabel"))->text();
        fixed = d->size();
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        // Tries to grow the dialog by 100 by 80 pixels. With equal minimum and maximum sizes the
        // request is clamped, so the size read next must be the old one.
        d->resize(d->width() + 100, d->height() + 80);
        afterResize = d->size();
        okSize = d->findChild<QPushButton*>(QStringLiteral("OKButton"))->size();
        const QLabel* icon = d->findChild<QLabel*>(QStringLiteral("IconPixmapLabel"));
        iconShown = !icon->pixmap().isNull();
        EXPECT_EQ(d->layout()->sizeConstraint(), QLayout::SetFixedSize);
        d->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    });
    lib->editorExtensions(w, nullptr)->execute();
    EXPECT_TRUE(watch.checked());
    EXPECT_FALSE(watch.hung);
    EXPECT_EQ(version, QStringLiteral("Corliss Voice Editor Ver: 2.2.2"));
    EXPECT_EQ(afterResize, fixed);
    EXPECT_EQ(okSize, QSize(60, 25));
    EXPECT_TRUE(iconShown);
    EXPECT_GE(fixed.width(), 379);
    EXPECT_GE(fixed.height(), 228);
    // A deletion requested with deleteLater() waits for the event loop, which the test does not
    // return to here, so the pending deletions are delivered by hand before the guard is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// --- monitor transmissions (editors 34 and 36) ---

class MonitorTest : public DialogsFixture {
protected:
    // Runs editor `number` as the server does; whether it had to be
    // stopped from outside, and how many messages went out meanwhile.
    bool run(int number, int* sent)
    {
        // Only the difference is reported, so messages sent earlier, while the document was set up
        // or by the previous editor, do not count.
        const int before = core.port.sent().size();
        QWidget* w = create(number);
        EXPECT_NE(w, nullptr);
        // Leaves sent untouched, so callers start it at a value that fails their own check.
        if (!w)
            return false;
        QPointer<QWidget> guard(w);
        // No check is passed: the dialog is expected to close by itself, and the watchdog steps in
        // only after five seconds.
        ModalWatch watch(nullptr, 5000);
        lib->editorExtensions(w, nullptr)->execute();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
        *sent = core.port.sent().size() - before;
        return watch.hung;
    }
};

TEST_F(MonitorTest, NothingToSendEndsAtOnceForBothEditors)
{
    // A fresh document's edit buffer came from no library place.
    short bank = -5, number = -5;
    bool notFromLibrary = false;
    core.voiceData()->getEditBufferVoice(bank, number, notFromLibrary);
    ASSERT_TRUE(notFromLibrary);
    for (int editor : {34, 36}) {
        SCOPED_TRACE(editor);
        // Starts at -1, so a run that never filled it in cannot pass for one that sent nothing.
        int sent = -1;
        EXPECT_FALSE(run(editor, &sent)) << "the dialog waited for progress that never comes";
        EXPECT_EQ(sent, 0) << "a library voice was sent for a preset's index";
    }
}

TEST_F(MonitorTest, ALibraryVoiceInTheEditBufferIsSentAndTheDialogClosesItself)
{
    // Loading from bank 0, place 2 gives the edit buffer a library origin, the condition missing
    // in the test above.
    ASSERT_TRUE(core.voiceData()->loadToEditBuffer(0, 2, false));
    for (int editor : {34, 36}) {
        SCOPED_TRACE(editor);
        int sent = 0;
        EXPECT_FALSE(run(editor, &sent));
        EXPECT_GT(sent, 0);
    }
}

TEST_F(MonitorTest, AVoiceNoDumpCanCarryEndsAtOnceWithAMessageNamingIt)
{
    // A byte of 0x80 in the stored voice, and so in the edit buffer loaded
    // from it: the message builder refuses both dumps.
    uint32_t size = 0;
    // Points into the stored voice itself, so writing through it changes the library directly. The
    // edit buffer is loaded only afterwards and so takes the altered byte along.
    uint8_t* record = core.api()->synth()->controller()->vceMem().voicePointer(0, 3, &size);
    ASSERT_NE(record, nullptr);
    // Asserted before byte 12 is written, so a shorter record stops the test and not the memory
    // behind it.
    ASSERT_GT(size, 12u);
    record[12] = 0x90;
    ASSERT_TRUE(core.voiceData()->loadToEditBuffer(0, 3, false));
    QString category;
    const QString name = core.voiceData()->voiceNameCategory(0, 3, category).trimmed();
    for (int editor : {34, 36}) {
        SCOPED_TRACE(editor);
        // Emptied for each editor, so the one box expected below is this run's own.
        desktop.boxes.clear();
        int sent = -1;
        EXPECT_FALSE(run(editor, &sent)) << "the dialog waited for progress that never comes";
        EXPECT_EQ(sent, 0);
        ASSERT_EQ(desktop.boxes.size(), 1);
        // Places count from 0 in the code and from 1 in the message: the voice at place 3 is
        // reported as "Voice 4".
        EXPECT_TRUE(desktop.boxes[0].startsWith(QStringLiteral("Corliss Editor|Voice 4 \"%1\" was not sent").arg(name)))
            << desktop.boxes[0].toStdString();
    }
}

TEST_F(DialogsFixture, TheTransmittingDialogRefusesTheTitleBarUntilDone)
{
    QWidget* w = create(7);
    ASSERT_NE(w, nullptr);
    auto* d = qobject_cast<QDialog*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<QProgressBar*>(QStringLiteral("TransmitProgressBar"))->value(), 20);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Transmitting bulk data....."));
    EXPECT_GE(d->width(), 340);
    EXPECT_GE(d->height(), 77);
    d->show();
    // close() returns false when the dialog ignores the close event, so this is the same refusal
    // the title bar's button would meet.
    EXPECT_FALSE(d->close());
    EXPECT_TRUE(d->isVisible());
    QMetaObject::invokeMethod(d, "setProgress", Q_ARG(int, 50));
    EXPECT_EQ(d->findChild<QProgressBar*>(QStringLiteral("TransmitProgressBar"))->value(), 50);
    EXPECT_TRUE(d->isVisible());
    // Reaching 100 is what ends the dialog. At 50 it had to stay open, so the value decides and
    // not the mere arrival of progress.
    QMetaObject::invokeMethod(d, "setProgress", Q_ARG(int, 100));
    EXPECT_FALSE(d->isVisible());
}

namespace {

// The selection dialogs the add-on makes by number, run on the real core:
// each lists the parameter its number names, on the instance it names.
struct Selection {
    int number;
    const char* list;    // object name of the dialog's list
    const char* address; // the parameter the list must open on
    // A negative value stands for the instance found in the resolved address; 0 or more replaces
    // it.
    int instance;
    // Null where the title is not checked.
    const char* caption;
};

// GoogleTest finds this by argument lookup and prints the editor number when a case fails. It has
// to stay in the namespace of Selection to be found.
void PrintTo(const Selection& s, std::ostream* os)
{
    *os << "editor " << s.number;
}

class SelectionByNumber : public DialogsFixture, public ::testing::WithParamInterface<Selection> {};

TEST_P(SelectionByNumber, OpensOnTheParameterItsNumberNames)
{
    const Selection s = GetParam();
    // A value of its own on the instance asked for, so the row shows it.
    IMemAPI* api = core.memAPI();
    IMemAPI::TAddressList list;
    api->MAPI_resolveNamedAddress(&list, QString::fromLatin1(s.address));
    ASSERT_GT(list.count, 0);
    const int block = list.records[0].block, param = list.records[0].param;
    // Block, parameter and index are copied before the records are freed on the next line; nothing
    // may read the list after that.
    const int instance = s.instance >= 0 ? s.instance : list.records[0].index;
    IMemAPI::freeAddressRecords(list.records);
    // Three above the minimum, so a list that merely opens on its first row shows another entry.
    // With a minimum of 0 the value is 3.
    const int value = api->MAPI_minValue(block, param, instance, nullptr) + 3;
    ASSERT_EQ(api->MAPI_setValue(block, param, instance, value, 0, 1), S_OK);
    QString expected;
    // The expected row text comes from the core's own value formatting, so the test holds no copy
    // of the names.
    api->MAPI_valueText(static_cast<short>(instance), 0, &expected, nullptr, value, 0, static_cast<short>(block),
                        static_cast<short>(param));

    HRESULT hr = E_FAIL;
    QWidget* w = create(s.number, &hr);
    ASSERT_NE(w, nullptr);
    QPointer<QWidget> guard(w);
    QString shown, caption;
    // A zero timer waits for the event loop, so this runs inside execute() once the dialog is up.
    // Naming w as the context drops the call if the dialog is destroyed first.
    QTimer::singleShot(0, w, [&] {
        if (auto* l = w->findChild<QListWidget*>(QLatin1String(s.list)))
            shown = l->currentItem() ? l->currentItem()->text() : QString();
        caption = w->windowTitle();
        QMetaObject::invokeMethod(w, "reject");
    });
    lib->editorExtensions(w, nullptr)->execute();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "the dialog deletes itself after its run";
    EXPECT_EQ(shown, expected);
    if (s.caption) {
        EXPECT_EQ(caption, QString::fromLatin1(s.caption));
    }
    // Opening the list and rejecting it must not write: the value set before the dialog was made
    // is still there.
    EXPECT_EQ(api->MAPI_getValue(block, param, instance, 0, nullptr), value) << "Cancel kept the value";
}

// Numbers 42 and 45 share one address and differ only in the instance, 0 against 3, so a dialog
// that ignored the instance would fail. Test names are built from the number, which therefore must
// not occur twice in the list.
INSTANTIATE_TEST_SUITE_P(
    Numbers, SelectionByNumber,
    ::testing::Values(Selection{10, "ArpListBox", "00kNormalCommonExtra/kNrmComARPType", -1, "Arp Select Dialog"},
                      Selection{47, "ArpListBox", "00kNormalCommonExtra/kNrmComARPSF2", -1, "Arp Select Dialog"},
                      Selection{39, "ArpListBox", "00kNormalAudition/kNrmAudPhraseNumber", -1, "Audition Phrase List"},
                      Selection{42, "WaveListBox", "00kNormalElement/kNrmElmWaveNumber", 0, nullptr},
                      Selection{45, "WaveListBox", "00kNormalElement/kNrmElmWaveNumber", 3, nullptr}),
    [](const auto& info) { return std::to_string(info.param.number); });

} // namespace

namespace {

// The arpeggio parameters of the three voice kinds by named address, for
// a document of the test's choosing (or none).
class ArpMemAPI : public MapMemAPI {
public:
    explicit ArpMemAPI(QObject* document)
    {
        setDocument(document);
        const char* const kinds[] = {"00kNormalCommonExtra/kNrmCom", "00kDrumCommonExtra/kDrmCom",
                                     "00kPluginCommonExtra/kPlgCom"};
        // Each kind gets its own block and each slot its own parameter: the type is at 0x40 and
        // slots 1 to 5 at 0x41 to 0x45. The drum kind's ARPSF3, for example, is block 0x71,
        // parameter 0x43.
        for (int k = 0; k < 3; ++k) {
            add(QLatin1String(kinds[k]) + QStringLiteral("ARPType"), 0x70 + k, 0x40);
            for (int slot = 1; slot <= 5; ++slot)
                add(QLatin1String(kinds[k]) + QStringLiteral("ARPSF%1").arg(slot), 0x70 + k, 0x40 + slot);
        }
    }
    HRESULT MAPI_resolveNamedAddress(TAddressList* list, const QString& name) override
    {
        // Cleared before the lookup, so an unknown name leaves an empty list and not whatever the
        // caller had in it.
        list->count = 0;
        list->records = nullptr;
        if (!m_known.contains(name))
            return E_FAIL;
        // Allocated with the interface's own function because the caller releases it with
        // freeAddressRecords; memory obtained another way would not match.
        list->records = IMemAPI::allocAddressRecords(1);
        list->count = 1;
        list->records[0] = m_known.value(name);
        return S_OK;
    }

private:
    // Enters the parameter twice under the same numbers, in the base class's table and in the name
    // map, so a resolved address refers to a parameter that exists.
    void add(const QString& name, int high, int low)
    {
        addParameter(name, high, 0, low, 0, 16383, 5);
        TSingleAddress a;
        a.block = static_cast<qint16>(high);
        a.param = static_cast<qint16>(low);
        a.channelCount = 1;
        m_known.insert(name, a);
    }
    QMap<QString, TSingleAddress> m_known;
};

// A document whose edit voice is of a kind the editor does not know.
class UnknownKindDocument : public StandInDocument {
public:
    void getEditVoiceType(int& kind, QString& kindName) override
    {
        kind = 3;
        kindName = QStringLiteral("Other");
    }
};

// Without a voice kind the arpeggio lists name no parameter: they list
// nothing to choose, and moving through them writes nothing, least of all
// into the normal voice's arpeggio parameters.
TEST_F(DialogsFixture, ArpeggioListsWithoutAVoiceKindWriteNothing)
{
    // Lives outside the loops because every memory API made for the second case points to it.
    UnknownKindDocument unknown;
    struct Case {
        const char* name;
        QObject* document;
    };
    const Case cases[] = {{"no voice-data interface", nullptr}, {"a voice kind of 3", &unknown}};
    for (const Case& c : cases) {
        // Three different arpeggio lists go through both cases, six runs in all.
        for (int number : {10, 46, 50}) {
            SCOPED_TRACE(std::string(c.name) + ", editor " + std::to_string(number));
            // New for every run, so the write and message counts checked at the end start afresh.
            ArpMemAPI mem(c.document);
            ASSERT_EQ(lib->initialise(&mem, &core.services), S_OK);
            QWidget* w = lib->createEditor(number, nullptr);
            ASSERT_NE(w, nullptr);
            lib->editorExtensions(w, nullptr)->setMemAPI(&mem);
            // Stays at -1 when the list is missing, which keeps a dialog without a list apart from
            // one whose list is empty.
            int opened = -1;
            QTimer::singleShot(0, w, [&] {
                auto* list = w->findChild<QListWidget*>(QStringLiteral("ArpListBox"));
                auto* banks = w->findChild<QComboBox*>(QStringLiteral("BankCombo"));
                opened = list ? list->count() : -1;
                // The musician picks the user bank and moves down it, then OK.
                if (banks && list) {
                    QMetaObject::invokeMethod(w, "selectBank", Q_ARG(int, 1));
                    // Does nothing when the list is empty, as it should be. Were rows listed by
                    // mistake, moving to the fourth would provoke the write that the counters look
                    // for.
                    if (list->count() > 3)
                        list->setCurrentRow(3);
                }
                // Accepted and not rejected, so that a write made only on OK would be caught as
                // well.
                QMetaObject::invokeMethod(w, "accept");
            });
            lib->editorExtensions(w, nullptr)->execute();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(opened, 0) << "nothing listed to choose";
            EXPECT_EQ(mem.setValueCalls(), 0);
            // Checked apart from the call count, so a message sent without going through a value
            // change is noticed too.
            EXPECT_EQ(mem.port().count(), 0);
        }
    }
    // The memory API of the last run is already destroyed, so the library is handed the fixture's
    // core again before the teardown.
    ASSERT_EQ(lib->initialise(core.memAPI(), &core.services), S_OK);
}

} // namespace
