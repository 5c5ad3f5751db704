// Potions from the built-in lists as an xlsx workbook: the sheet written to a temporary file by
// the library, with its peak memory (peak_MB), and then vialwright-report itself writing a
// million potions to /dev/null, its time against csv's and its peak memory against the bound.
// The workbook streams its rows, so the peak stays flat however many potions there are. Where
// Python's XlsxWriter is installed, it writes the same rows in its constant-memory mode, for the
// time of a peer beside ours.

#include "ComposeBench.h"
#include "generation/Random.h"
#include "workbook/XlsxReport.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

using namespace composebench;
using namespace vialwright;

constexpr quint32 Seed = 20240601;
constexpr qint32 LibraryPotions = 200'000;
constexpr qint32 ProgramPotions = 1'000'000;
constexpr double MaxPeakMegabytes = 64;
constexpr int ProgramRuns = 3;

void XlsxSheet(benchmark::State& bench)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("batch.xlsx"));
    ResetPeakMemory();
    for (auto _ : bench) {
        RandomState state;
        SeedRandom(state, Seed);
        const Expected<void> written =
            WriteXlsxPotions(path, BuiltInCatalogue(), state, LibraryPotions);
        if (!written)
            bench.SkipWithError(qPrintable(written.error()));
    }
    bench.SetItemsProcessed(bench.iterations() * LibraryPotions);
    bench.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(XlsxSheet)->Unit(benchmark::kMillisecond);

QByteArrayList FormatArguments(const QByteArray& format, const QString& folder)
{
    return {"--dir",  folder.toLocal8Bit(),     "--count",  QByteArray::number(ProgramPotions),
            "--seed", QByteArray::number(Seed), "--format", format};
}

// The median time of a few runs, and the highest peak among them.
ProgramRun RunFormat(const QByteArray& format, const QString& folder)
{
    std::vector<double> seconds;
    ProgramRun worst;
    for (int run = 0; run < ProgramRuns; ++run) {
        const ProgramRun one = RunProgram(FormatArguments(format, folder));
        if (one.seconds < 0)
            return {};
        seconds.push_back(one.seconds);
        worst.peakMegabytes = std::max(worst.peakMegabytes, one.peakMegabytes);
    }
    worst.seconds = Median(seconds);
    return worst;
}

// The seconds Python's XlsxWriter takes to write the same potions, read from their JSON Lines
// beforehand; negative when it is not installed or failed.
double PeerSeconds(const QString& folder)
{
    const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    QProcess probe;
    probe.start(python, {"-c", "import xlsxwriter"});
    if (python.isEmpty() || !probe.waitForFinished(60000) || probe.exitCode() != 0)
        return -1;
    const QTemporaryDir work;
    const QString batch = work.filePath("batch.jsonl");
    if (RunProgram(FormatArguments("jsonl", folder) +
                   QByteArrayList{"--output", batch.toLocal8Bit()})
            .seconds < 0)
        return -1;
    QProcess peer;
    peer.start(python, {QStringLiteral(VIALWRIGHT_XLSX_PEER), batch, work.filePath("peer.xlsx")});
    if (!peer.waitForFinished(-1) || peer.exitCode() != 0)
        return -1;
    bool number = false;
    const double seconds = peer.readAllStandardOutput().trimmed().toDouble(&number);
    return number ? seconds : -1;
}

bool ReportProgram()
{
    const QTemporaryDir empty;
    const ProgramRun csv = RunFormat("csv", empty.path());
    const ProgramRun xlsx = RunFormat("xlsx", empty.path());
    std::printf("\nvialwright-report --count %d > /dev/null, built-in lists, median of %d runs\n",
                ProgramPotions, ProgramRuns);
    std::printf("%-8s %10s %10s %10s\n", "format", "seconds", "x csv", "peak MB");
    std::printf("%-8s %10.2f %10s %10.1f\n", "csv", csv.seconds, "", csv.peakMegabytes);
    const bool within = xlsx.seconds > 0 && xlsx.peakMegabytes < MaxPeakMegabytes;
    std::printf("%-8s %10.2f %10.2f %10.1f%s\n", "xlsx", xlsx.seconds,
                csv.seconds > 0 ? xlsx.seconds / csv.seconds : 0, xlsx.peakMegabytes,
                within ? "" : "  OUT OF BOUNDS");
    std::printf("bound: peak under %.0f MB\n", MaxPeakMegabytes);
    const double peer = PeerSeconds(empty.path());
    if (peer < 0) {
        std::printf("Python's XlsxWriter: not installed here (Debian: python3-xlsxwriter)\n");
    } else {
        std::printf("Python's XlsxWriter, constant memory, the same rows: %.2f s of writing, "
                    "%.2f times xlsx's whole run\n",
                    peer, xlsx.seconds > 0 ? peer / xlsx.seconds : 0);
    }
    return within;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return ReportProgram() ? 0 : 1;
}
