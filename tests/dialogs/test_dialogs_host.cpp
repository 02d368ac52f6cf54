// The dialogs add-on in our host, with the real component server and the
// real core: the menus and the toolbar the host's window shows, the file
// commands a musician runs from the File menu, and the about box. Under an
// X display the windows are kept as pictures in the build folder.

#include "Wait.h"

#include <ComponentSite.h>
#include <CompIMPInitialise.h>
#include <HostObject.h>
#include <HostPorts.h>
#include <HostWindow.h>
#include <IClientServices.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <ServerIds.h>
#include <ServerModule.h>
#include <SharedSettings.h>
#include <registry/registry.h>
#include <winui/winui.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The same event loop with a longer default limit, 8 seconds instead of 5.
bool waitFor(const std::function<bool()>& done, int ms = 8000)
{
    return dialogstest::waitFor(done, ms);
}

QString binDir()
{
    // Without the variable this is an empty string, which QDir takes as the current directory.
    return qEnvironmentVariable("CORLISS_BIN_DIR");
}

void keepPicture(const QPixmap& picture, const char* name)
{
    // Goes one level above the folder with the binaries. The result of save() is not checked, so a
    // picture that cannot be written fails no test.
    picture.save(QDir(binDir()).filePath(QStringLiteral("../") + QLatin1String(name)));
}

QByteArray bytesOf(const QString& path)
{
    // A file that cannot be opened gives the same empty array as an empty file, so a test that
    // compares contents must first make sure there are some.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_registry.isValid() && m_addOns.isValid() && files.isValid());
        // Keeps the registry in a temporary folder, so a run neither depends on the user's
        // settings nor changes them.
        Registry::setFilePath(m_registry.filePath(QStringLiteral("registry.ini")));
        // The dialogs add-on alone beside the component.
        const QString addOn = QStringLiteral("libcorliss_tlm21_editor_dialogs_addon.so");
        ASSERT_TRUE(QFile::copy(QDir(binDir()).filePath(addOn), m_addOns.filePath(addOn)));
        // Named before the component is registered and started below, so the folder is in place
        // when add-ons are looked for.
        ServerModule::setAddOnFolder(m_addOns.path());

        WinUI::setFileDialogHook([this](const WinUI::FileDialogRequest&) {
            // Counted even when no answer is queued, which lets saveAs() notice that its own
            // dialog has come.
            ++fileDialogs;
            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        });
        WinUI::setMessageBoxHook([this](QWidget*, QMessageBox::Icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons) {
            boxes << caption + QLatin1Char('|') + text;
            return boxAnswers.isEmpty() ? QMessageBox::No : boxAnswers.takeFirst();
        });

        // Without the instrument's preset voices the editor asks for them
        // once it has started: these tests decline, as a musician may.
        QObject::connect(&m_modalWatch, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                if (d->objectName() == QLatin1String("PresetReceiveDialog")) {
                    ++presetQuestions;
                    d->reject();
                }
        });
        // The timer goes on firing inside a modal dialog's own event loop, so it can decline a
        // question that would otherwise hold up the test.
        m_modalWatch.start(20);

        // One list of ports is shared by the host object and the MIDI object, so both know the
        // same simulator pair.
        ports = std::make_shared<HostPortList>();
        ports->addPair(QStringLiteral("Corliss Simulator"), nullptr);
        host = CHostObject::create(ports);
        midi = CHostMidi::create(ports);
        site = new ComponentSite(host, midi);
        window = new HostWindow(files.filePath(QStringLiteral("project.corliss")));
        window->setSite(site);
        // The library must be registered before start() can create the component by its class id.
        ASSERT_TRUE(site->registerLibrary(QDir(binDir()).filePath(QStringLiteral("libcorliss_tlm21_genericeditor.so"))));
        ASSERT_EQ(site->start(CLSID_GenericEditor), S_OK);
        window->show();
        // The page is put into the window only once that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(SUCCEEDED(site->showPage(window->pageArea())));
        // The site hands out the component by its interface; the cast to the implementing class is
        // what gives access to memAPI().
        auto* component = dynamic_cast<CompIMPInitialise*>(static_cast<IMPInitialise*>(site->component()));
        ASSERT_NE(component, nullptr);
        memAPI = component->memAPI();
        ASSERT_NE(memAPI, nullptr);
        // The memory API and the document's interface are two faces of one QObject, so the cast
        // goes through that object.
        doc = qobject_cast<IHalvarVoiceData*>(memAPI->MAPI_qself());
        ASSERT_NE(doc, nullptr);
        // The toolbar arrives through the event loop after the start. Waiting for it here means
        // that the tests can use toolbar() and title() from their first line.
        ASSERT_TRUE(waitFor([&] { return toolbar() && toolbar()->isVisible(); })) << "no toolbar after the menus";
    }
    // Runs even when SetUp stopped at a failed assertion, so members may still be null here. The
    // window goes first, then the site, and the host and MIDI objects that the site was given are
    // released last.
    void TearDown() override
    {
        m_modalWatch.stop();
        delete window;
        // Cleared because toolbar() and editorWindow() test this pointer before they search.
        window = nullptr;
        if (site) {
            site->stop();
            delete site;
        }
        // Several rounds, because handling one event may post another; what the site left behind
        // is worked off before the objects below are released.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        if (midi)
            midi->Release();
        if (host)
            host->Release();
        // The hooks capture this fixture, so they must not stay installed once it is gone.
        WinUI::setFileDialogHook(nullptr);
        WinUI::setMessageBoxHook(nullptr);
        // An empty path takes back the test's folder, which is deleted along with the fixture.
        ServerModule::setAddOnFolder(QString());
        Registry::setFilePath(QString());
    }

    // The window the component's page lives in.
    QMainWindow* editorWindow() const { return window ? window->findChild<QMainWindow*>() : nullptr; }
    QToolBar* toolbar() const
    {
        return window ? window->findChild<QToolBar*>(QStringLiteral("CHalvarToolbar")) : nullptr;
    }
    QString title() const
    {
        // Gives an empty string while there is no toolbar, so a waiting condition can call it at
        // any time.
        QLabel* l = toolbar() ? toolbar()->findChild<QLabel*>(QStringLiteral("DocumentNameLabel")) : nullptr;
        return l ? l->text() : QString();
    }
    QMenu* menu(const QString& text) const
    {
        // Matches the text with its ampersand, as in "&File". The editor window must exist, as it
        // is not tested here.
        for (QAction* a : editorWindow()->menuBar()->actions())
            if (a->text() == text)
                return a->menu();
        return nullptr;
    }
    QStringList items(const QString& text) const
    {
        QStringList out;
        // A missing menu gives an empty list, which then fails the comparison in the test.
        if (QMenu* m = menu(text))
            for (QAction* a : m->actions())
                out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    // An assertion that fails in here ends this helper but not the test that called it; the test
    // goes on and is still marked as failed.
    void choose(const QString& menuText, const QString& item)
    {
        QMenu* m = menu(menuText);
        ASSERT_NE(m, nullptr) << menuText.toStdString();
        for (QAction* a : m->actions())
            if (a->text() == item) {
                // The command starts within this call. If it opens a modal dialog that runs its
                // own loop, the call returns after the dialog has closed.
                a->trigger();
                return;
            }
        FAIL() << "no item " << item.toStdString();
    }
    // Save As from the File menu with the name typed; waits until `done`.
    void saveAs(const QString& typed, const std::function<bool()>& done)
    {
        // Queued before the command starts, since the hook takes the answer when the file dialog
        // is asked for.
        fileAnswers << typed;
        const int before = fileDialogs;
        choose(QStringLiteral("&File"), QStringLiteral("Save Library &As..."));
        // The dialog count must rise as well, so a condition that was already true beforehand does
        // not end the wait before the command has run.
        ASSERT_TRUE(waitFor([&] { return fileDialogs > before && done(); }));
    }
    QString file(const char* name) const { return files.filePath(QLatin1String(name)); }

    // The temporary folders are deleted with the fixture, after TearDown, so the files stay
    // readable throughout a test.
    QTemporaryDir m_registry, m_addOns, files;
    QTimer m_modalWatch;
    int presetQuestions = 0;
    std::shared_ptr<HostPortList> ports;
    CHostObject* host = nullptr;
    CHostMidi* midi = nullptr;
    ComponentSite* site = nullptr;
    HostWindow* window = nullptr;
    IMemAPI* memAPI = nullptr;
    IHalvarVoiceData* doc = nullptr;
    int fileDialogs = 0;
    QStringList fileAnswers;
    QStringList boxes;
    QList<QMessageBox::StandardButton> boxAnswers;
};

} // namespace

TEST_F(HostTest, TheMenusAndTheToolbarAppearInTheHostsWindow)
{
    QMainWindow* editor = editorWindow();
    ASSERT_NE(editor, nullptr);
    // The toolbar lives in the window that holds the workspace.
    EXPECT_EQ(toolbar()->parentWidget(), editor);
    EXPECT_EQ(editor->toolBarArea(toolbar()), Qt::TopToolBarArea);
    QStringList menus;
    for (QAction* a : editor->menuBar()->actions())
        menus << a->text();
    // Compares the first three menus; whatever may follow them is left open.
    EXPECT_EQ(menus.mid(0, 3), (QStringList{QStringLiteral("&File"), QStringLiteral("&Setup"), QStringLiteral("&Help")}));
    EXPECT_EQ(items(QStringLiteral("&File")),
              (QStringList{QStringLiteral("&New"), QStringLiteral("&Open Library..."), QStringLiteral("&Save Library"),
                           QStringLiteral("Save Library &As...")}));
    // The items follow the sub-order and not the editor number: number 5 has 0, number 6 has 1 and
    // number 3 has 2, so "Receive Voice Bulk" comes last.
    EXPECT_EQ(items(QStringLiteral("&Setup")), (QStringList{QStringLiteral("Set&up..."),
                                                            QStringLiteral("Transmit Voice Bulk..."),
                                                            QStringLiteral("Receive Voice Bulk")}));
    EXPECT_EQ(items(QStringLiteral("&Help")),
              (QStringList{QStringLiteral("&Manual..."), QStringLiteral("-"), QStringLiteral("&About...")}));
    EXPECT_EQ(title(), QStringLiteral("Untitled"));
    waitFor([] { return false; }, 200);  // let the window settle before the picture
    keepPicture(window->grab(), "dialogs-host-window.png");
}

TEST_F(HostTest, AnEditStarsTheTitleAndSaveAsNamesTheLibraryFile)
{
    ASSERT_EQ(title(), QStringLiteral("Untitled"));
    // The musician stores the edit buffer into the library.
    ASSERT_TRUE(doc->storeEditBuffer(0, 1));
    EXPECT_TRUE(waitFor([&] { return title() == QStringLiteral("Untitled*"); }));
    waitFor([] { return false; }, 200);  // the toolbar's layout follows the longer text
    keepPicture(window->grab(), "dialogs-host-edited.png");

    // A name without extension gets the library's.
    saveAs(file("mine"), [&] { return QFileInfo::exists(file("mine.hq1")); });
    // The name was completed rather than the file written twice: "mine" becomes "mine.hq1" and
    // nothing called "mine" is left.
    EXPECT_FALSE(QFileInfo::exists(file("mine")));
    EXPECT_TRUE(waitFor([&] { return title() == file("mine.hq1"); }));
    waitFor([] { return false; }, 200);
    keepPicture(window->grab(), "dialogs-host-saved.png");
    const QByteArray saved = bytesOf(file("mine.hq1"));
    // Without this check, two missing files would read as two empty arrays and the comparison
    // further down would pass.
    ASSERT_FALSE(saved.isEmpty());

    // Reopened, it holds the same library.
    fileAnswers << file("mine.hq1");
    // New asks for no file, so the queued answer is still there for Open. It also resets the
    // title, which makes the name that comes back proof of the opening.
    choose(QStringLiteral("&File"), QStringLiteral("&New"));
    ASSERT_TRUE(waitFor([&] { return title() == QStringLiteral("Untitled"); }));
    choose(QStringLiteral("&File"), QStringLiteral("&Open Library..."));
    ASSERT_TRUE(waitFor([&] { return title() == file("mine.hq1"); }));
    saveAs(file("again.hq1"), [&] { return QFileInfo::exists(file("again.hq1")); });
    // Saving the reopened library under a second name must give the same bytes, so nothing was
    // lost on the way through the file.
    EXPECT_EQ(bytesOf(file("again.hq1")), saved);

    // An extension typed stays.
    saveAs(file("typed.HQ1"), [&] { return QFileInfo::exists(file("typed.HQ1")); });
    // The upper-case "HQ1" counts as an extension, so no second one is added.
    EXPECT_FALSE(QFileInfo::exists(file("typed.HQ1.hq1")));
    EXPECT_TRUE(waitFor([&] { return title() == file("typed.HQ1"); }));
}

TEST_F(HostTest, OverwriteAnsweredNoWritesNothing)
{
    QFile existing(file("taken.hq1"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Known contents that the editor would never write, so any overwriting shows.
    existing.write("someone else's");
    existing.close();
    boxAnswers << QMessageBox::No;
    // Waits for the question and not for the file, which exists from the start.
    saveAs(file("taken.hq1"), [&] { return !boxes.isEmpty(); });
    ASSERT_EQ(boxes.size(), 1);
    // Caption and text as the hook joins them, with the full path in place of %1.
    EXPECT_EQ(boxes.first(), QStringLiteral("Corliss Editor|Overwrite \n'%1'?").arg(file("taken.hq1")));
    // Gives a write that came late the time to happen before the contents are compared.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(bytesOf(file("taken.hq1")), QByteArray("someone else's"));
    EXPECT_EQ(title(), QStringLiteral("Untitled"));
}

TEST_F(HostTest, TheAboutBoxShowsTheVersionLineAndKeepsItsSize)
{
    QString version;
    QSize before, after;
    bool seen = false;
    // The about box is modal and choose() does not return while it is open, so it has to be
    // examined from a timer that fires inside its event loop.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (seen || !d || !d->isVisible())
            return;
        // Set before anything else, because processEvents() below can let this timer fire again
        // while the first call is still at work.
        seen = true;
        version = d->findChild<QLabel*>(QStringLiteral("VersionTextLabel"))->text();
        before = d->size();
        // Tries to make the box 120 wider and 90 higher. Equal sizes before and after show that it
        // refused.
        d->resize(before + QSize(120, 90));
        QCoreApplication::processEvents();
        after = d->size();
        keepPicture(d->grab(), "dialogs-about.png");
        // Closes the box, which lets choose() return to the test.
        d->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    });
    poll.start();
    // If the box is never recognised, it is rejected after 8 seconds, so the test fails at the
    // check of `seen` and does not hang.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    watchdog.start(8000);
    choose(QStringLiteral("&Help"), QStringLiteral("&About..."));
    // Asserted first, since version and sizes are still empty if the timer never met the box.
    ASSERT_TRUE(seen);
    EXPECT_EQ(version, QStringLiteral("Corliss Voice Editor Ver: 2.2.2"));
    EXPECT_EQ(after, before);
}

// Pictures of the transmitting dialog the moment it is shown: the
// transmission of one voice is over within a few milliseconds.
class ShownDialogs : public QObject {
public:
    // A filter on the application sees the events of the objects in its thread, so dialogs that
    // the add-on creates by itself are noticed too.
    ShownDialogs() { qApp->installEventFilter(this); }
    ~ShownDialogs() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* d = qobject_cast<QDialog*>(o);
        if (d && e->type() == QEvent::Show) {
            shown << QString::fromLatin1(d->metaObject()->className());
            // Delayed until the event loop runs again, when the show event has been handled. With
            // the dialog as context the call is dropped if the dialog is gone by then. One picture
            // is enough, so later dialogs are just listed.
            if (shown.size() == 1)
                QTimer::singleShot(0, d, [d] { keepPicture(d->grab(), "dialogs-transmitting.png"); });
        }
        // Returning false passes the event on, so watching does not alter what the dialogs do.
        return false;
    }
};

TEST_F(HostTest, CompareModeShowsTheTransmissionsAndEndsWithThem)
{
    // Puts a voice into the edit buffer first, so that compare mode has one to work with.
    ASSERT_TRUE(doc->loadToEditBuffer(0, 4, false));
    ShownDialogs dialogs;
    QTimer watchdog;
    bool hung = false;
    watchdog.setSingleShot(true);
    // A transmission that does not end would keep its dialog open and block the test; after 8
    // seconds it is rejected and remembered as hung.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            hung = true;
            d->reject();
        }
    });
    watchdog.start(8000);
    // The document asks for editor 36 when compare mode starts and 34 when
    // it ends; each sends a voice and closes by itself at 100.
    doc->setCompareMode(true);
    doc->setCompareMode(false);
    // Checked without any wait in between, so both dialogs must have been shown by the time the
    // two calls returned.
    EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("TransmittingDialog"), QStringLiteral("TransmittingDialog")}));
    EXPECT_FALSE(hung);
    EXPECT_FALSE(doc->compareMode());
}

TEST_F(HostTest, TheToolbarIsMadeAgainAfterItWasDestroyed)
{
    // A guarded pointer to the first toolbar, deleted here from outside as if its window had
    // dropped it.
    QPointer<QToolBar> first = toolbar();
    delete first.data();
    ASSERT_EQ(toolbar(), nullptr);
    IClientServices* services = memAPI->MAPI_cs();
    ASSERT_NE(services, nullptr);
    const QUuid dialogs = GUID_DialogsAddOn.toQUuid();
    QWidget* out = nullptr;
    // Asks as a client of the server would, by add-on id and number 11, with the window returned
    // through `out`.
    EXPECT_EQ(services->openEditor(&dialogs, 11, &out, nullptr, true), S_OK);
    ASSERT_TRUE(waitFor([&] { return toolbar() && toolbar()->isVisible(); }));
    EXPECT_EQ(out, toolbar());
    EXPECT_EQ(toolbar()->parentWidget(), editorWindow());
    // The new toolbar shows the document's name without any change to the document, so it fetches
    // the name when it is made.
    EXPECT_EQ(title(), QStringLiteral("Untitled"));
    // While it lives, no second one.
    out = nullptr;
    services->openEditor(&dialogs, 11, &out, nullptr, true);
    // Counts the toolbars by object name: after the second request there must still be exactly
    // one.
    EXPECT_EQ(editorWindow()->findChildren<QToolBar*>(QStringLiteral("CHalvarToolbar")).size(), 1);
}

int main(int argc, char** argv)
{
    // Qt picks its platform plug-in when QApplication is constructed, so the variable must be set
    // before that. Without a display the environment is left as it was.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Made before the tests run, since no widget may be created without it, and kept until the
    // last one has finished.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
