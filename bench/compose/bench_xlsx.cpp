// Potions from the built-in lists as an xlsx workbook: the sheet written to a temporary file by
// the library, with its peak memory (peak_MB), and then vialwright-report itself writing a
// million potions to /dev/null, its time against csv's and its peak memory against the bound.
// The workbook streams its rows, so the peak stays flat however many potions there are.

#include "ComposeBench.h"
#include "generation/Random.h"
#include "workbook/XlsxReport.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace composebench;
using namespace vialwright;

constexpr quint32 Seed = 20240601;
constexpr qint32 LibraryPotions = 200'000;
constexpr qint32 ProgramPotions = 1'000'000;
constexpr double MaxPeakMegabytes = 64;

void XlsxSheet(benchmark::State& bench)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("batch.xlsx"));
    ResetPeakMemory();
    for (auto _ : bench) {
        RandomState state;
        SeedRandom(state, Seed);
        const QString problem = WriteXlsxPotions(path, BuiltInCatalogue(), state, LibraryPotions);
        if (!problem.isEmpty())
            bench.SkipWithError(qPrintable(problem));
    }
    bench.SetItemsProcessed(bench.iterations() * LibraryPotions);
    bench.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(XlsxSheet)->Unit(benchmark::kMillisecond);

ProgramRun RunFormat(const QByteArray& format, const QString& folder)
{
    return RunProgram({"--dir", folder.toLocal8Bit(), "--count", QByteArray::number(ProgramPotions),
                       "--seed", QByteArray::number(Seed), "--format", format});
}

bool ReportProgram()
{
    const QTemporaryDir empty;
    const ProgramRun csv = RunFormat("csv", empty.path());
    const ProgramRun xlsx = RunFormat("xlsx", empty.path());
    std::printf("\nvialwright-report --count %d > /dev/null, built-in lists\n", ProgramPotions);
    std::printf("%-8s %10s %10s %10s\n", "format", "seconds", "x csv", "peak MB");
    std::printf("%-8s %10.2f %10s %10.1f\n", "csv", csv.seconds, "", csv.peakMegabytes);
    const bool within = xlsx.seconds > 0 && xlsx.peakMegabytes < MaxPeakMegabytes;
    std::printf("%-8s %10.2f %10.2f %10.1f%s\n", "xlsx", xlsx.seconds,
                csv.seconds > 0 ? xlsx.seconds / csv.seconds : 0, xlsx.peakMegabytes,
                within ? "" : "  OUT OF BOUNDS");
    std::printf("bound: peak under %.0f MB\n", MaxPeakMegabytes);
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
