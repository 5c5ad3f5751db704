/*
 * Runs the built vialwright-report as a child process and checks its exit code, its output and its
 * one-line error messages. Expected reports come either from the library, called here with the
 * same lists, seed and count, or from lines spelled out in the test. The helpers write list files
 * as Windows-1252 bytes into temporary folders, while the program's output is compared as UTF-8. A
 * pseudo-terminal, the full device and resource limits set in the child bring about conditions
 * that a plain pipe would not. Exit code 2 stands for bad arguments, 1 for a failure while
 * working, and 0 also covers runs with warnings.
 */
#include "Ansi.h"
#include "ListFolder.h"
#include "Random.h"
#include "Report.h"
#include "ReportProcess.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace vialwright;
using namespace reportprocess;
using namespace testfiles;

namespace {

// The same run with its standard output on a terminal of its own; what the terminal receives,
// with the terminal's own carriage returns before line feeds taken out again.
Run RunOnTerminal(const QStringList& arguments, const QString& workingDirectory)
{
    // openpty gives two connected ends: the child writes to program, and this side reads what a
    // terminal would receive from terminal. If no pair can be had, the default Run with exit code
    // -1 makes the caller's check fail.
    int terminal = -1;
    int program = -1;
    if (::openpty(&terminal, &program, nullptr, nullptr, nullptr) != 0)
        return {};
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    // The modifier runs in the child after QProcess has set up its pipes and before the program
    // starts, so dup2 replaces the standard output pipe alone. Standard error still arrives
    // through QProcess.
    process.setChildProcessModifier([program] { ::dup2(program, STDOUT_FILENO); });
    process.start(QStringLiteral(VIALWRIGHT_REPORT_EXECUTABLE), arguments);
    // Nothing reads the terminal until the program has ended, so its report must fit into the
    // kernel's terminal buffer. A longer one would block the child until the two minutes are over;
    // keep the counts used here small.
    const bool finished =
        process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
    ::close(program);
    Run run;
    ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
    // The terminal end no longer blocks, so the loop stops when nothing is left: read then gives 0
    // or -1, be it for an empty buffer or for the closed other end.
    char buffer[4096];
    for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, got);
    ::close(terminal);
    // Checked after the descriptors are closed and not before, so that a run that failed doesn't
    // leak them.
    if (!finished)
        return {};
    run.exitCode = process.exitCode();
    run.err = process.readAllStandardError();
    run.out.replace("\r\n", "\n");
    return run;
}

// Lists holding controls inside their entries (the reader trims them at either end): an escape
// sequence that would set the terminal's title, DEL, and
// 0x81, which decodes to the C1 control U+0081; 0x9B is the harmless U+203A.
void WriteHostileLists(const QString& folder)
{
    // Each list gets a single entry, so each potion reads the same whatever the draws are, and the
    // test can spell out its lines. A failing QVERIFY in a helper leaves just the helper; the
    // calling test goes on, though marked as failed.
    QVERIFY(WriteAll(folder + "/Colors.pot", "dark\x1B]0;owned\x07red\r\n"));
    QVERIFY(WriteAll(folder + "/Odors.pot", "\x7F\x81odd\r\n"));
    QVERIFY(WriteAll(folder + "/Appearances.pot", "\x9B\r\n"));
    QVERIFY(WriteAll(folder + "/Translucencies.pot", "clear\r\n"));
    QVERIFY(WriteAll(folder + "/Types.pot", "Name\xB7\tWeight\xB7\r\nHeal\t1\r\n"));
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

// The own lists with colours longer than the command line writes at once, between short ones.
void WriteLongLists(const QString& folder)
{
    // The order matters: WriteOwnLists writes a short Colors.pot too, which the long one then
    // replaces.
    WriteOwnLists(folder);
    // 300,001 bytes in the list and 300,002 in the report, since E9 becomes two bytes. It sits
    // between two long ASCII runs, so both the conversion and the splitting into writes are put to
    // work inside one entry.
    const QByteArray longColor = QByteArray(100'000, 'r') + "\xE9" + QByteArray(200'000, 's');
    QVERIFY(WriteAll(folder + "/Colors.pot",
                     "caf\xE9\r\n" + longColor + "\r\n\x80" + QByteArray(70'000, 'u') + "\r\n"));
}

// The same batch through the library, as the window would make it.
QByteArray LibraryReport(const QString& folder, quint32 seed, qint32 count)
{
    // The load result is dropped on purpose: loadProblemsAreWarnings calls this with a broken line
    // in a list, and the catalogue must be used just as the program uses it then.
    Catalogue catalogue;
    (void)ListFolder(folder).LoadCatalogue(catalogue);
    RandomState state;
    SeedRandom(state, seed);
    // ComposeReport gives Windows-1252 bytes. Decoding them to a QString and encoding that as
    // UTF-8 gives the form the program prints.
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
    void handWorkedBatch();
    void loadProblemsAreWarnings();
    void controlsReachOnlyAPipe();
    void help();
    void version();
    void failedWriteSaysWhy_data();
    void failedWriteSaysWhy();
    void outOfMemoryIsAReason();

private:
    // Working folder for runs that must not find lists there by chance. Keep list files out of it:
    // the program also reads them from the current folder, and the --dir cases would then prove
    // less. argumentErrors puts a-file into it.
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
    // One past the largest signed 32-bit value, 2147483647. The row below is one under the
    // smallest, -2147483648, which acceptedCounts takes as valid.
    QTest::newRow("count above 32 bits") << QStringList{"--count", "2147483648"} << "'2147483648'";
    QTest::newRow("count below 32 bits")
        << QStringList{"--count", "-2147483649"} << "'-2147483649'";
    QTest::newRow("count without value") << QStringList{"--count"} << "--count";
    // U+0663 is a digit three to Unicode, yet it must be refused: just ASCII digits count. The
    // superscript two of the next row is refused likewise instead of being dropped to leave 5.
    QTest::newRow("count in Arabic-Indic digits")
        << QStringList{QString::fromUtf8("--count=\u0663")} << "--count";
    QTest::newRow("count with a Latin-1 letter") << QStringList{"--count=5\u00B2"} << "--count";
    QTest::newRow("seed negative") << QStringList{"--seed", "-1"} << "'-1'";
    // Seeds are unsigned: 4294967295 is the last good one, used in seededRunMatchesLibrary, and
    // this is one more.
    QTest::newRow("seed above 32 bits") << QStringList{"--seed", "4294967296"} << "'4294967296'";
    QTest::newRow("seed not a number") << QStringList{"--seed=0x10"} << "'0x10'";
    QTest::newRow("unknown long option") << QStringList{"--colour", "red"} << "'--colour'";
    QTest::newRow("unknown short option") << QStringList{"-n", "5"} << "'-n'";
    QTest::newRow("stray argument") << QStringList{"--count", "5", "extra"} << "'extra'";
    QTest::newRow("missing folder") << QStringList{"--dir", "no-such-folder"} << "'no-such-folder'";
    // A relative path, found through the working folder m_dir, where argumentErrors creates the
    // file before the run.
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
    // Standard output stays empty, so a script that reads it never takes an error for a report.
    // The message is exactly one line: one line feed, and that at the end.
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
    // Zero and negative counts are no errors: they give an empty report and exit code 0.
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

    // No list files at all is a normal state, not a load problem: the built-in lists are used and
    // standard error stays empty.
    const QTemporaryDir empty;
    const Run run = RunReport(arguments + QStringList{"--seed", "1"}, empty.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out.count('\n'), lines);
    // The first line's number and the last line's ending show that the report is whole at both
    // ends.
    if (lines > 0)
        QVERIFY(run.out.startsWith("1\t: ") && run.out.endsWith(" appearance.\n"));
}

void CliReportTest::seededRunMatchesLibrary_data()
{
    QTest::addColumn<int>("lists"); // 0 built-in, 1 own, 2 own with long colours
    QTest::addColumn<bool>("byDirOption");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<qint32>("count");

    QTest::newRow("own lists, --dir") << 1 << true << 12345u << 300;
    QTest::newRow("own lists, current folder") << 1 << false << 12345u << 300;
    // The largest seed, and enough lines that the output can't go out in one write.
    QTest::newRow("built-in lists, several writes") << 0 << true << 4294967295u << 150000;
    QTest::newRow("entries longer than a write") << 2 << true << 99u << 400;
}

void CliReportTest::seededRunMatchesLibrary()
{
    QFETCH(int, lists);
    QFETCH(bool, byDirOption);
    QFETCH(quint32, seed);
    QFETCH(qint32, count);

    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (lists == 1)
        WriteOwnLists(folder.path());
    if (lists == 2)
        WriteLongLists(folder.path());
    QStringList arguments{"--seed", QString::number(seed), "--count", QString::number(count)};
    if (byDirOption)
        arguments += {"--dir", folder.path()};

    // With --dir the program starts in m_dir, which has no lists, so the option alone can lead it
    // to them. Without it the lists' folder is the working folder itself.
    const Run run = RunReport(arguments, byDirOption ? m_dir.path() : folder.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QByteArray expected = LibraryReport(folder.path(), seed, count);
    QCOMPARE(run.out.count('\n'), count);
    QVERIFY(run.out == expected); // QCOMPARE would print megabytes
    // Program and library would also agree if both had missed the folder and used the built-in
    // lists; characters from the own lists rule that out.
    if (lists != 0)
        QVERIFY(run.out.contains("caf\xC3\xA9") && run.out.contains("\xE2\x82\xAC"));
    // The first run of the long colour, the converted E9 and the start of the second run must
    // follow each other with nothing lost or doubled where writes meet.
    if (lists == 2)
        QVERIFY(run.out.contains(QByteArray(100'000, 'r') + "\xC3\xA9s"));
}

void CliReportTest::loadProblemsAreWarnings()
{
    const QTemporaryDir lists;
    QVERIFY(lists.isValid());
    // The weight "x" is no number. The line costs a warning that names the file, but the run goes
    // on, ends with 0 and prints the same four potions as the library does with these lists.
    QVERIFY(WriteAll(lists.filePath("Types.pot"),
                     "Name\xB7\tWeight\xB7\r\nGood\t5\r\nBad\tx\r\nMore\t3\r\n"));
    const Run run = RunReport({"--dir", lists.path(), "--seed", "8", "--count", "4"}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains("warning") && run.err.contains("Types.pot"), run.err.constData());
    QCOMPARE(run.out, LibraryReport(lists.path(), 8, 4));
    QCOMPARE(run.out.count('\n'), 4);
}

void CliReportTest::handWorkedBatch()
{
    // Seed 1 gives the draws 1410184549, 672584604, 1915668986, ...; each potion takes one for
    // the type (total weight 4), the colour, the odour and the translucency, none for the empty
    // appearances. The lines were worked out from those draws, not by the program.
    const QTemporaryDir lists;
    QVERIFY(lists.isValid());
    QVERIFY(WriteAll(lists.filePath("Colors.pot"), "caf\xE9\r\n\x80uro\r\n"));
    QVERIFY(WriteAll(lists.filePath("Odors.pot"), "sweet\r\n"));
    // An empty file differs from a missing one: it gives an empty list, hence the ", ," in the
    // expected lines, where a missing file would bring in the built-in entries.
    QVERIFY(WriteAll(lists.filePath("Appearances.pot"), ""));
    QVERIFY(WriteAll(lists.filePath("Translucencies.pot"), "clear\r\ncloudy\r\nmurky\r\n"));
    // The negative weight counts in the total: 2 + 1 - 1 + 2 = 4. Leaving Rare out would make it 5
    // and change the range the type is drawn from.
    QVERIFY(
        WriteAll(lists.filePath("Types.pot"),
                 "Name\xB7\tWeight\xB7\r\n\xC9lixir\t2\r\nSleep\t1\r\nRare\t-1\r\nLore\t2\r\n"));

    const Run run = RunReport({"--dir", lists.path(), "--seed", "1", "--count", "5"}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out,
             QByteArray("1\t: \xC3\x89lixir\tcaf\xC3\xA9-colored, sweet odor/taste, , cloudy "
                        "appearance.\n"
                        "2\t: \xC3\x89lixir\t\xE2\x82\xACuro-colored, sweet odor/taste, , clear "
                        "appearance.\n"
                        "3\t: Sleep\t\xE2\x82\xACuro-colored, sweet odor/taste, , murky "
                        "appearance.\n"
                        "4\t: \xC3\x89lixir\tcaf\xC3\xA9-colored, sweet odor/taste, , clear "
                        "appearance.\n"
                        "5\t: \xC3\x89lixir\tcaf\xC3\xA9-colored, sweet odor/taste, , clear "
                        "appearance.\n"));
}

void CliReportTest::controlsReachOnlyAPipe()
{
    const QTemporaryDir lists;
    QVERIFY(lists.isValid());
    WriteHostileLists(lists.path());
    const QStringList arguments{"--dir", lists.path(), "--seed", "3", "--count", "2"};
    // Through a pipe the controls pass as they are and just the encoding changes: 0x81 becomes C2
    // 81 and 0x9B becomes E2 80 BA.
    const QByteArray line =
        "\t: Heal\tdark\x1B]0;owned\x07red-colored, \x7F\xC2\x81odd odor/taste, "
        "\xE2\x80\xBA, clear appearance.\n";
    const QByteArray fffd = "\xEF\xBF\xBD";
    // On a terminal ESC, BEL, DEL and C2 81 each turn into one U+FFFD. The printable "]0;owned"
    // stays, harmless without its ESC, and so does E2 80 BA although it contains the byte 80.
    const QByteArray shown = "\t: Heal\tdark" + fffd + "]0;owned" + fffd + "red-colored, " + fffd +
                             fffd + "odd odor/taste, \xE2\x80\xBA, clear appearance.\n";

    const Run piped = RunReport(arguments, m_dir.path());
    QCOMPARE(piped.exitCode, 0);
    QCOMPARE(piped.out, "1" + line + "2" + line);

    const Run onTerminal = RunOnTerminal(arguments, m_dir.path());
    QCOMPARE(onTerminal.exitCode, 0);
    QCOMPARE(onTerminal.err, QByteArray());
    QCOMPARE(onTerminal.out, "1" + shown + "2" + shown);
}

void CliReportTest::help()
{
    const Run run = RunReport({"--help"}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    for (const char* option : {"--count", "--seed", "--dir", "--help", "--version"})
        QVERIFY(run.out.contains(option));
    // Tied to the "default" row of acceptedCounts, which expects ten lines; change both together.
    QVERIFY(run.out.contains("default 10;"));
}

void CliReportTest::version()
{
    const Run run = RunReport({"--version"}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // The whole output is pinned, so a new version number has to be entered here as well.
    QCOMPARE(run.out, QByteArray("vialwright-report 1.2.0\n"));
}

void CliReportTest::failedWriteSaysWhy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("what");
    // Where the output goes: the full device, or a file in a folder of its own under a file
    // size limit, by redirection or by --output.
    QTest::addColumn<QString>("target");

    const QString full = QStringLiteral("/dev/full");
    QTest::newRow("help") << QStringList{"--help"} << QByteArray("help") << full;
    QTest::newRow("version") << QStringList{"--version"} << QByteArray("version") << full;
    // Three lines may be merely gathered, so the error can show as late as the final flush; the
    // long report of the next row meets it while lines are still being made.
    QTest::newRow("short report") << QStringList{"--count", "3"} << QByteArray("report") << full;
    QTest::newRow("long report") << QStringList{"--count", "100000"} << QByteArray("report")
                                 << full;
    QTest::newRow("redirected past the file size limit")
        << QStringList{"--count", "100000"} << QByteArray("report") << QStringLiteral("stdout");
    QTest::newRow("--output past the file size limit")
        << QStringList{"--count", "100000"} << QByteArray("report") << QStringLiteral("--output");
}

void CliReportTest::failedWriteSaysWhy()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, what);
    QFETCH(QString, target);

    const QTemporaryDir empty;
    const QTemporaryDir written;
    QVERIFY(written.isValid());
    const QString file = written.filePath(QStringLiteral("batch.txt"));
    QProcess process;
    process.setWorkingDirectory(empty.path());
    if (target == QStringLiteral("/dev/full")) {
        process.setStandardOutputFile(target);
    } else {
        // A report of about 8 MB meets the limit early, in the middle of a write.
        process.setChildProcessModifier([] {
            // 64 KiB, both as soft and as hard limit. Unlike RunReport, this modifier leaves
            // SIGXFSZ alone, whose default action ends the process, so the NormalExit check below
            // asks the program itself to withstand the signal.
            constexpr rlim_t Limit = rlim_t(64) << 10;
            const rlimit limit{Limit, Limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        // Redirected, the file is opened by QProcess and the program just inherits it; with
        // --output the program has to create it itself.
        if (target == QStringLiteral("stdout"))
            process.setStandardOutputFile(file);
        else
            arguments += {"--output", file};
    }
    process.start(QStringLiteral(VIALWRIGHT_REPORT_EXECUTABLE), arguments);
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QByteArray err = process.readAllStandardError();
    QCOMPARE(err.count('\n'), 1);
    // The fixed text takes 38 bytes besides the word in what. For "help" that makes 42, and the
    // size must exceed 44, so at least two bytes of reason stand before the line feed.
    QVERIFY2(err.startsWith("vialwright-report: cannot write the " + what + ": ") &&
                 err.size() > what.size() + 40,
             err.constData());
    if (target == QStringLiteral("/dev/full"))
        return;
    QVERIFY2(err.contains(std::strerror(EFBIG)), err.constData());
    // The file --output names appears only once complete, and its temporary copy is gone.
    const QStringList left = QDir(written.path()).entryList(QDir::Files | QDir::Hidden);
    // QProcess created the redirected file, so it stays, cut short. For --output the folder must
    // be empty, and hidden files are listed too so that a leftover temporary copy would be
    // noticed.
    QCOMPARE(left, target == QStringLiteral("stdout") ? QStringList{"batch.txt"} : QStringList{});
}

void CliReportTest::outOfMemoryIsAReason()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer needs far more address space than the limit leaves");
#else
    // Room to start and make a report from small lists, but not to read a 48 MB colour.
    constexpr rlim_t Limit = rlim_t(80) << 20;
    // A runner of its own, as RunReport can cap file sizes but not address space. Like there, a
    // run that hangs or dies by a signal keeps exit code -1.
    const auto run = [](const QString& folder) {
        QProcess process;
        process.setChildProcessModifier([] {
            const rlimit limit{Limit, Limit};
            ::setrlimit(RLIMIT_AS, &limit);
        });
        process.start(QStringLiteral(VIALWRIGHT_REPORT_EXECUTABLE),
                      {"--dir", folder, "--seed", "1", "--count", "3"});
        Run result;
        if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
            result = {process.exitCode(), process.readAllStandardOutput(),
                      process.readAllStandardError()};
        return result;
    };
    const QTemporaryDir lists;
    QVERIFY(lists.isValid());
    // A trial under the same limit, made while the folder is still empty. It tells a machine where
    // the program can't even start from one where the large list is the cause, so it must come
    // before Colors.pot is written.
    if (run(lists.path()).exitCode != 0)
        QSKIP("this machine needs more address space than the limit to start the program");
    // One entry of 50,331,648 bytes without a line end. It is below the 64 MiB a list file may
    // have, so the file isn't refused for its size, but under the 80 MiB limit it leaves at most
    // 32 MiB for everything else.
    QVERIFY(WriteAll(lists.filePath("Colors.pot"), QByteArray(48 << 20, 'c')));
    const Run starved = run(lists.path());
    QCOMPARE(starved.exitCode, 1);
    QCOMPARE(starved.err, QByteArray("vialwright-report: out of memory\n"));
#endif
}

QTEST_GUILESS_MAIN(CliReportTest)
#include "tst_cli_report.moc"
