// The add-on's eleven editors as the server describes and runs them, the
// import window on files of this editor and of its siblings, and the
// monitor transmitting window.

#include "LibraryRig.h"
#include "StandInDocument.h"

#include <converter_fixture.h>

#include <CPrmCtrl.h>
#include <CSimInstrument.h>
#include <CVceMem.h>
#include <HalvarIMemAPIQObject.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <string>

using namespace librarytest;

namespace {

// The interface insists on returning the category through its third argument; it is dropped here,
// as the tests compare names only.
QString nameOf(IHalvarVoiceData* vd, short bank, short n)
{
    QString category;
    return vd->voiceNameCategory(bank, n, category);
}

// Counts the monitor transmitting windows that were shown.
class ShowCounter : public QObject {
public:
    // As a filter on the application it sees the events of every widget, including windows the
    // add-on creates later, so no pointer to them is needed.
    ShowCounter() { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The class is matched by its name because its type is not included here. A window that is
        // shown twice counts twice.
        if (e->type() == QEvent::Show && o->inherits("TransmittingDialog"))
            ++shown;
        // False lets the event go on to its receiver, so counting does not change what the window
        // does.
        return false;
    }
    int shown = 0;
};

// A file of the kind that sends as the instrument takes it: plain records
// (every byte 0) under named voices.
std::vector<uint8_t> quietFile(fixture::Kind kind, size_t firstName, size_t recordSize)
{
    // The first 128 bytes stay as makeFile wrote them; all that follows is cleared before the
    // three names go in.
    std::vector<uint8_t> f = fixture::makeFile(kind, 1);
    const size_t header = 128;
    std::fill(f.begin() + header, f.end(), uint8_t(0));
    for (size_t n = 0; n < 3; ++n) {
        // The name is exactly ten bytes long, "QUIET", four blanks and one digit, which is what
        // the copy below takes. With firstName 26400 and recordSize 880 the names start at 26400,
        // 27280 and 28160, so the file must reach at least 28170 bytes.
        const std::string name = "QUIET    " + std::to_string(n);
        std::memcpy(&f[firstName + recordSize * n], name.data(), 10);
    }
    return f;
}

// False when the file cannot be opened as well as when not all of the bytes were taken.
bool writeFile(const QString& path, const std::vector<uint8_t>& bytes)
{
    QFile f(path);
    // write() gives -1 on an error and a smaller count when it falls short; comparing with the
    // full size catches both.
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

} // namespace

// Needs no editor core: the add-on library is loaded alone and asked for each descriptor by
// number, and the answers are compared field by field with a table.
TEST(LibraryDescriptors, ElevenEditorsWithTheirMenusShortcutsAndFlags)
{
    testsupport::AddOnLibrary lib(QStringLiteral("corliss_tlm21_editor_VoiceLibrary_addon"));
    ASSERT_NE(lib.plugin(), nullptr) << lib.error().toStdString();
    // Starts as a failure, so the S_OK expected below can only have come from the call.
    HRESULT hr = E_FAIL;
    EXPECT_EQ(lib->editorCount(&hr), 11);
    EXPECT_EQ(hr, S_OK);
    struct Row {
        int number;
        const char* title;
        const char* menuPath; // null: no menu item
        const char* accelerator; // null: none
        int order;
        int subOrder;
        int menuId;
        int itemId;
        int flags;
    };
    const Row rows[] = {
        {1, "Library", "&Windows[/]Library", "Ctrl+1", 4, 3, 80, 1111, 0x141},
        {2, "Import", "&Edit[/]Import...", "Ctrl+I", 2, 6, 1010, 1106, 0x100},
        {3, "Monitor Dialog", nullptr, nullptr, 2100, 0, -1, -1, 0x108},
        {4, "Copy", "&Edit[/]&Copy", "Ctrl+C", 2, 0, 1010, 1101, 0x101},
        {5, "Paste", "&Edit[/]&Paste", "Ctrl+V", 2, 1, 1010, 1102, 0x101},
        {6, "Init Voice", "&Edit[/]&Initialize", "Del", 2, 2, 1010, 1103, 0x101},
        {7, "Monitor", "&Setup[/]&Monitor", nullptr, 3, 3, 1020, 1110, 0x100},
        {8, "Edit", "&Edit[/]Edit...", "Ctrl+E", 2, 4, 1010, 1104, 0x101},
        {9, "Common", "&Windows[/]Common", "Ctrl+2", 4, 4, 80, 1112, 0x101},
        {10, "Store", "&Edit[/]Store", "", 2, 5, 1010, 1105, 0x111},
        {11, "Compare", "&Edit[/]Compare", "Ctrl+Z", 2, 7, 1010, 1107, 0x101},
    };
    for (const Row& r : rows) {
        TEditorDescriptor* d = lib->editorDescriptor(r.number, &hr);
        ASSERT_NE(d, nullptr) << r.number;
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(guidToQUuid(d->addOnId), kLibraryId) << r.number;
        ASSERT_NE(d->title, nullptr);
        EXPECT_EQ(*d->title, QString::fromLatin1(r.title)) << r.number;
        if (r.menuPath) {
            ASSERT_NE(d->menuPath, nullptr) << r.number;
            EXPECT_EQ(*d->menuPath, QString::fromLatin1(r.menuPath)) << r.number;
        } else {
            EXPECT_EQ(d->menuPath, nullptr) << r.number;
        }
        // Null and empty are different here. Monitor has null and must have no accelerator object,
        // while Store has "" and must have one that holds an empty key sequence.
        if (r.accelerator) {
            ASSERT_NE(d->accelerator, nullptr) << r.number;
            EXPECT_EQ(*d->accelerator, QKeySequence(QString::fromLatin1(r.accelerator))) << r.number;
        } else {
            EXPECT_EQ(d->accelerator, nullptr) << r.number;
        }
        EXPECT_EQ(d->order, r.order) << r.number;
        EXPECT_EQ(d->subOrder, r.subOrder) << r.number;
        EXPECT_EQ(d->menuId, r.menuId) << r.number;
        EXPECT_EQ(d->itemId, r.itemId) << r.number;
        EXPECT_EQ(d->flags, r.flags) << r.number;
        EXPECT_EQ(d->handler, nullptr);
        EXPECT_EQ(d->userData, 0u);
        EXPECT_EQ(d->editorNumber, 0);
        EXPECT_EQ(d->windowControlName[0], '\0');
        // Given back to the add-on that handed it out, and only after the last check has read its
        // fields.
        EXPECT_EQ(lib->freeEditorDescriptor(d), S_OK);
    }
    // Valid numbers are 1 to 11, so this tries one below, one above and a negative one.
    for (int number : {0, 12, -1}) {
        EXPECT_EQ(lib->editorDescriptor(number, &hr), nullptr) << number;
        EXPECT_EQ(hr, E_FAIL) << number;
    }
    QWidget plain;
    // Set back to a failure because the loop above ended on its own results. A widget that is not
    // an editor of the add-on gives null, yet the call counts as a success.
    hr = E_FAIL;
    EXPECT_EQ(lib->editorExtensions(&plain, &hr), nullptr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(lib->editorOpened(&plain, 0), E_NOTIMPL);
    EXPECT_EQ(lib->notify(1), S_OK);
}

// Adds the voice document to the rig of the base fixture. The pointer is borrowed from the core
// and is not deleted here, and the base has to be set up first, since the core supplies it.
class LibraryCommands : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        vd = core.voiceData();
        ASSERT_NE(vd, nullptr);
        // The clipboard belongs to the application and not to the test, so voices copied by an
        // earlier test could otherwise be pasted in this one.
        QGuiApplication::clipboard()->clear();
    }
    IHalvarVoiceData* vd = nullptr;
};

// A command returns null whether it acted or not, so the return value proves little. The test
// compares state from before and after instead: monitor mode, the dirty flag, a voice name, the
// windows opened and the clipboard.
TEST_F(LibraryCommands, CommandsThatNeedTheLibraryWindowDoNothingWithoutIt)
{
    vd->setVoiceName(0, 3, QStringLiteral("KEEP"));
    // Cleared after the renaming, so that a dirty library found further down must be the work of
    // the commands.
    vd->setVoiceLibraryDirty(false);
    const bool monitor = vd->monitorMode();
    // By the descriptor table these are Copy, Paste, Init Voice, Monitor and Edit.
    for (int kind : {4, 5, 6, 7, 8})
        EXPECT_EQ(lib->createEditor(kind, nullptr), nullptr) << kind;
    EXPECT_EQ(vd->monitorMode(), monitor);
    EXPECT_FALSE(vd->isVoiceLibraryDirty());
    EXPECT_EQ(nameOf(vd, 0, 3), QStringLiteral("KEEP"));
    EXPECT_TRUE(services.opened.isEmpty());
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!clip || clip->formats().isEmpty());

    // Common, Store and Compare do not need the window.
    EXPECT_EQ(lib->createEditor(9, nullptr), nullptr);
    EXPECT_EQ(services.countOpened(kVoiceEditId, 1), 1);
    EXPECT_EQ(lib->createEditor(10, nullptr), nullptr);
    EXPECT_EQ(services.countOpened(kDialogsId, 37), 1);
    // Compare is a toggle, so it is run twice: the first run must turn the mode over and the
    // second must bring back the value noted here.
    const bool compare = vd->compareMode();
    lib->createEditor(11, nullptr);
    EXPECT_EQ(vd->compareMode(), !compare);
    lib->createEditor(11, nullptr);
    EXPECT_EQ(vd->compareMode(), compare);

    // Without a workspace no command runs and no window is made.
    core.api()->MAPI_setWorkspace(nullptr);
    // Still holds the windows that Common and Store opened; once emptied, it shows only what opens
    // without a workspace.
    services.opened.clear();
    for (int kind = 1; kind <= 11; ++kind)
        EXPECT_EQ(lib->createEditor(kind, nullptr), nullptr) << kind;
    EXPECT_TRUE(services.opened.isEmpty());
}

// Runs the commands in a row on one window, each building on the last: the voices copied from the
// first bank are pasted into the second, and the voice initialised and then edited is the first of
// those pasted.
TEST_F(LibraryCommands, CommandsActOnTheOpenLibraryWindow)
{
    QWidget* window = openLibrary();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(openLibrary(), window); // one library window
    QTreeWidget* view = listOf(window, 0);
    ASSERT_NE(view, nullptr);
    // Each source voice gets a name of its own, so that every pasted voice can be traced to the
    // place it came from.
    for (int n = 3; n <= 7; ++n)
        vd->setVoiceName(0, short(n), QStringLiteral("COPY %1").arg(n));
    // Voices 3 and 7 selected: Copy takes 3 to 7.
    view->topLevelItem(3)->setSelected(true);
    view->topLevelItem(7)->setSelected(true);
    // The window is known here only as a QWidget, so its slot is called by name. invokeMethod
    // returns false if there is no such slot, and the test ends there.
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "voiceSelected"));
    lib->createEditor(4, nullptr);
    ASSERT_TRUE(vd->canPasteFromClipboard(1, 0));
    // Paste at the current voice, a voice of the second bank.
    QTabWidget* tabs = tabsOf(window);
    tabs->setCurrentIndex(1);
    QTreeWidget* second = listOf(window, 1);
    second->topLevelItem(10)->setSelected(true);
    lib->createEditor(5, nullptr);
    // Source voice n lands at 10 + n - 3, so voice 3 goes to place 10 and voice 7 to place 14.
    for (int n = 3; n <= 7; ++n)
        EXPECT_EQ(nameOf(vd, 1, short(10 + n - 3)), QStringLiteral("COPY %1").arg(n)) << n;
    EXPECT_TRUE(vd->isVoiceLibraryDirty());

    // Initialise the selected voice.
    lib->createEditor(6, nullptr);
    // Place 10 received "COPY 3" from the paste above. Any other name shows that it was
    // initialised; which name that is stays open.
    EXPECT_NE(nameOf(vd, 1, 10), QStringLiteral("COPY 3"));
    // Edit opens the voice edit window on the current voice.
    lib->createEditor(8, nullptr);
    EXPECT_EQ(services.countOpened(kVoiceEditId, 1), 1);
    // These start values differ from the expected 1 and 10, so a call that leaves them untouched
    // fails the test.
    short bank = -1;
    short number = -1;
    bool notStored = true;
    vd->getEditBufferVoice(bank, number, notStored);
    EXPECT_EQ(bank, 1);
    EXPECT_EQ(number, 10);
}

// The library window is shared by its requests, as the test before this one checks; two import
// requests must give two different widgets.
TEST_F(LibraryCommands, EveryImportRequestMakesAWindowOfItsOwn)
{
    QWidget* a = openOwn(2);
    QWidget* b = openOwn(2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Import"));
    IEditorExtensions* ext = lib->editorExtensions(a, nullptr);
    ASSERT_NE(ext, nullptr);
    // An import window has nothing to run, so execute() answers E_NOTIMPL. The monitor window is
    // run through the same method and answers S_OK.
    EXPECT_EQ(ext->execute(), E_NOTIMPL);
    IGenericEditorPluginInterface* plugin = nullptr;
    EXPECT_EQ(ext->plugin(&plugin), S_OK);
    EXPECT_EQ(plugin, lib.plugin());
    // A null out pointer is turned down with E_FAIL instead of being written through.
    EXPECT_EQ(ext->plugin(nullptr), E_FAIL);
}

TEST_F(LibraryCommands, NotifyEventsSetTheFirstMenuStates)
{
    // Both compare states are tried because Store, item 1105, follows them: enabled with compare
    // off and disabled with it on.
    for (bool compare : {false, true}) {
        if (vd->compareMode() != compare)
            vd->setCompareMode(compare);
        // Every item is enabled first, so one found disabled afterwards must have been switched
        // off by notify(0).
        for (QAction* a : edit->actions())
            a->setEnabled(true);
        ASSERT_EQ(lib->notify(0), S_OK);
        // Copy, Paste, Initialize and Edit are off in either compare state; Import, item 1106,
        // stays on.
        for (int id : {1101, 1102, 1103, 1104})
            EXPECT_FALSE(itemOf(edit, id)->isEnabled()) << id;
        EXPECT_EQ(itemOf(edit, 1105)->isEnabled(), !compare);
        EXPECT_TRUE(itemOf(edit, 1106)->isEnabled());
    }
    // Event 2 without a library window changes nothing.
    EXPECT_EQ(lib->notify(2), S_OK);
}

// The import window on the files each supported editor writes.
class ImportWindow : public LibraryCommands {
protected:
    // Opens an import window for each test and finds its controls by object name. A control that
    // was renamed ends the test here and not at a null pointer later on.
    void SetUp() override
    {
        LibraryCommands::SetUp();
        ASSERT_TRUE(tmp.isValid());
        window = openOwn(2);
        ASSERT_NE(window, nullptr);
        list = window->findChild<QTreeWidget*>(QStringLiteral("ImportVoicesList"));
        banks = window->findChild<QComboBox*>(QStringLiteral("ImportBankList"));
        label = window->findChild<QLabel*>(QStringLiteral("FilenameLabel"));
        monitor = window->findChild<QCheckBox*>(QStringLiteral("MonitorCheck"));
        ASSERT_TRUE(list && banks && label && monitor);
    }
    // Goes straight to the slot and so past the file dialog. The ASSERT tells only that the slot
    // was found; whether the file could be read has to be checked through the label and the lists.
    void open(const QString& path)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(window, "openPath", Q_ARG(QString, path)));
    }
    // Walks up to the first bank without a name and keeps the editable ones in order, which is
    // what the bank list of the window is expected to show.
    QStringList userBanks()
    {
        QStringList names;
        for (short b = 0; !vd->bankName(b).isEmpty(); ++b)
            if (vd->isBankEditable(b))
                names << vd->bankName(b);
        return names;
    }
    QStringList listedBanks()
    {
        QStringList names;
        for (int i = 0; i < banks->count(); ++i)
            names << banks->itemText(i);
        return names;
    }

    // Deletes the folder and the files saved in it when the fixture is destroyed.
    QTemporaryDir tmp;
    QWidget* window = nullptr;
    QTreeWidget* list = nullptr;
    QComboBox* banks = nullptr;
    QLabel* label = nullptr;
    QCheckBox* monitor = nullptr;
};

// Takes one window through six files in turn, so each file also replaces the one before it, and
// counts the monitor runs and the messages sent at every step.
TEST_F(ImportWindow, OpensAFileOfEachKindAndMonitorsEachNewlyChosenVoiceOnce)
{
    using fixture::Kind;
    struct File {
        QString name;
        std::vector<uint8_t> bytes; // empty: this editor's own library file
    };
    const File files[] = {
        {QStringLiteral("own.hq1"), {}},
        {QStringLiteral("nimbus.hq2"), fixture::makeFile(Kind::Hq2, 2)},
        {QStringLiteral("ruskin.hq3"), fixture::makeFile(Kind::Hq3, 3)},
        {QStringLiteral("rack.hq4"), fixture::makeFile(Kind::Hq4, 4)},
        {QStringLiteral("brenna.hq5"), quietFile(Kind::Hq5, 26400, 880)},
        {QStringLiteral("halvar.hq6"), quietFile(Kind::Hq6, 26400, 880)},
    };
    ShowCounter windows;
    // Switched on before the first file, because opening a file must itself start a run for its
    // first voice.
    monitor->setChecked(true);
    for (const File& f : files) {
        SCOPED_TRACE(f.name.toStdString());
        const QString path = tmp.filePath(f.name);
        if (f.bytes.empty())
            ASSERT_TRUE(core.api()->synth()->saveLibraryFile(path));
        else
            ASSERT_TRUE(writeFile(path, f.bytes));
        // monitorRuns goes on counting across the files, so the checks are relative to this value:
        // opening gives runs + 1, the second voice runs + 2 and the way back to the first runs +
        // 3.
        const int runs = monitorRuns;
        open(path);
        EXPECT_EQ(label->text(), f.name);
        EXPECT_EQ(listedBanks(), userBanks());
        ASSERT_GE(list->topLevelItemCount(), 2);
        // Voices are numbered from 1 in a field three wide, hence the two blanks.
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("  1"));
        // Opening shows the first voice; with Monitor on it is sent.
        EXPECT_EQ(monitorRuns, runs + 1);
        // Emptied so that the count below covers the second voice alone, without the messages sent
        // on opening.
        core.port.clear();
        list->setCurrentItem(list->topLevelItem(1));
        EXPECT_EQ(monitorRuns, runs + 2);
        // The number of messages one voice takes. Going back to the first voice must send just as
        // many.
        const int dump = int(core.port.sent().size());
        EXPECT_GT(dump, 0);
        // The same voice again sends nothing.
        core.port.clear();
        // The second voice is already the current item, so after this only the selection changes
        // and not the current item. That change must not start another run.
        list->clearSelection();
        list->setCurrentItem(list->topLevelItem(1));
        EXPECT_EQ(monitorRuns, runs + 2);
        EXPECT_EQ(core.port.sent().size(), 0);
        list->setCurrentItem(list->topLevelItem(0));
        EXPECT_EQ(monitorRuns, runs + 3);
        EXPECT_EQ(int(core.port.sent().size()), dump);
        EXPECT_EQ(stuckMonitors, 0);
        // Set back so that a stuck window at one file does not fail the files after it as well.
        stuckMonitors = 0;
    }
    // Each run showed its window once, and each closed itself.
    EXPECT_EQ(windows.shown, monitorRuns);
    // Works off what is still queued before the top-level windows are searched for one left
    // visible.
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->inherits("TransmittingDialog") && w->isVisible());
}

// On Linux a backslash is an ordinary character, so this saves one file in tmp whose name contains
// both backslashes. The label must still cut that name after the last of them.
TEST_F(ImportWindow, APathWithBackslashesShowsItsLastPart)
{
    const QString path = tmp.filePath(QStringLiteral("old\\folder\\voices.hq1"));
    ASSERT_TRUE(core.api()->synth()->saveLibraryFile(path));
    open(path);
    EXPECT_EQ(label->text(), QStringLiteral("voices.hq1"));
}

TEST_F(ImportWindow, AFileThatCannotBeReadLeavesTheListsEmpty)
{
    Boxes boxes;
    open(tmp.filePath(QStringLiteral("own.hq1")));
    ASSERT_TRUE(core.api()->synth()->saveLibraryFile(tmp.filePath(QStringLiteral("own.hq1"))));
    open(tmp.filePath(QStringLiteral("own.hq1")));
    // The lists have to be filled at this point; otherwise finding them empty after the next file
    // would prove nothing.
    ASSERT_GT(banks->count(), 0);
    open(tmp.filePath(QStringLiteral("missing.hq6")));
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_EQ(banks->count(), 0);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    // One box for the first open, made before own.hq1 was saved, and one for missing.hq6. The open
    // that worked in between adds none.
    EXPECT_EQ(boxes.shown.size(), 2);
}

TEST_F(ImportWindow, ClosingTheWindowLeavesTheAddOnWithoutItsList)
{
    ASSERT_TRUE(core.api()->synth()->saveLibraryFile(tmp.filePath(QStringLiteral("own.hq1"))));
    open(tmp.filePath(QStringLiteral("own.hq1")));
    list->topLevelItem(2)->setSelected(true);
    list->setCurrentItem(list->topLevelItem(2));
    lib->createEditor(4, nullptr); // Copy from the import list
    EXPECT_TRUE(vd->canPasteFromClipboard(0, 0));
    // Once this is empty, a paste could only become possible through the second Copy, and that one
    // must no longer find the list of the closed window.
    QGuiApplication::clipboard()->clear();
    window->close();
    lib->createEditor(4, nullptr);
    EXPECT_FALSE(vd->canPasteFromClipboard(0, 0));
}

TEST_F(ImportWindow, TheFileDialogStartsInTheFolderOfTheLastFileOpened)
{
    // The editor's file dialogs all start in one folder; a file opened here
    // takes it to that file's folder, and the host's working folder stays.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString path = elsewhere.filePath(QStringLiteral("own.hq1"));
    ASSERT_TRUE(core.api()->synth()->saveLibraryFile(path));
    // Resolves symbolic links, so that two spellings of one folder compare equal, for example
    // where the temporary folder is reached through a link.
    auto canonical = [](const QString& folder) { return QFileInfo(folder).canonicalFilePath(); };
    QStringList starts;
    // Stands in for the dialog: it notes the folder the dialog would start in and returns an empty
    // name, which counts as Cancel.
    WinUI::setFileDialogHook([&](const WinUI::FileDialogRequest& request) {
        starts << canonical(request.directory);
        return QString();
    });
    auto* openButton = window->findChild<QPushButton*>(QStringLiteral("OpenButton"));
    ASSERT_NE(openButton, nullptr);
    const QString working = canonical(QDir::currentPath());
    open(path);
    EXPECT_EQ(canonical(QDir::currentPath()), working);
    QTest::mouseClick(openButton, Qt::LeftButton);
    // Another window's dialog moved on since: this one follows it.
    WinUI::setFileFolder(tmp.path());
    QTest::mouseClick(openButton, Qt::LeftButton);
    // The hook refers to local variables of this test, so it has to be removed before they go out
    // of scope.
    WinUI::setFileDialogHook(nullptr);
    // The first click must start in the folder of the file just opened, the second in the folder
    // set from outside since then.
    EXPECT_EQ(starts, (QStringList{canonical(elsewhere.path()), canonical(tmp.path())}));
    // Cancelled, the file stays open.
    EXPECT_EQ(label->text(), QStringLiteral("own.hq1"));
}

// The import window sits inside an MDI frame, so hiding the inner widget alone would leave the
// frame standing in the workspace. Both are checked.
TEST_F(ImportWindow, ItsCloseButtonClosesItsFrameAsWell)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    // Shown first, so that the click falls on a visible button and the hidden state found below
    // comes from the close.
    ASSERT_TRUE(showWorkspace());
    ASSERT_TRUE(core.api()->synth()->saveLibraryFile(tmp.filePath(QStringLiteral("own.hq1"))));
    open(tmp.filePath(QStringLiteral("own.hq1")));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
    // No empty frame stays behind; the window is kept with its file.
    EXPECT_TRUE(frame->isHidden());
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(label->text(), QStringLiteral("own.hq1"));
}

// A bank received from the instrument with a voice without a name (all
// blanks) and one whose name begins with a zero byte, saved and opened in
// the import window: every voice of the bank is listed, the nameless one
// with an empty name, so the voices after it can still be taken over; the
// other shows as the library shows it, a stand-in for the zero.
TEST_F(ImportWindow, ABankIsListedPastItsNamelessVoices)
{
    CSimInstrument sim;
    // The instrument's file is looked up under the folder named by CORLISS_BIN_DIR; if it cannot
    // be loaded, the test ends here.
    ASSERT_TRUE(sim.load(QDir(qEnvironmentVariable("CORLISS_BIN_DIR"))
                             .filePath(QStringLiteral("HTEDITOR/CORLISS/TLMCORLISS.tpm"))));
    constexpr short kBank = 3; // the plug-in user bank: 64 voices
    constexpr int kBlank = 4;
    // Voices count from 0 here but from 1 in the list, so the blank one is listed as 5 and this
    // one as 10.
    constexpr int kZero = 9;
    int count = 0;
    // The names are written straight into the memory of the simulated instrument, and count is
    // filled in on the way. Every voice gets a known name, "Pad 1", "Pad 2" and so on, before the
    // two special ones are changed.
    sim.withMemory([&](CPrmCtrl& c) {
        const VCEMEM_INFO* info = c.vceMem().category(kBank);
        ASSERT_NE(info, nullptr);
        count = int(info->voices.size());
        for (int v = 0; v < count; ++v) {
            uint8_t* name = nullptr;
            int size = 0;
            uint8_t range = 0;
            ASSERT_TRUE(c.vceMem().voiceDataLocation(kBank, v, info->nameAdrs.data(), &name, &size, &range));
            ASSERT_GE(size, int(info->nameLength));
            const QByteArray text = QByteArray("Pad ") + QByteArray::number(v + 1);
            // Blanks go in first: they pad names shorter than the field, and they are all that
            // voice kBlank ever gets.
            std::memset(name, ' ', info->nameLength);
            if (v != kBlank)
                std::memcpy(name, text.constData(), std::min<size_t>(text.size(), info->nameLength));
            // This voice has just been named "Pad 10". Its first letter becomes a zero byte, with
            // "ad 10" left standing after it.
            if (v == kZero)
                name[0] = 0;
        }
    });
    // An ASSERT inside the lambda leaves only the lambda, so a missing bank shows here as a count
    // of 0. The check also makes sure of voice kZero + 1, which is used further down.
    ASSERT_GT(count, kZero + 1);

    // The editor's requests reach the instrument; its answers come back in.
    HalvarIMemAPI* api = core.api();
    sim.setOutput([api](const QByteArray& m) {
        api->MAPI_receivePortMIDI(0, reinterpret_cast<const quint8*>(m.constData()), quint32(m.size()), 0, false);
    });
    core.port.clear();
    // Lives outside the lambda because waitFor calls that repeatedly: each call passes on only the
    // messages sent since the one before, so no request reaches the instrument twice.
    int forwarded = 0;
    core.document()->requestUserVoiceBulk(kBank);
    auto received = [&] {
        const QList<QByteArray> sent = core.port.sent();
        for (; forwarded < sent.size(); ++forwarded)
            sim.receive(reinterpret_cast<const unsigned char*>(sent[forwarded].constData()), int(sent[forwarded].size()));
        // The bank is complete when each voice equals the instrument's byte for byte. One voice
        // without data or with a difference means waiting on.
        for (int v = 0; v < count; ++v) {
            uint32_t size = 0;
            const uint8_t* p = api->synth()->controller()->vceMem().voicePointer(kBank, v, &size);
            if (!p || QByteArray(reinterpret_cast<const char*>(p), int(size)) != sim.voice(kBank, v))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(waitFor(received, 10000));
    // With the way back cut and the request stopped, no late message can alter the bank before it
    // is saved.
    sim.setOutput({});
    core.document()->stopBulkRequest();
    // These checks on the library show that the odd names survived the transfer, so a failure
    // further down concerns the saved file or the window.
    ASSERT_TRUE(nameOf(vd, kBank, kBlank).isEmpty());
    // The library keeps the bytes after the zero as part of the name.
    ASSERT_TRUE(nameOf(vd, kBank, kZero).startsWith(QChar(0)));
    ASSERT_FALSE(nameOf(vd, kBank, kZero + 1).isEmpty());

    const QString path = tmp.filePath(QStringLiteral("received.hq1"));
    ASSERT_TRUE(api->synth()->saveLibraryFile(path));
    open(path);
    // Looked up by the bank number stored with each entry, since the position in the list need not
    // equal it: only user banks are listed.
    const int index = banks->findData(int(kBank));
    ASSERT_GE(index, 0);
    banks->setCurrentIndex(index);
    // Qt emits a combo box's activated signal for choices made by the user and not for an index
    // set in code, so the slot is called directly.
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "bankChanged", Q_ARG(int, index)));
    // A list that stopped at the blank name would hold only the 4 voices before it.
    ASSERT_EQ(list->topLevelItemCount(), count);
    for (int v = 0; v < count; ++v) {
        QTreeWidgetItem* item = list->topLevelItem(v);
        EXPECT_EQ(item->text(0), QString::asprintf("%3d", v + 1)) << v;
        // The file's names are the library's, byte for byte.
        QString stored = nameOf(vd, kBank, short(v));
        // The window shows a middle dot, U+00B7, in place of a zero. The same exchange here makes
        // the two comparable and leaves names without a zero as they are.
        stored.replace(QChar(0), QChar(0x00B7));
        EXPECT_EQ(item->text(1), stored) << v;
    }
    EXPECT_TRUE(list->topLevelItem(kBlank)->text(1).isEmpty());
    EXPECT_EQ(list->topLevelItem(kZero)->text(1), QChar(0x00B7) + QStringLiteral("ad 10"));

    // The voice after the nameless ones can be copied from the file.
    list->clearSelection();
    list->topLevelItem(kZero + 1)->setSelected(true);
    list->setCurrentItem(list->topLevelItem(kZero + 1));
    lib->createEditor(4, nullptr); // Copy from the import list
    // Copy reads from the import list, so a possible paste shows that the voice was taken although
    // a nameless one comes before it.
    EXPECT_TRUE(vd->canPasteFromClipboard(kBank, 0));

    // From here on pictures of the start and the end of the list are saved for looking at. The
    // test checks that they could be written, not what they show.
    window->setFont(QFont(QStringLiteral("Arial"), 8));
    window->resize(320, 420);
    window->show();
    list->scrollToItem(list->topLevelItem(0));
    // Layout and painting happen in the event loop, so it has to run before the window is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(
        QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("../voicelibrary_import_nameless.png"))));
    list->scrollToItem(list->topLevelItem(count - 1));
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QDir(qEnvironmentVariable("CORLISS_BIN_DIR"))
                                        .filePath(QStringLiteral("../voicelibrary_import_nameless_end.png"))));
}

// The import window on a document of a bank layout of the test's own.
class ImportStandIn : public LibraryCommands {
protected:
    void SetUp() override
    {
        LibraryCommands::SetUp();
        api = new StandInMemAPI(&document);
        window = lib->createEditor(2, nullptr);
        ASSERT_NE(window, nullptr);
        lib->editorExtensions(window, nullptr)->setMemAPI(api);
        banks = window->findChild<QComboBox*>(QStringLiteral("ImportBankList"));
        list = window->findChild<QTreeWidget*>(QStringLiteral("ImportVoicesList"));
        ASSERT_TRUE(banks && list);
    }
    void TearDown() override
    {
        // The window goes first because it closes its file through the document while it is
        // destroyed; only then is the API released. The document is a member and outlives both. A
        // test that has deleted the window itself must set the pointer to null.
        delete window;
        api->Release();
        LibraryCommands::TearDown();
    }

    StandInDocument document;
    StandInMemAPI* api = nullptr;
    QWidget* window = nullptr;
    QComboBox* banks = nullptr;
    QTreeWidget* list = nullptr;
};

TEST_F(ImportStandIn, TheBankListEndsAtTheFirstBankWithoutAName)
{
    document.banks = {QStringLiteral("User A"), QStringLiteral("User B"), QStringLiteral("Preset A"),
                      QStringLiteral("User C")};
    document.editable = {true, true, false, true};
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "openPath", Q_ARG(QString, QStringLiteral("/tmp/a.hq2"))));
    ASSERT_EQ(banks->count(), 2);
    EXPECT_EQ(banks->itemText(0), QStringLiteral("User A"));
    EXPECT_EQ(banks->itemText(1), QStringLiteral("User B"));
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("B0 V0"));
    // Switching to the second bank must fill the list anew, so the first row changes from "B0 V0"
    // to "B1 V0".
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "bankChanged", Q_ARG(int, 1)));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("B1 V0"));
}

TEST_F(ImportStandIn, TheImportFileIsClosedWithTheWindow)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "openPath", Q_ARG(QString, QStringLiteral("/tmp/a.hq2"))));
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "openPath", Q_ARG(QString, QStringLiteral("/tmp/b.hq2"))));
    ASSERT_EQ(document.opened.size(), 2);
    // Opening the second file has closed the first, and only that one: two handles were given out
    // and one has come back.
    EXPECT_EQ(document.closed, QList<IHalvarVoiceData::ImportFile>{document.opened[0]});
    // A voice of the file being monitored: the document forgets it with
    // the file, so no later monitor request names a closed handle.
    document.setMonitorVoice(1, 2, document.opened[1], true);
    delete window;
    // TearDown deletes this pointer again, and deleting null does nothing.
    window = nullptr;
    // Each handle given out has come back exactly once, and in the order of opening.
    EXPECT_EQ(document.closed, document.opened);
    int bank = 0;
    int number = 0;
    IHalvarVoiceData::ImportFile file = nullptr;
    document.getMonitorVoice(bank, number, file);
    EXPECT_EQ(file, nullptr);
    // The monitor place named the file that was closed, so it has been moved to bank -2 with no
    // file.
    EXPECT_EQ(bank, -2);
}

TEST_F(ImportStandIn, AFileConvertedApproximatelySaysSoInOneLine)
{
    auto* note = window->findChild<QLabel*>(QStringLiteral("ConversionNoteLabel"));
    ASSERT_NE(note, nullptr);
    // The text is there before any file is opened; what the files change is whether the line is
    // visible.
    EXPECT_EQ(note->text(), QStringLiteral("Waves and envelope times converted approximately."));
    struct Case {
        const char* path;
        bool approximate;
        bool shown;
    };
    // The last case asks for an approximate conversion as well, but its path fails to load, so the
    // flag is not used and the line must go.
    const Case cases[] = {
        {"/tmp/a.hq6", true, true},
        {"/tmp/b.hq2", false, false},
        {"/tmp/c.hq5", true, true},
        // A file that does not open takes the line with it.
        {"/tmp/missing.hq4", true, false},
    };
    // The server's font for every editor window.
    window->setFont(QFont(QStringLiteral("Arial"), 8));
    window->show();
    for (const Case& c : cases) {
        document.nextApproximate = c.approximate;
        ASSERT_TRUE(QMetaObject::invokeMethod(window, "openPath", Q_ARG(QString, QString::fromLatin1(c.path))));
        // Asks whether the label is shown within its window, whatever the state of the window
        // itself.
        EXPECT_EQ(note->isVisibleTo(window), c.shown) << c.path;
        // Each case that shows the line writes the same picture, so the one for c.hq5 is what
        // remains.
        if (c.shown && !note->text().isEmpty())
            window->grab().save(
                QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("../voicelibrary_import_note.png")));
    }
}

// The monitor transmitting window.
TEST_F(LibraryCommands, TheMonitorWindowIsNotShownWhenThereIsNothingToSend)
{
    ShowCounter windows;
    // The edit buffer did not come from a library place.
    short bank = 0;
    short number = 0;
    bool notStored = false;
    vd->getEditBufferVoice(bank, number, notStored);
    // The whole test rests on this: if the edit buffer had come from a library place, there could
    // be something to send.
    ASSERT_TRUE(notStored);
    vd->setMonitorVoice(0, 5, nullptr, true);
    QWidget* w = lib->createEditor(3, nullptr);
    ASSERT_NE(w, nullptr);
    // QPointer turns null when the widget is destroyed, which the plain pointer could not tell.
    QPointer<QWidget> guard(w);
    lib->editorExtensions(w, nullptr)->setMemAPI(core.memAPI());
    // Bank -1 stands for the edit buffer. As that is not stored anywhere, execute() finds nothing
    // to send and succeeds without showing a window or sending a message.
    vd->setMonitorVoice(-1, 0, nullptr, true);
    core.port.clear();
    EXPECT_EQ(lib->editorExtensions(w, nullptr)->execute(), S_OK);
    EXPECT_EQ(windows.shown, 0);
    EXPECT_EQ(core.port.sent().size(), 0);
    EXPECT_TRUE(waitFor([&] { return guard.isNull(); })); // deleted through the event loop
}

TEST_F(LibraryCommands, TheMonitorWindowRefusesItsCloseWhileSendingAndHearsNothingAfterwards)
{
    vd->setMonitorVoice(0, 5, nullptr, true);
    QWidget* w = lib->createEditor(3, nullptr);
    ASSERT_NE(w, nullptr);
    auto* dialog = qobject_cast<QDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Transmitting bulk data....."));
    EXPECT_TRUE(dialog->isModal());
    QProgressBar* bar = w->findChild<QProgressBar*>(QStringLiteral("TransmitProgressBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry(), QRect(30, 30, 300, 31));
    lib->editorExtensions(w, nullptr)->setMemAPI(core.memAPI());
    bool refused = false;
    core.port.clear();
    // execute() does not return until the transfer is over, so the close has to be tried from a
    // timer that fires in the event loop running inside it.
    QTimer::singleShot(0, w, [&] {
        // The title bar's close while the transfer runs.
        w->close();
        // A window still visible after close() has refused it.
        refused = w->isVisible();
        w->grab().save(QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("../voicelibrary_transmitting.png")));
    });
    // The timer has run by the time this returns, so the flag it set can be read afterwards.
    EXPECT_EQ(lib->editorExtensions(w, nullptr)->execute(), S_OK);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(bar->value(), 100);
    EXPECT_GT(core.port.sent().size(), 0);
    // Progress of a later transfer no longer reaches the closed window.
    emit core.document()->bulkProgressChanged(40);
    EXPECT_EQ(bar->value(), 100);
    QPointer<QWidget> guard(w);
    // The deletion is deferred: the checks above could still use the window, and it goes once
    // waitFor lets the event loop run.
    EXPECT_TRUE(waitFor([&] { return guard.isNull(); }));
}

// Escape ends the monitor window at any time, and the transmission it shows
// stops with it; a dump of which part went out is reported.
TEST_F(LibraryCommands, EscapeOnTheMonitorWindowStopsItsTransmissionAndSaysWhenPartWentOut)
{
    StandInDocument document;
    document.monitorSends = true;
    auto* api = new StandInMemAPI(&document);
    vd->setMonitorVoice(0, 5, nullptr, true);
    const QString told = QStringLiteral("Corliss Editor: The transmission was stopped before it was complete: the "
                                        "instrument now holds only part of the bulk data.");
    struct Case {
        const char* name;
        QList<int> progress; // reported before Escape
        bool escape;
        int stops;
        QStringList boxes;
    };
    // The message is due only when something went out without being completed. Escape before any
    // progress stops the transfer silently, Escape after 0 and 40 brings the message, and 40
    // followed by 100 ends the window with no Escape, no stop and no message.
    const Case cases[] = {
        {"nothing out yet", {}, true, 1, {}},
        {"part-way", {0, 40}, true, 1, {told}},
        {"complete", {40, 100}, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes boxes;
        // One document serves all the cases, so its counter starts again for each.
        document.stops = 0;
        QWidget* w = lib->createEditor(3, nullptr);
        ASSERT_NE(w, nullptr);
        QPointer<QWidget> guard(w);
        IEditorExtensions* ext = lib->editorExtensions(w, nullptr);
        ext->setMemAPI(api);
        bool shown = false;
        // Fires inside execute(), while the window is up, and plays both the instrument's progress
        // and the user's key.
        QTimer::singleShot(0, w, [&] {
            shown = w->isVisible();
            for (int p : c.progress)
                emit document.bulkProgressChanged(p);
            // The progress just reported may have ended the window, so the guard is asked before a
            // key is sent to it.
            if (c.escape && guard)
                QTest::keyClick(w, Qt::Key_Escape);
        });
        EXPECT_EQ(ext->execute(), S_OK);
        EXPECT_TRUE(shown);
        EXPECT_EQ(document.stops, c.stops);
        EXPECT_EQ(boxes.shown, c.boxes);
        // Waits until the window is gone before the next case makes its own on the same document.
        EXPECT_TRUE(waitFor([&] { return guard.isNull(); }));
    }
    // The last window has been destroyed by now, and the document is a local variable that is
    // still alive.
    api->Release();
}

TEST_F(LibraryCommands, AMonitorRequestForTheSameVoiceOpensNoSecondWindow)
{
    vd->setMonitorMode(true);
    auto* addOn = lib.plugin();
    // Through the library window's monitor request.
    QWidget* window = openLibrary();
    ASSERT_NE(window, nullptr);
    // Bank 0, voice 9 is a new place, so this request makes the first run; the same request again
    // must leave the count at 1.
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "OnMonitorVoice", Q_ARG(int, 0), Q_ARG(int, 9)));
    EXPECT_EQ(monitorRuns, 1);
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "OnMonitorVoice", Q_ARG(int, 0), Q_ARG(int, 9)));
    EXPECT_EQ(monitorRuns, 1);
    // Another window becoming active brings the edit buffer back; the
    // import window does not.
    QWidget* import = openOwn(2);
    // The monitor place must still be bank 0, voice 9 after this, so a library voice stays
    // monitored while the user turns to the import window.
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "OnWindowChanged", Q_ARG(QWidget*, import)));
    int bank = 0;
    int number = 0;
    IHalvarVoiceData::ImportFile file = nullptr;
    vd->getMonitorVoice(bank, number, file);
    EXPECT_EQ(bank, 0);
    EXPECT_EQ(number, 9);
    // A plain widget counts as another window. The place then goes to bank -1, the edit buffer,
    // and that change makes the second run.
    QWidget otherWindow;
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "OnWindowChanged", Q_ARG(QWidget*, &otherWindow)));
    vd->getMonitorVoice(bank, number, file);
    EXPECT_EQ(bank, -1);
    EXPECT_EQ(monitorRuns, 2);
    (void)addOn;
}
