// Ten million potions from the built-in lists in the field formats, against the text report
// made the way vialwright-report makes it: composed in pieces and turned into UTF-8. Nothing is
// written anywhere, so the figures are the formats' own cost. Each run also reports the peak
// memory it reached (peak_MB), which stays flat however many potions are made. Last, the
// program itself, once per format, writing to /dev/null: its time against text's and its peak
// memory, with the bounds they must keep.

#include "ListFolder.h"
#include "PotionFormats.h"
#include "Random.h"
#include "Report.h"
#include "Utf8Output.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace vialwright;

constexpr qint32 Potions = 10'000'000;
constexpr qsizetype PieceBytes = qsizetype(64) << 10;
constexpr quint32 Seed = 20240601;

const Catalogue& BuiltInCatalogue()
{
    static const Catalogue catalogue = [] {
        Catalogue loaded;
        const QTemporaryDir empty; // no list files: every list comes from the built-in ones
        (void)ListFolder(empty.path()).LoadCatalogue(loaded);
        return loaded;
    }();
    return catalogue;
}

// Linux keeps the process's peak resident memory; writing 5 to clear_refs starts it afresh, so
// that each run measures its own peak.
void ResetPeakMemory()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

double PeakMegabytes()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

void Finish(benchmark::State& bench, qint64 bytes)
{
    bench.SetItemsProcessed(bench.iterations() * Potions);
    bench.SetBytesProcessed(bytes);
    bench.counters["peak_MB"] = PeakMegabytes();
}

void TextReport(benchmark::State& bench)
{
    const AnsiToUtf8 toUtf8;
    QByteArray lines;
    QByteArray utf8;
    qint64 bytes = 0;
    ResetPeakMemory();
    for (auto _ : bench) {
        RandomState state;
        SeedRandom(state, Seed);
        ReportComposer composer(BuiltInCatalogue(), state, Potions);
        while (!composer.atEnd()) {
            lines.resize(0);
            utf8.resize(0);
            composer.composeLines(lines, composer.total(), PieceBytes);
            toUtf8.append(utf8, lines);
            benchmark::DoNotOptimize(utf8.data());
            bytes += utf8.size();
        }
    }
    Finish(bench, bytes);
}
BENCHMARK(TextReport)->Unit(benchmark::kMillisecond);

void FormattedReportOf(benchmark::State& bench, ReportFormat format)
{
    QByteArray piece;
    qint64 bytes = 0;
    ResetPeakMemory();
    for (auto _ : bench) {
        RandomState state;
        SeedRandom(state, Seed);
        FormattedReport report(BuiltInCatalogue(), state, Potions, format, Seed);
        while (!report.atEnd()) {
            piece.resize(0);
            report.composePiece(piece, PieceBytes);
            benchmark::DoNotOptimize(piece.data());
            bytes += piece.size();
        }
    }
    Finish(bench, bytes);
}

void JsonReport(benchmark::State& bench)
{
    FormattedReportOf(bench, ReportFormat::Json);
}
BENCHMARK(JsonReport)->Unit(benchmark::kMillisecond);

void CsvReport(benchmark::State& bench)
{
    FormattedReportOf(bench, ReportFormat::Csv);
}
BENCHMARK(CsvReport)->Unit(benchmark::kMillisecond);

// ---- vialwright-report in a process of its own, as a user runs it.

struct ProgramRun
{
    double seconds = -1; // negative when it could not be run or failed
    double peakMegabytes = 0;
};

ProgramRun RunProgram(const char* format, const QString& emptyFolder)
{
    const QByteArray folder = emptyFolder.toLocal8Bit();
    const QByteArray count = QByteArray::number(Potions);
    const QByteArray seed = QByteArray::number(Seed);
    char* const arguments[] = {const_cast<char*>("vialwright-report"),
                               const_cast<char*>("--dir"),
                               const_cast<char*>(folder.constData()),
                               const_cast<char*>("--count"),
                               const_cast<char*>(count.constData()),
                               const_cast<char*>("--seed"),
                               const_cast<char*>(seed.constData()),
                               const_cast<char*>("--format"),
                               const_cast<char*>(format),
                               nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned =
        posix_spawn(&child, VIALWRIGHT_REPORT_EXECUTABLE, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {};
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {took.count(), double(usage.ru_maxrss) / 1024};
}

// The field formats may take at most this much longer than text, and no run more memory.
constexpr double MaxTimeRatio = 1.5;
constexpr double MaxPeakMegabytes = 64;

bool ReportPrograms()
{
    const QTemporaryDir empty;
    const ProgramRun text = RunProgram("text", empty.path());
    std::printf("\nvialwright-report --count %d > /dev/null, built-in lists\n", Potions);
    std::printf("%-8s %10s %10s %10s\n", "format", "seconds", "x text", "peak MB");
    bool good = text.seconds > 0 && text.peakMegabytes < MaxPeakMegabytes;
    std::printf("%-8s %10.2f %10s %10.1f\n", "text", text.seconds, "", text.peakMegabytes);
    for (const char* format : {"json", "csv"}) {
        const ProgramRun run = RunProgram(format, empty.path());
        const double ratio = text.seconds > 0 ? run.seconds / text.seconds : 0;
        const bool within =
            run.seconds > 0 && ratio <= MaxTimeRatio && run.peakMegabytes < MaxPeakMegabytes;
        good = good && within;
        std::printf("%-8s %10.2f %10.2f %10.1f%s\n", format, run.seconds, ratio, run.peakMegabytes,
                    within ? "" : "  OUT OF BOUNDS");
    }
    std::printf("bounds: at most %.1fx the time of text, peak under %.0f MB\n", MaxTimeRatio,
                MaxPeakMegabytes);
    return good;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return ReportPrograms() ? 0 : 1;
}
