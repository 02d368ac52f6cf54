// Loading the full definition file through the reader, against QSettings
// reading the same file as INI. Both read the file from disk, parse it and
// read every value once; the reader's time is reported as a ratio to
// QSettings' ("reader/qsettings", below 1 is faster).
//
// Run: build/bin/bench_params_load [path of a definition file]

#include <CIniFileJob.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <sys/time.h>

namespace {

QString g_path;

QString definitionPath()
{
    if (!g_path.isEmpty())
        return g_path;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm");
}

// The parse a reader does on the first open of a path, then one lookup of
// every value as the loaders make them.
size_t loadWithReader(const QString& path)
{
    IniFileImage image;
    if (!image.load(path))
        return 0;
    size_t bytes = 0;
    for (const auto& [key, entry] : image.entries) {
        if (const IniFileImage::Entry* e = image.find(key))
            bytes += e->value.size();
    }
    return bytes;
}

// QSettings keeps parsed files in a process-wide cache and parses again only
// when the file's time stamp changes, so each round moves the time stamp.
size_t loadWithQSettings(const QString& path, long round)
{
    const std::string native = path.toStdString();
    timeval times[2] = {{1000000000 + round, 0}, {1000000000 + round, 0}};
    utimes(native.c_str(), times);
    QSettings settings(path, QSettings::IniFormat);
    size_t bytes = 0;
    for (const QString& key : settings.allKeys())
        bytes += settings.value(key).toString().size();
    return bytes;
}

void BM_ReaderLoad(benchmark::State& state)
{
    const QString path = definitionPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(loadWithReader(path));
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_QSettingsLoad(benchmark::State& state)
{
    const QString path = definitionPath();
    long round = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(loadWithQSettings(path, ++round));
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// Both loads in each round, timed separately, reported as one ratio.
void BM_ReaderToQSettingsRatio(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const QString path = definitionPath();
    Clock::duration reader{}, qsettings{};
    long round = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(loadWithReader(path));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(loadWithQSettings(path, ++round));
        const auto t2 = Clock::now();
        reader += t1 - t0;
        qsettings += t2 - t1;
    }
    state.counters["reader/qsettings"] =
        qsettings.count() ? static_cast<double>(reader.count()) / static_cast<double>(qsettings.count()) : 0.0;
}

BENCHMARK(BM_ReaderLoad);
BENCHMARK(BM_QSettingsLoad);
BENCHMARK(BM_ReaderToQSettingsRatio);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc > 1)
        g_path = QString::fromLocal8Bit(argv[1]);
    // The benchmark moves the file's time stamp: work on a copy.
    const QString copy = QStringLiteral("/tmp/bench_params_load_%1.tpm").arg(QCoreApplication::applicationPid());
    QFile::remove(copy);
    if (!QFile::copy(definitionPath(), copy)) {
        fprintf(stderr, "cannot read %s\n", qPrintable(definitionPath()));
        return 1;
    }
    g_path = copy;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QFile::remove(copy);
    return 0;
}
