// Opening and saving a full voice library file, each against what any
// program does with the same bytes: open against a plain read of the file
// (QFile, read whole), save against a plain write of the same bytes with the
// same sync (QSaveFile: written beside, synced, renamed into place, as the
// library's save does). "open/read" (goal: at most 3) and "save/write"
// (goal: at most 2) are the ratios of the summed times.
//
// Run with few cores on a shared machine: taskset -c 0-3 build/bin/bench_library_file

#include <CLibraryFile.h>
#include <CPrmCtrl.h>

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "WireTime.h"

#include <chrono>
#include <memory>

namespace {

std::unique_ptr<CPrmCtrl> g_ctrl;
std::unique_ptr<QTemporaryDir> g_dir;
QByteArray g_bytes; // the saved file's bytes

QString filePath(const char* name) { return g_dir->filePath(QString::fromLatin1(name)); }

bool saveLibrary()
{
    CLibraryFile f(g_ctrl.get(), filePath("bench.hq1"));
    return f.saveFile();
}

bool openLibrary()
{
    CLibraryFile f(g_ctrl.get(), filePath("bench.hq1"));
    return f.openFile();
}

bool plainRead()
{
    QFile in(filePath("bench.hq1"));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    benchmark::DoNotOptimize(bytes.constData());
    return bytes.size() == g_bytes.size();
}

bool plainWrite()
{
    QSaveFile out(filePath("plain.hq1"));
    return out.open(QIODevice::WriteOnly) && out.write(g_bytes) == g_bytes.size() && out.commit();
}

using Work = bool (*)();

void ratio(benchmark::State& state, Work work, Work baseline, const char* counter)
{
    using Clock = std::chrono::steady_clock;
    double a = 0;
    double b = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!work())
            state.SkipWithError("library operation failed");
        const auto t1 = Clock::now();
        if (!baseline())
            state.SkipWithError("plain operation failed");
        const auto t2 = Clock::now();
        a += std::chrono::duration<double>(t1 - t0).count();
        b += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["library_ms"] = a * 1e3 / n;
    state.counters["plain_ms"] = b * 1e3 / n;
    state.counters["file_bytes"] = static_cast<double>(g_bytes.size());
    bench::reportRatio(state, counter, a, b);
}

void BM_Open(benchmark::State& state) { ratio(state, openLibrary, plainRead, "open/read"); }
void BM_Save(benchmark::State& state) { ratio(state, saveLibrary, plainWrite, "save/write"); }

BENCHMARK(BM_Open)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_ctrl = std::make_unique<CPrmCtrl>();
    g_dir = std::make_unique<QTemporaryDir>();
    const QString definitions = QCoreApplication::applicationDirPath() + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm");
    if (!g_ctrl->load(definitions) || !saveLibrary()) {
        fprintf(stderr, "cannot load %s\n", qPrintable(definitions));
        return 1;
    }
    QFile saved(filePath("bench.hq1"));
    if (!saved.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "the saved library file cannot be read\n");
        return 1;
    }
    g_bytes = saved.readAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_ctrl.reset();
    g_dir.reset();
    return 0;
}
