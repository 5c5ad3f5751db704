// Ten million potions from the built-in lists in the field formats, against the text report
// made the way vialwright-report makes it: composed in pieces and turned into UTF-8. Nothing is
// written anywhere, so the figures are the formats' own cost. Each run also reports the peak
// memory it reached (peak_MB), which stays flat however many potions are made. Last, the
// program itself, once per format, writing to /dev/null: its time against text's and its peak
// memory, with the bounds they must keep; then its peak memory in every format for a colour
// list of one entry as long as a list file may be.

#include "ComposeBench.h"
#include "catalogue/Catalogue.h"
#include "generation/PotionFormats.h"
#include "generation/Random.h"
#include "generation/Report.h"
#include "platform/RegularFile.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using namespace composebench;
using namespace vialwright;

constexpr qint32 Potions = 10'000'000;
constexpr qsizetype PieceBytes = qsizetype(64) << 10;
constexpr quint32 Seed = 20240601;

// Each iteration makes the whole report with report(state), from a freshly seeded state, and
// returns the bytes it made.
template <typename Report>
void Measure(benchmark::State& bench, Report report)
{
    qint64 bytes = 0;
    ResetPeakMemory();
    for (auto _ : bench) {
        RandomState state;
        SeedRandom(state, Seed);
        bytes += report(state);
    }
    bench.SetItemsProcessed(bench.iterations() * Potions);
    bench.SetBytesProcessed(bytes);
    bench.counters["peak_MB"] = PeakMegabytes();
}

void TextReport(benchmark::State& bench)
{
    QByteArray lines;
    Measure(bench, [&](RandomState& state) {
        qint64 bytes = 0;
        ReportComposer composer(BuiltInCatalogue(), state, Potions);
        while (!composer.atEnd()) {
            lines.resize(0);
            composer.composeLines(lines, composer.potionCount(), PieceBytes);
            benchmark::DoNotOptimize(lines.data());
            bytes += lines.size();
        }
        return bytes;
    });
}
BENCHMARK(TextReport)->Unit(benchmark::kMillisecond);

void FormattedReportOf(benchmark::State& bench, ReportFormat format)
{
    QByteArray piece;
    Measure(bench, [&](RandomState& state) {
        qint64 bytes = 0;
        FormattedReport report(BuiltInCatalogue(), state, Potions, format, Seed);
        while (!report.atEnd()) {
            piece.resize(0);
            report.composePieceOfBytes(piece, PieceBytes);
            benchmark::DoNotOptimize(piece.data());
            bytes += piece.size();
        }
        return bytes;
    });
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

ProgramRun RunFormat(const QByteArray& format, const QString& folder, qint32 count)
{
    return RunProgram({"--dir", folder.toLocal8Bit(), "--count", QByteArray::number(count),
                       "--seed", QByteArray::number(Seed), "--format", format});
}

// The field formats may take at most this much longer than text, and no run more memory.
constexpr double MaxTimeRatio = 1.5;
constexpr double MaxPeakMegabytes = 64;

bool ReportPrograms()
{
    const QTemporaryDir empty;
    const ProgramRun text = RunFormat("text", empty.path(), Potions);
    std::printf("\nvialwright-report --count %d > /dev/null, built-in lists\n", Potions);
    std::printf("%-8s %10s %10s %10s\n", "format", "seconds", "x text", "peak MB");
    bool good = text.seconds > 0 && text.peakMegabytes < MaxPeakMegabytes;
    std::printf("%-8s %10.2f %10s %10.1f\n", "text", text.seconds, "", text.peakMegabytes);
    for (const char* format : {"json", "csv"}) {
        const ProgramRun run = RunFormat(format, empty.path(), Potions);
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

// The longest entry a list file can hold, written out a few times: every format must write it
// escaped a part at a time, never holding it a second time beside the catalogue's copy.
constexpr qint32 LongEntryPotions = 16;
constexpr double MaxLongEntryPeakMegabytes = 100;

// A list file of one entry as long as the bound allows: head, the entry, tail.
bool WriteLongList(const QString& path, const QByteArray& head, const QByteArray& tail)
{
    QFile list(path);
    // Written a megabyte at a time: this process's own peak would show in the program's.
    const QByteArray block(qsizetype(1) << 20, 'a');
    bool written = list.open(QIODevice::WriteOnly) && list.write(head) == head.size();
    for (qint64 left = ListFileByteLimit - head.size() - tail.size(); written && left > 0;
         left -= block.size())
        written = list.write(block.first(std::min<qint64>(left, block.size()))) > 0;
    return written && list.write(tail) == tail.size() && list.flush();
}

// The program in every format on a folder of one long entry, each run's peak against the bound.
bool ReportLongEntryPeaks(const QByteArrayList& arguments)
{
    std::printf("%-8s %10s %10s\n", "format", "seconds", "peak MB");
    bool good = true;
    // Not the workbook: a spreadsheet cell holds far less than such an entry.
    for (const ReportFormatName& named : ReportFormats) {
        const QString format = named.name.toString();
        const ProgramRun run =
            RunProgram(arguments + QByteArrayList{"--format", format.toLatin1()});
        const bool within = run.seconds > 0 && run.peakMegabytes < MaxLongEntryPeakMegabytes;
        good = good && within;
        std::printf("%-8s %10.2f %10.1f%s\n", qPrintable(format), run.seconds, run.peakMegabytes,
                    within ? "" : "  OUT OF BOUNDS");
    }
    std::printf("bound: peak under %.0f MB\n", MaxLongEntryPeakMegabytes);
    return good;
}

bool ReportLongEntry()
{
    const QTemporaryDir folder;
    if (!WriteLongList(folder.filePath(QStringLiteral("Colors.pot")), {}, "\n")) {
        std::printf("\ncannot write the long colour list\n");
        return false;
    }
    std::printf("\nvialwright-report --count %d > /dev/null, one colour of %lld bytes\n",
                LongEntryPotions, static_cast<long long>(ListFileByteLimit - 1));
    return ReportLongEntryPeaks({"--dir", folder.path().toLocal8Bit(), "--count",
                                 QByteArray::number(LongEntryPotions), "--seed",
                                 QByteArray::number(Seed)});
}

// The odds of a type whose name is as long as a list file allows, in every format.
bool ReportLongTypeOdds()
{
    const QTemporaryDir folder;
    if (!WriteLongList(folder.filePath(QStringLiteral("Types.pot")), "Name\xB7\tWeight\xB7\r\n",
                       "\t5\r\nMending\t3\r\n")) {
        std::printf("\ncannot write the long type list\n");
        return false;
    }
    std::printf("\nvialwright-report --odds > /dev/null, one type name of about %lld bytes\n",
                static_cast<long long>(ListFileByteLimit));
    return ReportLongEntryPeaks({"--dir", folder.path().toLocal8Bit(), "--odds"});
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool programs = ReportPrograms();
    const bool longEntry = ReportLongEntry();
    const bool longTypeOdds = ReportLongTypeOdds();
    return programs && longEntry && longTypeOdds ? 0 : 1;
}
