// The library window on a real core, driven as the component server and a
// user drive it: refreshes, the deferred opening of the voice editor, the
// question before a modified edit voice is replaced, the menus it keeps,
// the toolbar it reaches by name, and its connections to the document.

#include "LibraryRig.h"

#include <CPrmCtrl.h>
#include <CVceMem.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QScrollBar>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

#include <thread>

using namespace librarytest;

namespace {

// Counts the events of one type a window receives.
class EventCounter : public QObject {
public:
    // The counter is itself the event filter. Qt drops a filter object when it is destroyed, so a
    // counter on a test's stack may end before the window it watches.
    EventCounter(QObject* target, int type) : m_type(type) { target->installEventFilter(this); }
    // Counts events as they are delivered, not as they are posted, so requests merged on the way
    // show up as one. Returning false lets each event through, so the window still does the work
    // being counted.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (int(e->type()) == m_type)
            ++count;
        return false;
    }
    int count = 0;

private:
    int m_type;
};

// The interface hands back the category along with the name; the tests here compare the name only,
// so the category is dropped.
QString nameOf(IHalvarVoiceData* vd, short bank, short n)
{
    QString category;
    return vd->voiceNameCategory(bank, n, category);
}

// Flattens a menu into one list with "-" for a separator, so a single comparison covers the items,
// their order and where the separators stand.
QStringList texts(QMenu* menu)
{
    QStringList t;
    for (QAction* a : menu->actions())
        t << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
}

} // namespace

// Every test starts with a library window open and its bank 0 list at hand. The view belongs to
// the window: a test that deletes the window sets the pointer to null and must not touch view
// afterwards.
class LibraryWindow : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        vd = core.voiceData();
        ASSERT_NE(vd, nullptr);
        window = openLibrary();
        ASSERT_NE(window, nullptr);
        view = listOf(window, 0);
        ASSERT_NE(view, nullptr);
        // Runs whatever opening the window has queued, so that a test counting events or checking
        // for later work starts from a quiet window.
        QApplication::processEvents();
    }

    IHalvarVoiceData* vd = nullptr;
    QWidget* window = nullptr;
    QTreeWidget* view = nullptr;
};

TEST_F(LibraryWindow, ShowsOneTabPerBankWithoutTheCurrentBanks)
{
    QTabWidget* tabs = tabsOf(window);
    ASSERT_NE(tabs, nullptr);
    QStringList labels;
    for (int i = 0; i < tabs->count(); ++i)
        labels << tabs->tabText(i);
    QStringList banks;
    // An empty bank name marks the end of the banks. Those whose names start with "Current" get no
    // tab, and since the lists are compared whole, a missing, extra or misplaced tab fails as
    // well.
    for (short n = 0; !vd->bankName(n).isEmpty(); ++n)
        if (!vd->bankName(n).startsWith(QStringLiteral("Current")))
            banks << vd->bankName(n);
    EXPECT_EQ(labels, banks);
    // Voice numbers count from 1 and are padded with blanks to three places: row 0 shows "  1" and
    // row 127 shows "128".
    EXPECT_EQ(view->topLevelItem(0)->text(1), QStringLiteral("  1"));
    EXPECT_EQ(view->topLevelItem(127)->text(1), QStringLiteral("128"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Voice Library"));
}

TEST_F(LibraryWindow, TenRefreshRequestsGiveOneRefresh)
{
    EventCounter ui(window, 3300);
    // From the window's own thread the slot runs at once, so all ten requests are made before the
    // event loop gets a turn. Only the processEvents() below can deliver the refresh, and it must
    // deliver exactly one.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(QMetaObject::invokeMethod(window, "OnDirtyEditVoice", Q_ARG(bool, true)));
    QApplication::processEvents();
    EXPECT_EQ(ui.count, 1);

    // Two library refreshes asked for on another thread before the GUI
    // thread runs: one refresh.
    EventCounter library(window, 3301);
    // The direct connection makes the slot run on the worker thread itself. A default connection
    // would queue the call to the window's thread, and the request from a foreign thread would not
    // be tried at all.
    std::thread worker([&] {
        QMetaObject::invokeMethod(window, "OnVoiceStored", Qt::DirectConnection, Q_ARG(int, 0), Q_ARG(int, 1));
        QMetaObject::invokeMethod(window, "OnVoiceStored", Qt::DirectConnection, Q_ARG(int, 0), Q_ARG(int, 2));
    });
    // Joining before the events are processed ensures that both requests are in place when the GUI
    // thread first looks; otherwise it might serve them one by one and count two.
    worker.join();
    QApplication::processEvents();
    EXPECT_EQ(library.count, 1);
    EXPECT_TRUE(vd->isVoiceLibraryDirty());
}

TEST_F(LibraryWindow, ADoubleClickOpensTheEditorLaterAndNotAfterTheWindowWentAway)
{
    // A second window of the same kind, destroyed right after its click.
    QWidget* doomed = openSecondLibrary(core.memAPI());
    ASSERT_NE(doomed, nullptr);
    QTreeWidget* doomedView = listOf(doomed, 0);
    ASSERT_NE(doomedView, nullptr);
    ASSERT_TRUE(showWorkspace());
    // A user's double click: a click, then the second press as a double click.
    auto doubleClick = [](QTreeWidget* v, int row) {
        // visualItemRect() gives viewport coordinates, so the mouse events go to the viewport and
        // not to the view around it.
        const QPoint at = v->visualItemRect(v->topLevelItem(row)).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    };
    // The two windows get different rows, 3 and 4, so the voice found in the edit buffer at the
    // end tells which window's request was carried out.
    doubleClick(doomedView, 3);
    delete doomed;
    doubleClick(view, 4);
    EXPECT_EQ(services.countOpened(kVoiceEditId, 1), 0); // not at once
    // The surviving window's request comes after the destroyed one's.
    EXPECT_TRUE(waitFor([&] { return services.countOpened(kVoiceEditId, 1) == 1; }));
    // The start values are ones the expected result does not have, so the checks below also prove
    // that all three were written.
    short bank = -1;
    short number = -1;
    bool notStored = true;
    vd->getEditBufferVoice(bank, number, notStored);
    EXPECT_EQ(bank, 0);
    EXPECT_EQ(number, 4);
    EXPECT_FALSE(notStored);
}

TEST_F(LibraryWindow, TheModifiedEditVoiceIsStoredDroppedOrKeptAsTheUserAnswers)
{
    // One row for each way the question can end: the button pressed, whether the store dialog then
    // really stores, and what must follow, namely whether voice 6 is loaded and how often the
    // store dialog is asked for.
    struct Case {
        const char* what;
        QMessageBox::StandardButton answer;
        bool storeDialogStores;
        bool loaded;
        int storeDialogs;
    };
    const Case cases[] = {
        {"Cancel keeps everything", QMessageBox::Cancel, false, false, 0},
        {"No drops the changes", QMessageBox::No, false, true, 0},
        {"Yes without storing keeps the voice", QMessageBox::Yes, false, false, 1},
        {"Yes and stored loads the voice", QMessageBox::Yes, true, true, 1},
    };
    for (const Case& c : cases) {
        Boxes boxes;
        boxes.answers << c.answer;
        services.opened.clear();
        // Stands in for the store dialog, number 37. Clearing the modified flag is how a completed
        // store shows itself to the window; leaving it set plays a user who backs out of the
        // dialog. No window is handed back in either case.
        other = [&](const QUuid& id, int number) -> QWidget* {
            if (id == kDialogsId && number == 37 && c.storeDialogStores)
                vd->setEditBufferDirty(false);
            return nullptr;
        };
        // Each case begins with voice 1 in the edit buffer, marked as modified, and asks for voice
        // 6. The number read back is therefore 6 if the request went through and 1 if the old
        // voice was kept.
        vd->loadToEditBuffer(0, 1, false);
        vd->setEditBufferDirty(true);
        ASSERT_TRUE(QMetaObject::invokeMethod(window, "OnOpenVoiceEditor", Q_ARG(int, 0), Q_ARG(int, 6)));
        EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("Store Voice: Store the modified voice?")}) << c.what;
        short bank = -1;
        short number = -1;
        bool notStored = true;
        vd->getEditBufferVoice(bank, number, notStored);
        EXPECT_EQ(number, c.loaded ? 6 : 1) << c.what;
        // The buffer stays modified only where nothing was loaded and nothing stored. "Cancel" and
        // "Yes without storing" give true; "No" gives false because the load replaced the changes,
        // and "Yes and stored" gives false as well.
        EXPECT_EQ(vd->isEditBufferDirty(), !c.loaded && !c.storeDialogStores) << c.what;
        EXPECT_EQ(services.countOpened(kVoiceEditId, 1), c.loaded ? 1 : 0) << c.what;
        EXPECT_EQ(services.countOpened(kDialogsId, 37), c.storeDialogs) << c.what;
    }
    // An unchanged edit buffer is replaced without a question.
    Boxes boxes;
    vd->setEditBufferDirty(false);
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "OnOpenVoiceEditor", Q_ARG(int, 0), Q_ARG(int, 8)));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(LibraryWindow, TheWindowsMenuListsTheOtherWindowsAndDoesNotGrow)
{
    // An item another add-on put at the end of the menu.
    QAction* foreign = windowsMenu->addAction(QStringLiteral("Mixer"));
    // The number sets this item apart from the ones the library adds; the item has to survive both
    // the rebuilding of the menu and the end of the window.
    foreign->setData(4711);
    // Puts a titled widget into the workspace and registers it with the services, as the menu's
    // entries depend on both the caption and whether the frame is showing.
    auto addWindow = [&](const QString& caption, bool visible) {
        auto* w = new QWidget;
        w->setWindowTitle(caption);
        w->resize(200, 100);
        QMdiSubWindow* frame = mdi->addSubWindow(w);
        services.addWindow(QUuid(), 99, w);
        // Closing a kept window hides its frame.
        frame->setVisible(visible);
        return frame;
    };
    // This window is visible, yet it gets no entry of its own among the other windows in the list
    // expected below. Gamma is missing there for another reason: its frame is hidden.
    addWindow(QStringLiteral("Voice Edit - Common"), true);
    QMdiSubWindow* alpha = addWindow(QStringLiteral("Alpha"), true);
    QMdiSubWindow* beta = addWindow(QStringLiteral("Beta"), true);
    addWindow(QStringLiteral("Gamma"), false);
    mdi->setActiveSubWindow(beta);

    ASSERT_EQ(lib->notify(2), S_OK);
    // Each aboutToShow fills in the list of windows anew. The second one must first take out the
    // entries of the previous round, or Alpha and Beta would stand there twice.
    emit windowsMenu->aboutToShow();
    const QStringList once = texts(windowsMenu);
    emit windowsMenu->aboutToShow();
    EXPECT_EQ(texts(windowsMenu), once);
    EXPECT_EQ(once, (QStringList{QStringLiteral("Close"), QStringLiteral("Close All"), QStringLiteral("-"),
                                 QStringLiteral("Library"), QStringLiteral("Common"), QStringLiteral("Mixer"),
                                 QStringLiteral("-"), QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    // By the list above, index 7 is Alpha and index 8 is Beta. The check mark follows the active
    // frame, and triggering an entry activates the frame of its window.
    const QList<QAction*> actions = windowsMenu->actions();
    EXPECT_FALSE(actions[7]->isChecked());
    EXPECT_TRUE(actions[8]->isChecked());
    actions[7]->trigger();
    EXPECT_EQ(mdi->activeSubWindow(), alpha);

    // The window's items go with it; the others stay.
    delete window;
    window = nullptr;
    // The first six entries run from "Close" to "Mixer"; the separator, Alpha and Beta must leave
    // together with the library window.
    EXPECT_EQ(texts(windowsMenu), once.mid(0, 6));
}

TEST_F(LibraryWindow, AChangeMetWhileAnotherIsUnderWayIsTakenUpAfterwards)
{
    QTreeWidget* second = listOf(window, 1);
    ASSERT_NE(second, nullptr);
    // Both names change in the document first. The two lists are brought up to date through the
    // OnLibraryChanged calls, the second of which is made from within the first.
    vd->setVoiceName(0, 3, QStringLiteral("RENAMED"));
    vd->setVoiceName(1, 5, QStringLiteral("NESTED"));
    bool once = false;
    // The first refresh's item change asks for a second one while the
    // first still holds the window's refresh lock; meanwhile the library
    // was marked saved.
    QObject::connect(view, &QTreeWidget::itemChanged, window, [&] {
        // Later item changes, among them those of the second refresh, must not ask again, or the
        // test would keep feeding itself.
        if (once)
            return;
        once = true;
        // Clearing the flag in the middle of the first refresh makes the last check meaningful: it
        // can be true at the end only if the postponed change also marks the library as modified.
        vd->setVoiceLibraryDirty(false);
        QMetaObject::invokeMethod(window, "OnLibraryChanged", Q_ARG(int, 1), Q_ARG(int, 5));
    });
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "OnLibraryChanged", Q_ARG(int, 0), Q_ARG(int, 3)));
    ASSERT_TRUE(once);
    EXPECT_EQ(view->topLevelItem(3)->text(0), QStringLiteral("RENAMED"));
    // The nested request cannot be served while the first one is running, so its result is waited
    // for, whereas the first name can be checked straight away.
    EXPECT_TRUE(waitFor([&] { return second->topLevelItem(5)->text(0) == QStringLiteral("NESTED"); }));
    EXPECT_TRUE(vd->isVoiceLibraryDirty());
}

TEST_F(LibraryWindow, ANewMemoryApiTakesTheDocumentConnectionsOver)
{
    // A complete second core with its own document. Inside this test its name hides the fixture's
    // hook of the same name.
    testsupport::CoreRig other;
    ASSERT_TRUE(other.ready());
    lib->editorExtensions(window, nullptr)->setMemAPI(other.memAPI());
    // The first document's signal no longer reaches the window.
    emit core.document()->voiceLibraryModified();
    QApplication::processEvents();
    // The flag is read on the second document because the window now works on that one: a leftover
    // connection to the first document would make the window mark the second as modified.
    EXPECT_FALSE(other.voiceData()->isVoiceLibraryDirty());
    emit other.document()->voiceLibraryModified();
    QApplication::processEvents();
    EXPECT_TRUE(other.voiceData()->isVoiceLibraryDirty());
    // The second core ends with this scope while the window lives on, so the window has to be
    // given its first memory API back before that.
    lib->editorExtensions(window, nullptr)->setMemAPI(core.memAPI());
}

TEST_F(LibraryWindow, TheToolbarFollowsTheSelectionAndTheMonitorMode)
{
    // A stand-in for the dialogs add-on's toolbar, found by class and name.
    QToolBar bar;
    auto* editButton = new QToolButton(&bar);
    editButton->setObjectName(QStringLiteral("EditButton"));
    // Starts in the state opposite to the one expected, so that only the window's own action can
    // make the check below pass. The hidden label serves the same purpose.
    editButton->setEnabled(false);
    auto* monitorButton = new QToolButton(&bar);
    monitorButton->setObjectName(QStringLiteral("MonitorButton"));
    auto* label = new QLabel(&bar);
    label->setObjectName(QStringLiteral("DocumentNameLabel"));
    label->hide();
    services.addWindow(kDialogsId, 11, &bar);

    window->show();
    view->topLevelItem(4)->setSelected(true);
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "voiceSelected"));
    EXPECT_TRUE(waitFor([&] { return editButton->isEnabled(); }));
    // isHidden() reports the label's own state. isVisible() would be false here in any case,
    // because the toolbar around the label is not shown.
    EXPECT_FALSE(label->isHidden());

    const bool before = vd->monitorMode();
    // Number 7 opens nothing; it switches monitor mode over. Calling it twice checks both
    // directions whatever the mode was at the start, and each time the button has to follow the
    // document.
    lib->createEditor(7, nullptr);
    EXPECT_EQ(vd->monitorMode(), !before);
    EXPECT_EQ(monitorButton->isChecked(), !before);
    lib->createEditor(7, nullptr);
    EXPECT_EQ(vd->monitorMode(), before);
    EXPECT_EQ(monitorButton->isChecked(), before);

    window->close();
    EXPECT_FALSE(editButton->isEnabled());
    EXPECT_TRUE(window->isHidden());
}

TEST_F(LibraryWindow, ClickingAVoiceWithMonitorOnSendsItOnce)
{
    vd->setMonitorMode(true);
    window->show();
    const QPoint at = view->visualItemRect(view->topLevelItem(2)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(monitorRuns, 1);
    // None of the three start values can be a valid answer. The file pointer is set to a non-null
    // value so that the null expected for a voice of the library is known to have been written.
    int bank = -5;
    int number = -5;
    IHalvarVoiceData::ImportFile file = reinterpret_cast<void*>(1);
    vd->getMonitorVoice(bank, number, file);
    EXPECT_EQ(bank, 0);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(file, nullptr);
    // The same voice again sends nothing; with monitor mode off nothing.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(monitorRuns, 1);
    vd->setMonitorMode(false);
    // Row 6 is a voice that was not sent before, so it is monitor mode, and not the rule about
    // repeated voices, that keeps it from being sent.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->topLevelItem(6)).center());
    EXPECT_EQ(monitorRuns, 1);
}

TEST_F(LibraryWindow, TheEditMenuFollowsTheCurrentVoice)
{
    ASSERT_EQ(lib->notify(0), S_OK);
    ASSERT_EQ(lib->notify(2), S_OK);
    // With no voice selected these four items have nothing to work on, while 1105 is available
    // without a selection.
    for (int id : {1101, 1102, 1103, 1104})
        EXPECT_FALSE(itemOf(edit, id)->isEnabled()) << id;
    EXPECT_TRUE(itemOf(edit, 1105)->isEnabled());
    view->topLevelItem(4)->setSelected(true);
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "voiceSelected"));
    QApplication::processEvents();
    EXPECT_TRUE(itemOf(edit, 1101)->isEnabled());
    EXPECT_TRUE(itemOf(edit, 1103)->isEnabled());
    EXPECT_TRUE(itemOf(edit, 1104)->isEnabled());
    EXPECT_FALSE(itemOf(edit, 1102)->isEnabled()); // nothing on the clipboard
    lib->createEditor(4, nullptr);                 // Copy
    // Paste, item 1102, depends on the clipboard and not on the selection, so its state is brought
    // up to date when the menu is about to open, after Copy has filled the clipboard.
    emit edit->aboutToShow();
    QApplication::processEvents();
    EXPECT_TRUE(itemOf(edit, 1102)->isEnabled());

    // Destroyed: the items that need the window are disabled, and Copy
    // finds no list any more (its view went with the window).
    delete window;
    window = nullptr;
    for (int id : {1101, 1102, 1103, 1104})
        EXPECT_FALSE(itemOf(edit, id)->isEnabled()) << id;
    EXPECT_FALSE(itemOf(setup, 1110)->isEnabled());
    EXPECT_EQ(lib->createEditor(4, nullptr), nullptr);
}

TEST_F(LibraryWindow, RenamingInPlaceKeepsToTheNameRules)
{
    ASSERT_TRUE(showWorkspace());
    struct Case {
        const char* what;
        QString typed;
        QString stored;
        int warnings;
    };
    // A yen sign is quietly replaced: "A", yen, "B" is stored with a backslash in the middle. A
    // letter outside ASCII refuses the whole name, so "OLD NAME" stays and one warning is shown.
    // Empty and blank names become "Untitled" without a warning.
    const Case cases[] = {
        {"an empty name", QString(), QStringLiteral("Untitled"), 0},
        {"blanks only", QStringLiteral("   "), QStringLiteral("Untitled"), 0},
        // (The document pads names to ten characters and reads them back
        // without the trailing blanks.)
        {"leading blanks kept", QStringLiteral("  PAD"), QStringLiteral("  PAD"), 0},
        {"a yen sign", QStringLiteral("A") + QChar(0x00A5) + QStringLiteral("B"), QStringLiteral("A\\B"), 0},
        {"an accented letter", QStringLiteral("Caf") + QChar(0x00E9), QStringLiteral("OLD NAME"), 1},
    };
    for (const Case& c : cases) {
        Boxes boxes;
        // Every case starts from the same name in the document and, after the refresh below, in
        // the list, so a refused name can be recognised by "OLD NAME" in both places.
        vd->setVoiceName(0, 2, QStringLiteral("OLD NAME"));
        ASSERT_TRUE(QMetaObject::invokeMethod(window, "OnLibraryChanged", Q_ARG(int, 0), Q_ARG(int, 2)));
        QTreeWidgetItem* item = view->topLevelItem(2);
        view->setCurrentItem(item, 0);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        // An editor closed in an earlier step may still be a child of the viewport while it waits
        // for its deletion; the visible one is the one just opened.
        for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr) << c.what;
        editor->setText(c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view hands the name on once its editor has closed.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_EQ(nameOf(vd, 0, 2), c.stored) << c.what;
        EXPECT_EQ(item->text(0), c.stored) << c.what;
        EXPECT_EQ(boxes.shown.size(), c.warnings) << c.what;
        if (c.warnings) {
            EXPECT_EQ(boxes.shown.value(0), QStringLiteral("Corliss Editor: Use the ASCII characters only"));
        }
        // processEvents() called without a running event loop leaves deferred deletions waiting,
        // so the closed editor is removed here before the next case looks for its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Voices of a preset bank are not renamed in place.
    QTreeWidget* preset = nullptr;
    // Looks for the first bank that cannot be edited and is not a "Current" one, since the latter
    // have no tab and therefore no list to examine.
    for (short b = 0; !vd->bankName(b).isEmpty() && !preset; ++b)
        if (!vd->isBankEditable(b) && !vd->bankName(b).startsWith(QStringLiteral("Current")))
            preset = listOf(window, b);
    ASSERT_NE(preset, nullptr);
    EXPECT_FALSE(preset->topLevelItem(0)->flags() & Qt::ItemIsEditable);
}

TEST_F(LibraryWindow, ADragOverTheHeaderOrTheBottomRowsScrollsTheList)
{
    ASSERT_TRUE(showWorkspace());
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(200);
    // The viewport's geometry is given in the view's coordinates, the ones updateAutoScroll()
    // takes. A point 5 pixels above its top is therefore on the header, and one 5 pixels above its
    // bottom is in the lower band.
    const QRect r = view->viewport()->geometry();
    const QPoint overHeader(r.center().x(), r.top() - 5);
    ASSERT_TRUE(QMetaObject::invokeMethod(view, "updateAutoScroll", Q_ARG(QPoint, overHeader)));
    bool scrolling = false;
    QMetaObject::invokeMethod(view, "isAutoScrolling", Q_RETURN_ARG(bool, scrolling));
    EXPECT_TRUE(scrolling);
    // One step moves the bar by 40. From 200 it passes 160 and then 120, which shows that
    // scrolling repeats without further mouse moves; the point near the bottom then brings it back
    // from 120 to 160.
    EXPECT_TRUE(waitFor([&] { return bar->value() == 160; }, 1000));
    EXPECT_TRUE(waitFor([&] { return bar->value() == 120; }, 1000));
    const QPoint nearBottom(r.center().x(), r.bottom() - 5);
    QMetaObject::invokeMethod(view, "updateAutoScroll", Q_ARG(QPoint, nearBottom));
    EXPECT_TRUE(waitFor([&] { return bar->value() == 160; }, 1000));
    // Leaving the bands (or the view) stops it.
    QMetaObject::invokeMethod(view, "updateAutoScroll", Q_ARG(QPoint, r.center()));
    QMetaObject::invokeMethod(view, "isAutoScrolling", Q_RETURN_ARG(bool, scrolling));
    EXPECT_FALSE(scrolling);
    // Scrolling is started again first, so that the stop which follows is caused by the point (0,
    // 0) and is not left over from the centre point.
    QMetaObject::invokeMethod(view, "updateAutoScroll", Q_ARG(QPoint, overHeader));
    QMetaObject::invokeMethod(view, "updateAutoScroll", Q_ARG(QPoint, QPoint(0, 0)));
    QMetaObject::invokeMethod(view, "isAutoScrolling", Q_RETURN_ARG(bool, scrolling));
    EXPECT_FALSE(scrolling);
}

TEST_F(LibraryWindow, TheContextMenuOnEmptySpaceOffersOnlyTheViewModes)
{
    ASSERT_TRUE(showWorkspace());
    QStringList enabled;
    // The timer is set before the menu is asked for because it has to fire while the menu is open.
    // It notes the entries that can be chosen and closes the menu, so that the test can go on.
    QTimer::singleShot(0, window, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->isEnabled())
                    enabled << a->text() + (a->isChecked() ? QStringLiteral(" (checked)") : QString());
            menu->close();
        }
    });
    // Right of the last column: no voice there.
    const QPoint empty(view->viewport()->width() - 2, 10);
    ASSERT_EQ(view->itemAt(empty), nullptr);
    emit view->customContextMenuRequested(empty);
    EXPECT_EQ(enabled, (QStringList{QStringLiteral("Details (checked)"), QStringLiteral("List")}));
}

TEST_F(LibraryWindow, TheFileMenuFollowsTheWindowAndClosingOnlyHidesIt)
{
    ASSERT_EQ(lib->notify(2), S_OK);
    window->show();
    // Item 1115 needs both a visible window and a modified library, item 1116 only the visible
    // window. Further down the library is still modified, yet closing the window disables both.
    vd->setVoiceLibraryDirty(false);
    emit file->aboutToShow();
    EXPECT_FALSE(itemOf(file, 1115)->isEnabled());
    EXPECT_TRUE(itemOf(file, 1116)->isEnabled());
    vd->setVoiceLibraryDirty(true);
    emit file->aboutToShow();
    EXPECT_TRUE(itemOf(file, 1115)->isEnabled());

    view->topLevelItem(3)->setSelected(true);
    window->close();
    EXPECT_TRUE(window->isHidden());
    emit file->aboutToShow();
    EXPECT_FALSE(itemOf(file, 1115)->isEnabled());
    EXPECT_FALSE(itemOf(file, 1116)->isEnabled());
    // Opened again: the same window, its selection kept.
    EXPECT_EQ(openLibrary(), window);
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(view->topLevelItem(3)->isSelected());
}

TEST_F(LibraryWindow, APasteTheDocumentRefusesSaysWhyAndChangesNothing)
{
    // The drum bank supplies the voices and the preset bank is one of the targets; a negative
    // number would mean that the core has no such bank.
    const auto [preset, drum] = otherBanks(vd);
    ASSERT_GE(drum, 0);
    ASSERT_GE(preset, 0);
    // Drum voices on the clipboard.
    ASSERT_TRUE(vd->copyToClipboard(drum, 0, 1, nullptr));
    struct Case {
        const char* what;
        short bank;
        const char* reason;
    };
    const Case cases[] = {
        {"a bank of another kind", 0, "The clipboard holds no voices of this bank's kind."},
        {"a bank that cannot be changed", preset, "This bank cannot be changed."},
    };
    for (const Case& c : cases) {
        // The flag is cleared for each case so that a refused paste which still marked the library
        // as modified would be noticed. The window title is checked for the same reason.
        vd->setVoiceLibraryDirty(false);
        QTreeWidget* target = listOf(window, c.bank);
        ASSERT_NE(target, nullptr) << c.what;
        // Paste works on the list of the current tab, so the target bank has to be brought to the
        // front before the voice is selected.
        tabsOf(window)->setCurrentWidget(target);
        QApplication::processEvents();
        target->topLevelItem(3)->setSelected(true);
        const QString before = nameOf(vd, c.bank, 3);
        Boxes boxes;
        lib->createEditor(5, nullptr); // Paste
        QApplication::processEvents();
        EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("Corliss Editor: The voices were not pasted. ") +
                                           QString::fromLatin1(c.reason)})
            << c.what;
        EXPECT_EQ(nameOf(vd, c.bank, 3), before) << c.what;
        EXPECT_FALSE(vd->isVoiceLibraryDirty()) << c.what;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Voice Library")) << c.what;
    }
    // The clipboard is shared by the whole process. Drum voices left on it could enable Paste in a
    // test that expects an empty clipboard.
    QGuiApplication::clipboard()->clear();
}

TEST_F(LibraryWindow, EveryVoiceOfABankIsListedAlsoAfterAnEmptyName)
{
    // A bank of 64 voices whose voice 9 has a name beginning with a zero
    // byte, as an instrument may send it, and voice 11 a name of blanks.
    short bank = -1;
    CVceMem& memory = core.api()->synth()->controller()->vceMem();
    // Takes the first editable bank that has exactly 64 voices. The category is checked for null
    // before its voices are counted.
    for (short b = 0; bank < 0 && !vd->bankName(b).isEmpty(); ++b)
        if (vd->isBankEditable(b) && memory.category(b) && memory.category(b)->voices.size() == 64)
            bank = b;
    ASSERT_GE(bank, 0);
    const VCEMEM_INFO* info = memory.category(bank);
    uint8_t* at = nullptr;
    int size = 0;
    uint8_t byte = 0;
    // Index 8 is voice 9. The address of the name gives the place of its first byte in the stored
    // voice, where the zero is then written directly.
    ASSERT_TRUE(memory.voiceDataLocation(bank, 8, info->nameAdrs.data(), &at, &size, &byte) && at);
    at[0] = 0;
    const QString zeroLed = nameOf(vd, bank, 8);
    // The rest of the test needs a name that begins with the zero and is not cut off at it, so
    // this is made sure of first.
    ASSERT_TRUE(zeroLed.startsWith(QChar(0)));
    vd->setVoiceName(bank, 10, QStringLiteral("          "));
    ASSERT_TRUE(nameOf(vd, bank, 10).isEmpty());
    // One name directly behind the zero-led voice and one in the last row: a listing that stopped
    // at an odd or empty name would miss at least one of them.
    vd->setVoiceName(bank, 9, QStringLiteral("AFTER"));
    vd->setVoiceName(bank, 63, QStringLiteral("LAST"));
    // Both views, built afresh.
    for (const char* mode : {"OnViewModeList", "OnViewModeDetails"}) {
        ASSERT_TRUE(QMetaObject::invokeMethod(window, mode));
        QStringList names;
        // The bank's page is either a tree or, in the other view mode, a list widget found by its
        // object name. If neither is found, the list of names stays empty and the count check
        // fails.
        if (auto* list = listOf(window, bank)) {
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                names << list->topLevelItem(i)->text(0);
            EXPECT_EQ(list->topLevelItem(63)->text(1), QStringLiteral(" 64")) << mode;
        } else if (auto* icons = window->findChild<QListWidget*>(QStringLiteral("bankView%1").arg(bank))) {
            for (int i = 0; i < icons->count(); ++i)
                names << icons->item(i)->text();
        }
        ASSERT_EQ(names.size(), 64) << mode;
        // A zero byte cannot be seen in a list, so a middle dot is shown in its place and the rest
        // of the name follows unchanged. The name of blanks keeps its row with an empty text.
        EXPECT_EQ(names[8], QChar(0x00B7) + zeroLed.mid(1)) << mode;
        EXPECT_EQ(names[9], QStringLiteral("AFTER")) << mode;
        EXPECT_EQ(names[10], QString()) << mode;
        EXPECT_EQ(names[63], QStringLiteral("LAST")) << mode;
    }
}
