#pragma once

// Our host program as a musician starts it, in this process so that the
// test can reach its windows: the simulated instrument on its virtual
// device pair "Corliss Simulator", the machine's ports scanned as the host
// scans them, the host's objects, its window and project, and the real
// component with every add-on of its folder and the real core. The
// instrument outlives a session: quitting the editor and starting it again
// finds it as it was left.

#include <CPrmCtrl.h>
#include <CSimInstrument.h>
#include <CSimMidiPort.h>
#include <CSynthMemory.h>
#include <CVceMem.h>
#include <ComponentSite.h>
#include <CompIMPInitialise.h>
#include <HalvarIMemAPI.h>
#include <HostDevicePorts.h>
#include <HostObject.h>
#include <HostPortWatch.h>
#include <HostPorts.h>
#include <HostStart.h>
#include <HostProject.h>
#include <HostWindow.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <ReceivedSession.h>
#include <ServerIds.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace e2e {

inline QString binDir()
{
    return qEnvironmentVariable("CORLISS_BIN_DIR");
}

// A first start puts the preset voices of an earlier run aside; waiting
// runs the GUI thread's events: as the picture program does it.
using pictures::PresetsAside;
using pictures::waitFor;

// Runs the window system's mouse and keyboard through `args` (xdotool
// commands) while this process's event loop runs, so that a drag's own
// loop sees them; whether xdotool ran to its end.
inline bool xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForStarted(5000))
        return false;
    waitFor([&] { return p.state() == QProcess::NotRunning; }, 30000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Where the drag moves that a widget is given go: whether the last one was
// inside an area of the screen.
class DragWatch : public QObject {
public:
    DragWatch(QWidget* widget, const QRect& areaOnScreen) : m_widget(widget), m_area(areaOnScreen)
    {
        widget->installEventFilter(this);
    }
    bool over() const { return m_over; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)
            m_over = m_area.contains(m_widget->mapToGlobal(static_cast<QDropEvent*>(event)->position().toPoint()));
        else if (event->type() == QEvent::DragLeave)
            m_over = false;
        return false;
    }

private:
    QWidget* m_widget;
    QRect m_area;
    bool m_over = false;
};

// A drag of this program is under way (its drag object lives).
inline bool dragUnderWay()
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* w : widgets)
        if (w->findChild<QDrag*>(QString(), Qt::FindDirectChildrenOnly))
            return true;
    return false;
}

// A drag with the window system's own mouse (xdotool; a drag runs its own
// loop, which only real input reaches): a press at `from` and moves past
// the drag distance, then, once the drag has begun, each stop in turn,
// released at the last. The mouse goes on from stop i only once reached(i)
// holds. Both are looked at while the drag's own loop runs, so a slow
// program sees every step in its order. A step that does not come within
// timeoutMs ends the drag there, with the button let go all the same, and
// the answer is false.
inline bool dragByHand(const QPoint& from, const QList<QPoint>& stops, const std::function<bool(int)>& reached,
                       int timeoutMs = 30000)
{
    const auto moveTo = [](const QPoint& p) {
        return QStringList{QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())};
    };
    QList<QStringList> steps;
    QStringList press = moveTo(from) << QStringLiteral("mousedown") << QStringLiteral("1");
    for (int dy : {4, 8, 14})
        press << moveTo(from + QPoint(0, dy));
    steps << press;
    QPoint at = from + QPoint(0, 14);
    for (const QPoint& to : stops) {
        QStringList leg;
        for (int k = 1; k <= 6; ++k)
            leg << moveTo(at + (to - at) * k / 6);
        leg << moveTo(to + QPoint(1, 0)) << moveTo(to);
        steps << leg;
        at = to;
    }
    steps << QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
    // What step s waits for before the next one starts: the drag after the
    // press, the stop after the way to it.
    const auto arrived = [&](int s) { return s == 0 ? dragUnderWay() : reached(s - 1); };

    QProcess mouse;
    bool allArrived = true;
    bool mouseFailed = false;
    int step = 0;
    int nudges = 0;
    QDeadlineTimer deadline(timeoutMs);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (step >= steps.size() || mouse.state() != QProcess::NotRunning)
            return;
        mouseFailed = mouseFailed || mouse.exitStatus() != QProcess::NormalExit || mouse.exitCode() != 0;
        if (step == steps.size() - 1) {
            step = steps.size(); // let go
            return;
        }
        if (!arrived(step)) {
            if (!deadline.hasExpired()) {
                // A list starts its drag at the second move it is given
                // after the press; a slow program gets the moves of the
                // press as one. It is nudged until the drag begins.
                if (step == 0)
                    mouse.start(QStringLiteral("xdotool"), moveTo(from + QPoint(0, 14 + ++nudges % 2)));
                return;
            }
            allArrived = false;
            step = steps.size() - 2; // let go here
        }
        mouse.start(QStringLiteral("xdotool"), steps[++step]);
    });
    mouse.start(QStringLiteral("xdotool"), steps[0]);
    if (!mouse.waitForStarted(5000))
        return false;
    poll.start(20);
    const bool ended = waitFor([&] { return step >= steps.size(); }, timeoutMs + 20000);
    return ended && allArrived && !mouseFailed;
}

// The instrument and its device pair, as the host program makes them.
class Instrument {
public:
    Instrument()
    {
        loaded = sim.load(QDir(binDir()).filePath(QStringLiteral("HTEDITOR/CORLISS/TLMCORLISS.tpm")));
        if (loaded)
            port = std::make_unique<CSimMidiPort>(&sim, QStringLiteral("Corliss Simulator"));
    }
    bool idle() { return !port || port->waitIdle(5000); }

    CSimInstrument sim;
    std::unique_ptr<CSimMidiPort> port;
    bool loaded = false;
};

// One run of the host program. Without a project file it starts as a
// plain start of the program does: on the project used last, else on the
// one beside the host's settings.
class HostSession {
public:
    HostSession(const QString& projectPath, const QString& hostSettings)
        : m_history(hostSettings),
          m_start(m_history.atStart(projectPath,
                                    QFileInfo(hostSettings).dir().filePath(QStringLiteral("project.corliss"))))
    {
        const QString path = m_start.path;
        ports = std::make_shared<HostPortList>();
        host = CHostObject::create(ports, hostSettings);
        midi = CHostMidi::create(ports);
        CHostObject* h = host;
        ports->setInputHandler([h](uint64_t handle, const QByteArray& m) { h->deliverInput(handle, m); });
        watch = std::make_unique<HostPortWatch>(ports, host);
        watch->scan();
        HostPortWatch* w = watch.get();
        host->setPortScanner([w] { w->scan(); });
        site = new ComponentSite(host, midi);
        window = new HostWindow(path);
        window->setSite(site);
        project = new HostProject(site, m_history, m_start);
        QObject::connect(window, &HostWindow::closing, [this] {
            watch->stop();
            site->stop();
            closed = true;
        });
        QObject::connect(w, &HostPortWatch::portsChanged, window, [this] { showPortStatus(); });
    }
    ~HostSession() { quit(); }

    // Starts the component and shows its page, loading the project first.
    bool start()
    {
        if (!site->registerLibrary(QDir(binDir()).filePath(QStringLiteral("libcorliss_tlm21_genericeditor.so"))))
            return false;
        const QList<GUID> editors = ComponentSite::registeredEditors();
        if (editors.isEmpty() || site->start(editors.first()) != S_OK)
            return false;
        window->resize(1260, 1000);
        window->show();
        projectLoaded = project->load();
        if (FAILED(site->showPage(window->pageArea())))
            return false;
        window->setProject(project);
        window->yieldShortcuts();
        showPortStatus();
        watch->start();
        return QTest::qWaitForWindowExposed(window) && memAPI() && doc();
    }
    // The status line as the host program shows it once it started.
    void showPortStatus()
    {
        window->showStatus(HostStart::statusText(true, {}, watch->inputs(), watch->outputs(),
                                                 QStringLiteral("Corliss Simulator")));
    }
    // The program's end, as a run that nobody attends ends it (changes
    // saved, nothing asked); a step that quits as the musician does uses
    // the Project menu or closes the window itself first.
    void quit()
    {
        if (!site)
            return;
        // What the windows handed to deleteLater goes now, as the program's
        // running event loop would have done long before: the steps only
        // process events, which leaves deferred deletions waiting, and such
        // a window must not outlive its add-on's library.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!closed && window->isVisible())
            window->closeUnattended();
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        delete window;
        window = nullptr;
        delete project;
        project = nullptr;
        host->setPortScanner(nullptr);
        watch.reset();
        delete site;
        site = nullptr;
        ports->setInputHandler(nullptr);
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        midi->Release();
        host->Release();
        ports.reset();
    }

    CompIMPInitialise* component() const
    {
        return site && site->component()
                   ? dynamic_cast<CompIMPInitialise*>(static_cast<IMPInitialise*>(site->component()))
                   : nullptr;
    }
    IMemAPI* memAPI() const { return component() ? component()->memAPI() : nullptr; }
    IHalvarVoiceData* doc() const
    {
        return memAPI() ? qobject_cast<IHalvarVoiceData*>(memAPI()->MAPI_qself()) : nullptr;
    }
    CPrmCtrl* controller() const
    {
        auto* core = dynamic_cast<HalvarIMemAPI*>(memAPI());
        return core && core->synth() ? core->synth()->controller() : nullptr;
    }
    // The window that holds the editor's menus and workspace.
    QMainWindow* editorWindow() const { return window ? window->findChild<QMainWindow*>() : nullptr; }

    std::shared_ptr<HostPortList> ports;
    CHostObject* host = nullptr;
    CHostMidi* midi = nullptr;
    ComponentSite* site = nullptr;
    HostWindow* window = nullptr;
    HostProject* project = nullptr;
    std::unique_ptr<HostPortWatch> watch;
    bool projectLoaded = false;
    bool closed = false;

private:
    ProjectHistory m_history;
    ProjectHistory::Start m_start;
};

// The program of an end-to-end run: settings and data of this run only, on
// the X display when there is one.
inline int runAll(int argc, char** argv)
{
    pictures::PrivateFolders folders;
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace e2e
