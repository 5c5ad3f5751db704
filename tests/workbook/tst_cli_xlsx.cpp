// vialwright-report --format xlsx read back the way spreadsheet users read it: by openpyxl,
// which tells the kind of every cell, and by LibreOffice where it is installed.
#include "catalogue/ListFolder.h"
#include "report/ReportArguments.h"
#include "support/CsvRows.h"
#include "support/ReportProcess.h"
#include "support/TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <sys/resource.h>

using namespace vialwright;
using namespace csvrows;
using namespace reportprocess;
using namespace testfiles;

namespace {

// Entries a spreadsheet would take for something else: formulas, numbers, a line break (a '|'
// in a list file), and letters beyond ASCII, which Windows-1252 holds in other bytes.
void WriteSpreadsheetLists(const QString& folder)
{
    // The bytes are Windows-1252: 0xE9 is an e with acute accent, 0x80 the euro sign and 0xDF the
    // sharp s. potionsReadBack looks for the same letters as Unicode, so a reader that took the
    // bytes as Latin-1 would lose the euro sign.
    QVERIFY(WriteAll(folder + "/Colors.pot", ListEntry("=1+1") + ListEntry("007") +
                                                 ListEntry("caf\xE9 au lait") +
                                                 ListEntry("\x80 \xDF")));
    // Holds a line break and a byte 0xB7; potionsReadBack expects this entry back as "sweet", a
    // line break, then "then sour" with a plain space.
    QVERIFY(WriteAll(folder + "/Odors.pot", "sweet|then\xB7sour\r\n+3\r\n-5\r\n"));
    QVERIFY(WriteAll(folder + "/Appearances.pot", "@SUM(A1:A2)\r\n1e5\r\nTRUE\r\n"));
    QVERIFY(WriteAll(folder + "/Translucencies.pot", "cloudy\r\n0.5\r\n"));
    // oddsReadBack relies on these four types and on Elixir and =2*3 coming first, so a change
    // here must be carried over there.
    QVERIFY(WriteAll(folder + "/Types.pot",
                     TypesFile({"Elixir", "=2*3", "Never", "Lore"}, {5, 3, -1, 2})));
}

// Titles stand in sheet order and start with the potion's number, which JsonFields leaves out: the
// field at index i belongs to the column at index i + 1, so "color", index 1, is column 2. Both
// lists must change together.
const QStringList Titles = {"#", "Type", "Color", "Odor/taste", "Appearance", "Translucency"};
const QStringList JsonFields = {"type", "color", "odor", "appearance", "translucency"};

// A python3 that has openpyxl; a system may have more than one python3.
QString PythonWithOpenpyxl()
{
    // The system's own python3 is tried before the one on the PATH, because a Python module is
    // often installed for only one of them. findExecutable gives an empty string where it finds
    // nothing.
    const QStringList found = {QStandardPaths::findExecutable("python3", {"/usr/bin"}),
                               QStandardPaths::findExecutable("python3")};
    for (const QString& python : found) {
        if (python.isEmpty())
            continue;
        // Only a real import shows that the module is there. The exit status is checked as well,
        // since the exit code means nothing after a crash; a python that fails to start or hangs
        // for a minute is passed over too.
        QProcess probe;
        probe.start(python, {"-c", "import openpyxl"});
        if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return python;
    }
    return {};
}

// What openpyxl finds in the workbook: see xlsx_cells.py.
QJsonObject CellsOf(const QString& python, const QByteArray& workbook)
{
    // The workbook goes to the script through standard input, so no file is needed. Closing the
    // write channel gives the script its end of input; without it, a script that reads to the end
    // would wait until the timeout.
    QProcess reader;
    reader.start(python, {QStringLiteral(VIALWRIGHT_XLSX_CELLS)});
    reader.write(workbook);
    reader.closeWriteChannel();
    // On failure the script's own message goes to the test log and the caller gets an empty
    // object, in which every lookup by key finds nothing.
    if (!reader.waitForFinished(120000) || reader.exitCode() != 0) {
        qWarning("%s", reader.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// One cell as xlsx_cells.py gives it.
struct Cell
{
    // Kept as raw JSON, because it may be text, a number or null for an empty cell.
    QJsonValue value;
    // openpyxl's letter for the kind of cell: "n" for a number, "s" for text. It is what tells the
    // text 007 from the number 7.
    QString kind;
    bool bold = false;
    bool wrapped = false;
    QString numberFormat;
    QString horizontal; // empty for the default
    QString vertical;
};

// Row and column count from 0 and row 0 holds the titles, so spreadsheet cell C2 is row 1, column
// 2. The cell must exist, which is why most callers compare the number of rows first.
Cell CellAt(const QJsonObject& cells, qsizetype row, qsizetype column)
{
    const QJsonArray c = cells["rows"].toArray()[row].toArray()[column].toArray();
    // The seven values are taken by position, so the order here must match both the script's array
    // and the members of Cell.
    return {c[0],           c[1].toString(), c[2].toBool(),
            c[3].toBool(),  c[4].toString(), c[5].toString(),
            c[6].toString()};
}

// Reads one object from each line. The output's last newline leaves an empty piece after the
// split, which is skipped; empty output therefore gives an empty list, as the "no potions" row
// needs.
QList<QJsonObject> JsonLines(const QByteArray& jsonl)
{
    QList<QJsonObject> objects;
    for (const QByteArray& line : jsonl.split('\n')) {
        if (!line.isEmpty())
            objects.append(QJsonDocument::fromJson(line).object());
    }
    return objects;
}

} // namespace

// Most tests run the real program and compare what another reader finds in its workbook with the
// program's JSON or CSV output for the same seed. m_python and m_lists are filled by initTestCase,
// which Qt runs before the other slots, and only read afterwards.
class CliXlsxTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void potionsReadBack_data();
    void potionsReadBack();
    void columnsShowTheBuiltInEntries();
    void oddsReadBack();
    void everyKindOfOutput_data();
    void everyKindOfOutput();
    void sheetHoldsItsRows_data();
    void sheetHoldsItsRows();
    void terminalIsRefused_data();
    void terminalIsRefused();
    void longestEntryFitsACell();
    void failureKeepsTheFile_data();
    void failureKeepsTheFile();
    void libreOfficeReadsTheCells();
    void libreOfficePrintsOnePageWide();

private:
    // Empty when no python3 has openpyxl; the tests that need it then skip instead of failing.
    QString m_python;
    QTemporaryDir m_lists;
};

void CliXlsxTest::initTestCase()
{
    QVERIFY(m_lists.isValid());
    WriteSpreadsheetLists(m_lists.path());
    // Looked up once for all tests, as each probe starts a process.
    m_python = PythonWithOpenpyxl();
}

void CliXlsxTest::potionsReadBack_data()
{
    QTest::addColumn<bool>("ownLists");
    QTest::addColumn<qint32>("count");

    // With the fixed seed, 400 potions have to bring up every tricky entry that potionsReadBack
    // looks for at its end.
    QTest::newRow("entries a spreadsheet would change") << true << 400;
    QTest::newRow("built-in lists") << false << 1000;
    // A negative count stands for no potions: max(-3, 0) is 0, so the sheet must hold its title
    // row alone.
    QTest::newRow("no potions") << true << -3;
}

// Makes the same potions twice, as a workbook and as JSON lines, then compares them cell by cell
// together with the layout of the sheet and its print settings.
void CliXlsxTest::potionsReadBack()
{
    QFETCH(bool, ownLists);
    QFETCH(qint32, count);
    if (m_python.isEmpty())
        QSKIP("no python3 with openpyxl here (Debian: python3-openpyxl)");

    const QTemporaryDir builtIn;
    // An empty folder has no list files, which leaves the program with its built-in lists.
    const QString folder = ownLists ? m_lists.path() : builtIn.path();
    // Both runs must share the seed and the count, or they would make different potions and
    // nothing below could match.
    const QStringList common{"--seed", "77", "--count", QString::number(count)};
    const Run xlsx = RunReport(common + QStringList{"--format", "xlsx"}, folder);
    QCOMPARE(xlsx.exitCode, 0);
    QCOMPARE(xlsx.err, QByteArray());
    // The same potions through the JSON writer, a road of its own.
    const QList<QJsonObject> potions =
        JsonLines(RunReport(common + QStringList{"--format", "jsonl"}, folder).out);
    QCOMPARE(potions.size(), std::max(count, 0));

    const QJsonObject cells = CellsOf(m_python, xlsx.out);
    QCOMPARE(cells["sheets"].toArray(), QJsonArray{"Potions"});
    // Freezing at A2 keeps everything above it, the title row, in view while the rest scrolls.
    QCOMPARE(cells["frozen"].toString(), QStringLiteral("A2"));
    const QJsonArray rows = cells["rows"].toArray();
    // One row more than potions, for the titles: 400 potions make 401 rows.
    QCOMPARE(rows.size(), potions.size() + 1);
    for (qsizetype column = 0; column < Titles.size(); ++column) {
        const Cell title = CellAt(cells, 0, column);
        QCOMPARE(title.value.toString(), Titles[column]);
        QVERIFY(title.bold);
        // "#" stands over numbers, which a spreadsheet puts on the right.
        QCOMPARE(title.horizontal, column == 0 ? QStringLiteral("right") : QString());
    }
    const QJsonObject printing = cells["printing"].toObject();
    QCOMPARE(printing["orientation"].toString(), QStringLiteral("landscape"));
    QVERIFY(printing["fitToPage"].toBool());
    QCOMPARE(printing["fitToWidth"].toInt(), 1);
    QCOMPARE(printing["fitToHeight"].toInt(), 0); // as many pages down as it takes
    // Row 1 is repeated at the top of every printed page; libreOfficePrintsOnePageWide sees this
    // in the printed result.
    QCOMPARE(printing["titleRows"].toString(), QStringLiteral("$1:$1"));
    const QJsonObject heights = cells["heights"].toObject();
    QSet<QString> seen;
    // Starts past the titles, so row 1 of the sheet pairs with potions[0].
    for (qsizetype row = 1; row < rows.size(); ++row) {
        const QJsonObject& potion = potions[row - 1];
        const Cell number = CellAt(cells, row, 0);
        QCOMPARE(number.kind, QStringLiteral("n"));
        QCOMPARE(number.value.toInteger(), potion["number"].toInteger());
        // No entry of these lists is wider than its column: a row has the lines of its
        // entries' line breaks, each of 15 points, and its other cells at the top.
        qsizetype lines = 1;
        // An entry has one line more than it has line breaks, and the tallest entry decides:
        // "sweet", a break and "then sour" make 2 lines, so the row must be 30 points high.
        for (const QString& field : JsonFields)
            lines = std::max(lines, potion[field].toString().count(u'\n') + 1);
        const QString top = lines > 1 ? QStringLiteral("top") : QString();
        // Heights are keyed by the spreadsheet's row numbers, which count from 1, hence row + 1. A
        // row without a height of its own reads as 0, which is what a row of single lines must
        // give.
        QCOMPARE(heights[QString::number(row + 1)].toDouble(), lines > 1 ? 15.0 * lines : 0.0);
        QCOMPARE(number.vertical, top);
        for (qsizetype field = 0; field < JsonFields.size(); ++field) {
            const QString entry = potion[JsonFields[field]].toString();
            const Cell cell = CellAt(cells, row, field + 1);
            QCOMPARE(cell.value.toString(), entry);
            // An empty entry may leave a blank cell, which has no text kind; its null value still
            // reads as an empty string in the comparison above.
            if (!entry.isEmpty())
                QCOMPARE(cell.kind, QStringLiteral("s"));
            QCOMPARE(cell.wrapped, entry.contains(u'\n'));
            QVERIFY(!cell.bold);
            QCOMPARE(cell.vertical, top);
            // Collected so that the end of the test can prove the tricky entries came up at all;
            // the loop alone would pass without meeting one.
            seen.insert(entry);
        }
    }
    if (ownLists && count > 0) {
        for (const char* tricky : {"=1+1", "007", "=2*3", "-5", "1e5", "TRUE", "0.5",
                                   "sweet\nthen sour", "caf\u00E9 au lait", "\u20AC \u00DF"})
            QVERIFY2(seen.contains(tricky), qPrintable(tricky));
    }
}

// Compares the width of each column with the longest entry of its list, read straight from the
// data folder rather than from the few potions a run happens to make.
void CliXlsxTest::columnsShowTheBuiltInEntries()
{
    if (m_python.isEmpty())
        QSKIP("no python3 with openpyxl here (Debian: python3-openpyxl)");
    const QTemporaryDir empty;
    const Run xlsx = RunReport({"--format", "xlsx", "--count", "1"}, empty.path());
    QCOMPARE(xlsx.exitCode, 0);
    const QJsonObject widths = CellsOf(m_python, xlsx.out)["widths"].toObject();

    Catalogue catalogue;
    (void)ListFolder(QStringLiteral(VIALWRIGHT_DATA_DIR)).LoadCatalogue(catalogue);
    const QList<QPair<QString, int>> columns = {{"B", TypeList},
                                                {"C", ColorList},
                                                {"D", OdorList},
                                                {"E", AppearanceList},
                                                {"F", TranslucencyList}};
    // The last number has 7 digits, so a width of 8 leaves room for one character more.
    QVERIFY(widths["A"].toDouble() >= 8); // 1048575, the last number
    for (const auto& [column, list] : columns) {
        qsizetype longest = 0;
        // Lengths are taken after decoding from UTF-8, since a letter beyond ASCII is several
        // bytes but takes one place in the column.
        for (int i = 0; i < catalogue.Counts[list]; ++i)
            longest = std::max(longest, QString::fromUtf8(catalogue.Lists[list][i]).size());
        QVERIFY2(widths[column].toDouble() > double(longest), qPrintable(column));
    }
}

// Reads the table of chances back and checks it against the JSON output for the same lists.
void CliXlsxTest::oddsReadBack()
{
    if (m_python.isEmpty())
        QSKIP("no python3 with openpyxl here (Debian: python3-openpyxl)");
    const Run xlsx = RunReport({"--odds", "--format", "xlsx"}, m_lists.path());
    QCOMPARE(xlsx.exitCode, 0);
    QCOMPARE(xlsx.err, QByteArray());
    const QJsonObject odds =
        QJsonDocument::fromJson(RunReport({"--odds", "--format", "json"}, m_lists.path()).out)
            .object();
    const QJsonArray types = odds["types"].toArray();
    // Pinned to the four types of the list file, so that the loop below cannot pass over an empty
    // list.
    QCOMPARE(types.size(), 4);

    const QJsonObject cells = CellsOf(m_python, xlsx.out);
    QCOMPARE(cells["sheets"].toArray(), QJsonArray{"Potions"});
    // Two rows beyond the types: the titles above them and "(no type)" below. Four types make six
    // rows.
    QCOMPARE(cells["rows"].toArray().size(), types.size() + 2);
    const QStringList titles = {"Type", "Weight", "Chance"};
    for (qsizetype column = 0; column < titles.size(); ++column) {
        const Cell title = CellAt(cells, 0, column);
        QCOMPARE(title.value.toString(), titles[column]);
        QVERIFY(title.bold);
        QCOMPARE(title.horizontal, column > 0 ? QStringLiteral("right") : QString());
    }
    // A cell keeps the 16 digits a spreadsheet shows; the exact fraction needs 17.
    const auto sameChance = [](const Cell& cell, double chance) {
        // A chance must be a number shown as a percentage, not a text with a percent sign.
        // Rounding a chance below 1 to 16 digits moves it by far less than the 1e-15 allowed here.
        return cell.kind == u"n" && cell.numberFormat == u"0.00%" &&
               std::abs(cell.value.toDouble() - chance) <= 1e-15;
    };
    for (qsizetype i = 0; i < types.size(); ++i) {
        const QJsonObject type = types[i].toObject();
        const Cell name = CellAt(cells, i + 1, 0);
        const Cell weight = CellAt(cells, i + 1, 1);
        QCOMPARE(name.kind, QStringLiteral("s"));
        QCOMPARE(name.value.toString(), type["name"].toString());
        QCOMPARE(weight.kind, QStringLiteral("n"));
        QCOMPARE(weight.value.toInteger(), type["weight"].toInteger());
        QVERIFY(sameChance(CellAt(cells, i + 1, 2), type["chance"].toDouble()));
    }
    // The types fill rows 1 to 4, which puts "(no type)" in row 5.
    const qsizetype last = types.size() + 1;
    QCOMPARE(CellAt(cells, last, 0).value.toString(), QStringLiteral("(no type)"));
    // "(no type)" has a chance but no weight, so its cell must be empty rather than 0.
    QVERIFY(CellAt(cells, last, 1).value.isNull());
    QVERIFY(sameChance(CellAt(cells, last, 2), odds["none"].toDouble()));
    // These two names are checked against fixed text, so they hold even if the workbook and the
    // JSON were wrong in the same way.
    QCOMPARE(CellAt(cells, 1, 0).value.toString(), QStringLiteral("Elixir"));
    QCOMPARE(CellAt(cells, 2, 0).value.toString(), QStringLiteral("=2*3"));
}

void CliXlsxTest::everyKindOfOutput_data()
{
    QTest::addColumn<QString>("target");

    QTest::newRow("--output replacing a file") << "--output";
    QTest::newRow("standard output to a file") << "file";
    QTest::newRow("standard output to a pipe") << "pipe";
}

// Writes one batch by way of an option, a redirected file or a pipe, and expects the same cells
// each time.
void CliXlsxTest::everyKindOfOutput()
{
    QFETCH(QString, target);
    if (m_python.isEmpty())
        QSKIP("no python3 with openpyxl here (Debian: python3-openpyxl)");

    // The lists are named with --dir because the program runs in another folder here, one that
    // must hold nothing but the result.
    const QStringList arguments{"--dir", m_lists.path(), "--format", "xlsx", "--seed",
                                "5",     "--count",      "300"};
    const QJsonObject expected = CellsOf(m_python, RunReport(arguments, m_lists.path()).out);
    // 300 potions and the titles. This also guards the last comparison: two failed reads would
    // both give an empty object and count as equal.
    QCOMPARE(expected["rows"].toArray().size(), 301);

    const QTemporaryDir folder;
    const QString file = folder.filePath("batch.xlsx");
    QByteArray workbook;
    if (target == u"pipe") {
        const Run run = RunReport(arguments, folder.path());
        QCOMPARE(run.exitCode, 0);
        workbook = run.out;
    } else {
        // Older content shows that the file is replaced, not added to.
        QVERIFY(WriteAll(file, "an older batch\n"));
        QProcess process;
        process.setWorkingDirectory(folder.path());
        if (target == u"file")
            process.setStandardOutputFile(file, QIODevice::Truncate);
        process.start(QStringLiteral(VIALWRIGHT_REPORT_EXECUTABLE),
                      target == u"file" ? arguments : arguments + QStringList{"--output", file});
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardError(), QByteArray());
        // No temporary file may be left beside the workbook.
        QCOMPARE(FileNamesIn(folder.path()), QStringList{"batch.xlsx"});
        workbook = ReadAll(file);
    }
    // An xlsx file is a zip archive, and these four bytes open its first entry.
    QVERIFY(workbook.startsWith("PK\x03\x04"));
    QCOMPARE(CellsOf(m_python, workbook), expected);
}

void CliXlsxTest::sheetHoldsItsRows_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("accepted");

    // A sheet has 1048576 rows and the titles take one, which leaves 1048575 for potions.
    QTest::newRow("the last row of a sheet") << "1048575"
                                             << "xlsx" << true;
    QTest::newRow("one row more") << "1048576"
                                  << "xlsx" << false;
    QTest::newRow("the largest count") << "2147483647"
                                       << "xlsx" << false;
    QTest::newRow("other formats have no such end") << "1048576"
                                                    << "csv" << true;
}

void CliXlsxTest::sheetHoldsItsRows()
{
    QFETCH(QString, count);
    QFETCH(QString, format);
    QFETCH(bool, accepted);

    // The arguments alone: a run of a million potions is for the benchmark.
    const auto parsed = ParseReportArguments({"--count", count, "--format", format});
    QCOMPARE(parsed.has_value(), accepted);
    if (!accepted)
        QCOMPARE(parsed.error(),
                 "--count " + count + " is more potions than a sheet holds (1048575)");
}

void CliXlsxTest::terminalIsRefused_data()
{
    QTest::addColumn<bool>("byOutputOption");

    QTest::newRow("standard output") << false;
    QTest::newRow("--output naming the terminal") << true;
}

void CliXlsxTest::terminalIsRefused()
{
    QFETCH(bool, byOutputOption);

    const Run run =
        RunOnTerminal({"--format", "xlsx", "--count", "3"}, m_lists.path(),
                      byOutputOption ? OnTerminal::NamedByOutputOption : OnTerminal::Output);
    // Exit code 2 marks a request refused, as against 1 in failureKeepsTheFile, where the writing
    // itself fails.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.startsWith("vialwright-report: xlsx ") && run.err.contains("--output"),
             run.err.constData());
}

// A cell holds 32,767 characters, not bytes: the euro sign at the end takes three bytes in
// UTF-8, and an entry of exactly that length is written whole. (One more is refused below.)
void CliXlsxTest::longestEntryFitsACell()
{
    if (m_python.isEmpty())
        QSKIP("no python3 with openpyxl here (Debian: python3-openpyxl)");
    const QTemporaryDir lists;
    // 32,766 letters and one euro sign are 32,767 characters but 32,769 bytes in UTF-8, so a limit
    // counted in bytes would refuse this entry.
    QVERIFY(WriteAll(lists.filePath("Colors.pot"), QByteArray(32'766, 'r') + "\x80\r\n"));
    const Run xlsx = RunReport({"--seed", "3", "--count", "1", "--format", "xlsx"}, lists.path());
    QCOMPARE(xlsx.exitCode, 0);
    QCOMPARE(xlsx.err, QByteArray());
    const QJsonObject cells = CellsOf(m_python, xlsx.out);
    const qsizetype color = Titles.indexOf(QStringLiteral("Color"));
    const Cell cell = CellAt(cells, 1, color);
    QCOMPARE(cell.kind, QStringLiteral("s"));
    const QString written = cell.value.toString();
    // The length is compared first, so that a shortened text shows up as two numbers instead of
    // two very long strings.
    QCOMPARE(written.size(), 32'767);
    QCOMPARE(written, QString(32'766, u'r') + QChar(0x20AC));
}

void CliXlsxTest::failureKeepsTheFile_data()
{
    QTest::addColumn<QByteArray>("color");
    QTest::addColumn<qint64>("limit"); // bytes any file may grow to; -1 for none
    QTest::addColumn<QByteArray>("reason");

    // 32,767 characters fit a cell; one more, the euro sign, does not.
    QTest::newRow("an entry longer than a cell")
        << QByteArray(32'766, 'r') + "\x80\x80" << qint64(-1)
        << QByteArray("entry 1 of Colors.pot is longer than the 32767 characters a cell holds");
    // The limit on file size stands in for a full disk: writing fails once a file reaches 16 KiB.
    // The reason is left empty, so the test accepts any wording after the fixed start of the
    // message.
    QTest::newRow("the disk fills up") << QByteArray("red") << qint64(16) * 1024 << QByteArray();
}

// Makes the program fail in the middle of its work and checks that the older file survives and
// nothing is left over.
void CliXlsxTest::failureKeepsTheFile()
{
    QFETCH(QByteArray, color);
    QFETCH(qint64, limit);
    QFETCH(QByteArray, reason);

    const QTemporaryDir lists;
    QVERIFY(WriteAll(lists.filePath("Colors.pot"), color + "\r\n"));
    const QTemporaryDir folder;
    const QTemporaryDir temporary; // for the program's own, which must be gone at the end
    const QString file = folder.filePath("batch.xlsx");
    const QByteArray old = "an older batch\n";
    QVERIFY(WriteAll(file, old));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Sends the program's temporary files to a folder of the test's own, where a leftover can be
    // seen.
    environment.insert("TMPDIR", temporary.path());
    process.setProcessEnvironment(environment);
    // Runs in the child process before the program starts, so the limit binds the program and not
    // the test itself.
    process.setChildProcessModifier([limit] {
        if (limit < 0)
            return;
        const rlimit bound{rlim_t(limit), rlim_t(limit)};
        ::setrlimit(RLIMIT_FSIZE, &bound);
    });
    // 50000 potions make the output large enough to run into the 16 KiB limit.
    process.start(QStringLiteral(VIALWRIGHT_REPORT_EXECUTABLE),
                  {"--dir", lists.path(), "--format", "xlsx", "--seed", "1", "--count", "50000",
                   "--output", file});
    QVERIFY(process.waitForFinished(120000));
    // By default, writing past the size limit kills a process with a signal. A normal exit shows
    // that the program met the failure as an error it could report.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QByteArray err = process.readAllStandardError();
    QCOMPARE(err.count('\n'), 1);
    // With an empty reason this checks only the fixed part of the message.
    QVERIFY2(err.startsWith("vialwright-report: cannot write the report: " + reason), err);
    QCOMPARE(ReadAll(file), old);
    QCOMPARE(FileNamesIn(folder.path()), QStringList{"batch.xlsx"});
    QCOMPARE(FileNamesIn(temporary.path()), QStringList());
}

// Has LibreOffice turn the workbook into CSV and compares its fields with the CSV the program
// writes for the same potions.
void CliXlsxTest::libreOfficeReadsTheCells()
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed: the workbook was read by openpyxl only");
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        QSKIP("no python3 here to read LibreOffice's CSV");

    const QTemporaryDir folder;
    const QString workbook = folder.filePath("batch.xlsx");
    const QStringList common{"--dir", m_lists.path(), "--seed", "9", "--count", "200"};
    const Run xlsx =
        RunReport(common + QStringList{"--format", "xlsx", "--output", workbook}, folder.path());
    QCOMPARE(xlsx.exitCode, 0);
    QProcess convert;
    convert.setWorkingDirectory(folder.path());
    // A profile of its own keeps this run apart from a LibreOffice that is already open and from
    // the user's settings. The numbers of the CSV filter ask for a comma between fields, double
    // quotes around text, and UTF-8.
    convert.start(soffice,
                  {"-env:UserInstallation=file://" + folder.filePath("profile"), "--headless",
                   "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
                   folder.path(), workbook});
    QVERIFY(convert.waitForFinished(120000));
    QCOMPARE(convert.exitCode(), 0);
    const QByteArray converted = ReadAll(folder.filePath("batch.csv"));
    // The converted file itself is the proof: an empty or absent one fails here with LibreOffice's
    // own message.
    QVERIFY2(!converted.isEmpty(), convert.readAllStandardError().constData());

    // Both CSVs as rows of fields, past their header rows: LibreOffice's from the workbook,
    // and the program's own for the same potions.
    const QJsonArray expected =
        CsvRows(python, RunReport(common + QStringList{"--format", "csv"}, folder.path()).out);
    // Pinned so that two empty results cannot pass as equal.
    QCOMPARE(expected.size(), 200);
    QCOMPARE(CsvRows(python, converted), expected);
}

// Prints the workbook to PDF, takes the text out of it and sorts the lines back into potions, to
// show that nothing is cut off at the page's edge or at the bottom of a row.
void CliXlsxTest::libreOfficePrintsOnePageWide()
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (soffice.isEmpty() || pdftotext.isEmpty())
        QSKIP("LibreOffice (soffice) or pdftotext (poppler-utils) is not installed");

    // Entries of two lines, one of them with a line much wider than its column.
    const QTemporaryDir lists;
    QVERIFY(WriteAll(lists.filePath("Odors.pot"), "sweet|then_sour\r\nbitter\r\n"));
    QVERIFY(WriteAll(lists.filePath("Appearances.pot"),
                     "shimmering|with_flecks_of_gold_dust_drifting_down_slowly\r\nplain\r\n"));
    const QTemporaryDir folder;
    const QString workbook = folder.filePath("batch.xlsx");
    const QStringList common{"--dir", lists.path(), "--seed", "31", "--count", "50"};
    // No --format is given here: the program has to write a workbook with only the name batch.xlsx
    // to go by.
    QCOMPARE(RunReport(common + QStringList{"--output", workbook}, folder.path()).exitCode, 0);
    const QList<QJsonObject> potions =
        JsonLines(RunReport(common + QStringList{"--format", "jsonl"}, folder.path()).out);
    QCOMPARE(potions.size(), 50);

    QProcess convert;
    convert.start(soffice,
                  {"-env:UserInstallation=file://" + folder.filePath("profile"), "--headless",
                   "--convert-to", "pdf", "--outdir", folder.path(), workbook});
    QVERIFY(convert.waitForFinished(120000));
    QCOMPARE(convert.exitCode(), 0);
    QProcess text;
    // The -layout option keeps the columns side by side, so that a printed line comes out as one
    // line of text; the "-" sends it to standard output.
    text.start(pdftotext, {"-layout", folder.filePath("batch.pdf"), "-"});
    QVERIFY(text.waitForFinished(60000));
    QCOMPARE(text.exitCode(), 0);
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page, which is dropped.
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    QVERIFY(!pages.isEmpty());

    // Every page starts with the titles, all of them: the columns fit the page's width.
    // Under them, each potion's row holds every line of its entries before the next row
    // begins: a row too low for them would show them over its neighbours or not at all.
    QStringList rows(potions.size());
    // Counts the potions begun so far, across pages; rows[row - 1] gathers the text of the current
    // one.
    qsizetype row = 0;
    for (const QString& page : pages) {
        QStringList lines = page.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        // Runs of spaces shrink to one before the comparison, as the gaps between columns depend
        // on the layout.
        QCOMPARE(lines.takeFirst().simplified(), Titles.join(u' '));
        for (const QString& line : lines) {
            const QString shown = line.simplified();
            // A line whose first word is the next number begins a new potion: after potion 4, only
            // a line starting with "5" moves on. Any other line continues the current row.
            if (row < potions.size() && shown.section(u' ', 0, 0) == QString::number(row + 1))
                ++row;
            // Text between the titles and the first potion would belong to no row, and rows[-1]
            // must not be reached.
            QVERIFY2(row > 0, qPrintable(line));
            // Spaces are dropped here and from the entries below, so that neither column gaps nor
            // wrapping at a space affects the search.
            rows[row - 1] += QString(shown).remove(u' ');
        }
    }
    // Every number must have been met in order; a missing one stops the count and fails here.
    QCOMPARE(row, potions.size());
    for (qsizetype i = 0; i < potions.size(); ++i) {
        for (const QString& field : JsonFields) {
            // A word wider than its column breaks where the column ends, and its pieces follow
            // one another on the lines of the row.
            for (QString line : potions[i][field].toString().split(u'\n')) {
                line.remove(u' ');
                QVERIFY2(rows[i].contains(line), qPrintable(rows[i] + " lacks " + line));
            }
        }
    }
}

QTEST_GUILESS_MAIN(CliXlsxTest)
#include "tst_cli_xlsx.moc"
