/*
 * Runs the report program as a child process and holds its output, exit code and messages against
 * what the library makes of the same lists, seed and count. initTestCase writes one set of lists
 * that are hard to escape, which most tests share; tests that write output files use a temporary
 * folder of their own. Standard output is compared with the library, and files written through
 * --output are then compared with standard output. A good run ends with 0, a usage error with 2
 * and a failed write with 1, both failures with a single line of message.
 */
#include "catalogue/ListFolder.h"
#include "generation/OddsFormats.h"
#include "generation/PotionFormats.h"
#include "generation/Random.h"
#include "generation/Report.h"
#include "support/ReportProcess.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

using namespace vialwright;
using namespace reportprocess;
using namespace testfiles;

namespace {

// Lists whose texts the field formats must escape: commas, quotes, a '|' (a line break in the
// window), backslashes, letters beyond ASCII and bytes whose UTF-8 is three bytes long.
void WriteOwnLists(const QString& folder)
{
    QVERIFY(WriteAll(folder + "/Colors.pot", ListEntry("caf\xE9 au lait") + ListEntry("red, dark") +
                                                 ListEntry("\x80uro") + ListEntry("\"quoted\"")));
    QVERIFY(WriteAll(folder + "/Odors.pot", "sweet|then\xB7sour\r\nback\\slash\r\nplain\r\n"));
    QVERIFY(WriteAll(folder + "/Appearances.pot", "bubbling\r\n\x9F\r\na|b|c\r\n"));
    QVERIFY(WriteAll(folder + "/Translucencies.pot", "cloudy\r\nclear\r\n"));
    QVERIFY(WriteAll(
        folder + "/Types.pot",
        TypesFile({"El\xE9xir, \"grand\"", "Sleep", "Never", "Lore|of old"}, {5, 3, -1, 2})));
}

// The same through the library, for the lists in folder.
Catalogue LoadedLists(const QString& folder)
{
    // The result of loading is set aside: the long-entry rows pass a folder where only Colors.pot
    // was written.
    Catalogue catalogue;
    (void)ListFolder(folder).LoadCatalogue(catalogue);
    return catalogue;
}

// Composes the report in pieces of about a megabyte. bytes is not cleared between calls, so each
// piece is added behind the last and the loop ends with the whole report. The state must be seeded
// before the report draws from it; the seed is also passed as a number, which the JSON root shows.
QByteArray LibraryFormatted(const QString& folder, quint32 seed, qint32 count, ReportFormat format)
{
    const Catalogue catalogue = LoadedLists(folder);
    RandomState state;
    SeedRandom(state, seed);
    FormattedReport report(catalogue, state, count, format, seed);
    QByteArray bytes;
    while (!report.atEnd())
        report.composePieceOfBytes(bytes, 1 << 20);
    return bytes;
}

} // namespace

class CliFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void jsonTextIsTheTextReport();
    void formatsMatchLibrary_data();
    void formatsMatchLibrary();
    void oddsMatchLibrary_data();
    void oddsMatchLibrary();
    void usageErrors_data();
    void usageErrors();
    void outputReplacesFile_data();
    void outputReplacesFile();
    void outputFailureKeepsFile_data();
    void outputFailureKeepsFile();
    void fileNameChoosesFormat_data();
    void fileNameChoosesFormat();
    void csvOpensInPython();
    void helpShowsEveryFormat();

private:
    QTemporaryDir m_lists;
};

void CliFormatsTest::initTestCase()
{
    QVERIFY(m_lists.isValid());
    WriteOwnLists(m_lists.path());
}

// Ties the two formats together without the library: each potion's "text" in the JSON, followed by
// a line feed, must give the text report byte for byte. Both runs share seed 4242 and count 2500,
// so they draw the same potions.
void CliFormatsTest::jsonTextIsTheTextReport()
{
    const QStringList common{"--dir", m_lists.path(), "--seed", "4242", "--count", "2500"};
    const Run text = RunReport(common, m_lists.path());
    const Run json = RunReport(common + QStringList{"--format", "json"}, m_lists.path());
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(json.err, QByteArray());

    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(json.out, &error).object();
    // Checked before any value is read, since a failed parse gives an empty object and the later
    // comparisons would then fail for a misleading reason.
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(root.value("seed").toInteger(), 4242);
    QCOMPARE(root.value("count").toInteger(), 2500);
    QString lines;
    for (const QJsonValue potion : root.value("potions").toArray())
        lines += potion.toObject().value("text").toString() + u'\n';
    QVERIFY(lines.toUtf8() == text.out);
    // Makes sure the batch really held letters beyond ASCII: 0xE9 comes out as two bytes, C3 A9,
    // and 0x80 as three, E2 82 AC.
    QVERIFY(text.out.contains("caf\xC3\xA9 au lait") && text.out.contains("\xE2\x82\xAC"));
}

void CliFormatsTest::formatsMatchLibrary_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::addColumn<qint32>("count");
    QTest::addColumn<bool>("longEntry"); // a color of a megabyte: potions larger than a piece

    QTest::newRow("tsv") << "tsv" << int(ReportFormat::Tsv) << 300 << false;
    QTest::newRow("csv") << "csv" << int(ReportFormat::Csv) << 300 << false;
    QTest::newRow("jsonl") << "jsonl" << int(ReportFormat::Jsonl) << 300 << false;
    QTest::newRow("markdown") << "markdown" << int(ReportFormat::Markdown) << 300 << false;
    // Larger than one piece of 1 << 20 bytes as soon as a potion takes 18 bytes, so the joins
    // between pieces are covered.
    QTest::newRow("json, many pieces") << "json" << int(ReportFormat::Json) << 60000 << false;
    // A negative count is no usage error: the run must end with 0 and give the same bytes as the
    // library does for -4.
    QTest::newRow("json, no potions") << "json" << int(ReportFormat::Json) << -4 << false;
    QTest::newRow("json, potions in parts") << "json" << int(ReportFormat::Json) << 40 << true;
    QTest::newRow("csv, potions in parts") << "csv" << int(ReportFormat::Csv) << 40 << true;
}

void CliFormatsTest::formatsMatchLibrary()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QFETCH(qint32, count);
    QFETCH(bool, longEntry);

    QTemporaryDir longLists;
    QString folder = m_lists.path();
    if (longEntry) {
        folder = longLists.path();
        // The long color is all quotes, each of which takes two bytes once escaped in CSV or JSON,
        // so a single field grows to 2 MiB and cannot fit in one piece.
        QVERIFY(WriteAll(folder + "/Colors.pot",
                         ListEntry("red") + QByteArray(1 << 20, '"') + "\r\n" + ListEntry("blue")));
    }
    // No --dir here: the program reads the lists of the folder it runs in. The format is given
    // with an equals sign, where other tests give it as a separate argument.
    const Run run =
        RunReport({"--format=" + name, "--seed", "31", "--count", QString::number(count)}, folder);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QVERIFY(run.out == LibraryFormatted(folder, 31, count, ReportFormat(format)));
    // The shift binds tighter than the comparison, so this is 10 MiB. Five potions of the long
    // color at 2 MiB each already pass it, which shows that the long entry was really drawn.
    if (longEntry)
        QVERIFY(run.out.size() > 10 << 20);
}

void CliFormatsTest::oddsMatchLibrary_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("format");

    QTest::newRow("text by default") << QStringList{} << int(ReportFormat::Text);
    // CSV and JsonL are written in mixed case on purpose: the name of a format is matched in any
    // case.
    const QList<QPair<const char*, ReportFormat>> formats = {{"tsv", ReportFormat::Tsv},
                                                             {"CSV", ReportFormat::Csv},
                                                             {"json", ReportFormat::Json},
                                                             {"JsonL", ReportFormat::Jsonl},
                                                             {"markdown", ReportFormat::Markdown}};
    for (const auto& [name, format] : formats)
        QTest::addRow("%s", name) << QStringList{"--format", name} << int(format);
}

// Odds follow from the lists alone, with no seed or count, so the program and the library must
// agree to the byte.
void CliFormatsTest::oddsMatchLibrary()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, format);

    const Run run = RunReport(QStringList{"--odds"} + arguments, m_lists.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const Catalogue catalogue = LoadedLists(m_lists.path());
    QCOMPARE(run.out, FormatOdds(catalogue, ComputeOdds(catalogue), ReportFormat(format)));
}

void CliFormatsTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    // What the message has to mention, so that the user learns which argument was refused.
    QTest::addColumn<QString>("named");

    QTest::newRow("unknown format") << QStringList{"--format", "xml"} << "'xml'";
    QTest::newRow("empty format") << QStringList{"--format="} << "--format";
    QTest::newRow("format without value") << QStringList{"--format"} << "--format";
    // Odds go with neither a count nor a seed, and the order of the arguments must not matter, so
    // each pair is tried both ways round.
    QTest::newRow("odds with count") << QStringList{"--odds", "--count", "5"} << "--odds";
    QTest::newRow("count before odds") << QStringList{"--count=5", "--odds"} << "--count";
    QTest::newRow("odds with seed") << QStringList{"--odds", "--seed", "5"} << "--seed";
    QTest::newRow("seed before odds")
        << QStringList{"--seed=5", "--format", "csv", "--odds"} << "--seed";
    QTest::newRow("output without value") << QStringList{"--output"} << "--output";
    QTest::newRow("empty output") << QStringList{"--output="} << "--output";
    // A sheet has 1048576 rows and the heading takes one, which leaves 1048575 for potions. This
    // count is one too many, and the message must give the limit.
    QTest::newRow("xlsx, more potions than a sheet holds")
        << QStringList{"--format", "xlsx", "--count", "1048576", "--output", "batch.xlsx"}
        << "1048575";
}

void CliFormatsTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);

    const QTemporaryDir folder;
    const Run run = RunReport(arguments, folder.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains(named.toUtf8()), run.err.constData());
    // The folder was empty before the run, so a refused command must not have created its output
    // file, batch.xlsx included.
    QCOMPARE(FileNamesIn(folder.path()), QStringList());
}

void CliFormatsTest::outputReplacesFile_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("text") << QStringList{"--count", "3000", "--seed", "8"};
    QTest::newRow("csv") << QStringList{"--count", "3000", "--seed", "8", "--format", "csv"};
    QTest::newRow("odds") << QStringList{"--odds", "--format", "json"};
}

void CliFormatsTest::outputReplacesFile()
{
    QFETCH(QStringList, arguments);

    const QTemporaryDir folder;
    const QString file = folder.filePath("batch.out");
    // The file starts with other text, so output that was added behind it instead of replacing it
    // would show in the comparison.
    QVERIFY(WriteAll(file, "an older batch\n"));
    const QStringList common = arguments + QStringList{"--dir", m_lists.path()};

    const Run toFile = RunReport(common + QStringList{"--output", file}, folder.path());
    QCOMPARE(toFile.exitCode, 0);
    QCOMPARE(toFile.err, QByteArray());
    QVERIFY(toFile.out.isEmpty());
    // The same arguments without --output. The seed is fixed for the reports and odds need none,
    // so both runs must give the same bytes.
    const Run toStdout = RunReport(common, folder.path());
    QVERIFY(!toStdout.out.isEmpty());
    QVERIFY(ReadAll(file) == toStdout.out);
    // Neither a temporary file nor a backup may remain beside the output.
    QCOMPARE(FileNamesIn(folder.path()), QStringList{"batch.out"});
}

void CliFormatsTest::fileNameChoosesFormat_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("format"); // given to the program; empty: none
    QTest::addColumn<QString>("written");    // the format of the bytes in the file

    QTest::newRow(".csv") << "batch.csv" << QStringList() << "csv";
    QTest::newRow(".TSV, in capitals") << "batch.TSV" << QStringList() << "tsv";
    QTest::newRow(".Md") << "notes.Md" << QStringList() << "markdown";
    QTest::newRow(".json") << "batch.json" << QStringList() << "json";
    QTest::newRow(".jsonl") << "batch.jsonl" << QStringList() << "jsonl";
    QTest::newRow(".txt") << "batch.txt" << QStringList() << "text";
    QTest::newRow(".xlsx") << "batch.xlsx" << QStringList() << "xlsx";
    QTest::newRow("an unknown extension keeps text") << "batch.dat" << QStringList() << "text";
    QTest::newRow("no extension keeps text") << "batch" << QStringList() << "text";
    QTest::newRow("only the last extension counts") << "batch.csv.bak" << QStringList() << "text";
    // The name is only a fallback: an explicit --format decides, even where the extension says
    // something else.
    QTest::newRow("--format wins over the name")
        << "batch.csv" << QStringList{"--format", "tsv"} << "tsv";
    QTest::newRow("--format text wins over .xlsx")
        << "batch.xlsx" << QStringList{"--format", "text"} << "text";
    QTest::newRow("a format name in any case")
        << "batch" << QStringList{"--format", "MarkDown"} << "markdown";
}

void CliFormatsTest::fileNameChoosesFormat()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, format);
    QFETCH(QString, written);

    const QTemporaryDir folder;
    const QString file = folder.filePath(fileName);
    const QStringList common{"--dir", m_lists.path(), "--count", "40", "--seed", "12"};
    const Run run = RunReport(common + format + QStringList{"--output", file}, folder.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QByteArray bytes = ReadAll(file);
    if (written == u"xlsx") {
        // A workbook is a ZIP archive, and these four bytes open its first entry. Only this
        // signature is checked, not the contents.
        QVERIFY(bytes.startsWith("PK\x03\x04"));
        return;
    }
    // The expected bytes come from a run that names the format and writes to standard output, so
    // the extension has no part in them.
    const Run expected = RunReport(common + QStringList{"--format", written}, folder.path());
    QCOMPARE(expected.exitCode, 0);
    // Without this, two empty outputs would count as equal.
    QVERIFY(!bytes.isEmpty());
    QVERIFY(bytes == expected.out);
}

void CliFormatsTest::outputFailureKeepsFile_data()
{
    QTest::addColumn<QString>("target"); // inside the test's folder
    QTest::addColumn<bool>("fillsDisk");

    QTest::newRow("a folder in the file's place") << "taken" << false;
    QTest::newRow("a missing folder") << "no-such-folder/batch.out" << false;
    QTest::newRow("the disk fills up halfway") << "batch.out" << true;
}

void CliFormatsTest::outputFailureKeepsFile()
{
    QFETCH(QString, target);
    QFETCH(bool, fillsDisk);

    const QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("taken"));
    const QByteArray old = "an older batch\n";
    QVERIFY(WriteAll(folder.filePath("batch.out"), old));
    // Taken after the folder and the old file are made, so that the list compared at the end
    // differs only by what the program left.
    const QStringList before = FileNamesIn(folder.path());

    // For the full disk the child gets a limit of 1 MiB. With 200000 potions that is passed at 6
    // bytes each, so the write fails after it has begun, while the other two rows fail because of
    // their path.
    const Run run = RunReport({"--dir", m_lists.path(), "--seed", "1", "--count", "200000",
                               "--format", "json", "--output", folder.filePath(target)},
                              folder.path(), fillsDisk ? 1 << 20 : RLIM_INFINITY);
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.startsWith("vialwright-report: cannot write"), run.err.constData());
    // Holds for every row: batch.out must keep its old text whether it was the target or only
    // stood beside it.
    QCOMPARE(ReadAll(folder.filePath("batch.out")), old);
    QCOMPARE(FileNamesIn(folder.path()), before); // no half-written file left behind
}

void CliFormatsTest::csvOpensInPython()
{
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        QSKIP("no python3 here");
    const Run run = RunReport({"--format", "csv", "--seed", "3", "--count", "500"}, m_lists.path());
    QCOMPARE(run.exitCode, 0);

    // Python reads the file as a spreadsheet import would: UTF-8, RFC 4180 quoting.
    QProcess reader;
    // newline='' hands line breaks to the csv module untouched, so a break inside quotes stays in
    // its field. The first line printed gives the number of rows, the distinct field counts and
    // the heading; the second counts the fields that hold a line break.
    reader.start(python, {"-c", "import csv, io, sys\n"
                                "rows = list(csv.reader(io.TextIOWrapper(sys.stdin.buffer, "
                                "encoding='utf-8', newline='')))\n"
                                "print(len(rows), sorted({len(r) for r in rows}), rows[0])\n"
                                "print(sum('\\n' in f for r in rows for f in r))"});
    reader.write(run.out);
    // Python reads until the end of its input, so it would never finish if the channel stayed
    // open.
    reader.closeWriteChannel();
    QVERIFY(reader.waitForFinished(60000));
    const QList<QByteArray> lines = reader.readAllStandardOutput().trimmed().split('\n');
    // 500 potions and the heading make 501 rows, and [6] means that each row has six fields.
    // value(0) gives an empty array if Python printed nothing, so that fails here as a plain
    // mismatch.
    QCOMPARE(lines.value(0), "501 [6] ['number', 'type', 'color', 'odor', 'appearance', "
                             "'translucency']");
    QVERIFY(lines.value(1).toInt() > 0); // fields holding line breaks stayed one field each
}

void CliFormatsTest::helpShowsEveryFormat()
{
    const Run run = RunReport({"--help"}, m_lists.path());
    QCOMPARE(run.exitCode, 0);
    for (const char* option : {"--format", "--odds", "--output"})
        QVERIFY2(run.out.contains(option), option);
    // Each format on a line of its own, with its example beside it.
    for (const char* name : {"text", "tsv", "csv", "json", "jsonl", "markdown", "xlsx"}) {
        // The space behind the name matters: without it the line for jsonl would also pass for
        // json.
        const QByteArray line = "\n  " + QByteArray(name) + ' ';
        QVERIFY2(run.out.contains(line), name);
    }
}

QTEST_GUILESS_MAIN(CliFormatsTest)
#include "tst_cli_formats.moc"
