// A press of Generate through the window, against the toolkit's floor: the same box filled with
// the same finished text in one setPlainText call. Time is measured here; peak memory in a fresh
// child process per case (this program started again with --child), so that no case inherits
// another's heap. Runs offscreen unless a platform is named.

#include "Ansi.h"
#include "Main.h"
#include "Random.h"
#include "Report.h"
#include "ReportBox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace vialwright;

namespace {

constexpr quint32 Seed = 20240601;
constexpr qint32 Sizes[] = {500, 100'000, 1'000'000};

enum class Case
{
    Generate,
    Floor
};

const char* CaseName(Case c)
{
    return c == Case::Generate ? "generate" : "floor";
}

// A shown and activated window on the built-in lists, its count set through the field.
struct Window
{
    QTemporaryDir empty; // no list files: every list is the built-in one
    std::unique_ptr<TForm1> form;

    explicit Window(qint32 count)
    {
        form = std::make_unique<TForm1>(FormOptions{empty.path(), Seed, nullptr});
        form->show();
        form->activateWindow();
        // The first activation loads the lists.
        QElapsedTimer waited;
        waited.start();
        while (!form->isActiveWindow() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        form->NumGenerateEdit->setText(QString::number(count));
    }

    // The report a press would make next, decoded, as the floor is given it.
    [[nodiscard]] QString finishedText(qint32 count) const
    {
        RandomState state = form->randomState();
        return DecodeAnsi(ComposeReport(form->catalogue(), state, count));
    }

    void press() const
    {
        form->GenerateBtn->click();
        QCoreApplication::processEvents();
    }

    void fill(const QString& text) const
    {
        form->RichEdit1->setPlainText(text);
        QCoreApplication::processEvents();
    }
};

std::optional<qint64> StatusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return std::nullopt;
}

// From here on the peak resident size counts afresh.
void ResetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// One case, once, in this process: prints the peak resident size of the whole process and its
// rise over the resident size before the case began, in kB.
int RunChild(Case which, qint32 count)
{
    const Window window(count);
    const qint64 before = StatusKb("VmRSS:").value_or(0);
    ResetPeak();
    if (which == Case::Generate) {
        window.press();
    } else {
        window.fill(window.finishedText(count));
    }
    const qint64 peak = StatusKb("VmHWM:").value_or(0);
    std::printf("peak_kb %lld rise_kb %lld lines %lld\n", static_cast<long long>(peak),
                static_cast<long long>(peak - before),
                static_cast<long long>(window.form->RichEdit1->lineCount()));
    return 0;
}

struct Memory
{
    double peakMb = 0;
    double riseMb = 0;
};

Memory MeasureInChild(Case which, qint32 count)
{
    QProcess child;
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--child"), QLatin1String(CaseName(which)), QString::number(count)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return {};
    const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
    if (fields.size() < 4)
        return {};
    return {fields[1].toDouble() / 1024, fields[3].toDouble() / 1024};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Fastest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

struct Result
{
    std::vector<double> generateMs;
    std::vector<double> floorMs;
    Memory generateMemory;
    Memory floorMemory;
};

std::map<qint32, Result> Results;

// Each iteration presses Generate and then fills the same box with the same finished text, so
// that both see the same machine: other work on it slows the two alike. The benchmark's own time
// is the press (its CPU column covers both); the floor and the ratios are counters.
void BM_GenerateAgainstFloor(benchmark::State& state)
{
    const auto count = qint32(state.range(0));
    const Window window(count);
    const QString text = window.finishedText(count);
    Result& result = Results[count];

    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        window.press();
        const double pressMs = double(clock.nsecsElapsed()) / 1e6;
        if (window.form->RichEdit1->lineCount() != count) {
            state.SkipWithError("the box does not hold the whole report");
            break;
        }
        clock.restart();
        window.fill(text);
        const double fillMs = double(clock.nsecsElapsed()) / 1e6;
        result.generateMs.push_back(pressMs);
        result.floorMs.push_back(fillMs);
        state.SetIterationTime(pressMs / 1e3);
    }

    result.generateMemory = MeasureInChild(Case::Generate, count);
    result.floorMemory = MeasureInChild(Case::Floor, count);
    state.counters["floor_ms"] = Median(result.floorMs);
    state.counters["time_ratio"] = Median(result.generateMs) / Median(result.floorMs);
    state.counters["peak_MB"] = result.generateMemory.peakMb;
    state.counters["floor_peak_MB"] = result.floorMemory.peakMb;
    state.counters["peak_ratio"] = result.generateMemory.peakMb / result.floorMemory.peakMb;
}

void Register()
{
    for (const qint32 count : Sizes) {
        const int iterations = count <= 500 ? 200 : count <= 100'000 ? 15 : 7;
        benchmark::RegisterBenchmark("generate_vs_floor", BM_GenerateAgainstFloor)
            ->Arg(count)
            ->Iterations(iterations)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

void PrintSummary()
{
    std::printf("\nTimes in ms (fastest / median run), memory in MB (peak of the process / rise "
                "over its size before the case, each case in a fresh process)\n");
    std::printf("%9s | %9s %9s %6s | %9s %9s %6s | %8s %8s %6s | %8s %8s %6s\n", "potions",
                "gen fast", "floor", "ratio", "gen med", "floor", "ratio", "gen peak", "floor",
                "ratio", "gen rise", "floor", "ratio");
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    for (const auto& [count, r] : Results) {
        const double genFast = Fastest(r.generateMs), floorFast = Fastest(r.floorMs);
        const double genMedian = Median(r.generateMs), floorMedian = Median(r.floorMs);
        std::printf("%9d | %9.1f %9.1f %6.2f | %9.1f %9.1f %6.2f | %8.1f %8.1f %6.2f | %8.1f "
                    "%8.1f %6.2f\n",
                    count, genFast, floorFast, ratio(genFast, floorFast), genMedian, floorMedian,
                    ratio(genMedian, floorMedian), r.generateMemory.peakMb, r.floorMemory.peakMb,
                    ratio(r.generateMemory.peakMb, r.floorMemory.peakMb), r.generateMemory.riseMb,
                    r.floorMemory.riseMb, ratio(r.generateMemory.riseMb, r.floorMemory.riseMb));
    }
    std::printf("goal: every ratio within 1.20\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    if (argc == 4 && qstrcmp(argv[1], "--child") == 0) {
        const Case which = qstrcmp(argv[2], "floor") == 0 ? Case::Floor : Case::Generate;
        return RunChild(which, qint32(QByteArray(argv[3]).toInt()));
    }

    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
