// Composing a large report from the built-in lists, against a minimal C loop that makes the
// same draws and copies the same bytes: the floor the composer is measured by. Last, the
// command line's whole road, composing, UTF-8 and writing, against the C loop that writes.

#include "ComposeBench.h"
#include "generation/Random.h"
#include "generation/Report.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace composebench;
using namespace vialwright;

namespace {

constexpr qint32 Lines = 1'000'000;
constexpr qint64 ChunkLines = 65536;
constexpr quint32 Seed = 20240601;

// ---- The C loop: plain arrays, the generator written out, memcpy into one malloc'd block.

struct CList
{
    const char* text[ListCapacity];
    size_t size[ListCapacity];
    int count;
    size_t longest;
};

struct CTables
{
    CList lists[ListCount];
    int weight[ListCapacity];
    int total;
};

CTables MakeTables(const Catalogue& catalogue)
{
    CTables t{};
    for (int k = 0; k < ListCount; ++k) {
        CList& list = t.lists[k];
        list.count = catalogue.Counts[k];
        for (int i = 0; i < (list.count > 0 ? list.count : 1); ++i) {
            list.text[i] = catalogue.Lists[k][i].constData();
            list.size[i] = size_t(catalogue.Lists[k][i].size());
            if (list.size[i] > list.longest)
                list.longest = list.size[i];
        }
    }
    for (int i = 0; i < catalogue.Counts[TypeList]; ++i) {
        t.weight[i] = catalogue.Weights[i];
        t.total = int(unsigned(t.total) + unsigned(t.weight[i]));
    }
    return t;
}

#define PUT(p, s, n) (memcpy((p), (s), (n)), (p) += (n))
#define PUT_LITERAL(p, s) PUT(p, s, sizeof(s) - 1)

// Writes the line numbered `number` at p and returns where it ends.
inline char* CLine(const CTables& t, unsigned& lo, unsigned& hi, int number, char* p)
{
    unsigned long long s;
    int r, b, i, pick;
    int index[4];

    // type
    pick = -1;
    b = 0;
    if (t.total != 0) {
        s = ((unsigned long long)hi << 32 | lo) * 0x0000015A00004E35ULL + 1;
        lo = (unsigned)s;
        hi = (unsigned)(s >> 32);
        r = (int)(hi & 0x7FFFFFFF);
        b = r % t.total;
    }
    for (i = 0; b >= 0 && i < t.lists[TypeList].count; ++i) {
        if (b < t.weight[i]) {
            pick = i;
            break;
        }
        b = (int)((unsigned)b - (unsigned)t.weight[i]);
    }
    // color, odor, appearance, translucency
    for (int k = 0; k < 4; ++k) {
        index[k] = 0;
        if (t.lists[k].count != 0) {
            s = ((unsigned long long)hi << 32 | lo) * 0x0000015A00004E35ULL + 1;
            lo = (unsigned)s;
            hi = (unsigned)(s >> 32);
            r = (int)(hi & 0x7FFFFFFF);
            index[k] = r % t.lists[k].count;
        }
    }

    char digits[12];
    char* d = digits + sizeof digits;
    unsigned n = (unsigned)number;
    do {
        *--d = (char)('0' + n % 10);
        n /= 10;
    } while (n != 0);
    PUT(p, d, (size_t)(digits + sizeof digits - d));
    PUT_LITERAL(p, "\t: ");
    if (pick >= 0)
        PUT(p, t.lists[TypeList].text[pick], t.lists[TypeList].size[pick]);
    PUT_LITERAL(p, "\t");
    PUT(p, t.lists[0].text[index[0]], t.lists[0].size[index[0]]);
    PUT_LITERAL(p, "-colored, ");
    PUT(p, t.lists[1].text[index[1]], t.lists[1].size[index[1]]);
    PUT_LITERAL(p, " odor/taste, ");
    PUT(p, t.lists[2].text[index[2]], t.lists[2].size[index[2]]);
    PUT_LITERAL(p, ", ");
    PUT(p, t.lists[3].text[index[3]], t.lists[3].size[index[3]]);
    PUT_LITERAL(p, " appearance.\n");
    return p;
}

// Writes `lines` lines into buffer and returns the bytes written.
size_t CLoop(const CTables& t, unsigned* low, unsigned* high, int lines, char* buffer)
{
    unsigned lo = *low, hi = *high;
    char* p = buffer;
    for (int number = 1; number <= lines; ++number)
        p = CLine(t, lo, hi, number, p);
    *low = lo;
    *high = hi;
    return (size_t)(p - buffer);
}

size_t CWorstBytes(const CTables& t, int lines)
{
    size_t line = 10 + 42;
    for (const CList& list : t.lists)
        line += list.longest;
    return line * size_t(lines);
}

// The two must agree byte for byte, or the comparison means nothing.
bool CLoopMatchesComposer()
{
    const CTables tables = MakeTables(BuiltInCatalogue());
    RandomState state;
    SeedRandom(state, Seed);
    unsigned lo = state.low, hi = state.high;
    const QByteArray report = ComposeReport(BuiltInCatalogue(), state, 100000);
    char* buffer = static_cast<char*>(malloc(CWorstBytes(tables, 100000)));
    const size_t size = CLoop(tables, &lo, &hi, 100000, buffer);
    const bool same = size == size_t(report.size()) &&
                      memcmp(buffer, report.constData(), size) == 0 && lo == state.low &&
                      hi == state.high;
    free(buffer);
    return same;
}

// ---- Benchmarks. Each composes one million lines per iteration.

void ComposeReportOneShot(benchmark::State& bench)
{
    RandomState state;
    SeedRandom(state, Seed);
    for (auto _ : bench) {
        QByteArray report = ComposeReport(BuiltInCatalogue(), state, Lines);
        benchmark::DoNotOptimize(report.data());
    }
    bench.SetItemsProcessed(bench.iterations() * Lines);
}
BENCHMARK(ComposeReportOneShot)->Unit(benchmark::kMillisecond);

void CLoopOneShot(benchmark::State& bench)
{
    const CTables tables = MakeTables(BuiltInCatalogue());
    unsigned lo = 1, hi = 0;
    for (auto _ : bench) {
        char* buffer = static_cast<char*>(malloc(CWorstBytes(tables, Lines)));
        benchmark::DoNotOptimize(CLoop(tables, &lo, &hi, Lines, buffer));
        benchmark::ClobberMemory();
        free(buffer);
    }
    bench.SetItemsProcessed(bench.iterations() * Lines);
}
BENCHMARK(CLoopOneShot)->Unit(benchmark::kMillisecond);

// In chunks into one reused buffer, as the command line and the window's progress loop work.
void ComposerChunks(benchmark::State& bench)
{
    RandomState state;
    SeedRandom(state, Seed);
    QByteArray chunk;
    for (auto _ : bench) {
        ReportComposer composer(BuiltInCatalogue(), state, Lines);
        while (!composer.atEnd()) {
            chunk.resize(0);
            composer.composeLines(chunk, ChunkLines);
            benchmark::DoNotOptimize(chunk.data());
        }
    }
    bench.SetItemsProcessed(bench.iterations() * Lines);
}
BENCHMARK(ComposerChunks)->Unit(benchmark::kMillisecond);

void CLoopChunks(benchmark::State& bench)
{
    const CTables tables = MakeTables(BuiltInCatalogue());
    unsigned lo = 1, hi = 0;
    char* buffer = static_cast<char*>(malloc(CWorstBytes(tables, int(ChunkLines))));
    for (auto _ : bench) {
        for (qint64 done = 0; done < Lines; done += ChunkLines) {
            benchmark::DoNotOptimize(
                CLoop(tables, &lo, &hi, int(std::min<qint64>(ChunkLines, Lines - done)), buffer));
            benchmark::ClobberMemory();
        }
    }
    free(buffer);
    bench.SetItemsProcessed(bench.iterations() * Lines);
}
BENCHMARK(CLoopChunks)->Unit(benchmark::kMillisecond);

// ---- The streamed case: a report written to /dev/null as it is made. The floor is the C loop
// filling a reused 64 KiB buffer and writing it each time it is full; against it runs
// vialwright-report itself, in a process of its own, as a user would run it.

constexpr int StreamedLines = 10'000'000;
constexpr size_t StreamPieceBytes = size_t(64) << 10;

bool WriteWhole(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Returns the bytes written.
size_t CLoopStreamed(const CTables& t, unsigned lo, unsigned hi, int lines, char* buffer, int fd)
{
    const size_t worst = CWorstBytes(t, 1);
    size_t total = 0;
    char* p = buffer;
    for (int number = 1; number <= lines; ++number) {
        p = CLine(t, lo, hi, number, p);
        if (size_t(p - buffer) + worst > StreamPieceBytes || number == lines) {
            if (!WriteWhole(fd, buffer, size_t(p - buffer)))
                return 0;
            total += size_t(p - buffer);
            p = buffer;
        }
    }
    return total;
}

// Seconds of one run of the C loop, and the bytes it wrote.
std::pair<double, size_t> TimeCLoopStreamed()
{
    const CTables tables = MakeTables(BuiltInCatalogue());
    RandomState state;
    SeedRandom(state, Seed);
    std::vector<char> buffer(std::max(StreamPieceBytes, CWorstBytes(tables, 1)));
    const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const auto start = std::chrono::steady_clock::now();
    const size_t bytes =
        CLoopStreamed(tables, state.low, state.high, StreamedLines, buffer.data(), fd);
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    close(fd);
    return {seconds, bytes};
}

// Seconds of one run of vialwright-report with the same seed and lines, its output to
// /dev/null; negative when it could not be run or failed. It runs in an empty folder, so that
// it takes the built-in lists as the C loop does.
double TimeReportProgram(const QString& emptyFolder)
{
    return RunProgram({"--dir", emptyFolder.toLocal8Bit(), "--count",
                       QByteArray::number(StreamedLines), "--seed", QByteArray::number(Seed)})
        .seconds;
}

struct StreamedRuns
{
    std::vector<double> floorSeconds;
    std::vector<double> programSeconds;
    size_t bytes = 0;
};
StreamedRuns& Streamed()
{
    static StreamedRuns runs;
    return runs;
}

// Each iteration runs the floor and the program once, one after the other, so that both meet
// the same load of the machine. The iteration's time is the program's.
void ReportProgramStreamed(benchmark::State& bench)
{
    const QTemporaryDir empty;
    StreamedRuns& runs = Streamed();
    for (auto _ : bench) {
        const auto [floorSeconds, bytes] = TimeCLoopStreamed();
        const double programSeconds = TimeReportProgram(empty.path());
        if (programSeconds < 0 || bytes == 0) {
            bench.SkipWithError("vialwright-report or the C loop failed");
            return;
        }
        runs.floorSeconds.push_back(floorSeconds);
        runs.programSeconds.push_back(programSeconds);
        runs.bytes = bytes;
        bench.SetIterationTime(programSeconds);
    }
    bench.SetBytesProcessed(int64_t(bench.iterations()) * int64_t(runs.bytes));
}
BENCHMARK(ReportProgramStreamed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

void PrintStreamedSummary()
{
    const StreamedRuns& runs = Streamed();
    if (runs.programSeconds.empty())
        return;
    const double mb = double(runs.bytes) / 1e6;
    const double floorFast = *std::min_element(runs.floorSeconds.begin(), runs.floorSeconds.end());
    const double programFast =
        *std::min_element(runs.programSeconds.begin(), runs.programSeconds.end());
    const double floorMedian = Median(runs.floorSeconds);
    const double programMedian = Median(runs.programSeconds);
    std::printf("\nStreamed, %d lines (%.0f MB) to /dev/null, MB/s (fastest / median run):\n",
                StreamedLines, mb);
    std::printf("  C loop, 64 KiB pieces  %8.0f %8.0f\n", mb / floorFast, mb / floorMedian);
    std::printf("  vialwright-report      %8.0f %8.0f\n", mb / programFast, mb / programMedian);
    std::printf("  ratio                  %8.2f %8.2f   (goal: at least 0.90)\n",
                floorFast / programFast, floorMedian / programMedian);
}

} // namespace

int main(int argc, char** argv)
{
    if (BuiltInCatalogue().Counts[TypeList] == 0 || !CLoopMatchesComposer()) {
        std::fprintf(stderr, "the C loop and the composer disagree, or no built-in lists\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintStreamedSummary();
    benchmark::Shutdown();
    return 0;
}
