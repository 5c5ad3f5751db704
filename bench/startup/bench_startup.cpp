// Start-up, each run in a fresh process under the offscreen platform:
// - from exec until the window is exposed: the program's own start (this binary runs what the
//   program's main runs) against a minimal window built the same way, a QWidget with a
//   QTableView (and a model of two titled columns), a QPlainTextEdit and a few buttons;
// - the real executable started on a Types.pot of 100 types with 20 kB names, until its lists
//   are loaded and a SIGTERM has made it save and exit, against the same cycle on the built-in
//   lists.

#include "BenchFigures.h"
#include "app/Program.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include <signal.h>

using namespace benchfigures;

namespace {

constexpr int Runs = 31;
constexpr int SignalRuns = 7;
constexpr int Types = 100;
constexpr qsizetype NameBytes = 20'000;
// The program counts as loaded once it has used no processor time for this long.
constexpr int QuietMs = 60;
constexpr int PollMs = 10;

// In a child: tells the parent when the first window is exposed, and ends there.
class ExposeWatch : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                std::fputs("exposed\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

int RunMinimalWindow()
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* left = new QVBoxLayout;
    left->addWidget(new QPushButton(QStringLiteral("Generate")));
    left->addWidget(new QPushButton(QStringLiteral("Up")));
    left->addWidget(new QPushButton(QStringLiteral("Down")));
    // A table shows nothing without a model: two columns with titles, as the grid starts.
    auto* table = new QTableView;
    auto* model = new QStandardItemModel(1, 2, table);
    model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Weight")});
    table->setModel(model);
    left->addWidget(table);
    layout->addLayout(left);
    layout->addWidget(new QPlainTextEdit);
    window.resize(792, 577);
    window.show();
    return QApplication::exec();
}

int RunChild(const char* which)
{
    int argc = 1;
    char name[] = "bench_startup";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ExposeWatch watch;
    app.installEventFilter(&watch);
    if (qstrcmp(which, "program") == 0)
        return vialwright::RunProgram();
    return RunMinimalWindow();
}

// Milliseconds from the start of a child until it says its window is exposed.
std::optional<double> TimeToExposed(const char* which, const QString& folder)
{
    QProcess child;
    child.setWorkingDirectory(folder);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QLatin1String(which)});
    while (child.waitForReadyRead(10'000)) {
        if (child.readAllStandardOutput().contains("exposed")) {
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            child.waitForFinished();
            return ms;
        }
    }
    child.kill();
    child.waitForFinished();
    return std::nullopt;
}

// Processor time of a process so far, in clock ticks; nothing once it has gone.
std::optional<long long> CpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    return fields[11].toLongLong() + fields[12].toLongLong(); // utime, stime
}

struct SignalRun
{
    double loadedMs = 0; // until it went quiet, less the quiet time
    double exitMs = 0;   // from the signal until it had saved and exited
    [[nodiscard]] double totalMs() const { return loadedMs + exitMs; }
};

// Starts the real program in folder, waits until it is loaded, sends SIGTERM, waits for its exit.
std::optional<SignalRun> TimeSignalCycle(const QString& folder)
{
    QProcess child;
    child.setWorkingDirectory(folder);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QStringLiteral(VIALWRIGHT_EXECUTABLE), {});
    if (!child.waitForStarted())
        return std::nullopt;
    const qint64 pid = child.processId();
    std::optional<long long> last = CpuTicks(pid);
    qint64 quietSince = clock.elapsed();
    while (clock.elapsed() - quietSince < QuietMs) {
        QThread::msleep(PollMs);
        const std::optional<long long> now = CpuTicks(pid);
        if (!now)
            return std::nullopt;
        if (*now != *last) {
            last = now;
            quietSince = clock.elapsed();
        }
    }
    SignalRun run;
    run.loadedMs = double(quietSince);
    QElapsedTimer exit;
    exit.start();
    ::kill(pid_t(pid), SIGTERM);
    if (!child.waitForFinished(30'000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return std::nullopt;
    run.exitMs = double(exit.nsecsElapsed()) / 1e6;
    return run;
}

QByteArray LongTypesFile()
{
    QByteArray bytes = QByteArrayLiteral("Name\xB7\tWeight\xB7\r\n");
    for (int i = 0; i < Types; ++i) {
        QByteArray name = "Potion" + QByteArray::number(i);
        name += QByteArray(NameBytes - name.size(), char('a' + i % 26));
        bytes += name + "\xB7\t" + QByteArray::number(i + 1) + "\r\n";
    }
    return bytes;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

int RunParent()
{
    // A child whose save fails keeps its types in the state folder: the children get one of
    // their own, thrown away afterwards, and leave the user's alone.
    QTemporaryDir stateHome;
    // No list files, so the built-in lists: the start-up children end before they could save.
    QTemporaryDir builtIn;
    QTemporaryDir longNames; // the built-in lists but for the types
    if (!stateHome.isValid() || !builtIn.isValid() || !longNames.isValid())
        return 1;
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome.path()));
    const QString typesPath = longNames.filePath(QStringLiteral("Types.pot"));
    const QByteArray types = LongTypesFile();

    std::printf("From exec until the window is exposed, in ms (fastest / median of %d fresh "
                "processes); floor: a minimal window built the same way\n",
                Runs);
    PrintHeader("start-up");
    std::vector<double> program;
    std::vector<double> floor;
    // Alternated, so that other work on the machine slows both alike.
    for (int run = 0; run < Runs; ++run) {
        const std::optional<double> own = TimeToExposed("program", builtIn.path());
        const std::optional<double> minimal = TimeToExposed("floor", builtIn.path());
        if (!own || !minimal) {
            std::fprintf(stderr, "a child did not show its window\n");
            return 1;
        }
        program.push_back(*own);
        floor.push_back(*minimal);
    }
    PrintRow("built-in lists", program, floor);
    std::printf("goal: within 1.10 of the floor\n\n");

    std::printf("The real program started, loaded (no processor time for %d ms, not counted), "
                "then SIGTERM until it has saved and exited, in ms (fastest / median of %d); "
                "floor: the same on the built-in lists\n",
                QuietMs, SignalRuns);
    PrintHeader("start + SIGTERM");
    std::vector<double> longTotal, longLoaded, longExit, floorTotal, floorLoaded, floorExit;
    for (int run = 0; run < SignalRuns; ++run) {
        if (!WriteFile(typesPath, types))
            return 1;
        const std::optional<SignalRun> own = TimeSignalCycle(longNames.path());
        // Every cycle saves a Types.pot where it ran, so the floor's needs a new empty folder
        // each time to stay on the built-in lists.
        QTemporaryDir empty;
        if (!empty.isValid())
            return 1;
        const std::optional<SignalRun> minimal = TimeSignalCycle(empty.path());
        QFile saved(typesPath);
        if (!own || !minimal || saved.size() != types.size()) {
            std::fprintf(stderr, "the program did not load, save and exit as it should\n");
            return 1;
        }
        longTotal.push_back(own->totalMs());
        longLoaded.push_back(own->loadedMs);
        longExit.push_back(own->exitMs);
        floorTotal.push_back(minimal->totalMs());
        floorLoaded.push_back(minimal->loadedMs);
        floorExit.push_back(minimal->exitMs);
    }
    PrintRow("20 kB names: until loaded", longLoaded, floorLoaded);
    PrintRow("20 kB names: save + exit", longExit, floorExit);
    PrintRow("20 kB names: in all", longTotal, floorTotal);
    std::printf("goal: in all under 1500 ms\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return RunChild(argv[2]);
    QCoreApplication app(argc, argv);
    return RunParent();
}
