#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The program as a desktop-less shell starts it: no display, no platform chosen.
void StartWithoutADisplay(QProcess& program, const QString& folder, const QStringList& arguments)
{
    program.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VIALWRIGHT_EXECUTABLE), arguments);
}

} // namespace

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
    QTest::addColumn<bool>("intoAFullDevice");
    QTest::addColumn<int>("exitCode");
    // Standard output in full where it is known, else what it must hold.
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArrayList>("outputHas");
    QTest::addColumn<QByteArray>("errors");

    const QByteArray version = "vialwright " VIALWRIGHT_VERSION "\n";
    const QByteArrayList help = {
        "Usage: vialwright", "--help",          "--version", "window", "current folder",
        "vialwright-report", "vialwright-lists"};
    QTest::newRow("--version") << QStringList{"--version"} << false << 0 << version
                               << QByteArrayList() << QByteArray();
    QTest::newRow("--help") << QStringList{"--help"} << false << 0 << QByteArray() << help
                            << QByteArray();
    QTest::newRow("--help among Qt's own arguments")
        << QStringList{"-style", "fusion", "--help", "-x"} << false << 0 << QByteArray() << help
        << QByteArray();
    QTest::newRow("the first of the two counts") << QStringList{"--version", "--help"} << false << 0
                                                 << version << QByteArrayList() << QByteArray();
    QTest::newRow("--help into a full device")
        << QStringList{"--help"} << true << 1 << QByteArray() << QByteArrayList()
        << QByteArray("vialwright: cannot write the help: No space left on device\n");
}

void CommandLineTest::helpAndVersionNeedNoDisplay()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
    QSKIP("Only a Unix desktop can lack a display");
#else
    QFETCH(QStringList, arguments);
    QFETCH(bool, intoAFullDevice);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QByteArrayList, outputHas);
    QFETCH(QByteArray, errors);

    if (intoAFullDevice && !QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("This system has no device that is always full");
    QTemporaryDir folder;
    QProcess program;
    if (intoAFullDevice)
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
    StartWithoutADisplay(program, folder.path(), arguments);
    QVERIFY(program.waitForFinished(60'000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    QCOMPARE(program.readAllStandardError(), errors);
    const QByteArray written = program.readAllStandardOutput();
    if (!output.isEmpty())
        QCOMPARE(written, output);
    for (const QByteArray& part : outputHas)
        QVERIFY2(written.contains(part), part.constData());
    QVERIFY(!QFile::exists(folder.filePath("Types.pot")));
#endif
}

QTEST_MAIN(CommandLineTest)
#include "tst_command_line.moc"
