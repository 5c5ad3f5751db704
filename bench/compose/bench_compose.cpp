// Composing a large report from the built-in lists, against a minimal C loop that makes the
// same draws and copies the same bytes: the floor the composer is measured by.

#include "ListFolder.h"
#include "Random.h"
#include "Report.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace vialwright;

namespace {

constexpr qint32 Lines = 1'000'000;
constexpr qint64 ChunkLines = 65536;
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

// Writes `lines` lines into buffer and returns the bytes written.
size_t CLoop(const CTables& t, unsigned* low, unsigned* high, int lines, char* buffer)
{
    unsigned lo = *low, hi = *high;
    char* p = buffer;
    for (int number = 1; number <= lines; ++number) {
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
    }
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
    benchmark::Shutdown();
    return 0;
}
