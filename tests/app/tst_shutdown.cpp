#include "app/Program.h"
#include "app/Shutdown.h"
#include "support/FakeDialogs.h"
#include "support/MainWindowProbe.h"
#include "support/StateHome.h"
#include "support/TestFiles.h"
#include "support/WindowRun.h"
#include "widgets/ReportView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vialwright;
using namespace testfiles;

namespace {

// How "Types.pot" is made to fail once the program has read it.
enum class Breakage
{
    None,
    FolderInItsPlace,
    // The recovery file cannot be written either.
    FileSizeLimit,
    // A tiny filesystem of its own, full, in a mount namespace of the program's own.
    FullDisk,
    // Not broken: another program adds a type to it.
    ChangedByAnotherProgram
};

// How the end comes after the session's commit, or during a run.
enum class End
{
    SessionEnd,
    Signal
};

#ifdef Q_OS_LINUX

// Whatever the test runner ignores or blocks, the program starts with the usual signals.
void DefaultTerminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        ::signal(number, SIG_DFL);
        sigaddset(&set, number);
    }
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// The exit code of a child that could not make its full disk, which the test then skips.
constexpr int NoFullDisk = 125;

// In the child before it becomes the program, so only system calls on what the parent made:
// a tmpfs of a few pages over the folder, holding "Types.pot" with its access time far back
// (its first read moves it, which tells the test the lists are loaded), then filled up.
bool MountFullDisk(const char* folder, const QByteArray& types)
{
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder, "tmpfs", 0, "size=16k,mode=0755") != 0 || ::chdir(folder) != 0)
        return false;
    const int file = ::open("Types.pot", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0 || ::write(file, types.constData(), size_t(types.size())) != types.size())
        return false;
    ::close(file);
    const timespec times[2] = {{1, 0}, {0, UTIME_OMIT}};
    if (::utimensat(AT_FDCWD, "Types.pot", times, 0) != 0)
        return false;
    static const char zeros[4096] = {};
    const int filler = ::open("filler", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (filler < 0)
        return false;
    while (::write(filler, zeros, sizeof zeros) > 0) {
    }
    ::close(filler);
    return true;
}

// Waits until the program has closed "Types.pot" after reading it: while loading, within its
// first activation, it reads that file after the other four. It may look at "Types.pot" once
// before them too, which does not count.
bool WaitUntilTypesClosed(int watch, QProcess& program)
{
    bool othersRead = false;
    const QDeadlineTimer deadline(60'000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        pollfd watched{watch, POLLIN, 0};
        if (::poll(&watched, 1, 50) <= 0)
            continue;
        alignas(inotify_event) char buffer[4096];
        const ssize_t length = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && qstrcmp(event->name, "Translucencies.pot") == 0)
                othersRead = true;
            if (othersRead && event->len > 0 && qstrcmp(event->name, "Types.pot") == 0)
                return true;
            at += qsizetype(sizeof(inotify_event)) + event->len;
        }
    }
    return false;
}

// The same for a file in the program's own mount namespace, seen through its root: the file's
// access time moves at its first read.
bool WaitUntilTypesRead(const QByteArray& path, QProcess& program)
{
    const QDeadlineTimer deadline(60'000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        struct stat status = {};
        if (::stat(path.constData(), &status) == 0 && status.st_atim.tv_sec > 1)
            return true;
        QThread::msleep(5);
    }
    return false;
}

#endif

// The end as the session manager or a signal asks for it. At the session's end Qt closes every
// window, then quits.
void RequestEnd(End end)
{
    if (end == End::SessionEnd) {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    } else {
#ifdef Q_OS_LINUX
        ::raise(SIGTERM);
#endif
    }
}

} // namespace

Q_DECLARE_METATYPE(Breakage)
Q_DECLARE_METATYPE(End)

class ShutdownTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void signalSavesAndEnds_data();
    void signalSavesAndEnds();
    void sessionCommitSavesAndGoesOn_data();
    void sessionCommitSavesAndGoesOn();
    void quitDuringALongRunEndsIt_data();
    void quitDuringALongRunEndsIt();
    void laterSignalsKeepTheSaveStatus();
    void signalIgnoredAtStartStaysIgnored();

private:
    StateHome m_stateHome;
};

void ShutdownTest::initTestCase()
{
    QVERIFY(m_stateHome.install());
}

void ShutdownTest::init()
{
    QVERIFY(m_stateHome.clear());
}

void ShutdownTest::signalSavesAndEnds_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<Breakage>("breakage");
#ifdef Q_OS_LINUX
    QTest::newRow("SIGTERM") << SIGTERM << Breakage::None;
    QTest::newRow("SIGINT") << SIGINT << Breakage::None;
    QTest::newRow("SIGHUP") << SIGHUP << Breakage::None;
    QTest::newRow("SIGTERM, a folder in the file's place") << SIGTERM << Breakage::FolderInItsPlace;
    QTest::newRow("SIGHUP, file size limit: no copy either") << SIGHUP << Breakage::FileSizeLimit;
    QTest::newRow("SIGINT, full disk") << SIGINT << Breakage::FullDisk;
    QTest::newRow("SIGTERM, changed by another program")
        << SIGTERM << Breakage::ChangedByAnotherProgram;
#endif
}

void ShutdownTest::signalSavesAndEnds()
{
#ifndef Q_OS_LINUX
    QSKIP("Termination signals are a Linux matter here");
#else
    QFETCH(int, signalNumber);
    QFETCH(Breakage, breakage);
    if (breakage == Breakage::FullDisk && ::geteuid() != 0)
        QSKIP("Mounting a full disk of its own needs root");

    // A folder of lists whose "Types.pot" has bare line feeds: the save rewrites it with the
    // line ends the program writes, so the file tells whether it was saved.
    QTemporaryDir folder;
    for (const char* name : {"Colors.pot", "Odors.pot", "Appearances.pot", "Translucencies.pot"})
        QVERIFY(QFile::copy(DataFile(name), folder.filePath(name)));
    const QByteArray saved = ReadAll(DataFile("Types.pot"));
    QVERIFY(saved.contains("\r\n"));
    const QByteArray bareLineFeeds = QByteArray(saved).replace("\r\n", "\n");
    QVERIFY(WriteAll(folder.filePath("Types.pot"), bareLineFeeds));
    QTemporaryDir stateHome;
    const QString recoveryFolder = stateHome.filePath("vialwright");

    // The signal is sent once the program has read "Types.pot", so the save has the loaded
    // types to write.
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    QVERIFY(watch >= 0);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(),
                                IN_CLOSE_NOWRITE) >= 0);

    QProcess program;
    program.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), stateHome.path());
    program.setProcessEnvironment(environment);
    const QByteArray folderPath = QFile::encodeName(folder.path());
    program.setChildProcessModifier([breakage, &folderPath, &bareLineFeeds] {
        DefaultTerminationSignals();
        if (breakage == Breakage::FileSizeLimit) {
            // Smaller than either file the program will write.
            const rlimit tiny{64, 64};
            ::setrlimit(RLIMIT_FSIZE, &tiny);
        }
        if (breakage == Breakage::FullDisk && !MountFullDisk(folderPath.constData(), bareLineFeeds))
            ::_exit(NoFullDisk);
    });
    program.start(QStringLiteral(VIALWRIGHT_EXECUTABLE), {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    const auto stopProgram = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });

    const bool typesRead =
        breakage == Breakage::FullDisk
            ? WaitUntilTypesRead("/proc/" + QByteArray::number(program.processId()) + "/root" +
                                     folderPath + "/Types.pot",
                                 program)
            : WaitUntilTypesClosed(watch, program);
    if (!typesRead && program.state() == QProcess::NotRunning && program.exitCode() == NoFullDisk)
        QSKIP("No mount namespace with a tmpfs can be made here");
    QVERIFY2(typesRead, "the program never read Types.pot: " + program.readAllStandardError());
    if (breakage == Breakage::FolderInItsPlace) {
        QVERIFY(QFile::remove(folder.filePath("Types.pot")));
        QVERIFY(QDir(folder.path()).mkdir("Types.pot"));
    }
    const QByteArray changed = bareLineFeeds + "Handmade\xB7\t3\n";
    if (breakage == Breakage::ChangedByAnotherProgram)
        QVERIFY(WriteAll(folder.filePath("Types.pot"), changed));

    QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
    QVERIFY(program.waitForFinished(60'000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(errors));
    const QStringList kept = FilesIn(recoveryFolder);
    const QString failed =
        QStringLiteral("vialwright: the potion types could not be saved to \"Types.pot\" (");
    switch (breakage) {
    case Breakage::None:
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(ReadAll(folder.filePath("Types.pot")), saved);
        QVERIFY2(!errors.contains(QStringLiteral("vialwright:")), qPrintable(errors));
        QVERIFY(kept.isEmpty());
        break;
    case Breakage::FolderInItsPlace:
    case Breakage::FullDisk: {
        QCOMPARE(program.exitCode(), ExitTypesUnsaved);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(ReadAll(kept.first()), saved);
        QVERIFY2(errors.contains(failed), qPrintable(errors));
        const QString where =
            QStringLiteral("); a copy of them is kept in %1.\n").arg(kept.first());
        QVERIFY2(errors.contains(where), qPrintable(errors));
        if (breakage == Breakage::FullDisk)
            QVERIFY2(errors.contains(QStringLiteral("No space left on device")),
                     qPrintable(errors));
        break;
    }
    case Breakage::ChangedByAnotherProgram:
        // Nothing was edited in the window, so the other program's version stays, unreplaced
        // and untold.
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(ReadAll(folder.filePath("Types.pot")), changed);
        QVERIFY(kept.isEmpty());
        QVERIFY2(!errors.contains(QStringLiteral("vialwright:")), qPrintable(errors));
        break;
    case Breakage::FileSizeLimit:
        QCOMPARE(program.exitCode(), ExitTypesUnsaved);
        QCOMPARE(ReadAll(folder.filePath("Types.pot")), bareLineFeeds);
        QVERIFY(kept.isEmpty());
        QVERIFY2(errors.contains(failed), qPrintable(errors));
        QVERIFY2(errors.contains(QStringLiteral(", and no copy of them could be kept in %1/Types-")
                                     .arg(recoveryFolder)),
                 qPrintable(errors));
        break;
    }
#endif
}

void ShutdownTest::sessionCommitSavesAndGoesOn_data()
{
    QTest::addColumn<bool>("broken");
    QTest::addColumn<End>("end");

    QTest::newRow("saved, then the session ends") << false << End::SessionEnd;
    QTest::newRow("save fails, then the session ends") << true << End::SessionEnd;
#ifdef Q_OS_LINUX
    QTest::newRow("saved, then SIGTERM") << false << End::Signal;
    QTest::newRow("save fails, then SIGTERM") << true << End::Signal;
#endif
}

void ShutdownTest::sessionCommitSavesAndGoesOn()
{
    QFETCH(bool, broken);
    QFETCH(End, end);

    QTemporaryDir folder;
    const QString target = folder.filePath("Types.pot");
    FakeDialogs dialogs;
    FakeDialogs errorDisplay;
    MainWindow* made = nullptr;
    QByteArray savedAtCommit;
    QStringList keptAtCommit;
    bool wentOn = false;

    // Once the window has loaded: the session commits, and only a later turn of the event loop
    // ends it, as the session manager would.
    QTimer driver;
    driver.setInterval(5);
    int step = 0;
    connect(&driver, &QTimer::timeout, this, [&] {
        if (!made || Parts(*made).catalogue().FirstActivation)
            return;
        if (step++ == 0) {
            if (broken)
                QDir().mkdir(target);
            if (auto* watch = made->findChild<ShutdownWatch*>())
                watch->commitData(false);
            savedAtCommit = ReadAll(target);
            keptAtCommit = m_stateHome.recoveryFiles();
            // Were the types saved a second time, this would come back.
            QFile::remove(target);
            return;
        }
        driver.stop();
        wentOn = made->isVisible();
        RequestEnd(end);
    });
    driver.start();
#ifdef Q_OS_LINUX
    DefaultTerminationSignals();
#endif

    const int exitCode = RunWindowIn(folder.path(), dialogs, errorDisplay, made);

    QVERIFY(wentOn);
    const QStringList kept = m_stateHome.recoveryFiles();
    if (broken) {
        QVERIFY(savedAtCommit.isEmpty());
        QCOMPARE(keptAtCommit.size(), 1);
        QCOMPARE(ReadAll(keptAtCommit.first()), ReadAll(DataFile("Types.pot")));
        QCOMPARE(exitCode, ExitTypesUnsaved);
    } else {
        QCOMPARE(savedAtCommit, ReadAll(DataFile("Types.pot")));
        QVERIFY(keptAtCommit.isEmpty());
        QCOMPARE(exitCode, 0);
    }
    // The end neither saved again nor kept a second copy, and showed no box.
    QVERIFY(!QFileInfo::exists(target) || QFileInfo(target).isDir());
    QCOMPARE(kept, keptAtCommit);
    QVERIFY(dialogs.saveFailedReasons.isEmpty());
    QVERIFY(dialogs.informations.isEmpty());
    QVERIFY(dialogs.errors.isEmpty());
    QVERIFY(errorDisplay.errors.isEmpty());
}

void ShutdownTest::quitDuringALongRunEndsIt_data()
{
    QTest::addColumn<End>("end");
    QTest::newRow("session end") << End::SessionEnd;
#ifdef Q_OS_LINUX
    QTest::newRow("SIGTERM") << End::Signal;
#endif
}

void ShutdownTest::quitDuringALongRunEndsIt()
{
    QFETCH(End, end);

    constexpr qint32 Count = 1'400'000;
    constexpr int RequestAtCheck = 3;
    QTemporaryDir folder;
    FakeDialogs dialogs;
    FakeDialogs errorDisplay;
    MainWindow* made = nullptr;
    QElapsedTimer sinceRequest;
    // The look at Cancel handles events, as the real progress box does; the quit request
    // comes in there.
    dialogs.onCancelCheck = [&] {
        if (dialogs.cancelChecks == RequestAtCheck) {
            sinceRequest.start();
            RequestEnd(end);
        }
        QCoreApplication::processEvents();
    };

    QTimer driver;
    driver.setInterval(5);
    connect(&driver, &QTimer::timeout, this, [&] {
        if (!made || Parts(*made).catalogue().FirstActivation)
            return;
        driver.stop();
        Parts(*made).countField->setText(QString::number(Count));
        Parts(*made).generateButton->click();
    });
    driver.start();

    // What the report holds once the event loop has ended, before the window goes.
    qint64 linesAtTheEnd = -1;
    QList<qreal> tabStopsAtTheEnd;
    QObject context;
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &context, [&] {
        linesAtTheEnd = Parts(*made).reportBox->lineCount();
        tabStopsAtTheEnd = Parts(*made).reportBox->tabStopsInPoints();
    });
#ifdef Q_OS_LINUX
    DefaultTerminationSignals();
#endif

    const int exitCode = RunWindowIn(folder.path(), dialogs, errorDisplay, made);
    qInfo("ended %lld ms after the request", qlonglong(sinceRequest.elapsed()));

    QCOMPARE(exitCode, 0);
    QCOMPARE(dialogs.progressTotals, QList<qint64>{Count});
    // The run stopped at the look at Cancel that saw the request, or the next one at most,
    // as a press of Cancel would stop it: the lines so far, laid out in columns.
    QVERIFY2(dialogs.cancelChecks <= RequestAtCheck + 1,
             qPrintable(QString::number(dialogs.cancelChecks)));
    QVERIFY(linesAtTheEnd > 0 && linesAtTheEnd < Count);
    QCOMPARE(linesAtTheEnd, dialogs.progressValues.last());
    QCOMPARE(tabStopsAtTheEnd.size(), 3);
    QCOMPARE(ReadAll(folder.filePath("Types.pot")), ReadAll(DataFile("Types.pot")));
    QVERIFY(dialogs.errors.isEmpty());
    QVERIFY(dialogs.saveFailedReasons.isEmpty());
}

#ifdef Q_OS_LINUX

namespace {

// The program on the default lists in a folder of its own, once it has loaded them. The
// modifier runs in the child, after the usual signals are set up.
[[nodiscard]] bool StartOnLoadedLists(QProcess& program, const QTemporaryDir& folder,
                                      const QTemporaryDir& stateHome, void (*modifier)())
{
    if (!CopyDefaultLists(folder.path()))
        return false;
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0)
        return false;
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    const QByteArray path = QFile::encodeName(folder.path());
    if (::inotify_add_watch(watch, path.constData(), IN_CLOSE_NOWRITE) < 0)
        return false;
    program.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), stateHome.path());
    program.setProcessEnvironment(environment);
    program.setChildProcessModifier([modifier] {
        DefaultTerminationSignals();
        modifier();
    });
    program.start(QStringLiteral(VIALWRIGHT_EXECUTABLE), {});
    return program.waitForStarted() && WaitUntilTypesClosed(watch, program);
}

} // namespace

#endif

// Signals that follow the first, during its save or after it, neither end the program with
// their own status nor cut the save short.
void ShutdownTest::laterSignalsKeepTheSaveStatus()
{
#ifndef Q_OS_LINUX
    QSKIP("Termination signals are a Linux matter here");
#else
    const QTemporaryDir folder;
    const QTemporaryDir stateHome;
    QProcess program;
    QVERIFY2(StartOnLoadedLists(program, folder, stateHome, [] {}),
             program.readAllStandardError().constData());
    const auto pid = pid_t(program.processId());
    // SIGTERM over and over until the program is gone, so that one lands in every phase of
    // its end.
    while (!program.waitForFinished(1))
        ::kill(pid, SIGTERM);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(ReadAll(folder.filePath("Types.pot")), ReadAll(DataFile("Types.pot")));
#endif
}

// As under nohup: a SIGINT ignored when the program started stays ignored; SIGTERM still ends it.
void ShutdownTest::signalIgnoredAtStartStaysIgnored()
{
#ifndef Q_OS_LINUX
    QSKIP("Termination signals are a Linux matter here");
#else
    const QTemporaryDir folder;
    const QTemporaryDir stateHome;
    QProcess program;
    QVERIFY2(StartOnLoadedLists(program, folder, stateHome, [] { ::signal(SIGINT, SIG_IGN); }),
             program.readAllStandardError().constData());
    const auto pid = pid_t(program.processId());
    QCOMPARE(::kill(pid, SIGINT), 0);
    QVERIFY2(!program.waitForFinished(1000), "the program ended at an ignored SIGINT");
    QCOMPARE(::kill(pid, SIGTERM), 0);
    QVERIFY(program.waitForFinished(60'000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
#endif
}

QTEST_MAIN(ShutdownTest)
#include "tst_shutdown.moc"
