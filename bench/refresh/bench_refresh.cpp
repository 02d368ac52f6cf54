// The screen keeping up with the cable: our host's component with every
// add-on and the real core, the voice edit, element, drum key, common LFO
// and reverb detail windows open; one iteration loads a stored voice into
// the edit buffer (without sending it) and runs the event loop until every
// bound control of those windows has been told and has redrawn. Measured
// against the wire time of that voice's dump at 31,250 baud, counted once
// from what the editor sends when it loads the voice with sending on.
// "per_wire" is the refresh's share of the wire time (the goal is at most
// 0.1).
//
// Run: taskset -c 0-3 build/bin/bench_refresh

#include "SessionRig.h"

#include <CDial.h>
#include <CUserInterfaceServer.h>
#include <SharedSettings.h>
#include <TInputOutput.h>
#include <WireTime.h>
#include <registry/registry.h>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

namespace {

// The far end of a port pair that only counts the bytes it is sent.
class CountingPeer : public HostMidiPeer {
public:
    void receive(const QByteArray& message) override { bytes += message.size(); }
    std::atomic<long> bytes{0};
};

// Runs the event loop until the memory task has told every observer and
// nothing is left to deliver or draw.
void settle(CPrmCtrl* controller)
{
    do {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } while (controller->pendingCount() > 0);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void BM_RefreshOpenWindows(benchmark::State& state)
{
    QTemporaryDir files;
    Registry::setFilePath(files.filePath(QStringLiteral("registry.ini")));
    // The preset question some starts ask is declined.
    QTimer decline;
    QObject::connect(&decline, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    decline.start(20);
    {
        e2e::HostSession session(files.filePath(QStringLiteral("project.corliss")),
                                 files.filePath(QStringLiteral("host.ini")));
        auto counter = std::make_shared<CountingPeer>();
        session.ports->addPair(QStringLiteral("Counter"), counter);
        if (!session.start()) {
            state.SkipWithError("the component did not start");
            return;
        }
        IHalvarVoiceData* doc = session.doc();
        CPrmCtrl* controller = session.controller();
        CUserInterfaceServer* ui = session.component()->userInterfaceServer();
        TInputOutput* port = session.component()->portAt(0);
        const QUuid ids[2] = {HostPortList::identityOf(QStringLiteral("Counter"), false),
                              HostPortList::identityOf(QStringLiteral("Counter"), true)};
        port->setPortDescriptors(ids, 0);

        const struct {
            V_GUID addOn;
            int number;
        } windows[] = {{GUID_VoiceEditAddOn, 1}, {GUID_NormalElementAddOn, 1}, {GUID_DrumKeyAddOn, 1},
                       {GUID_LFOAddOn, 1}, {GUID_DetailDialogsAddOn, 7}};
        int opened = 0;
        for (const auto& w : windows) {
            const QUuid id = w.addOn.toQUuid();
            QWidget* window = nullptr;
            if (ui->openEditor(&id, w.number, &window, nullptr, true) == S_OK && window)
                ++opened;
        }
        if (opened != 5) {
            state.SkipWithError("not every window opened");
            return;
        }
        // Two voices unlike each other, so that every load changes what the
        // windows show.
        uint32_t seed = 45;
        for (int v = 0; v < 2; ++v) {
            uint32_t size = 0;
            uint8_t* bytes = controller->vceMem().voicePointer(0, v, &size);
            for (uint32_t i = 0; bytes && i < size; ++i) {
                seed = seed * 1103515245u + 12345u;
                bytes[i] = uint8_t((seed >> 16) & 0x7F);
            }
        }
        settle(controller);

        // The wire time of the voice's dump, from what loading it sends.
        const long before = counter->bytes;
        doc->loadToEditBuffer(0, 1, true);
        settle(controller);
        e2e::waitFor([&] { return counter->bytes > before; }, 2000);
        const long dumpBytes = counter->bytes - before;
        if (dumpBytes <= 0) {
            state.SkipWithError("loading the voice sent nothing");
            return;
        }
        const double wire = double(dumpBytes) * bench::kSecondsPerByte;

        // Each load is seen in full by the time settle() is done: a knob of
        // the voice edit window shows the loaded voice's value.
        auto* volume = [&]() -> CDial* {
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == QLatin1String("AmpVolumeNormal"))
                    return qobject_cast<CDial*>(w);
            return nullptr;
        }();
        auto stored = [&] {
            const uint8_t adrs[3] = {0x40, 0x00, 0x01};
            uint8_t* at = nullptr;
            uint8_t size = 0;
            return controller->editorBlk().paramData(0, adrs, &at, &size) && size ? int(at[size - 1]) : -1;
        };
        for (short v : {short(0), short(1), short(0)}) {
            doc->loadToEditBuffer(0, v, false);
            settle(controller);
            if (!volume || volume->value() != stored()) {
                state.SkipWithError("the voice edit window did not follow the loaded voice");
                return;
            }
        }

        short voice = 1;
        std::chrono::duration<double> spent{0};
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            doc->loadToEditBuffer(0, voice, false);
            settle(controller);
            spent += std::chrono::steady_clock::now() - start;
            voice = short(voice ^ 1);
        }
        const double perLoad = spent.count() / double(state.iterations());
        state.counters["dump_bytes"] = double(dumpBytes);
        state.counters["wire_ms"] = wire * 1000.0;
        state.counters["refresh_ms"] = perLoad * 1000.0;
        state.counters["per_wire"] = perLoad / wire;
    }
    Registry::setFilePath(QString());
}

BENCHMARK(BM_RefreshOpenWindows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("CORLISS_MIDI_BACKEND"))
        qputenv("CORLISS_MIDI_BACKEND", "none");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("CORLISS_BIN_DIR"))
        qputenv("CORLISS_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
