// corliss_host: the program a user starts. It lends the editor component a
// window, MIDI ports and preferences, and keeps its state in a project file.

#include "ComponentSite.h"
#include "HostDevicePorts.h"
#include "HostFonts.h"
#include "HostObject.h"
#include "HostPortWatch.h"
#include "HostPorts.h"
#include "HostProject.h"
#include "HostStart.h"
#include "HostWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>
#include <QStandardPaths>
#include <CSimMidiPort.h>

#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {

// Name of the port pair of the simulated instrument.
const QString kSimulatorPorts = QStringLiteral("Corliss Simulator");
const uint32_t kSimulatorSeed = 1;

QString componentLibrary()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libcorliss_tlm21_genericeditor.so"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Corliss"));
    QCoreApplication::setApplicationName(QStringLiteral("corliss_host"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORLISS_HOST_VERSION));

    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Host of the Corliss voice editor."));
    const QCommandLineOption helpOption = args.addHelpOption();
    const QCommandLineOption versionOption = args.addVersionOption();
    const QCommandLineOption projectOption(QStringLiteral("project"),
                                           QStringLiteral("The project file that keeps the editor's state."),
                                           QStringLiteral("file"));
    const QCommandLineOption quitOption(QStringLiteral("quit-after"),
                                        QStringLiteral("Close the window after this many milliseconds, saving the project "
                                                       "when it changed."),
                                        QStringLiteral("ms"));
    args.addOption(projectOption);
    args.addOption(quitOption);

    // Help and version need no display: they are answered before the
    // window system is opened.
    if (const int answered = HostStart::answerWithoutDisplay(args, helpOption, versionOption, argc, argv);
        answered >= 0)
        return answered;
    if (!HostStart::displayAvailable(argc, argv)) {
        QTextStream(stderr) << HostStart::noDisplayText() << '\n';
        return 2;
    }

    int exitCode = 0;
    DllCanUnloadNowFn canUnload = nullptr;
    {
        HostStart::DisplayGuard display;
        QApplication app(argc, argv);
        display.opened();
        args.process(app);
        HostFonts::apply();

        // --quit-after counts from here: a message box that the editor opens
        // while it starts would otherwise hold the program open.
        HostWindow* closable = nullptr; // set once closing the window ends the program
        QTimer quitTimer;
        if (args.isSet(quitOption)) {
            quitTimer.setSingleShot(true);
            QObject::connect(&quitTimer, &QTimer::timeout, &app, [&] {
                // A modal window is closed first and the program ends only
                // once its loop has unwound: the code running that loop
                // lives in an add-on that ending the program unloads.
                if (QApplication::activeModalWidget()) {
                    for (int i = 0; i < 8 && QApplication::activeModalWidget(); ++i)
                        QApplication::activeModalWidget()->close();
                    quitTimer.start(100);
                    return;
                }
                if (closable)
                    closable->closeUnattended();
                else
                    quitTimer.start(100);
            });
            quitTimer.start(args.value(quitOption).toInt());
        }

        const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(dataDir);
        const QString hostSettings = QDir(dataDir).filePath(QStringLiteral("host.ini"));
        // A plain start opens the project used last.
        const ProjectHistory history(hostSettings);
        const ProjectHistory::Start start =
            history.atStart(args.isSet(projectOption) ? args.value(projectOption) : QString(),
                            QDir(dataDir).filePath(QStringLiteral("project.corliss")));
        const QString project = start.path;

        // What did not start, said on the status line.
        QStringList problems;

        // The simulated instrument, on a device pair of its own name, so the
        // editor has a peer to talk to when no instrument is connected.
        auto instrument = std::make_unique<CSimInstrument>();
        std::unique_ptr<CSimMidiPort> instrumentPort;
        const QString dataFolder =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("HTEDITOR/CORLISS"));
        const QString definition = QDir(dataFolder).filePath(QStringLiteral("TLMCORLISS.tpm"));
        if (instrument->load(definition)) {
            // Voices of its own, the same on every start, as an instrument
            // holds them.
            instrument->fillVoices(kSimulatorSeed);
            instrumentPort = std::make_unique<CSimMidiPort>(instrument.get(), kSimulatorPorts);
        } else {
            problems << HostStart::dataProblem(dataFolder, definition);
        }

        auto ports = std::make_shared<HostPortList>();
        CHostObject* host = CHostObject::create(ports, hostSettings);
        CHostMidi* midi = CHostMidi::create(ports);
        ports->setInputHandler([host](uint64_t handle, const QByteArray& message) { host->deliverInput(handle, message); });
        // The machine's MIDI ports, and the simulated instrument among them
        // once it is attached; until then its pair sends nowhere. They are
        // looked at again every second and whenever the editor lists them
        // (its Setup dialog does): a port plugged in or taken away is seen,
        // and one whose instrument comes back is connected again.
        HostPortWatch watch(ports, host);
        const HostDevicePorts::Scan scan = watch.scan();
        problems << scan.problems;
        if (!ports->find(HostPortList::identityOf(kSimulatorPorts, true), nullptr))
            ports->addPair(kSimulatorPorts, nullptr);
        if (HostDevicePorts::systemName().isEmpty())
            problems << QStringLiteral("No MIDI system is running (neither JACK nor ALSA): only the simulated "
                                       "instrument is offered.");
        host->setPortScanner([&watch] { watch.scan(); });

        auto* site = new ComponentSite(host, midi);
        HostWindow window(project);
        window.setSite(site);
        HostProject hostProject(site, history, start);

        if (site->registerLibrary(componentLibrary())) {
            const QList<GUID> editors = ComponentSite::registeredEditors();
            if (editors.isEmpty())
                problems << QStringLiteral("No editor component is registered.");
            else
                site->start(editors.first());
        }
        problems << site->log();
        window.show();
        bool projectLoaded = true;
        if (site->component()) {
            // The project first: the page then opens the windows it names.
            projectLoaded = hostProject.load();
            if (!projectLoaded)
                problems << hostProject.lastMessage().section(QStringLiteral("\n\n"), 0, 0);
            site->showPage(window.pageArea());
        }
        window.setProject(&hostProject);
        window.yieldShortcuts();
        // What the page could not do comes after what came before.
        for (const QString& line : site->log())
            if (!problems.contains(line))
                problems << line;

        // The status line names the ports that exist now.
        auto status = [&] {
            const bool ready = site->component() && SUCCEEDED(site->initialiseResult());
            return HostStart::statusText(ready, problems, watch.inputs(), watch.outputs(), kSimulatorPorts);
        };
        window.showStatus(status());
        QObject::connect(&watch, &HostPortWatch::portsChanged, &window, [&] { window.showStatus(status()); });
        watch.start();
        for (const QString& line : std::as_const(problems))
            QTextStream(stderr) << line << '\n';
        if (!projectLoaded)
            // In a box of its own: the status line keeps the whole start report.
            QTimer::singleShot(0, &window, [&] {
                QMessageBox::warning(&window, window.windowTitle(), hostProject.lastMessage());
            });

        app.setQuitOnLastWindowClosed(false);
        // The window asked about the changes before it closed.
        QObject::connect(&window, &HostWindow::closing, &app, [&] {
            watch.stop();
            site->stop();
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        });
        closable = &window;

        exitCode = app.exec();
        // The component finishes its shutdown on posted events.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        host->setPortScanner(nullptr);
        delete site;
        midi->Release();
        host->Release();
        canUnload = reinterpret_cast<DllCanUnloadNowFn>(QLibrary::resolve(componentLibrary(), "DllCanUnloadNow"));
    }
    // The component's objects count until the application object is gone.
    if (canUnload && canUnload() != S_OK) {
        QTextStream(stderr) << "The editor component was still in use when the host ended.\n";
        return exitCode ? exitCode : 3;
    }
    return exitCode;
}
