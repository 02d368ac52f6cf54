// The full definition load as the editor does it at start (CPrmCtrl::load:
// the main definition file with every table built from it, and the plug-in
// board files), against QSettings reading the same files as INI and every
// value in them once. Both start cold: each round loads a fresh copy of the
// data folder, so neither the reader's parse cache nor QSettings' cache
// holds it yet. "load/qsettings" is the ratio of the two (goal: at most 1).
//
// Run with few cores on a shared machine: taskset -c 0-3 build/bin/bench_params_load

#include <CPrmCtrl.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "WireTime.h"

#include <chrono>
#include <memory>

namespace {

QString g_source;
std::unique_ptr<QTemporaryDir> g_work;
long g_round = 0;

bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

// A copy of the data folder that no reader of this process has seen.
QString freshCopy()
{
    const QString folder = g_work->filePath(QString::number(++g_round));
    return copyFolder(g_source, folder) ? folder : QString();
}

// The files the full load reads: the main definition file and the boards'.
QStringList definitionFiles(const QString& folder)
{
    QStringList files{folder + QStringLiteral("/TLMCORLISS.tpm")};
    const QDir boards(folder + QStringLiteral("/PlugIn"), QStringLiteral("*.tpm"));
    for (const QString& f : boards.entryList(QDir::Files))
        files << boards.filePath(f);
    return files;
}

size_t readWithQSettings(const QStringList& files)
{
    size_t bytes = 0;
    for (const QString& path : files) {
        QSettings settings(path, QSettings::IniFormat);
        for (const QString& key : settings.allKeys())
            bytes += settings.value(key).toString().size();
    }
    return bytes;
}

void BM_DefinitionLoadAgainstQSettings(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    double load = 0;
    double qsettings = 0;
    for (auto _ : state) {
        const QString a = freshCopy();
        const QString b = freshCopy();
        if (a.isEmpty() || b.isEmpty()) {
            state.SkipWithError("the data folder cannot be copied");
            return;
        }
        const auto t0 = Clock::now();
        {
            CPrmCtrl ctrl(nullptr);
            if (!ctrl.load(a + QStringLiteral("/TLMCORLISS.tpm"))) {
                state.SkipWithError("the definition files do not load");
                return;
            }
        }
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(readWithQSettings(definitionFiles(b)));
        const auto t2 = Clock::now();
        load += std::chrono::duration<double>(t1 - t0).count();
        qsettings += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["load_ms"] = load * 1e3 / static_cast<double>(state.iterations());
    state.counters["qsettings_ms"] = qsettings * 1e3 / static_cast<double>(state.iterations());
    bench::reportRatio(state, "load/qsettings", load, qsettings);
}

// The parse cache keeps what it read for the life of the process: a bounded
// number of rounds keeps the memory bounded.
BENCHMARK(BM_DefinitionLoadAgainstQSettings)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_source = argc > 1 ? QString::fromLocal8Bit(argv[1])
                        : QCoreApplication::applicationDirPath() + QStringLiteral("/HTEDITOR/CORLISS");
    g_work = std::make_unique<QTemporaryDir>();
    if (!QFile::exists(g_source + QStringLiteral("/TLMCORLISS.tpm"))) {
        fprintf(stderr, "no definition files in %s\n", qPrintable(g_source));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_work.reset();
    return 0;
}
