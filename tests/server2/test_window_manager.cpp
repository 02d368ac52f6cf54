// Editor windows through the host: menus built from two fixture add-ons,
// single-instance and kept windows, the window-handle quota, taking the
// page down from a host thread and bringing it back, and the open windows
// travelling in the project.

#include "SiteFixture.h"

#include <QAction>
#include <QDataStream>
#include <QLibrary>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <thread>

namespace {

const QUuid kAlpha(QStringLiteral("{A1A1A1A1-0000-4000-8000-000000000001}"));
const QUuid kBeta(QStringLiteral("{B2B2B2B2-0000-4000-8000-000000000002}"));

class WindowManagerTest : public SiteFixture {
protected:
    QStringList addOnFiles() const override
    {
        return {QStringLiteral("libmenu_fixture_alpha.so"), QStringLiteral("libmenu_fixture_beta.so")};
    }

    void SetUp() override
    {
        SiteFixture::SetUp();
        hostWidget.resize(900, 700);
        hostWidget.show();
    }
    void TearDown() override
    {
        SiteFixture::TearDown();
    }

    // Starts the component and shows its page, then lets the first reopen run.
    void showPage()
    {
        ASSERT_TRUE(startSite());
        ASSERT_EQ(site->showPage(&hostWidget), S_OK);
        pumpUntil([&] { return windowNames().size() >= 2; });
    }

    QMainWindow* pageWindow() const { return page() ? qobject_cast<QMainWindow*>(page()->window()) : nullptr; }
    QMdiArea* area() const { return ui() ? ui()->mdiArea() : nullptr; }

    QMenu* topMenu(const QString& title) const
    {
        for (QAction* a : pageWindow()->menuBar()->actions()) {
            if (a->menu() && a->text() == title)
                return a->menu();
        }
        return nullptr;
    }
    QAction* item(const QString& menu, const QString& text) const
    {
        QMenu* m = topMenu(menu);
        if (!m)
            return nullptr;
        for (QAction* a : m->actions()) {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    }
    // The visible editor windows, by object name, in creation order.
    QStringList windowNames() const
    {
        QStringList out;
        if (area()) {
            for (QMdiSubWindow* f : area()->subWindowList(QMdiArea::CreationOrder)) {
                if (!f->isHidden() && f->widget())
                    out << f->widget()->objectName();
            }
        }
        return out;
    }
    QWidget* window(const QString& name) const
    {
        if (area()) {
            for (QMdiSubWindow* f : area()->subWindowList()) {
                if (f->widget() && f->widget()->objectName() == name)
                    return f->widget();
            }
        }
        return nullptr;
    }
    static QMdiSubWindow* frame(QWidget* w) { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }

    QWidget hostWidget;
};

} // namespace

TEST_F(WindowManagerTest, MenusFollowOrderSubOrderAndPathWhateverTheAddOnOrder)
{
    showPage();
    QStringList titles;
    for (QAction* a : pageWindow()->menuBar()->actions())
        titles << a->text();
    // File (order 1, from the add-on loaded second) before Edit (order 2);
    // a path of one part ("Lonely") makes nothing.
    EXPECT_EQ(titles, QStringList({"File", "Edit", "&Windows"}));

    QStringList edit;
    for (QAction* a : topMenu("Edit")->actions())
        edit << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(edit, QStringList({"Beta Tool", "Alpha Editor", "Kept Editor", "-", "Many", "Beta Exclusive"}));
    EXPECT_EQ(item("Edit", "Alpha Editor")->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));

    QStringList windows;
    for (QAction* a : topMenu("&Windows")->actions())
        windows << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(windows, QStringList({"Close", "Close All", "-", "Beta Window"}));
    EXPECT_EQ(item("&Windows", "Close")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(item("&Windows", "Close All")->shortcut(), QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_W));

    // One Edit popup for both add-ons, its id from the last descriptor
    // that named it.
    QMenu* byId = nullptr;
    EXPECT_EQ(ui()->menuById(9, &byId), S_OK);
    EXPECT_EQ(byId, topMenu("Edit"));
    EXPECT_EQ(ui()->menuById(42, &byId), E_FAIL);
    EXPECT_EQ(ui()->menuById(80, &byId), S_OK);
    EXPECT_EQ(byId, topMenu("&Windows"));

    // The descriptors gave the add-ons their ids and the window-control name.
    IGenericEditorPluginInterface* found = nullptr;
    EXPECT_EQ(ui()->findAddOn(&kAlpha, &found), S_OK);
    EXPECT_EQ(ui()->findAddOn(&kBeta, &found), S_OK);
    EXPECT_EQ(core->windowControls, 1);
}

TEST_F(WindowManagerTest, FirstShowOpensTheOpenWithAllEditorsAndSingleInstanceIsReused)
{
    showPage();
    EXPECT_EQ(windowNames(), QStringList({"set2-editor1", "set1-editor1"}));
    QWidget* alpha = window("set1-editor1");
    ASSERT_NE(alpha, nullptr);

    item("Edit", "Alpha Editor")->trigger();
    pump();
    EXPECT_EQ(windowNames().count("set1-editor1"), 1);
    EXPECT_EQ(window("set1-editor1"), alpha);
    EXPECT_EQ(area()->currentSubWindow(), frame(alpha));
    QWidget* found = nullptr;
    EXPECT_EQ(ui()->findEditorWindow(&kAlpha, 1, &found), S_OK);
    EXPECT_EQ(found, alpha);
    EXPECT_EQ(ui()->findEditorWindow(&kAlpha, 0, &found), E_FAIL);
    EXPECT_EQ(found, nullptr);
    QWidget* opened = nullptr;
    EXPECT_EQ(ui()->openEditor(&kAlpha, 1, &opened, nullptr, true), S_OK);
    EXPECT_EQ(opened, alpha);

    // An editor that is not single-instance opens a window per request;
    // with Control held the alternate descriptor names another window.
    item("Edit", "Many")->trigger();
    item("Edit", "Many")->trigger();
    WinUI::setKeyboardModifierHook([] { return int(WinUI::ControlBit); });
    item("Edit", "Many")->trigger();
    pump();
    EXPECT_EQ(windowNames().count("set1-editor5"), 2);
    EXPECT_EQ(windowNames().count("set1-editor6"), 1);

    // Close closes the active window; Close All the rest, and then both
    // items are disabled.
    const int before = int(windowNames().size());
    area()->setActiveSubWindow(frame(alpha));
    item("&Windows", "Close")->trigger();
    pump();
    EXPECT_EQ(windowNames().size(), before - 1);
    EXPECT_EQ(window("set1-editor1"), nullptr);
    emit topMenu("&Windows")->aboutToShow();
    EXPECT_TRUE(item("&Windows", "Close")->isEnabled());
    item("&Windows", "Close All")->trigger();
    pump();
    EXPECT_TRUE(windowNames().isEmpty());
    emit topMenu("&Windows")->aboutToShow();
    EXPECT_FALSE(item("&Windows", "Close")->isEnabled());
    EXPECT_FALSE(item("&Windows", "Close All")->isEnabled());
}

TEST_F(WindowManagerTest, AKeptWindowComesBackWithTheGeometryItHadWhenClosed)
{
    showPage();
    item("Edit", "Kept Editor")->trigger();
    pump();
    QWidget* kept = window("set1-editor2");
    ASSERT_NE(kept, nullptr);
    frame(kept)->move(37, 41);
    frame(kept)->resize(frame(kept)->size() + QSize(30, 20));
    const QSize size = kept->size();
    frame(kept)->close();
    pump();
    // Hidden, not destroyed.
    ASSERT_EQ(window("set1-editor2"), kept);
    EXPECT_TRUE(ui()->isForceHidden(kept));
    EXPECT_EQ(ui()->keptGeometry(editorKey(2, kAlpha)), QRect(QPoint(37, 41), size));
    frame(kept)->move(0, 0);

    item("Edit", "Kept Editor")->trigger();
    pump();
    EXPECT_EQ(window("set1-editor2"), kept);
    EXPECT_FALSE(ui()->isForceHidden(kept));
    EXPECT_EQ(frame(kept)->pos(), QPoint(37, 41));
    EXPECT_EQ(kept->size(), size);
}

TEST_F(WindowManagerTest, AWindowOpenedWhileAnotherIsMaximizedIsMaximizedWhole)
{
    showPage();
    QWidget* alpha = window("set1-editor1");
    ASSERT_NE(alpha, nullptr);
    frame(alpha)->showMaximized();
    pump();
    item("Edit", "Many")->trigger();
    pump();
    QWidget* opened = window("set1-editor5");
    ASSERT_NE(opened, nullptr);
    // The area shows it maximized as well: it fills the area, its title
    // and buttons in the menu bar, not sized as a framed window without a
    // title bar.
    EXPECT_TRUE(frame(opened)->isMaximized());
    EXPECT_EQ(frame(opened)->size(), area()->viewport()->size());
}

TEST_F(WindowManagerTest, NearTheWindowHandleQuotaTheRequestIsRefusedWithTheBox)
{
    showPage();
    QString caption, text;
    int boxes = 0;
    WinUI::setMessageBoxHook([&](QWidget*, QMessageBox::Icon icon, const QString& c, const QString& t,
                                 QMessageBox::StandardButtons) {
        ++boxes;
        caption = c;
        text = t;
        EXPECT_EQ(icon, QMessageBox::Warning);
        return QMessageBox::Ok;
    });
    ASSERT_EQ(ui()->gdiQuota(), 5000);
    const int windows = int(windowNames().size());
    WinUI::setWindowHandleCountHook([] { return 2501; });
    item("Edit", "Many")->trigger();
    pump();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(caption, "Fixture 5");
    EXPECT_EQ(text, "No more editor windows can be opened at this time.\n\nPlease try closing other windows, and "
                    "try again.");
    EXPECT_EQ(windowNames().size(), windows);

    // One handle fewer and the window opens.
    WinUI::setWindowHandleCountHook([] { return 2499; });
    item("Edit", "Many")->trigger();
    pump();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(windowNames().size(), windows + 1);
}

TEST_F(WindowManagerTest, AWorkspaceTakenOutWhileTheCoreClosesGoesWithTheComponent)
{
    showPage();
    QPointer<QWidget> workspace = component()->workspace().data();
    ASSERT_FALSE(workspace.isNull());
    core->MAPI_closingDown(1);
    ASSERT_EQ(site->page()->Deactivate(), S_OK);
    ASSERT_FALSE(workspace.isNull());
    // No parking place while the core closes: the workspace has no parent.
    EXPECT_EQ(workspace->parentWidget(), nullptr);
    stopSite();
    EXPECT_TRUE(workspace.isNull());
}

TEST_F(WindowManagerTest, DeactivateFromAHostThreadThenShowRestoresTheWindows)
{
    showPage();
    item("Edit", "Kept Editor")->trigger();
    pump();
    frame(window("set1-editor1"))->move(120, 90);
    frame(window("set1-editor2"))->move(300, 200);
    ASSERT_EQ(windowNames(), QStringList({"set2-editor1", "set1-editor1", "set1-editor2"}));

    std::atomic<bool> returned{false};
    HRESULT hr = E_FAIL;
    IPropertyPage* p = site->page();
    std::thread hostThread([&] {
        hr = p->Deactivate();
        returned = true;
    });
    pumpUntil([&] { return returned.load(); });
    hostThread.join();
    EXPECT_EQ(hr, S_OK);
    // By the time Deactivate returned, the state was saved and the windows closed.
    EXPECT_TRUE(ui()->hasStateBuffer());
    EXPECT_EQ(page()->window(), nullptr);
    EXPECT_TRUE(windowNames().isEmpty());
    pump();

    // The host shows the page again, from its thread: the calls are posted
    // to the GUI thread and return at once.
    IUnknown* objects[1] = {site->component()};
    p->SetObjects(1, objects);
    const RECT rect{0, 0, hostWidget.width(), hostWidget.height()};
    const HWND parent = reinterpret_cast<HWND>(hostWidget.winId());
    HRESULT activated = E_FAIL, shown = E_FAIL, moved = E_FAIL;
    std::thread again([&] {
        activated = p->Activate(parent, &rect, FALSE);
        shown = p->Show(SW_SHOW);
        moved = p->Move(&rect);
    });
    again.join();
    EXPECT_EQ(activated, S_OK);
    EXPECT_EQ(shown, S_OK);
    EXPECT_EQ(moved, S_OK);
    EXPECT_EQ(page()->window(), nullptr);
    pumpUntil([&] { return windowNames().size() >= 3; });
    ASSERT_NE(page()->window(), nullptr);
    QStringList names = windowNames();
    names.sort();
    EXPECT_EQ(names, QStringList({"set1-editor1", "set1-editor2", "set2-editor1"}));
    EXPECT_EQ(frame(window("set1-editor1"))->pos(), QPoint(120, 90));
    EXPECT_EQ(frame(window("set1-editor2"))->pos(), QPoint(300, 200));
    EXPECT_FALSE(ui()->hasStateBuffer());
    // Fresh menus on the new window.
    EXPECT_NE(item("Edit", "Alpha Editor"), nullptr);
}

TEST_F(WindowManagerTest, AProjectSavedAndLoadedIntoAFreshHostRestoresDocumentAndWindows)
{
    QTemporaryDir projectDir;
    const QString project = projectDir.filePath(QStringLiteral("session.corliss"));
    showPage();
    item("Edit", "Kept Editor")->trigger();
    pump();
    frame(window("set1-editor1"))->move(64, 48);
    frame(window("set1-editor2"))->move(200, 150);
    core->document.text = QStringLiteral("Session voice");
    ASSERT_EQ(site->saveProject(project), S_OK);

    // Everything goes: component, host objects, core.
    stopSite();
    ASSERT_TRUE(disposed());
    host->Release();
    midi->Release();
    core->Release();
    core = new TestCore;
    TestCoreFactory::instance().core = core;
    ports = std::make_shared<HostPortList>();
    ports->addPair(QStringLiteral("Sim"), nullptr);
    host = CHostObject::create(ports);
    midi = CHostMidi::create(ports);

    ASSERT_TRUE(startSite());
    ASSERT_EQ(site->loadProject(project), S_OK);
    EXPECT_EQ(core->document.text, "Session voice");
    ASSERT_EQ(site->showPage(&hostWidget), S_OK);
    pumpUntil([&] { return windowNames().size() >= 3; });
    EXPECT_EQ(windowNames(), QStringList({"set2-editor1", "set1-editor1", "set1-editor2"}));
    EXPECT_EQ(frame(window("set1-editor1"))->pos(), QPoint(64, 48));
    EXPECT_EQ(frame(window("set1-editor2"))->pos(), QPoint(200, 150));
}

TEST_F(WindowManagerTest, CommandsRunAndGoExclusiveEditorsCloseTheirSiblingsAndReopenIsPostedOnce)
{
    showPage();
    // Editor 4 of the first add-on is a command outside the workspace.
    QLibrary alpha(m_addOns.filePath(QStringLiteral("b_alpha.so")));
    auto executed = reinterpret_cast<int (*)()>(alpha.resolve("fixture_executed"));
    ASSERT_NE(executed, nullptr);
    const int before = executed();
    const int windows = int(windowNames().size());
    QWidget* out = reinterpret_cast<QWidget*>(0x1);
    EXPECT_EQ(ui()->openEditor(&kAlpha, 4, &out, nullptr, true), E_FAIL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(executed(), before + 1);
    pump();
    EXPECT_EQ(windowNames().size(), windows);

    // Opening the exclusive editor closes the other open editors of its add-on.
    item("Edit", "Beta Tool")->trigger();
    pump();
    ASSERT_TRUE(windowNames().contains("set2-editor2"));
    ASSERT_TRUE(windowNames().contains("set2-editor1"));
    item("Edit", "Beta Exclusive")->trigger();
    pump();
    EXPECT_FALSE(windowNames().contains("set2-editor1"));
    EXPECT_FALSE(windowNames().contains("set2-editor2"));
    EXPECT_TRUE(windowNames().contains("set2-editor4"));
    EXPECT_TRUE(windowNames().contains("set1-editor1"));

    // Two reopen requests before the GUI thread runs: one reopen.
    QByteArray state;
    {
        QDataStream s(&state, QIODevice::WriteOnly);
        ASSERT_EQ(ui()->saveEditorWindows(s), S_OK);
    }
    item("&Windows", "Close All")->trigger();
    pump();
    ASSERT_TRUE(windowNames().isEmpty());
    {
        QDataStream s(state);
        ASSERT_EQ(ui()->restoreEditorWindows(s), S_OK);
    }
    EXPECT_TRUE(ui()->scheduleReopen(false));
    EXPECT_TRUE(ui()->scheduleReopen(true));
    pump();
    QStringList names = windowNames();
    names.sort();
    EXPECT_EQ(names, QStringList({"set1-editor1", "set2-editor4"}));
    EXPECT_TRUE(ui()->savedWindowList().isEmpty());

    // A damaged window-state stream keeps what was there.
    {
        QDataStream s(state.left(state.size() - 5));
        EXPECT_EQ(ui()->restoreEditorWindows(s), E_FAIL);
    }
    // So does one whose private data claims a list of four billion values.
    QByteArray hostile;
    {
        QDataStream s(&hostile, QIODevice::WriteOnly);
        s << QVariant(editorKey(1, kAlpha)) << QVariant(QRect(0, 0, 10, 10));
        s << quint32(QMetaType::QVariantList) << qint8(0) << quint32(0xFFFFFFFFu);
    }
    {
        QDataStream s(hostile);
        EXPECT_EQ(ui()->restoreEditorWindows(s), E_FAIL);
    }
    EXPECT_TRUE(ui()->savedWindowList().isEmpty());
}

TEST_F(WindowManagerTest, ARecordWithoutAGeometryReopensItsWindowAtItsOwnSize)
{
    showPage();
    QWidget* first = window("set1-editor1");
    ASSERT_NE(first, nullptr);
    const QSize own = first->size();
    ASSERT_FALSE(own.isEmpty());
    item("&Windows", "Close All")->trigger();
    pump();
    ASSERT_TRUE(windowNames().isEmpty());

    // A project of another make, or a damaged one: the geometry is no
    // rectangle.
    QByteArray state;
    {
        QDataStream s(&state, QIODevice::WriteOnly);
        s << QVariant(editorKey(1, kAlpha)) << QVariant(QStringLiteral("somewhere")) << QVariant() << QVariant(0u);
        for (int i = 0; i < 4; ++i)
            s << QVariant();
    }
    {
        QDataStream s(state);
        ASSERT_EQ(ui()->restoreEditorWindows(s), S_OK);
    }
    EXPECT_TRUE(ui()->scheduleReopen(false));
    pumpUntil([&] { return windowNames().contains("set1-editor1"); });
    QWidget* again = window("set1-editor1");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->size(), own);
}

TEST_F(WindowManagerTest, AWindowAnAddOnTakesOutOfTheWorkspaceIsNotSavedUntilItComesBack)
{
    showPage();
    QWidget* alpha = window("set1-editor1");
    ASSERT_NE(alpha, nullptr);
    auto savedKeys = [&] {
        QByteArray state;
        {
            QDataStream s(&state, QIODevice::WriteOnly);
            EXPECT_EQ(ui()->saveEditorWindows(s), S_OK);
        }
        QStringList keys;
        QDataStream s(state);
        for (;;) {
            QVariant v[4];
            for (QVariant& x : v)
                s >> x;
            if (!v[0].isValid() || s.status() != QDataStream::Ok)
                break;
            keys << v[0].toString();
        }
        return keys;
    };
    EXPECT_EQ(savedKeys(), QStringList({editorKey(1, kBeta), editorKey(1, kAlpha)}));

    QWidget elsewhere;
    const QPoint at(5, 6);
    EXPECT_EQ(ui()->reparentEditor(nullptr, &elsewhere, &at, true), E_FAIL);
    ASSERT_EQ(ui()->reparentEditor(alpha, &elsewhere, &at, true), S_OK);
    pump();
    EXPECT_EQ(alpha->parentWidget(), &elsewhere);
    EXPECT_EQ(alpha->pos(), at);
    EXPECT_EQ(savedKeys(), QStringList({editorKey(1, kBeta)}));
    // Still the editor's window: a request finds it.
    QWidget* found = nullptr;
    EXPECT_EQ(ui()->findEditorWindow(&kAlpha, 1, &found), S_OK);
    EXPECT_EQ(found, alpha);

    ASSERT_EQ(ui()->reparentEditor(alpha, nullptr, nullptr, true), S_OK);
    EXPECT_EQ(frame(alpha)->mdiArea(), area());
    EXPECT_EQ(savedKeys().size(), 2);
    EXPECT_TRUE(savedKeys().contains(editorKey(1, kAlpha)));
}

// A menu's key finds its item as the opened menu would show it: the menus
// set themselves up first, so a key works for an item enabled since the menu
// was last open and does nothing for one the menu would show disabled.
TEST_F(WindowManagerTest, AMenuKeyChoosesItsItemAsTheOpenedMenuWouldShowIt)
{
    showPage();
    QAction* alphaEditor = item("Edit", "Alpha Editor");
    QAction* close = item("&Windows", "Close");
    ASSERT_TRUE(alphaEditor && close);
    int chosen = 0;
    QObject::connect(alphaEditor, &QAction::triggered, [&] { ++chosen; });
    bool enable = true;
    QObject::connect(topMenu("Edit"), &QMenu::aboutToShow, [&] { alphaEditor->setEnabled(enable); });

    pageWindow()->activateWindow();
    auto press = [&](const QKeySequence& keys) {
        QTest::keySequence(pageWindow(), keys);
        pump();
    };
    // Left disabled the last time the menu was open; enabled by the menu now.
    alphaEditor->setEnabled(false);
    press(QKeySequence(QStringLiteral("Ctrl+E")));
    EXPECT_EQ(chosen, 1);
    // Enabled when the menu was last open, disabled by the menu now.
    enable = false;
    alphaEditor->setEnabled(true);
    press(QKeySequence(QStringLiteral("Ctrl+E")));
    EXPECT_EQ(chosen, 1);

    // The Windows menu's Close, after the menu was open with no window.
    const QStringList windows = windowNames();
    ASSERT_FALSE(windows.isEmpty());
    for (QMdiSubWindow* f : area()->subWindowList())
        f->hide();
    emit topMenu("&Windows")->aboutToShow();
    ASSERT_FALSE(close->isEnabled());
    for (QMdiSubWindow* f : area()->subWindowList())
        f->show();
    area()->setActiveSubWindow(frame(window(windows.first())));
    press(QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(window(windows.first()), nullptr) << "Ctrl+W closed nothing";
}
