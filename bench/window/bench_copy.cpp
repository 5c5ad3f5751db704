// Select all and copy of a long report, until the clipboard holds it, against Qt's own copy of
// the same text from a plain QPlainTextEdit: the road the box took before it built its own
// clipboard text. The old report box and the report view are timed alike. Both boxes are shown,
// filled in one call beforehand; only the copy is timed. Runs offscreen unless a platform is named;
// under X11 (QT_QPA_PLATFORM=xcb, in a desktop session or xvfb-run) it also times the copy until
// another program has read it back.

#include "BenchFigures.h"
#include "catalogue/ListFolder.h"
#include "generation/Random.h"
#include "generation/Report.h"
#include "widgets/ReportBox.h"
#include "widgets/ReportView.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace vialwright;
using namespace benchfigures;

namespace {

constexpr quint32 Seed = 20240601;

struct Size
{
    qint32 lines;
    int runs;      // of the box's copy
    int floorRuns; // of Qt's own, some 17 s a million lines
};

constexpr Size Sizes[] = {{1000, 15, 7}, {100'000, 7, 3}, {1'000'000, 7, 1}};
constexpr qint32 ReadBackLines = 300'000;

QString ReportText(qint32 lines)
{
    QTemporaryDir empty; // no list files: every list is the built-in one
    Catalogue catalogue;
    (void)ListFolder(empty.path()).LoadCatalogue(catalogue);
    RandomState state;
    SeedRandom(state, Seed);
    return QString::fromUtf8(ComposeReport(catalogue, state, lines));
}

// Milliseconds from select all to the clipboard's text in hand; -1 when it is not the text.
template <typename Box>
double TimeCopy(Box& box, const QString& text)
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    box.selectAll();
    box.copy();
    const QString copied = clipboard->text();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    // Qt's own copy turns each line break into '\n' as well, so the lengths agree on both roads.
    return copied.size() == text.size() ? ms : -1;
}

// Milliseconds from select all until another program has read the whole text back from the
// clipboard, as a paste there would; -1 when it got something else. Only a platform with a
// system clipboard (X11) has another program to read it.
template <typename Box>
double TimeCopyAndReadBack(Box& box, const QString& text)
{
    QElapsedTimer clock;
    clock.start();
    box.selectAll();
    box.copy();
    QProcess reader;
    QEventLoop loop;
    QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
    reader.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read")});
    // The box answers the reader's requests for the text from this loop.
    loop.exec();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return reader.readAllStandardOutput().trimmed().toLongLong() == text.size() ? ms : -1;
}

// The other program: prints how many characters the clipboard holds.
int ReadClipboard()
{
    std::printf("%lld\n", static_cast<long long>(QApplication::clipboard()->text().size()));
    return 0;
}

template <typename Box>
std::vector<double> Runs(Box& box, const QString& text, int runs, bool readBack)
{
    box.resize(800, 600);
    box.show();
    (void)QTest::qWaitForWindowExposed(&box);
    box.setPlainText(text);
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double ms = readBack ? TimeCopyAndReadBack(box, text) : TimeCopy(box, text);
        if (ms < 0) {
            std::fprintf(stderr, "the clipboard does not hold the text\n");
            return {};
        }
        times.push_back(ms);
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--read") == 0)
        return ReadClipboard();

    std::printf("Select all + copy until the clipboard holds the text, in ms (fastest / median); "
                "floor: Qt's own copy of the same text\n");
    PrintHeader("lines");
    // Each size copied by the box and by Qt's own road, in process or read back by another
    // program; false when a copy did not hold the text.
    const auto measure = [](qint32 lines, int runs, int floorRuns, bool readBack) {
        const QString text = ReportText(lines);
        std::vector<double> box;
        std::vector<double> view;
        std::vector<double> floor;
        {
            ReportBox report;
            box = Runs(report, text, runs, readBack);
        }
        {
            ReportView report;
            view = Runs(report, text, runs, readBack);
        }
        {
            QPlainTextEdit plain;
            floor = Runs(plain, text, floorRuns, readBack);
        }
        if (box.empty() || view.empty() || floor.empty())
            return false;
        PrintRow(QByteArray::number(lines) + " report box", box, floor);
        PrintRow(QByteArray::number(lines) + " report view", view, floor);
        return true;
    };
    for (const Size& size : Sizes) {
        if (!measure(size.lines, size.runs, size.floorRuns, false))
            return 1;
    }
    std::printf("goal: 1,000,000 lines under 500 ms\n");

    if (QGuiApplication::platformName() != u"xcb")
        return 0;
    std::printf("\nUnder X11, until another program has read the text back from the clipboard, "
                "in ms\n");
    PrintHeader("lines");
    if (!measure(ReadBackLines, 5, 2, true))
        return 1;
    std::printf("goal: under 1500 ms\n");
    return 0;
}
