/*
 * Runs the program from start to exit, first in this process and then as a child process. The
 * in-process tests hand RunProgram a function that makes the window and a FakeDialogs that records
 * errors, then look at the exit code and at Form1. The other tests start the built executable in a
 * temporary folder, which is also where its lists lie, and judge it by its exit status, its output
 * and the "Types.pot" left there.
 */
#include "Errors.h"
#include "FakeDialogs.h"
#include "Main.h"
#include "Program.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

using namespace vialwright;
using namespace testfiles;

namespace {

} // namespace

class ProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void icon();
    void errorWhileMakingTheWindow();
    void runsUntilTheWindowCloses();
    void signalSavesAndEnds_data();
    void signalSavesAndEnds();
    void noDisplay();
};

void ProgramTest::icon()
{
    const QIcon icon = ApplicationIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 32, 48, 256})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    const QImage image = icon.pixmap(QSize(32, 32)).toImage();
    QCOMPARE(image.size(), QSize(32, 32));
    // Opaque, a white ground in the corner.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(image.pixelColor(16, 28).alpha(), 255);
}

void ProgramTest::errorWhileMakingTheWindow()
{
    FakeDialogs errorDisplay;
    // The window is fully built before the throw, so unwinding destroys it before RunProgram can
    // report the error. The checks below expect the message with a full stop added, an exit code
    // of 0 all the same, and no window left behind.
    const int exitCode = RunProgram(
        []() -> std::unique_ptr<TForm1> {
            auto form = std::make_unique<TForm1>(FormOptions{QString(), 1u, nullptr});
            throw EOutOfResources(QStringLiteral("Out of system resources"));
        },
        errorDisplay);
    QCOMPARE(exitCode, 0);
    QCOMPARE(errorDisplay.errors, QStringList{QStringLiteral("Out of system resources.")});
    QCOMPARE(Form1, nullptr);
    for (const QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!widget->isVisible());
}

void ProgramTest::runsUntilTheWindowCloses()
{
    QTemporaryDir folder;
    FakeDialogs dialogs;
    FakeDialogs errorDisplay;
    TForm1* made = nullptr;
    bool wasForm1 = false;

    // Closes the window once it has loaded, as the user would.
    QTimer closer;
    // The timer is started before RunProgram because that call returns only after the window has
    // closed; the ticks arrive from the event loop inside it. Until the window exists and its
    // first activation is over, a tick does nothing.
    closer.setInterval(5);
    connect(&closer, &QTimer::timeout, this, [&] {
        if (made && !made->catalogue().FirstActivation) {
            // Stopped before the close, so no later tick can follow "made" to a destroyed window.
            // Form1 is noted here because it is null again once RunProgram returns.
            closer.stop();
            wasForm1 = Form1 == made;
            made->close();
        }
    });
    closer.start();

    const int exitCode = RunProgram(
        [&] {
            auto form = std::make_unique<TForm1>(FormOptions{folder.path(), 1u, &dialogs});
            made = form.get();
            return form;
        },
        errorDisplay);
    QCOMPARE(exitCode, 0);
    QVERIFY(wasForm1);
    QCOMPARE(Form1, nullptr);
    QVERIFY(errorDisplay.errors.isEmpty());
    // The folder started empty, so the file can only have been written by this run.
    QCOMPARE(ReadAll(folder.filePath("Types.pot")), ReadAll(DataFile("Types.pot")));
}

void ProgramTest::signalSavesAndEnds_data()
{
    QTest::addColumn<int>("signalNumber");
#ifdef Q_OS_LINUX
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
#endif
}

void ProgramTest::signalSavesAndEnds()
{
#ifndef Q_OS_LINUX
    QSKIP("Termination signals are a Linux matter here");
#else
    QFETCH(int, signalNumber);

    // A folder of lists whose "Types.pot" has bare line feeds: the save rewrites it with the
    // line ends the program writes, so the file tells whether it was saved.
    QTemporaryDir folder;
    for (const char* name : {"Colors.pot", "Odors.pot", "Appearances.pot", "Translucencies.pot"})
        QVERIFY(QFile::copy(DataFile(name), folder.filePath(name)));
    const QByteArray saved = ReadAll(DataFile("Types.pot"));
    // Without this check, a data file lacking CR LF would pass the final comparison even if
    // nothing had been saved.
    QVERIFY(saved.contains("\r\n"));
    QVERIFY(WriteAll(folder.filePath("Types.pot"), QByteArray(saved).replace("\r\n", "\n")));

    // The program reads "Types.pot" last while loading, within its first activation; the
    // signal is sent once it has closed the file, so the save has the loaded types to write.
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    QVERIFY(watch >= 0);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    // Watching starts before the program does, or a quick read could be missed. The mask reports
    // only files closed after being opened without write access.
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(),
                                IN_CLOSE_NOWRITE) >= 0);

    QProcess program;
    program.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    // Whatever the test runner ignores or blocks, the program starts with the usual signals.
    program.setChildProcessModifier([] {
        // Ignored and blocked signals carry over into the started program, so both are reset in
        // the child before it is executed.
        sigset_t set;
        sigemptyset(&set);
        for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
            ::signal(number, SIG_DFL);
            sigaddset(&set, number);
        }
        ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    });
    program.start(QStringLiteral(VIALWRIGHT_EXECUTABLE), {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    // A failed check returns from the test at once; this keeps the child from outliving it.
    const auto stopProgram = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });

    bool typesRead = false;
    const QDeadlineTimer deadline(60'000);
    while (!typesRead && !deadline.hasExpired() && program.state() == QProcess::Running) {
        // Waits at most 50 ms, so the loop soon notices a passed deadline or a program that has
        // ended.
        pollfd watched{watch, POLLIN, 0};
        if (::poll(&watched, 1, 50) <= 0)
            continue;
        alignas(inotify_event) char buffer[4096];
        const ssize_t length = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // An event about the watched folder itself carries no name, and its length is 0.
            if (event->len > 0 && qstrcmp(event->name, "Types.pot") == 0)
                typesRead = true;
            // Records vary in size: a 16-byte header, then the padded name. "Types.pot" with its
            // null takes 10 bytes, padded to 16, so the next record starts 32 bytes on.
            at += qsizetype(sizeof(inotify_event)) + event->len;
        }
    }
    QVERIFY2(typesRead, "the program never read Types.pot: " + program.readAll());

    QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
    QVERIFY(program.waitForFinished(60'000));
    const QByteArray output = program.readAll();
    // A signal left to its default action would end the program as a crash; a normal exit shows it
    // was handled.
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, output.constData());
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(ReadAll(folder.filePath("Types.pot")), saved);
#endif
}

void ProgramTest::noDisplay()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
    QSKIP("Only a Unix desktop can lack a display");
#else
    QTemporaryDir folder;
    QProcess program;
    program.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, since an inherited "offscreen" would let the program start without
    // a display.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VIALWRIGHT_EXECUTABLE), {});
    QVERIFY(program.waitForFinished(60'000));
    // Qt aborts when it can't load a platform, which would count as a crash; the program must
    // instead exit by itself with code 1 and a hint, before writing any list.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QByteArray message = program.readAllStandardError();
    QVERIFY2(message.contains("xvfb-run"), message.constData());
    QVERIFY(!QFile::exists(folder.filePath("Types.pot")));
#endif
}

QTEST_MAIN(ProgramTest)
#include "tst_program.moc"
