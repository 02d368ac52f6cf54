// The knob's share of the road of one edit: a user value change on a bound
// knob, written through the memory API (here the test double, which stores
// it and records it at a capturing port), read back, its text built and
// its picture redrawn. Reported as a ratio to the wire time of one
// parameter-change message of 10 bytes at 31,250 baud (3.2 ms): far below
// 1 means the knob never holds up the MIDI line.
//
// Run: build/bin/bench_widgets_knob

#include "MapMemAPI.h"

#include <CAppServer.h>
#include <CDial.h>

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double kWireSeconds = 10.0 * 10.0 / 31250.0;

void BM_KnobEdit(benchmark::State& state)
{
    MapMemAPI* api = new MapMemAPI;
    api->addParameter("FEkNormalElementEQ/kNrmElmEQ1Freq", 0x41, 0, 0x20, 0, 127, 0);
    {
        QWidget form;
        auto* dial = new CDial(&form, "dial");
        dial->setCombinedImage(QPixmap(":/corliss_tlm21_widgets/halvar_knob1states.png"));
        dial->setnSubImages(29);
        dial->setNamedAddress("FEkNormalElementEQ/kNrmElmEQ1Freq");
        form.show();
        api->MAPI_connectEditor(&form, 0);
        int v = 0;
        double seconds = 0;
        for (auto _ : state) {
            v = (v + 1) % 128;
            const auto start = std::chrono::steady_clock::now();
            dial->setValue(v);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.counters["knob/wire"] = seconds / double(state.iterations()) / kWireSeconds;
        state.counters["sent"] = api->port().count();
    }
    api->Release();
}
BENCHMARK(BM_KnobEdit);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CAppServer::Instance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
