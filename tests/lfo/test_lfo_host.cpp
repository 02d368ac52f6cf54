// The LFO add-on in our host, with the real component server and the real
// core: the common LFO window opens the user LFO window through the server
// once, closing hides it and the next request shows the same window; the
// four windows in the host's workspace are kept as pictures under X.

#include <EventPump.h>

#include <ComponentSite.h>
#include <CompIMPInitialise.h>
#include <CUserInterfaceServer.h>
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

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// If the variable is unset this gives an empty string, and QDir then resolves the file names
// against the current folder.
QString binDir()
{
    return qEnvironmentVariable("CORLISS_BIN_DIR");
}

// The condition is evaluated afresh after the wait, so the result is the state at return, not
// whether the time ran out. The condition may therefore run once more after it first held, and one
// with side effects must tolerate that.
bool waitFor(const std::function<bool()>& done, int ms = 8000)
{
    pumpUntil(done, ms);
    return done();
}

// Each test gets its own host. SetUp builds it from the outside in: settings, add-on folder,
// ports, host objects, site, window, then the started component whose server opens the windows.
// GoogleTest calls TearDown even when an ASSERT ends SetUp early, so the pointers start null and
// are checked before use there.
class LFOHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_registry.isValid() && m_addOns.isValid() && files.isValid());
        Registry::setFilePath(m_registry.filePath(QStringLiteral("registry.ini")));
        // The LFO add-on alone beside the component.
        const QString addOn = QStringLiteral("libcorliss_tlm21_editor_voicelfo_addon.so");
        // QFile::copy refuses to overwrite, which the new temporary folder rules out. A failure
        // here usually means the add-on is not in the binaries folder.
        ASSERT_TRUE(QFile::copy(QDir(binDir()).filePath(addOn), m_addOns.filePath(addOn)));
        ServerModule::setAddOnFolder(m_addOns.path());
        // Message boxes are recorded as "caption|text" and answered with Ok, so none waits for a
        // user. The hook captures this fixture and must be removed before the fixture goes.
        WinUI::setMessageBoxHook([this](QWidget*, QMessageBox::Icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons) {
            boxes << caption + QLatin1Char('|') + text;
            return QMessageBox::Ok;
        });

        ports = std::make_shared<HostPortList>();
        ports->addPair(QStringLiteral("Corliss Simulator"), nullptr);
        host = CHostObject::create(ports);
        midi = CHostMidi::create(ports);
        site = new ComponentSite(host, midi);
        window = new HostWindow(files.filePath(QStringLiteral("project.corliss")));
        window->setSite(site);
        window->resize(1200, 950);
        ASSERT_TRUE(site->registerLibrary(QDir(binDir()).filePath(QStringLiteral("libcorliss_tlm21_genericeditor.so"))));
        // The class can only be started once its library is registered, and the page is shown
        // after that, when the window is already exposed.
        ASSERT_EQ(site->start(CLSID_GenericEditor), S_OK);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(SUCCEEDED(site->showPage(window->pageArea())));
        // The dynamic_cast checks the concrete class at run time. The memory API and the user
        // interface server are reached through that class, so null here ends the set-up.
        component = dynamic_cast<CompIMPInitialise*>(static_cast<IMPInitialise*>(site->component()));
        ASSERT_NE(component, nullptr);
        ASSERT_NE(component->memAPI(), nullptr);
        doc = qobject_cast<IHalvarVoiceData*>(component->memAPI()->MAPI_qself());
        ASSERT_NE(doc, nullptr);
        services = component->userInterfaceServer();
        ASSERT_NE(services, nullptr);
    }
    void TearDown() override
    {
        // The window goes first, while the site it was given still exists; the site is then
        // stopped before it is deleted.
        delete window;
        window = nullptr;
        if (site) {
            site->stop();
            delete site;
        }
        // Events queued by the deletions above run while host and midi are still held.
        pump(10);
        if (midi)
            midi->Release();
        if (host)
            host->Release();
        // These three settings outlive the fixture, so they are put back for the next test.
        WinUI::setMessageBoxHook(nullptr);
        ServerModule::setAddOnFolder(QString());
        Registry::setFilePath(QString());
    }

    // The pointer stays null if the server hands out no window, so callers check the result before
    // using it.
    QWidget* open(int number)
    {
        const QUuid id = GUID_LFOAddOn.toQUuid();
        QWidget* w = nullptr;
        services->openEditor(&id, number, &w, nullptr, true);
        pump();
        return w;
    }
    QWidget* found(int number)
    {
        const QUuid id = GUID_LFOAddOn.toQUuid();
        QWidget* w = nullptr;
        services->findEditorWindow(&id, number, &w);
        return w;
    }
    QMdiArea* workspace() const { return window->findChild<QMdiArea*>(); }
    // Counts frames by the object name of the widget inside them. Hidden frames are in the list
    // too, so a count of 1 after closing and reopening shows that no second frame was made.
    int framesOf(const char* objectName) const
    {
        int n = 0;
        if (QMdiArea* a = workspace())
            for (QMdiSubWindow* f : a->subWindowList())
                if (f->widget() && f->widget()->objectName() == QLatin1String(objectName))
                    ++n;
        return n;
    }

    // The temporary folders are removed with the fixture, after TearDown has taken down what uses
    // them.
    QTemporaryDir m_registry, m_addOns, files;
    std::shared_ptr<HostPortList> ports;
    CHostObject* host = nullptr;
    CHostMidi* midi = nullptr;
    ComponentSite* site = nullptr;
    HostWindow* window = nullptr;
    CompIMPInitialise* component = nullptr;
    CUserInterfaceServer* services = nullptr;
    IHalvarVoiceData* doc = nullptr;
    QStringList boxes;
};

TEST_F(LFOHostTest, TheUserLFOWindowOpensOnceAndComesBackAfterClosing)
{
    QWidget* common = open(1);
    ASSERT_NE(common, nullptr);
    EXPECT_TRUE(waitFor([&] { return common->isVisible(); }));
    EXPECT_TRUE(common->windowTitle().endsWith(QStringLiteral("CtrlSet/ComLFO")))
        << common->windowTitle().toStdString();

    auto* button = common->findChild<QAbstractButton*>(QStringLiteral("cOnOffButton1"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    // The window may appear some events after the click, so found(4) is polled and may be null at
    // first.
    ASSERT_TRUE(waitFor([&] { return found(4) && found(4)->isVisible(); }));
    QWidget* user = found(4);
    EXPECT_EQ(user->objectName(), QStringLiteral("userLFO"));

    // Asked again: the same window, one frame in the workspace.
    QTest::mouseClick(button, Qt::LeftButton);
    pump();
    EXPECT_EQ(found(4), user);
    EXPECT_EQ(open(4), user);
    EXPECT_EQ(framesOf("userLFO"), 1);

    // Closed, it is hidden and kept; the button shows it again.
    QPointer<QWidget> kept(user);
    // The parent is closed because the workspace frame, not the editor inside it, is what a user
    // closes.
    user->parentWidget()->close();
    pump();
    ASSERT_FALSE(kept.isNull());
    EXPECT_FALSE(user->isVisible());
    // The button takes no second press within its click delay; pressed
    // until the press counts.
    EXPECT_TRUE(waitFor([&] {
        // Pressing only while the window is hidden keeps a press that worked from being followed
        // by another.
        if (!user->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
        return user->isVisible();
    }));
    EXPECT_EQ(found(4), user);
    EXPECT_EQ(framesOf("userLFO"), 1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LFOHostTest, TheFourWindowsInTheWorkspace)
{
    const char* names[] = {"CtrlSet_ComLFO", "Drum_CtrlSet", "Plugin_CtrlSet", "userLFO"};
    int x = 0, y = 0;
    // Window numbers start at 1, so window n has its name at n - 1.
    for (int n = 1; n <= 4; ++n) {
        QWidget* w = open(n);
        ASSERT_NE(w, nullptr) << n;
        EXPECT_EQ(w->objectName(), QLatin1String(names[n - 1]));
        EXPECT_EQ(open(n), w) << "a second request shows the same window";
        EXPECT_EQ(framesOf(names[n - 1]), 1);
        if (QWidget* frame = w->parentWidget()) {
            frame->move(x, y);
            // Frames are laid out left to right with a gap of 4. With frames 400 wide, x becomes
            // 404, then 808, which is past 700, so the third starts a new row 440 lower.
            x += frame->width() + 4;
            if (x > 700) {
                x = 0;
                y += 440;
            }
        }
    }
    pump(20);
    window->grab().save(QDir(binDir()).filePath(QStringLiteral("../lfo_host_workspace.png")));
}

} // namespace
