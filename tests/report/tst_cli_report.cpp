/*
 * Runs the report program as a child process and checks its exit code, the bytes on both output
 * streams and what it leaves on disk. A typical test writes list files into a temporary folder,
 * starts the program there or with --dir, and compares the output with literal UTF-8 bytes or with
 * the batch LibraryReport composes in this process from the same folder, seed and count. Tests
 * that need a broken environment start QProcess themselves, or go through RunWithMounts, and
 * change the child between fork and exec, so limits, closed descriptors and mounts do not touch
 * the test process. Expected exit codes are 0 for success, warnings included, 1 when the work
 * itself fails and 2 for bad arguments. Seeds are fixed throughout, so what a batch contains does
 * not vary from run to run.
 */
#include "catalogue/ListFolder.h"
#include "generation/Random.h"
#include "generation/Report.h"
#include "support/ReportProcess.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vialwright;
using namespace reportprocess;
using namespace testfiles;

namespace {

// Lists holding controls inside their entries (the reader trims them at either end): an escape
// sequence that would set the terminal's title, DEL, and
// 0x81, which decodes to the C1 control U+0081; 0x9B is the harmless U+203A.
void WriteHostileLists(const QString& folder)
{
    // One entry in each list, so that whatever the draws are, two potions differ only in their
    // number. QVERIFY returns from this helper alone: after a failed write the test is marked as
    // failed, but its caller goes on.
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
    // The first line is a heading, and entries start on the second. A negative weight is among
    // them on purpose, so that both the program and the library have to handle it alike.
    QVERIFY(
        WriteAll(folder + "/Types.pot",
                 "Name\xB7\tWeight\xB7\r\nEl\xE9xir\t5\r\nSleep\t3\r\nRare\t-1\r\nLore\t2\r\n"));
}

// The own lists with colours longer than the command line writes at once, between short ones.
void WriteLongLists(const QString& folder)
{
    // Must come first: it writes a Colors.pot of its own, which the write below then replaces,
    // while the other four lists stay.
    WriteOwnLists(folder);
    // 300,001 bytes in the list but 300,002 in the report, because 0xE9 becomes two bytes in
    // UTF-8. The long runs around it make a wrong offset after the conversion show.
    const QByteArray longColor = QByteArray(100'000, 'r') + "\xE9" + QByteArray(200'000, 's');
    QVERIFY(WriteAll(folder + "/Colors.pot",
                     "caf\xE9\r\n" + longColor + "\r\n\x80" + QByteArray(70'000, 'u') + "\r\n"));
}

// Everything in the folder, hidden files, sockets and links to nothing included.
QStringList Entries(const QString& folder)
{
    // Callers compare the whole listing with what they expect, so a temporary file left behind by
    // the program, even a hidden one, makes them fail.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// The same batch through the library, as the window would make it.
QByteArray LibraryReport(const QString& folder, quint32 seed, qint32 count)
{
    // The result of loading is dropped: loadProblemsAreWarnings comes here with a faulty list and
    // still needs the batch made from what could be read. A folder without lists gives the
    // built-in ones.
    Catalogue catalogue;
    (void)ListFolder(folder).LoadCatalogue(catalogue);
    // A fresh state for each call, so the result depends on the folder, the seed and the count
    // alone and not on earlier calls.
    RandomState state;
    SeedRandom(state, seed);
    return ComposeReport(catalogue, state, count);
}

// The exit code of a child that could not set up its view of the file system; the test then
// skips.
constexpr int NoMountNamespace = 125;

// A run whose child first takes a mount namespace of its own and sets it up with mount, so
// that a file system can fail in ways no user rights can make it fail.
Run RunWithMounts(const QStringList& arguments, const QString& workingDirectory,
                  const std::function<bool()>& mount)
{
    // Both callers look for NoMountNamespace before anything else and skip the test on it, since
    // making mounts normally takes root.
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    // Runs in the child after fork and before exec. The new namespace starts as a copy whose
    // mounts may still be shared with the parent's, so the whole tree is made private before mount
    // adds anything; otherwise the new mounts could spread to the system and outlive the test.
    // _exit leaves without running the exit handlers or flushing the buffers copied from the
    // parent.
    process.setChildProcessModifier([mount] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !mount())
            ::_exit(NoMountNamespace);
    });
    process.start(QStringLiteral(VIALWRIGHT_REPORT_EXECUTABLE), arguments);
    // A crash, a failed start or two minutes without an end give an empty Run, which lacks the
    // error text that both callers compare.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test: it fills the table of rows for the slot of the same name, which then runs once for each
// row.
class CliReportTest : public QObject
{
    Q_OBJECT

private slots:
    void listsInEveryLanguageInEveryFormat();
    void oddsColumnsByCharacters();
    void codePageByEnvironmentAndOption();
    void argumentErrors_data();
    void argumentErrors();
    void countErrors_data();
    void countErrors();
    void acceptedCounts_data();
    void acceptedCounts();
    void seededRunMatchesLibrary_data();
    void seededRunMatchesLibrary();
    void handWorkedBatch();
    void loadProblemsAreWarnings();
    void utf8TypesAreRead();
    void weightsEndBeforeTheFirstNonDigit_data();
    void weightsEndBeforeTheFirstNonDigit();
    void controlsReachOnlyAPipe();
    void warningsOnTerminalAreFiltered();
    void outputToNamedPipe();
    void outputToCharacterDevice();
    void outputRefused_data();
    void outputRefused();
    void help();
    void version();
    void failedWriteSaysWhy_data();
    void failedWriteSaysWhy();
    void closedStandardOutputSaysSo_data();
    void closedStandardOutputSaysSo();
    void outOfMemoryIsAReason();
    void folderBelowUnsearchableFolder();
    void outputOnReadOnlyFileSystem_data();
    void outputOnReadOnlyFileSystem();
    void outputFailingAtItsReplacement();

private:
    // Working directory of most runs, shared by all tests and removed with the test object. The
    // program reads lists from its current folder when no --dir is given, so a list file put here
    // would change the reports of other tests; lists belong in a folder of the test's own.
    QTemporaryDir m_dir;
};

namespace {

// Lists in Polish, Russian, Greek and with an emoji, each file in another encoding, as editors
// save them.
void WriteListsInEveryLanguage(const QString& folder)
{
    // The encoder puts the byte order mark before the first text it encodes, and that mark is what
    // tells this file from an 8-bit list.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QVERIFY(WriteAll(folder + "/Colors.pot",
                     utf16.encode(QStringLiteral("zielony\r\n\u043A\u0440\u0430\u0441\u043D\u044B\u0439\r\n"))));
    // UTF-8 without a mark. The middle dot (C2 B7) between the word and the emoji comes out as a
    // space in the report, as the expected odour in the test shows.
    QVERIFY(WriteAll(folder + "/Odors.pot", "s\xC5\x82odki\xC2\xB7\xF0\x9F\x8D\xAF\n"));
    // UTF-8 with a mark, EF BB BF, which must not become part of the entry.
    QVERIFY(WriteAll(folder + "/Appearances.pot", "\xEF\xBB\xBFm\xC4\x99tny\r\n"));
    // Windows-1250, as VIALWRIGHT_CODEPAGE=1250 names it: "żółty".
    QVERIFY(WriteAll(folder + "/Translucencies.pot", "\xBF\xF3\xB3ty\r\n"));
    // A single type, so that every potion has this name, with a space instead of a tab between the
    // columns.
    QVERIFY(WriteAll(folder + "/Types.pot",
                     "Name Weight\n\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 1\n"));
}

} // namespace

void CliReportTest::listsInEveryLanguageInEveryFormat()
{
    const QTemporaryDir lists;
    WriteListsInEveryLanguage(lists.path());
    // Whatever the encoding of a list, the report is UTF-8, so all expected texts are given as
    // UTF-8 bytes.
    const QByteArray omega = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1";
    const QByteArray odor = "s\xC5\x82odki \xF0\x9F\x8D\xAF";
    const QByteArrayList colors = {"zielony", "\xD0\xBA\xD1\x80\xD0\xB0\xD1\x81\xD0\xBD\xD1\x8B\xD0\xB9"};
    const QByteArray appearance = "m\xC4\x99tny";
    const QByteArray translucency = "\xC5\xBC\xC3\xB3\xC5\x82ty";
    for (const char* format : {"text", "tsv", "csv", "json", "jsonl", "markdown"}) {
        // The code page concerns only the translucencies: byte 0xBF is "ż" in Windows-1250 but "¿"
        // in Windows-1252. The other lists are recognised as Unicode and must come through
        // unchanged although the option is given.
        const Run run =
            RunReport({"--dir", lists.path(), "--code-page", "1250", "--seed", "11", "--count",
                       "6", "--format", format},
                      m_dir.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        for (const QByteArray& text : {omega, odor, appearance, translucency, colors[0], colors[1]})
            QVERIFY2(run.out.contains(text), format);
        // Only "json" is one document for the whole batch; JSON Lines holds one for each line and
        // would not parse as a whole.
        if (qstrcmp(format, "json") != 0)
            continue;
        // Output that does not parse gives an empty array here, and the size check below then
        // fails.
        const QJsonArray potions = QJsonDocument::fromJson(run.out).object()["potions"].toArray();
        QCOMPARE(potions.size(), 6);
        for (const QJsonValue& potion : potions) {
            // Equality, where the search above would also accept a name with a stray mark or blank
            // around it.
            QCOMPARE(potion["type"].toString().toUtf8(), omega);
            QVERIFY(colors.contains(potion["color"].toString().toUtf8()));
            QCOMPARE(potion["odor"].toString().toUtf8(), odor);
            QCOMPARE(potion["translucency"].toString().toUtf8(), translucency);
        }
    }
}

// The text table lines up names in Greek and with an emoji, which take more bytes than columns.
void CliReportTest::oddsColumnsByCharacters()
{
    const QTemporaryDir lists;
    // The names are 2, 11 and 8 columns wide but 2, 22 and 10 or more bytes long. Padding by bytes
    // would put the percent signs of the three rows in different places.
    QVERIFY(WriteAll(lists.filePath("Types.pot"),
                     "Name Weight\nab 1\n\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\xCE\xB1\xCE\xB1"
                     "\xCE\xB1\xCE\xB1\xCE\xB1\xCE\xB1 2\n\xF0\x9F\x8D\x84\xC2\xB7grzyb 3\n"));
    // --odds prints the table of types instead of a batch, so neither a seed nor a count is
    // needed.
    const Run run = RunReport({"--dir", lists.path(), "--odds"}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    // Decoded before measuring, so that positions count UTF-16 units and not bytes.
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n');
    // The emoji is two columns and two UTF-16 units, every other character one of each.
    qsizetype percentAt = -1;
    // Leaves out the first line and takes the four after it. There are three types, so the line
    // below them must carry a percent sign in the same column as well.
    for (const QString& line : lines.mid(1, 4)) {
        const qsizetype at = line.indexOf(u'%');
        QVERIFY2(at > 0, qPrintable(line));
        // The first row sets the column and the later ones are compared with it, so the test does
        // not depend on how wide the table is.
        if (percentAt < 0)
            percentAt = at;
        QCOMPARE(at, percentAt);
    }
}

// VIALWRIGHT_CODEPAGE names the code page of 8-bit lists, --code-page another; an unknown one is
// refused with those known.
void CliReportTest::codePageByEnvironmentAndOption()
{
    const QTemporaryDir lists;
    // "красный" in Windows-1251, which Windows-1252 reads as "êðàñíûé".
    QVERIFY(WriteAll(lists.filePath("Colors.pot"), "\xEA\xF0\xE0\xF1\xED\xFB\xE9\r\n"));
    // The same seven list bytes under the two code pages: 0xEA is "к" (D0 BA) in Windows-1251 and
    // "ê" (C3 AA) in Windows-1252. Either text in the report tells which page was used.
    const QByteArray russian = "\xD0\xBA\xD1\x80\xD0\xB0\xD1\x81\xD0\xBD\xD1\x8B\xD0\xB9";
    const QByteArray western = "\xC3\xAA\xC3\xB0\xC3\xA0\xC3\xB1\xC3\xAD\xC3\xBB\xC3\xA9";
    const QByteArray before = qgetenv("VIALWRIGHT_CODEPAGE");
    // Kept beside the value, because a variable that is set but empty has to be restored as empty
    // and not removed.
    const bool wasSet = qEnvironmentVariableIsSet("VIALWRIGHT_CODEPAGE");
    // A failed check returns from the test at once. Without the guard the changed variable would
    // stay in this process and be inherited by the programs that later tests start.
    const auto restore = qScopeGuard([&] {
        if (wasSet)
            qputenv("VIALWRIGHT_CODEPAGE", before);
        else
            qunsetenv("VIALWRIGHT_CODEPAGE");
    });
    // The list has one colour, so a single potion is enough to show how it was decoded.
    const QStringList seeded{"--dir", lists.path(), "--seed", "2", "--count", "1"};

    // With neither variable nor option, 8-bit lists are read as Windows-1252.
    qunsetenv("VIALWRIGHT_CODEPAGE");
    Run run = RunReport(seeded, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(western), run.out.constData());

    qputenv("VIALWRIGHT_CODEPAGE", "1251");
    run = RunReport(seeded, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QVERIFY2(run.out.contains(russian), run.out.constData());
    // The variable still names 1251 here, so the western text proves that the option goes before
    // it.
    run = RunReport(seeded + QStringList{"--code-page", "1252"}, m_dir.path());
    QVERIFY2(run.out.contains(western), run.out.constData());

    // A page that exists elsewhere but is not among those the program knows. Nothing may be
    // written to standard output, as a batch in the wrong letters would look like a good one.
    qputenv("VIALWRIGHT_CODEPAGE", "437");
    run = RunReport(seeded, m_dir.path());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    // 1250 and 1258 stand for the list of known pages that the message has to offer.
    QVERIFY2(run.err.contains("VIALWRIGHT_CODEPAGE names \"437\", which is not a code page") &&
                 run.err.contains("1250") && run.err.contains("1258"),
             run.err.constData());
    // An option that names a known one reads on regardless; one that does not is refused.
    run = RunReport(seeded + QStringList{"--code-page=windows-1251"}, m_dir.path());
    // The variable still holds the refused 437, and the name is given with its "windows-" prefix.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(russian), run.out.constData());
    // The same mistake gives exit code 2 as an option and 1 as a variable: only the first is an
    // error in the arguments.
    run = RunReport(seeded + QStringList{"--code-page", "65001"}, m_dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("--code-page names \"65001\""), run.err.constData());
}

void CliReportTest::argumentErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // what the message must name

    QTest::newRow("count without value") << QStringList{"--count"} << "'--count'";
    QTest::newRow("seed negative") << QStringList{"--seed", "-1"} << "'-1'";
    // 2^32, one more than the largest seed, 4294967295, which seededRunMatchesLibrary uses
    // successfully.
    QTest::newRow("seed above 32 bits") << QStringList{"--seed", "4294967296"} << "'4294967296'";
    // Seeds are decimal only; the prefix must not lead to reading the value as 16 or as 0.
    QTest::newRow("seed not a number") << QStringList{"--seed=0x10"} << "'0x10'";
    QTest::newRow("unknown long option") << QStringList{"--colour", "red"} << "'--colour'";
    QTest::newRow("unknown short option") << QStringList{"-n", "5"} << "'-n'";
    QTest::newRow("stray argument") << QStringList{"--count", "5", "extra"} << "'extra'";
    // A relative name, looked up from the working directory m_dir, where nothing of this name may
    // be created.
    QTest::newRow("missing folder") << QStringList{"--dir", "no-such-folder"} << "'no-such-folder'";
    // The file is made by argumentErrors before each run. It exists, so this row covers a path
    // that is there but is no folder.
    QTest::newRow("file for folder") << QStringList{"--dir", "a-file"} << "'a-file'";
    // An empty name must not quietly stand for the current folder.
    QTest::newRow("empty folder name") << QStringList{"--dir="} << "folder '' does not exist";
    QTest::newRow("a value after an option that takes none")
        << QStringList{"--odds=yes"} << "unknown option '--odds=yes'";
}

void CliReportTest::argumentErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);

    QVERIFY(m_dir.isValid());
    // Written for every row, though only one uses it. It stays in m_dir afterwards.
    QVERIFY(WriteAll(m_dir.filePath("a-file"), "x"));
    const Run run = RunReport(arguments, m_dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    // One newline, and that at the end: the message is a single line without usage text after it.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.endsWith('\n'));
    QVERIFY2(run.err.contains(named.toUtf8()), run.err.constData());
}

void CliReportTest::countErrors_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QByteArray>("message");

    // Every text that is not a count gets the same words, with the range: the window's own
    // wording for some of them names no range, which is no help on a command line.
    const auto notANumber = [](const char* name, const char* count) {
        // The text goes to the program and comes back quoted in the message, so for "5²" the UTF-8
        // bytes of the superscript are expected as well.
        QTest::newRow(name) << QString::fromUtf8(count)
                            << "vialwright-report: --count '" + QByteArray(count) +
                                   "' is not a whole number from -2147483648 to 2147483647\n";
    };
    notANumber("lone minus", "-");
    notANumber("two minus signs", "--5");
    notANumber("minus after the digits", "5-");
    notANumber("minus between digits", "1-2");
    // One above the largest 32-bit value, and in the next row one below the smallest. The limit
    // itself, -2147483648, is accepted, as acceptedCounts_data shows.
    notANumber("above 32 bits", "2147483648");
    notANumber("below 32 bits", "-2147483649");
    // Too large even for 64 bits, so a parser that first reads a wider integer and then checks the
    // range is tested too.
    notANumber("far above 32 bits", "99999999999999999999");
    notANumber("letters", "abc");
    notANumber("trailing letters", "12a");
    notANumber("plus sign", "+5");
    notANumber("decimal point", "1.5");
    notANumber("empty", "");
    notANumber("space before the digits", " 5");
    // U+0663 is a decimal digit to Unicode and to QChar::isDigit, yet a count takes only 0 to 9.
    notANumber("Arabic-Indic digit", "\u0663");
    notANumber("Latin-1 superscript two", "5\u00B2");
}

void CliReportTest::countErrors()
{
    QFETCH(QString, count);
    QFETCH(QByteArray, message);

    // The equals sign ties the text to the option even when it is empty or begins with minus
    // signs, so that it is judged as a count and not as another option.
    const Run run = RunReport({"--count=" + count}, m_dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err, message);
}

void CliReportTest::acceptedCounts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("lines");

    QTest::newRow("default") << QStringList{} << 10;
    // Zero and negative counts are valid and give an empty report with exit code 0, down to the
    // smallest 32-bit value.
    QTest::newRow("zero") << QStringList{"--count", "0"} << 0;
    QTest::newRow("negative") << QStringList{"--count", "-5"} << 0;
    QTest::newRow("smallest int") << QStringList{"--count", "-2147483648"} << 0;
    QTest::newRow("leading zeros") << QStringList{"--count", "007"} << 7;
    QTest::newRow("with equals sign") << QStringList{"--count=3"} << 3;
    // A repeated option is no error: 9 is dropped and 2 lines are written.
    QTest::newRow("last one wins") << QStringList{"--count", "9", "--count", "2"} << 2;
}

void CliReportTest::acceptedCounts()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, lines);

    // An empty folder as the current one, so the built-in lists are used.
    const QTemporaryDir empty;
    const Run run = RunReport(arguments + QStringList{"--seed", "1"}, empty.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // The text format writes one line for each potion, so counting newlines counts potions.
    QCOMPARE(run.out.count('\n'), lines);
    if (lines > 0)
        QVERIFY(run.out.startsWith("1\t: ") && run.out.endsWith(" appearance.\n"));
}

void CliReportTest::seededRunMatchesLibrary_data()
{
    QTest::addColumn<int>("lists"); // 0 built-in, 1 own, 2 own with long colours
    QTest::addColumn<bool>("byDirOption");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<qint32>("count");

    // This row and the next expect the same batch, once with the folder named and once with it as
    // the current folder.
    QTest::newRow("own lists, --dir") << 1 << true << 12345u << 300;
    QTest::newRow("own lists, current folder") << 1 << false << 12345u << 300;
    // The largest seed, 2^32 - 1, with enough lines that the program has to write many times.
    QTest::newRow("built-in lists, several writes") << 0 << true << 4294967295u << 150000;
    // Three colours, of 5, 300,002 and 70,003 bytes in UTF-8, spread over 400 potions come to tens
    // of megabytes, with single entries larger than one write.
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
    // The format is left at its default, text, which is what ComposeReport is compared with below.
    QStringList arguments{"--seed", QString::number(seed), "--count", QString::number(count)};
    if (byDirOption)
        arguments += {"--dir", folder.path()};

    // Without --dir the program has to find the lists in its working directory, so it is started
    // in the folder itself.
    const Run run = RunReport(arguments, byDirOption ? m_dir.path() : folder.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // Composed after the run from the same files, which the program must therefore have left as
    // they were.
    const QByteArray expected = LibraryReport(folder.path(), seed, count);
    QCOMPARE(run.out.count('\n'), count);
    QVERIFY(run.out == expected); // QCOMPARE would print megabytes
    // Program and library could agree and both be wrong, so the converted bytes are checked by
    // themselves: 0xE9 as C3 A9 and 0x80 as E2 82 AC.
    if (lists != 0)
        QVERIFY(run.out.contains("caf\xC3\xA9") && run.out.contains("\xE2\x82\xAC"));
    // The two-byte character lies deep inside a long entry and must arrive whole, with the text on
    // both sides of it.
    if (lists == 2)
        QVERIFY(run.out.contains(QByteArray(100'000, 'r') + "\xC3\xA9s"));
}

void CliReportTest::loadProblemsAreWarnings()
{
    const QTemporaryDir lists;
    QVERIFY(lists.isValid());
    // The weight "x" of the middle row has no digits, while the rows around it are good.
    QVERIFY(WriteAll(lists.filePath("Types.pot"),
                     "Name\xB7\tWeight\xB7\r\nGood\t5\r\nBad\tx\r\nMore\t3\r\n"));
    const Run run = RunReport({"--dir", lists.path(), "--seed", "8", "--count", "4"}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains("warning") && run.err.contains("Types.pot"), run.err.constData());
    // The faulty row costs a warning and nothing else: the batch is the one the library makes from
    // the same file, which ignores the same problem.
    QCOMPARE(run.out, LibraryReport(lists.path(), 8, 4));
    QCOMPARE(run.out.count('\n'), 4);
}

void CliReportTest::utf8TypesAreRead()
{
    const QTemporaryDir lists;
    QVERIFY(lists.isValid());
    // The potion types are read as the UTF-8 they are, without a word.
    QVERIFY(WriteAll(lists.filePath("Types.pot"), "Name Weight\ncaf\xC3\xA9 5\n"));
    const Run run = RunReport({"--dir", lists.path(), "--seed", "3", "--count", "2"}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // The only type must head both lines. Read as Windows-1252, its last letter would come out as
    // two characters, "Ã©", and the count would be 0.
    QCOMPARE(run.out.count("\t: caf\xC3\xA9\t"), 2);
}

void CliReportTest::weightsEndBeforeTheFirstNonDigit_data()
{
    QTest::addColumn<QByteArray>("types");
    QTest::addColumn<QByteArray>("warning");

    QTest::newRow("letters after the digits")
        << QByteArray("A\xB7\t5B\xB7\t3")
        << QByteArray("Types.pot:2: the weight of \"A\" is read as 5 from \"5B\"; "
                      "\"B\" is taken as the next name\n");
    // The sign and the zeros belong to the number, so "+007" is 7, while the message quotes the
    // text as it stood.
    QTest::newRow("a sign, leading zeros and a name after them")
        << QByteArray("A\xB7\t+007B\xB7\t4")
        << QByteArray("Types.pot:2: the weight of \"A\" is read as 7 from \"+007B\"; "
                      "\"B\" is taken as the next name\n");
}

void CliReportTest::weightsEndBeforeTheFirstNonDigit()
{
    QFETCH(QByteArray, types);
    QFETCH(QByteArray, warning);

    const QTemporaryDir lists;
    QVERIFY(lists.isValid());
    QVERIFY(WriteAll(lists.filePath("Types.pot"), "Name\xB7\tWeight\xB7\r\n" + types));
    const Run run =
        RunReport({"--dir", lists.path(), "--seed", "3", "--count", "40"}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    // Only the end is compared, as the start of the message is not what this test is about.
    QVERIFY2(run.err.endsWith(warning), run.err.constData());
    // Both types are in the catalogue, and a batch this long draws each of them.
    QVERIFY2(run.out.contains("\t: A\t") && run.out.contains("\t: B\t"), run.out.constData());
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
    // An empty file is not a missing one: it means no appearances at all, not the built-in list.
    QVERIFY(WriteAll(lists.filePath("Appearances.pot"), ""));
    QVERIFY(WriteAll(lists.filePath("Translucencies.pot"), "clear\r\ncloudy\r\nmurky\r\n"));
    // The negative weight counts in the total: 2 + 1 - 1 + 2 = 4.
    QVERIFY(
        WriteAll(lists.filePath("Types.pot"),
                 "Name\xB7\tWeight\xB7\r\n\xC9lixir\t2\r\nSleep\t1\r\nRare\t-1\r\nLore\t2\r\n"));

    const Run run = RunReport({"--dir", lists.path(), "--seed", "1", "--count", "5"}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // The empty appearance leaves ", ," in each line. Five potions use 20 draws, four each; one
    // draw more or less for any potion would shift those of all that follow, so the later lines
    // also check the order and number of draws.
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
    // What the lists hold, as UTF-8: 0x81 becomes the two bytes C2 81 and 0x9B becomes E2 80 BA.
    const QByteArray line =
        "\t: Heal\tdark\x1B]0;owned\x07red-colored, \x7F\xC2\x81odd odor/taste, "
        "\xE2\x80\xBA, clear appearance.\n";
    const QByteArray fffd = "\xEF\xBF\xBD";
    // Each control turns into one U+FFFD: ESC, BEL, DEL and U+0081, the last although it is two
    // bytes long. The printable rest of the sequence, "]0;owned", stays readable, and U+203A is
    // left alone.
    const QByteArray shown = "\t: Heal\tdark" + fffd + "]0;owned" + fffd + "red-colored, " + fffd +
                             fffd + "odd odor/taste, \xE2\x80\xBA, clear appearance.\n";

    // A pipe gets the exact bytes, since a program reading them may need the entries as they are.
    const Run piped = RunReport(arguments, m_dir.path());
    QCOMPARE(piped.exitCode, 0);
    QCOMPARE(piped.out, "1" + line + "2" + line);

    const Run onTerminal = RunOnTerminal(arguments, m_dir.path());
    QCOMPARE(onTerminal.exitCode, 0);
    QCOMPARE(onTerminal.err, QByteArray());
    QCOMPARE(onTerminal.out, "1" + shown + "2" + shown);

    // The terminal is now reached through --output, and the same filter has to apply as for
    // standard output.
    const Run named = RunOnTerminal(arguments, m_dir.path(), OnTerminal::NamedByOutputOption);
    QCOMPARE(named.exitCode, 0);
    QCOMPARE(named.err, QByteArray());
    QCOMPARE(named.out, "1" + shown + "2" + shown);
}

void CliReportTest::warningsOnTerminalAreFiltered()
{
    // A name setting the terminal's title and a weight clearing the screen, both quoted by
    // the warning about the weight.
    const QTemporaryDir lists;
    QVERIFY(lists.isValid());
    // The literal is split after \x07 because a hexadecimal escape takes in every hex digit that
    // follows, and the "e" of "er" is one.
    QVERIFY(WriteAll(lists.filePath("Types.pot"), "Name\xB7\tWeight\xB7\r\nHeal\x1B]0;owned\x07"
                                                  "er\tx\x1B[2J\r\n"));
    const QStringList arguments{"--dir", lists.path(), "--seed", "3", "--count", "1"};
    const QByteArray fffd = "\xEF\xBF\xBD";

    // Standard error goes to a pipe here, so the warning must quote the name and the weight
    // unchanged.
    const Run piped = RunReport(arguments, m_dir.path());
    QCOMPARE(piped.exitCode, 0);
    QVERIFY2(piped.err.contains("\"Heal\x1B]0;owned\x07"
                                "er\" is \"x\x1B[2J\""),
             piped.err.constData());

    // Only standard error is a terminal in this run. The report still goes elsewhere and must
    // equal that of the piped run.
    const Run onTerminal = RunOnTerminal(arguments, m_dir.path(), OnTerminal::Errors);
    QCOMPARE(onTerminal.exitCode, 0);
    QCOMPARE(onTerminal.out, piped.out);
    QVERIFY2(onTerminal.err.startsWith("vialwright-report: warning: "), onTerminal.err.constData());
    QVERIFY2(onTerminal.err.contains("\"Heal" + fffd + "]0;owned" + fffd + "er\" is \"x" + fffd +
                                     "[2J\""),
             onTerminal.err.constData());
    // Checked over the whole error output, so a control quoted a second time in another place
    // would be found too.
    QVERIFY(!onTerminal.err.contains('\x1B') && !onTerminal.err.contains('\x07'));
}

void CliReportTest::outputToNamedPipe()
{
    // The reader is there before the program comes, so that its open does not wait, and the
    // report is small enough for the pipe to hold it all until the program has ended.
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pipe = dir.filePath("batch");
    const QByteArray native = QFile::encodeName(pipe);
    QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    // O_NONBLOCK lets the open succeed although nobody has the pipe open for writing yet, and
    // O_CLOEXEC keeps the child from inheriting this end.
    const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    const QStringList arguments{"--seed", "6", "--count", "40"};
    // RunReport returns only when the program has ended, and nothing is read before that. A count
    // large enough to fill the pipe would leave the program waiting for a reader until the run
    // times out.
    const Run run = RunReport(arguments + QStringList{"--output", pipe}, m_dir.path());
    QByteArray got;
    char buffer[4096];
    // The writer is gone by now, so read gives the remaining bytes and then 0 instead of reporting
    // that it would have to wait.
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
        got.append(buffer, n);
    ::close(reader);

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QVERIFY(run.out.isEmpty());
    QCOMPARE(got.count('\n'), 40);
    // The same seed and count on standard output must give the same bytes.
    QCOMPARE(got, RunReport(arguments, m_dir.path()).out);
    // lstat looks at the name itself: a program that wrote a temporary file and renamed it over
    // the pipe would leave a regular file here.
    struct stat info = {};
    QCOMPARE(::lstat(native.constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    QCOMPARE(Entries(dir.path()), QStringList{"batch"});
}

void CliReportTest::outputToCharacterDevice()
{
    // A null device of the test's own where it may make one, so that a program that put a
    // file in its place would not take the system's with it.
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString device = dir.filePath("null");
    QByteArray native = QFile::encodeName(device);
    // Making a device node takes privileges, and even then the node may not be writable, hence
    // both conditions. Device 1, 3 is the null device on Linux.
    const bool own = ::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                     ::access(native.constData(), W_OK) == 0;
    // Without those rights the system's null device serves, and the checks below are the same.
    if (!own) {
        device = QStringLiteral("/dev/null");
        native = QFile::encodeName(device);
    }
    struct stat before = {};
    QCOMPARE(::stat(native.constData(), &before), 0);
    QVERIFY(S_ISCHR(before.st_mode));

    const Run run = RunReport({"--seed", "2", "--count", "5000", "--output", device}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QVERIFY(run.out.isEmpty());
    struct stat after = {};
    // lstat, so that a link put in place of the device would show as well.
    QCOMPARE(::lstat(native.constData(), &after), 0);
    QVERIFY(S_ISCHR(after.st_mode));
    // The same inode as before means the node was written to and not removed and made again.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_rdev, before.st_rdev);
    // Only the test's own folder can be listed for leftovers; what is in /dev is not for this test
    // to say.
    if (own)
        QCOMPARE(Entries(dir.path()), QStringList{"null"});
}

void CliReportTest::outputRefused_data()
{
    // Names the kind of thing the test puts at the output path, and the reason expected at the end
    // of the message.
    QTest::addColumn<QString>("thing");
    QTest::addColumn<QByteArray>("reason");

    QTest::newRow("a folder") << "folder" << QByteArray("it is a folder");
    QTest::newRow("a socket") << "socket" << QByteArray("it is a socket");
    QTest::newRow("a link to nothing")
        << "dangling" << QByteArray("a symbolic link to nothing: No such file or directory");
    QTest::newRow("a link to itself") << "loop" << QByteArray("Too many levels of symbolic links");
}

void CliReportTest::outputRefused()
{
    QFETCH(QString, thing);
    QFETCH(QByteArray, reason);

    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("batch");
    const QByteArray native = QFile::encodeName(path);
    if (thing == QStringLiteral("folder")) {
        QVERIFY(QDir(dir.path()).mkdir("batch"));
    } else if (thing == QStringLiteral("socket")) {
        // Zeroed, so the path copied in without its terminator is still terminated; the length
        // check below leaves room for that last zero.
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(native.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(socket >= 0);
        // Binding creates the socket's file, which stays after the descriptor is closed. The
        // result is checked only after the close, so that a failure leaks no descriptor.
        const int bound =
            ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::close(socket);
        QCOMPARE(bound, 0);
    } else {
        // A file made through the link would appear beside it as "missing".
        QVERIFY(QFile::link(thing == QStringLiteral("loop") ? QStringLiteral("batch")
                                                            : QStringLiteral("missing"),
                            path));
    }
    // lstat, because for the two links stat would fail, or look beyond the link that has to
    // survive.
    struct stat before = {};
    QCOMPARE(::lstat(native.constData(), &before), 0);

    const Run run = RunReport({"--seed", "1", "--count", "3", "--output", path}, m_dir.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    // The complete message is compared, so the path must be quoted as given and not as the target
    // of the link.
    QCOMPARE(run.err, "vialwright-report: cannot write '" + native + "': " + reason + '\n');
    struct stat after = {};
    QCOMPARE(::lstat(native.constData(), &after), 0);
    // Still the same object of the same kind, and nothing beside it: neither a temporary file nor
    // a target made through the link.
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(Entries(dir.path()), QStringList{"batch"});
}

void CliReportTest::help()
{
    const Run run = RunReport({"--help"}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    for (const char* option : {"--count", "--seed", "--dir", "--help", "--version"})
        QVERIFY(run.out.contains(option));
    // Has to agree with the default row of acceptedCounts_data, which expects 10 lines.
    QVERIFY(run.out.contains("default 10;"));
}

void CliReportTest::version()
{
    const Run run = RunReport({"--version"}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // The number is written out, so it has to be changed here together with the program's version.
    QCOMPARE(run.out, QByteArray("vialwright-report 1.2.0\n"));
}

void CliReportTest::failedWriteSaysWhy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("what");
    // Where the output goes: the full device, or a file in a folder of its own under a file
    // size limit, by redirection or by --output.
    QTest::addColumn<QString>("target");
    // The largest file the program may write; a negative value sets no limit.
    QTest::addColumn<qint64>("limit"); // bytes

    // Linux's device on which every write fails for want of space, while opening it succeeds.
    const QString full = QStringLiteral("/dev/full");
    const qint64 none = -1;
    QTest::newRow("help") << QStringList{"--help"} << QByteArray("help") << full << none;
    QTest::newRow("version") << QStringList{"--version"} << QByteArray("version") << full << none;
    // Three lines and, in the next row, 100,000: the failure has to be noticed both at the end of
    // a short output and in the course of a long one.
    QTest::newRow("short report") << QStringList{"--count", "3"} << QByteArray("report") << full
                                  << none;
    QTest::newRow("long report") << QStringList{"--count", "100000"} << QByteArray("report") << full
                                 << none;
    // A report of about 8 MB meets the limit early, in the middle of a write.
    QTest::newRow("redirected past the file size limit")
        << QStringList{"--count", "100000"} << QByteArray("report") << QStringLiteral("stdout")
        << qint64(64) * 1024;
    QTest::newRow("--output past the file size limit")
        << QStringList{"--count", "100000"} << QByteArray("report") << QStringLiteral("--output")
        << qint64(64) * 1024;
    // About 2 kB, all of it written at the end, in one block.
    const QStringList small{"--count", "10", "--format", "json"};
    // With a limit of 0 not even the first byte can be written.
    QTest::newRow("--output, a small report, no room at all")
        << small << QByteArray("report") << QStringLiteral("--output") << qint64(0);
    // The kernel takes the first 1024 bytes and reports a short write; the error comes only when
    // the program tries to write the rest. A program that took the short write for success would
    // leave half a report.
    QTest::newRow("--output, a small report past 1 kB")
        << small << QByteArray("report") << QStringLiteral("--output") << qint64(1024);
}

void CliReportTest::failedWriteSaysWhy()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, what);
    QFETCH(QString, target);
    QFETCH(qint64, limit);

    const QTemporaryDir empty;
    const QTemporaryDir written;
    QVERIFY(written.isValid());
    const QString file = written.filePath(QStringLiteral("batch.txt"));
    const QByteArray old = "an older batch\n";
    QProcess process;
    process.setWorkingDirectory(empty.path());
    // Set in the child between fork and exec, so the test can still write its own files. Soft and
    // hard limit are equal, which keeps the program from simply raising it. Standard error is a
    // pipe and not subject to the limit.
    if (limit >= 0) {
        process.setChildProcessModifier([limit] {
            const rlimit bound{rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_FSIZE, &bound);
        });
    }
    if (target == QStringLiteral("/dev/full")) {
        process.setStandardOutputFile(target);
    } else if (target == QStringLiteral("stdout")) {
        process.setStandardOutputFile(file);
    } else {
        // The older file has to be there before the program starts, as its survival is checked at
        // the end.
        QVERIFY(WriteAll(file, old));
        arguments += {"--output", file};
    }
    process.start(QStringLiteral(VIALWRIGHT_REPORT_EXECUTABLE), arguments);
    QVERIFY(process.waitForFinished(120000));
    // Going past the size limit also raises SIGXFSZ, which ends a process by default. A normal
    // exit shows that the program got as far as reporting the error.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QByteArray err = process.readAllStandardError();
    QCOMPARE(err.count('\n'), 1);
    // The fixed words, the colon with its space and the newline take 39 bytes besides what, so
    // more than 40 means that a reason of at least two characters follows.
    QVERIFY2(err.startsWith("vialwright-report: cannot write the " + what + ": ") &&
                 err.size() > what.size() + 40,
             err.constData());
    if (target == QStringLiteral("/dev/full"))
        return;
    // The device leaves no file to look at, so from here on only the runs with a size limit
    // remain.
    QVERIFY2(err.contains(std::strerror(EFBIG)), err.constData());
    // The file --output names is replaced only once complete, and its temporary copy is gone.
    QCOMPARE(QDir(written.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"batch.txt"});
    // A redirected file is written directly and keeps the part that fitted, so only --output
    // promises the old content.
    if (target == QStringLiteral("--output"))
        QCOMPARE(ReadAll(file), old);
}

void CliReportTest::outOfMemoryIsAReason()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer needs far more address space than the limit leaves");
#else
    // Room to start and make a report from small lists, but not to read a 48 MB colour.
    constexpr rlim_t Limit = rlim_t(80) << 20;
    // Starts the program under the limit. It is used twice, first to find out whether the limit is
    // bearable at all and then with the large list, so the two runs differ only in that list.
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
    // The folder is still empty, so this run uses the built-in lists. If even that fails, a
    // failure with the large list would prove nothing.
    if (run(lists.path()).exitCode != 0)
        QSKIP("this machine needs more address space than the limit to start the program");
    // 48 MB fits below the limit of 80 MB once, but a second copy would bring it to 96 MB.
    QVERIFY(WriteAll(lists.filePath("Colors.pot"), QByteArray(48 << 20, 'c')));
    const Run starved = run(lists.path());
    // An orderly exit with one plain line, not a crash from an allocation that failed.
    QCOMPARE(starved.exitCode, 1);
    QCOMPARE(starved.err, QByteArray("vialwright-report: out of memory\n"));
#endif
}

void CliReportTest::folderBelowUnsearchableFolder()
{
    // Root may search any folder, so as root the program runs as the user nobody, for whom
    // the test's temporary folder cannot be searched either.
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("locked/lists"));
    const QString locked = dir.filePath("locked");
    const QString lists = dir.filePath("locked/lists");
    // Without the right to search "locked", looking up "lists" fails with "permission denied"
    // although it exists, and the message must not call it missing.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    // The temporary folder can only be cleared once its owner has the rights back. The guard is
    // declared after dir and so runs before dir is removed, on an early return too.
    const auto restore = qScopeGuard([&locked] {
        (void)QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner);
    });

    QProcess process;
    // Groups first, then the group, then the user: once the user is changed the process may no
    // longer change the others. A run without root keeps its own user, whom the locked folder
    // stops already.
    process.setChildProcessModifier([] {
        constexpr uid_t Nobody = 65534;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            ::_exit(NoMountNamespace);
    });
    process.start(QStringLiteral(VIALWRIGHT_REPORT_EXECUTABLE), {"--dir", lists});
    // The program file may itself lie below a folder that nobody cannot search. Exec then fails,
    // which says nothing about the program.
    if (!process.waitForFinished(120000) && process.error() == QProcess::FailedToStart)
        QSKIP("the user nobody cannot run the program from where it was built");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // The code for a failed mount setup serves here for a failed change of user; the program's own
    // codes in these tests are 0, 1 and 2.
    if (process.exitCode() == NoMountNamespace)
        QSKIP("cannot become the user nobody");
    // An unreadable folder counts as an error in the arguments, like a missing one.
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QCOMPARE(process.readAllStandardError(), "vialwright-report: folder '" +
                                                 QFile::encodeName(lists) +
                                                 "' cannot be read (Permission denied)\n");
}

void CliReportTest::outputOnReadOnlyFileSystem_data()
{
    // With a file there the program would replace it, without one it would create it; both must
    // fail with the same message.
    QTest::addColumn<bool>("fileThere");

    QTest::newRow("a file to replace") << true;
    QTest::newRow("a new file") << false;
}

void CliReportTest::outputOnReadOnlyFileSystem()
{
    QFETCH(bool, fileThere);

    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("batch.txt");
    if (fileThere)
        QVERIFY(WriteAll(file, "an older batch\n"));
    const QByteArray folder = QFile::encodeName(dir.path());
    // Two steps, because Linux ignores the read-only flag when a bind mount is made and takes it
    // only on a remount. The folder is bound to itself, so its path stays the same for the child.
    const Run run = RunWithMounts({"--seed", "1", "--output", file}, m_dir.path(), [folder] {
        return ::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) == 0 &&
               ::mount(nullptr, folder.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                       nullptr) == 0;
    });
    if (run.exitCode == NoMountNamespace)
        QSKIP("needs a mount namespace of its own (root)");
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    // The message names the file, as in outputRefused: the output could not even be begun. A
    // failure after that speaks of "the report" instead.
    QCOMPARE(run.err, "vialwright-report: cannot write '" + QFile::encodeName(file) +
                          "': " + std::strerror(EROFS) + '\n');
    // Listed from outside the child's namespace, where the folder is writable as before; nothing
    // was added or taken away.
    QCOMPARE(Entries(dir.path()), fileThere ? QStringList{"batch.txt"} : QStringList());
}

void CliReportTest::outputFailingAtItsReplacement()
{
    // Every byte of the report is written, and only the last step, the rename over the file,
    // fails: a file that is a mount point cannot be replaced.
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("batch.txt");
    const QByteArray old = "an older batch\n";
    QVERIFY(WriteAll(file, old));
    const QByteArray native = QFile::encodeName(file);
    const Run run =
        RunWithMounts({"--seed", "1", "--count", "5000", "--output", file}, m_dir.path(), [native] {
            // Binding the file to itself makes it a mount point in the child's namespace, while
            // its folder stays writable for the temporary copy.
            return ::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) == 0;
        });
    if (run.exitCode == NoMountNamespace)
        QSKIP("needs a mount namespace of its own (root)");
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    // Linux answers a rename over a mount point with EBUSY, and that reason has to reach the user
    // although all the writing went well.
    QCOMPARE(run.err, QByteArray("vialwright-report: cannot write the report: ") +
                          std::strerror(EBUSY) + '\n');
    // The older batch is untouched, and the finished temporary copy has been removed and not left
    // beside it.
    QCOMPARE(ReadAll(file), old);
    QCOMPARE(Entries(dir.path()), QStringList{"batch.txt"});
}

void CliReportTest::closedStandardOutputSaysSo_data()
{
    // Three kinds of output, each of which has to be named by its own word in the message.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("what");
    QTest::newRow("report") << QStringList{"--count", "3"} << QByteArray("report");
    QTest::newRow("help") << QStringList{"--help"} << QByteArray("help");
    QTest::newRow("odds") << QStringList{"--odds"} << QByteArray("odds");
}

// Started with standard output closed (`vialwright-report >&-`): the report is not lost
// without a word, and the reason is not a descriptor that something else took meanwhile.
void CliReportTest::closedStandardOutputSaysSo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, what);
    const QTemporaryDir empty;
    QProcess process;
    process.setWorkingDirectory(empty.path());
    // Closes the descriptor in the child just before exec, after QProcess has connected it, so the
    // program starts with number 1 free and the next file it opens could get that number.
    process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    process.start(QStringLiteral(VIALWRIGHT_REPORT_EXECUTABLE), arguments);
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // The whole text is compared, so a general system error such as "Bad file descriptor" would
    // not do as the reason.
    QCOMPARE(process.readAllStandardError(),
             "vialwright-report: cannot write the " + what + ": standard output is closed\n");
    QCOMPARE(process.exitCode(), 1);
}

// Supplies main with a QCoreApplication, so the tests run without a display. The class is declared
// in this source file, which is why the moc output has to be included after it.
QTEST_GUILESS_MAIN(CliReportTest)
#include "tst_cli_report.moc"
