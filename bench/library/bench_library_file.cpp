// Opening and saving a full voice library file, each against a plain copy of
// the same bytes (read the file, write it elsewhere). The ratios
// ("open/copy", "save/copy") say how much the library's own work costs on
// top of moving its bytes.
//
// Run: build/bin/bench_library_file

#include <CLibraryFile.h>
#include <CPrmCtrl.h>

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

std::unique_ptr<CPrmCtrl> g_ctrl;
std::unique_ptr<QTemporaryDir> g_dir;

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

// What any program does to move the file: read it whole, write it whole.
bool plainCopy()
{
    QFile in(filePath("bench.hq1"));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    QSaveFile out(filePath("copy.hq1"));
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

template <bool (*Work)()>
void BM_Ratio(benchmark::State& state, const char* counter)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration work{}, copy{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!Work())
            state.SkipWithError("library operation failed");
        const auto t1 = Clock::now();
        if (!plainCopy())
            state.SkipWithError("plain copy failed");
        const auto t2 = Clock::now();
        work += t1 - t0;
        copy += t2 - t1;
    }
    state.counters[counter] = copy.count() ? static_cast<double>(work.count()) / static_cast<double>(copy.count()) : 0.0;
}

void BM_Save(benchmark::State& state) { BM_Ratio<saveLibrary>(state, "save/copy"); }
void BM_Open(benchmark::State& state) { BM_Ratio<openLibrary>(state, "open/copy"); }

BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_ctrl.reset();
    g_dir.reset();
    return 0;
}
