/*
 * Runs the built program as a child process with no display to reach and checks how it ends: its
 * exit code, what it writes to both output streams, and that it leaves no "Types.pot" in its
 * working folder. StartWithoutADisplay() sets up and starts the child; each test then waits for it
 * before it reads anything. The rows come from the slot of the same name ending in _data. On
 * systems other than a non-Apple Unix both tests skip themselves.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Where the program's standard output goes.
enum class Output
{
    // QProcess's default: the output is collected, and readAllStandardOutput() hands it over.
    Pipe,
    // Writes to /dev/full fail with "no space left", so a write error can be had without filling a
    // disk.
    FullDevice,
    // Closed before the program starts, as `vialwright --help >&-` starts it.
    Closed
};

// The program as a desktop-less shell starts it: no display, no platform chosen.
void StartWithoutADisplay(QProcess& program, const QString& folder, const QStringList& arguments)
{
    // The caller passes a fresh folder, so a list file written to the current folder would show up
    // there.
    program.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well: a test run often sets it to "offscreen", and a child that
    // inherited it would start without needing a display.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VIALWRIGHT_EXECUTABLE), arguments);
}

} // namespace

// Lets an Output be a column of the data table below; the macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Output)

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void noDisplay_data();
    void noDisplay();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
};

void CommandLineTest::noDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList();
    // "-h" and "help" are not taken for "--help": this start fails for want of a display like one
    // without arguments.
    QTest::newRow("other arguments are ignored") << QStringList{"--bogus", "-h", "help"};
}

void CommandLineTest::noDisplay()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
    QSKIP("Only a Unix desktop can lack a display");
#else
    QFETCH(QStringList, arguments);
    QTemporaryDir folder;
    QProcess program;
    StartWithoutADisplay(program, folder.path(), arguments);
    QVERIFY(program.waitForFinished(60'000));
    // Qt aborts when it finds no usable platform, which would count as a crash here. A normal exit
    // with code 1 shows that the program itself ended the run.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QByteArray message = program.readAllStandardError();
    QVERIFY2(message.contains("xvfb-run"), message.constData());
    QVERIFY(program.readAllStandardOutput().isEmpty());
    QVERIFY(!QFile::exists(folder.filePath("Types.pot")));
#endif
}

void CommandLineTest::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Output>("output");
    QTest::addColumn<int>("exitCode");
    // Standard output in full where it is known, else what it must hold.
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArrayList>("outputHas");
    QTest::addColumn<QByteArray>("errors");

    // Adjacent literals join, so the macro must be a string literal: with "1.2" this gives
    // "vialwright 1.2\n".
    const QByteArray version = "vialwright " VIALWRIGHT_VERSION "\n";
    const QByteArrayList help = {
        "Usage: vialwright", "--help",          "--version", "window", "current folder",
        "vialwright-report", "vialwright-lists"};
    QTest::newRow("--version") << QStringList{"--version"} << Output::Pipe << 0 << version
                               << QByteArrayList() << QByteArray();
    QTest::newRow("--help") << QStringList{"--help"} << Output::Pipe << 0 << QByteArray() << help
                            << QByteArray();
    // "--help" counts behind other arguments too, and the unknown "-x" after it does no harm.
    QTest::newRow("--help among Qt's own arguments")
        << QStringList{"-style", "fusion", "--help", "-x"} << Output::Pipe << 0 << QByteArray()
        << help << QByteArray();
    QTest::newRow("the first of the two counts")
        << QStringList{"--version", "--help"} << Output::Pipe << 0 << version << QByteArrayList()
        << QByteArray();
    QTest::newRow("--help into a full device")
        << QStringList{"--help"} << Output::FullDevice << 1 << QByteArray() << QByteArrayList()
        << QByteArray("vialwright: cannot write the help: No space left on device\n");
    // Not lost without a word into whatever the closed descriptor was opened on at start.
    QTest::newRow("--help, standard output closed")
        << QStringList{"--help"} << Output::Closed << 1 << QByteArray() << QByteArrayList()
        << QByteArray("vialwright: cannot write the help: standard output is closed\n");
    QTest::newRow("--version, standard output closed")
        << QStringList{"--version"} << Output::Closed << 1 << QByteArray() << QByteArrayList()
        << QByteArray("vialwright: cannot write the version: standard output is closed\n");
}

void CommandLineTest::helpAndVersionNeedNoDisplay()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
    QSKIP("Only a Unix desktop can lack a display");
#else
    QFETCH(QStringList, arguments);
    QFETCH(Output, output);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, written);
    QFETCH(QByteArrayList, outputHas);
    QFETCH(QByteArray, errors);

    if (output == Output::FullDevice && !QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("This system has no device that is always full");
    QTemporaryDir folder;
    QProcess program;
    // Both redirections must be set before the start. They also keep the output from the pipe, so
    // the rows that use them leave "written" and "outputHas" empty.
    if (output == Output::FullDevice)
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
    // The modifier runs in the child between fork and exec, so it is the child's descriptor that
    // is closed, not the test's own.
    if (output == Output::Closed)
        program.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    StartWithoutADisplay(program, folder.path(), arguments);
    QVERIFY(program.waitForFinished(60'000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    // Compared in full: a row that succeeds expects an empty string, so even a stray warning fails
    // it.
    QCOMPARE(program.readAllStandardError(), errors);
    const QByteArray got = program.readAllStandardOutput();
    if (!written.isEmpty())
        QCOMPARE(got, written);
    for (const QByteArray& part : outputHas)
        QVERIFY2(got.contains(part), part.constData());
    QVERIFY(!QFile::exists(folder.filePath("Types.pot")));
#endif
}

QTEST_MAIN(CommandLineTest)
#include "tst_command_line.moc"
