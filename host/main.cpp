// corliss_host: the program a user starts. It lends the editor component a
// window, MIDI ports and preferences, and keeps its state in a project file.

#include "ComponentSite.h"
#include "HostDevicePorts.h"
#include "HostObject.h"
#include "HostPorts.h"
#include "HostWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLibrary>
#include <QStandardPaths>
#include <CSimMidiPort.h>

#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {

// Name of the port pair of the simulated instrument.
const QString kSimulatorPorts = QStringLiteral("Corliss Simulator");

QString componentLibrary()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libcorliss_tlm21_genericeditor.so"));
}

} // namespace

int main(int argc, char** argv)
{
    int exitCode = 0;
    DllCanUnloadNowFn canUnload = nullptr;
    {
        QApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Corliss"));
        QCoreApplication::setApplicationName(QStringLiteral("corliss_host"));

        QCommandLineParser args;
        args.setApplicationDescription(QStringLiteral("Host of the Corliss voice editor."));
        args.addHelpOption();
        const QCommandLineOption projectOption(QStringLiteral("project"),
                                               QStringLiteral("The project file that keeps the editor's state."),
                                               QStringLiteral("file"));
        const QCommandLineOption quitOption(QStringLiteral("quit-after"),
                                            QStringLiteral("Close the window after this many milliseconds."),
                                            QStringLiteral("ms"));
        args.addOption(projectOption);
        args.addOption(quitOption);
        args.process(app);

        const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(dataDir);
        const QString project = args.isSet(projectOption) ? args.value(projectOption)
                                                          : QDir(dataDir).filePath(QStringLiteral("project.corliss"));

        // The simulated instrument, on a device pair of its own name, so the
        // editor has a peer to talk to when no instrument is connected.
        auto instrument = std::make_unique<CSimInstrument>();
        std::unique_ptr<CSimMidiPort> instrumentPort;
        const QString definition = QDir(QCoreApplication::applicationDirPath())
                                       .filePath(QStringLiteral("HTEDITOR/CORLISS/TLMCORLISS.tpm"));
        if (instrument->load(definition))
            instrumentPort = std::make_unique<CSimMidiPort>(instrument.get(), kSimulatorPorts);
        else
            QTextStream(stderr) << "The simulated instrument could not load " << definition << '\n';

        auto ports = std::make_shared<HostPortList>();
        // The machine's MIDI ports, and the simulated instrument among them
        // once it is attached; until then its pair sends nowhere.
        QStringList portNames = HostDevicePorts::addAll(*ports);
        if (!portNames.contains(kSimulatorPorts)) {
            ports->addPair(kSimulatorPorts, nullptr);
            portNames << kSimulatorPorts;
        }

        CHostObject* host = CHostObject::create(ports, QDir(dataDir).filePath(QStringLiteral("host.ini")));
        CHostMidi* midi = CHostMidi::create(ports);
        ports->setInputHandler([host](uint64_t handle, const QByteArray& message) { host->deliverInput(handle, message); });

        auto* site = new ComponentSite(host, midi);
        HostWindow window(project);
        window.setSite(site);

        QStringList status;
        if (site->registerLibrary(componentLibrary())) {
            const QList<GUID> editors = ComponentSite::registeredEditors();
            if (editors.isEmpty())
                status << QStringLiteral("No editor component is registered.");
            else
                site->start(editors.first());
        }
        window.show();
        if (site->component()) {
            // The project first: the page then opens the windows it names.
            site->loadProject(project);
            site->showPage(window.pageArea());
            if (SUCCEEDED(site->initialiseResult()))
                status.prepend(QStringLiteral("Editor ready; MIDI ports: %1").arg(portNames.join(QStringLiteral(", "))));
        }
        status << site->log();
        window.showStatus(status.join(QLatin1Char(' ')));
        for (const QString& line : site->log())
            QTextStream(stderr) << line << '\n';

        app.setQuitOnLastWindowClosed(false);
        QObject::connect(&window, &HostWindow::closing, &app, [&] {
            IUnknown* component = site->component();
            IPersistStream* persist = nullptr;
            if (component && SUCCEEDED(component->QueryInterface(IID_IPersistStream,
                                                                 reinterpret_cast<void**>(&persist)))) {
                const bool dirty = persist->IsDirty() == S_OK;
                persist->Release();
                if (dirty)
                    site->saveProject(project);
            }
            site->stop();
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        });
        if (args.isSet(quitOption))
            QTimer::singleShot(args.value(quitOption).toInt(), &window, &QWidget::close);

        exitCode = app.exec();
        // The component finishes its shutdown on posted events.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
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
