#include "Ansi.h"
#include "ListFolder.h"
#include "Random.h"
#include "Report.h"
#include "TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vialwright;
using namespace testfiles;

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run RunReport(const QStringList& arguments, const QString& workingDirectory)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(VIALWRIGHT_REPORT_EXECUTABLE), arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Lists with bytes whose UTF-8 forms differ in length: 0xE9 (two bytes), 0x80 and 0x9F (three),
// 0x81, which Windows-1252 leaves undefined.
void WriteOwnLists(const QString& folder)
{
    QVERIFY(WriteAll(folder + "/Colors.pot", "caf\xE9\r\n\x80uro\r\nplain\r\n"));
    QVERIFY(WriteAll(folder + "/Odors.pot", "\x81odd\r\nsweet\r\n"));
    QVERIFY(WriteAll(folder + "/Appearances.pot", "bubbling\r\n\x9F\r\nstill\r\n"));
    QVERIFY(WriteAll(folder + "/Translucencies.pot", "cloudy\r\nclear\r\n"));
    QVERIFY(
        WriteAll(folder + "/Types.pot",
                 "Name\xB7\tWeight\xB7\r\nEl\xE9xir\t5\r\nSleep\t3\r\nRare\t-1\r\nLore\t2\r\n"));
}

// The same batch through the library, as the window would make it.
QByteArray LibraryReport(const QString& folder, quint32 seed, qint32 count)
{
    Catalogue catalogue;
    (void)ListFolder(folder).LoadCatalogue(catalogue);
    RandomState state;
    SeedRandom(state, seed);
    return DecodeAnsi(ComposeReport(catalogue, state, count)).toUtf8();
}

} // namespace

class CliReportTest : public QObject
{
    Q_OBJECT

private slots:
    void argumentErrors_data();
    void argumentErrors();
    void acceptedCounts_data();
    void acceptedCounts();
    void seededRunMatchesLibrary_data();
    void seededRunMatchesLibrary();
    void loadProblemsAreWarnings();
    void help();

private:
    QTemporaryDir m_dir;
};

void CliReportTest::argumentErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // what the message must name

    QTest::newRow("count not a number") << QStringList{"--count", "abc"} << "'abc'";
    QTest::newRow("count with trailing letters") << QStringList{"--count", "12a"} << "'12a'";
    QTest::newRow("count with plus sign") << QStringList{"--count", "+5"} << "'+5'";
    QTest::newRow("count with decimal point") << QStringList{"--count", "1.5"} << "'1.5'";
    QTest::newRow("count lone minus") << QStringList{"--count", "-"} << "--count";
    QTest::newRow("count empty") << QStringList{"--count="} << "--count";
    QTest::newRow("count above 32 bits") << QStringList{"--count", "2147483648"} << "'2147483648'";
    QTest::newRow("count below 32 bits")
        << QStringList{"--count", "-2147483649"} << "'-2147483649'";
    QTest::newRow("count without value") << QStringList{"--count"} << "--count";
    QTest::newRow("seed negative") << QStringList{"--seed", "-1"} << "'-1'";
    QTest::newRow("seed above 32 bits") << QStringList{"--seed", "4294967296"} << "'4294967296'";
    QTest::newRow("seed not a number") << QStringList{"--seed=0x10"} << "'0x10'";
    QTest::newRow("unknown long option") << QStringList{"--colour", "red"} << "'--colour'";
    QTest::newRow("unknown short option") << QStringList{"-n", "5"} << "'-n'";
    QTest::newRow("stray argument") << QStringList{"--count", "5", "extra"} << "'extra'";
    QTest::newRow("missing folder") << QStringList{"--dir", "no-such-folder"} << "'no-such-folder'";
    QTest::newRow("file for folder") << QStringList{"--dir", "a-file"} << "'a-file'";
}

void CliReportTest::argumentErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);

    QVERIFY(m_dir.isValid());
    QVERIFY(WriteAll(m_dir.filePath("a-file"), "x"));
    const Run run = RunReport(arguments, m_dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.endsWith('\n'));
    QVERIFY2(run.err.contains(named.toUtf8()), run.err.constData());
}

void CliReportTest::acceptedCounts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("lines");

    QTest::newRow("default") << QStringList{} << 10;
    QTest::newRow("zero") << QStringList{"--count", "0"} << 0;
    QTest::newRow("negative") << QStringList{"--count", "-5"} << 0;
    QTest::newRow("smallest int") << QStringList{"--count", "-2147483648"} << 0;
    QTest::newRow("leading zeros") << QStringList{"--count", "007"} << 7;
    QTest::newRow("with equals sign") << QStringList{"--count=3"} << 3;
    QTest::newRow("last one wins") << QStringList{"--count", "9", "--count", "2"} << 2;
}

void CliReportTest::acceptedCounts()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, lines);

    const QTemporaryDir empty;
    const Run run = RunReport(arguments + QStringList{"--seed", "1"}, empty.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out.count('\n'), lines);
    if (lines > 0)
        QVERIFY(run.out.startsWith("1\t: ") && run.out.endsWith(" appearance.\n"));
}

void CliReportTest::seededRunMatchesLibrary_data()
{
    QTest::addColumn<bool>("ownLists");
    QTest::addColumn<bool>("byDirOption");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<qint32>("count");

    QTest::newRow("own lists, --dir") << true << true << 12345u << 300;
    QTest::newRow("own lists, current folder") << true << false << 12345u << 300;
    QTest::newRow("built-in lists, several writes") << false << true << 4294967295u << 150000;
}

void CliReportTest::seededRunMatchesLibrary()
{
    QFETCH(bool, ownLists);
    QFETCH(bool, byDirOption);
    QFETCH(quint32, seed);
    QFETCH(qint32, count);

    const QTemporaryDir lists;
    QVERIFY(lists.isValid());
    if (ownLists)
        WriteOwnLists(lists.path());
    QStringList arguments{"--seed", QString::number(seed), "--count", QString::number(count)};
    if (byDirOption)
        arguments += {"--dir", lists.path()};

    const Run run = RunReport(arguments, byDirOption ? m_dir.path() : lists.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QByteArray expected = LibraryReport(lists.path(), seed, count);
    QCOMPARE(run.out.count('\n'), count);
    QVERIFY(run.out == expected); // QCOMPARE would print megabytes
    if (ownLists)
        QVERIFY(run.out.contains("caf\xC3\xA9") && run.out.contains("\xE2\x82\xAC"));
}

void CliReportTest::loadProblemsAreWarnings()
{
    const QTemporaryDir lists;
    QVERIFY(lists.isValid());
    QVERIFY(WriteAll(lists.filePath("Types.pot"),
                     "Name\xB7\tWeight\xB7\r\nGood\t5\r\nBad\tx\r\nMore\t3\r\n"));
    const Run run = RunReport({"--dir", lists.path(), "--seed", "8", "--count", "4"}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains("warning") && run.err.contains("Types.pot"), run.err.constData());
    QCOMPARE(run.out, LibraryReport(lists.path(), 8, 4));
    QCOMPARE(run.out.count('\n'), 4);
}

void CliReportTest::help()
{
    const Run run = RunReport({"--help"}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    for (const char* option : {"--count", "--seed", "--dir"})
        QVERIFY(run.out.contains(option));
}

QTEST_GUILESS_MAIN(CliReportTest)
#include "tst_cli_report.moc"
