// A press of Generate through the window, from the click to its first page painted, against
// the toolkit's floor: the report box the window had before, a plain text box of the same size
// and font, filled with the same finished text in one setPlainText call. Then, at a million
// lines, a keystroke and a scroll to the end in each. Warm times are measured here, a press after
// a press in one window; the cold first press and the memory in fresh child processes (this
// program started again with --child), one case each, so that no case inherits another's heap.
// Both sides are measured the same way: from just before the box operation, with what it is
// given already in place (the loaded lists for the press, the finished text for the floor).
// Runs offscreen unless a platform is named.

#include "BenchFigures.h"
#include "catalogue/ListFolder.h"
#include "generation/Random.h"
#include "generation/Report.h"
#include "support/MainWindowProbe.h"
#include "widgets/ReportBox.h"
#include "widgets/ReportView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace vialwright;
using namespace benchfigures;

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

// The lists a case draws from: the built-in ones (lines of some 87 bytes at a million potions),
// or one short entry each, for lines of 60 bytes at a million potions (and 59 at 100,000).
enum class Lines
{
    BuiltIn,
    Short
};

const char* LinesName(Lines lines)
{
    return lines == Lines::BuiltIn ? "built-in" : "60-byte";
}

bool WriteShortLists(const QString& folder)
{
    const QByteArray entries[ListCount] = {"red", "dry", "x", "y", "Heal"};
    for (int list = 0; list < ListCount; ++list) {
        QByteArray bytes = entries[list] + "\xB7\r\n";
        if (list == TypeList)
            bytes = "Name\xB7\tWeight\xB7\r\n" + entries[list] + "\xB7\t1\r\n";
        QFile file(folder + u'/' + QLatin1String(ListFileNames[list]));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

// A shown and activated window on the case's lists, its count set through the field, and the
// floor's box shown at the size of the window's.
struct Window
{
    QTemporaryDir folder; // no list files: every list is the built-in one
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<ReportBox> floorBox = std::make_unique<ReportBox>();

    Window(qint32 count, Lines lines)
    {
        if (lines == Lines::Short && !WriteShortLists(folder.path()))
            std::fprintf(stderr, "the short lists could not be written\n");
        mainWindow = std::make_unique<MainWindow>(WindowOptions{folder.path(), Seed, nullptr});
        mainWindow->show();
        mainWindow->activateWindow();
        // The first activation loads the lists.
        QElapsedTimer waited;
        waited.start();
        while (!mainWindow->isActiveWindow() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        Parts(*mainWindow).countField->setText(QString::number(count));
        floorBox->resize(box()->size());
        floorBox->show();
        (void)QTest::qWaitForWindowExposed(floorBox.get());
    }

    [[nodiscard]] QAbstractScrollArea* box() const { return Parts(*mainWindow).reportBox; }

    // The report a press would make next, decoded, as the floor is given it.
    [[nodiscard]] QString finishedText(qint32 count) const
    {
        RandomState state = Parts(*mainWindow).randomState();
        return QString::fromUtf8(ComposeReport(Parts(*mainWindow).catalogue(), state, count));
    }

    // Until the first page is painted: the window's box paints it now, if the press left it
    // waiting.
    void press() const
    {
        Parts(*mainWindow).generateButton->click();
        box()->viewport()->repaint();
        QCoreApplication::processEvents();
    }

    void fill(const QString& text) const
    {
        floorBox->setPlainText(text);
        floorBox->viewport()->repaint();
        QCoreApplication::processEvents();
    }
};

// Milliseconds of one operation on a box, until its page is painted again.
template <typename Operation>
double TimePainted(QAbstractScrollArea* box, Operation operation)
{
    QElapsedTimer clock;
    clock.start();
    operation();
    box->viewport()->repaint();
    QCoreApplication::processEvents();
    return double(clock.nsecsElapsed()) / 1e6;
}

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

// One case, once, in this process: prints the time of the box operation in ms, the peak
// resident size of the whole process and its rise over the resident size just before the
// operation, in kB, and the lines the box holds.
int RunChild(Case which, qint32 count, Lines lines)
{
    const Window window(count, lines);
    const QString text = which == Case::Floor ? window.finishedText(count) : QString();
    const qint64 before = StatusKb("VmRSS:").value_or(0);
    ResetPeak();
    QElapsedTimer clock;
    clock.start();
    if (which == Case::Generate)
        window.press();
    else
        window.fill(text);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const qint64 peak = StatusKb("VmHWM:").value_or(0);
    const qint64 held = which == Case::Floor ? window.floorBox->lineCount()
                                             : Parts(*window.mainWindow).reportBox->lineCount();
    std::printf("ms %.3f peak_kb %lld rise_kb %lld lines %lld\n", ms, static_cast<long long>(peak),
                static_cast<long long>(peak - before), static_cast<long long>(held));
    return 0;
}

struct Fresh
{
    std::vector<double> coldMs;
    std::vector<double> peakMb;
    std::vector<double> riseMb;
};

bool MeasureInChild(Case which, qint32 count, Lines lines, Fresh& into)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QLatin1String(CaseName(which)), QString::number(count),
                 QLatin1String(LinesName(lines))});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return false;
    const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
    if (fields.size() < 8 || fields[7].toLongLong() != count)
        return false;
    into.coldMs.push_back(fields[1].toDouble());
    into.peakMb.push_back(fields[3].toDouble() / 1024);
    into.riseMb.push_back(fields[5].toDouble() / 1024);
    return true;
}

int FreshRuns(qint32 count)
{
    return count <= 100'000 ? 7 : 5;
}

struct Result
{
    std::vector<double> generateMs;
    std::vector<double> floorMs;
    Fresh generate;
    Fresh floor;
};

std::map<std::pair<Lines, qint32>, Result> Results;

// Each iteration presses Generate and then fills the same box with the same finished text, so
// that both see the same machine: other work on it slows the two alike. The benchmark's own time
// is the press (its CPU column covers both); the floor and the ratios are counters.
void BM_GenerateAgainstFloor(benchmark::State& state, Lines lines)
{
    const auto count = qint32(state.range(0));
    Result& result = Results[{lines, count}];
    {
        const Window window(count, lines);
        const QString text = window.finishedText(count);
        for (auto _ : state) {
            QElapsedTimer clock;
            clock.start();
            window.press();
            const double pressMs = double(clock.nsecsElapsed()) / 1e6;
            if (Parts(*window.mainWindow).reportBox->lineCount() != count) {
                state.SkipWithError("the box does not hold the whole report");
                return;
            }
            clock.restart();
            window.fill(text);
            const double fillMs = double(clock.nsecsElapsed()) / 1e6;
            result.generateMs.push_back(pressMs);
            result.floorMs.push_back(fillMs);
            state.SetIterationTime(pressMs / 1e3);
        }
    }

    // Alternated, so that other work on the machine slows both alike.
    for (int run = 0; run < FreshRuns(count); ++run) {
        if (!MeasureInChild(Case::Generate, count, lines, result.generate) ||
            !MeasureInChild(Case::Floor, count, lines, result.floor)) {
            state.SkipWithError("a child process failed");
            return;
        }
    }
    state.counters["floor_ms"] = Median(result.floorMs);
    state.counters["time_ratio"] = Ratio(Median(result.generateMs), Median(result.floorMs));
    state.counters["cold_ratio"] =
        Ratio(Median(result.generate.coldMs), Median(result.floor.coldMs));
    state.counters["rise_MB"] = Median(result.generate.riseMb);
    state.counters["floor_rise_MB"] = Median(result.floor.riseMb);
    state.counters["rise_ratio"] =
        Ratio(Median(result.generate.riseMb), Median(result.floor.riseMb));
}

struct Editing
{
    std::vector<double> keystroke;
    std::vector<double> floorKeystroke;
    std::vector<double> scroll;
    std::vector<double> floorScroll;
};

Editing EditResult;

// At a million lines: a character typed into the first page, and the scroll bar taken to the
// end and back, in the window's box after a press and in the floor's after its fill.
void BM_EditAndScroll(benchmark::State& state)
{
    const qint32 count = 1'000'000;
    const Window window(count, Lines::BuiltIn);
    window.fill(window.finishedText(count));
    window.press();
    const auto typeInto = [](QAbstractScrollArea* box) {
        return TimePainted(box, [box] { QTest::keyClick(box, Qt::Key_X); });
    };
    const auto scrollEnd = [](QAbstractScrollArea* box) {
        QScrollBar* bar = box->verticalScrollBar();
        const double ms = TimePainted(box, [bar] { bar->setValue(bar->maximum()); });
        bar->setValue(0);
        QCoreApplication::processEvents();
        return ms;
    };
    QTest::mouseClick(window.box()->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    QTest::mouseClick(window.floorBox->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    for (auto _ : state) {
        const double ms = typeInto(window.box());
        EditResult.keystroke.push_back(ms);
        EditResult.floorKeystroke.push_back(typeInto(window.floorBox.get()));
        EditResult.scroll.push_back(scrollEnd(window.box()));
        EditResult.floorScroll.push_back(scrollEnd(window.floorBox.get()));
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["floor_key_ms"] = Median(EditResult.floorKeystroke);
    state.counters["scroll_ms"] = Median(EditResult.scroll);
    state.counters["floor_scroll_ms"] = Median(EditResult.floorScroll);
}

void Register()
{
    benchmark::RegisterBenchmark("keystroke_and_scroll/1000000", BM_EditAndScroll)
        ->Iterations(15)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (const Lines lines : {Lines::BuiltIn, Lines::Short}) {
        for (const qint32 count : Sizes) {
            const int iterations = count <= 500 ? 200 : count <= 100'000 ? 15 : 7;
            benchmark::RegisterBenchmark(
                (std::string("generate_vs_floor/") + LinesName(lines)).c_str(),
                [lines](benchmark::State& state) { BM_GenerateAgainstFloor(state, lines); })
                ->Arg(count)
                ->Iterations(iterations)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

// One table: for each case, the program's figures and the floor's, picked from its result.
template <typename Pick>
void PrintTable(const char* title, Pick pick)
{
    std::printf("\n%s\n", title);
    PrintHeader("lines, potions");
    for (const auto& [key, result] : Results) {
        const auto [own, floor] = pick(result);
        PrintRow(QByteArray(LinesName(key.first)) + ", " + QByteArray::number(key.second), *own,
                 *floor);
    }
}

void PrintSummary()
{
    PrintTable("A press of Generate to its first page painted, warm (a press after a press in one "
               "window), ms",
               [](const Result& r) {
                   return std::pair{&r.generateMs, &r.floorMs};
               });
    PrintTable("The first press in a fresh process, ms", [](const Result& r) {
        return std::pair{&r.generate.coldMs, &r.floor.coldMs};
    });
    PrintTable("Memory: rise of the peak resident size over the size just before the "
               "operation, in a fresh process, MB",
               [](const Result& r) {
                   return std::pair{&r.generate.riseMb, &r.floor.riseMb};
               });
    PrintTable("Memory: peak resident size of the whole process, MB (the floor's holds its "
               "finished text besides)",
               [](const Result& r) {
                   return std::pair{&r.generate.peakMb, &r.floor.peakMb};
               });
    std::printf("goal: 1,000,000 potions in 150 ms and 0.30 of the floor's rise; 100,000 in 20 ms; "
                "500 no slower than the floor\n");
    if (!EditResult.keystroke.empty()) {
        std::printf("\nAt 1,000,000 lines, until the page is painted again, ms\n");
        PrintHeader("operation");
        PrintRow("a keystroke", EditResult.keystroke, EditResult.floorKeystroke);
        PrintRow("scroll bar to the end", EditResult.scroll, EditResult.floorScroll);
        std::printf("goal: a keystroke within 16 ms\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    if (argc == 5 && qstrcmp(argv[1], "--child") == 0) {
        const Case which = qstrcmp(argv[2], "floor") == 0 ? Case::Floor : Case::Generate;
        const Lines lines =
            qstrcmp(argv[4], LinesName(Lines::Short)) == 0 ? Lines::Short : Lines::BuiltIn;
        return RunChild(which, qint32(QByteArray(argv[3]).toInt()), lines);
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
