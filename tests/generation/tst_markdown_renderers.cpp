/*
 * Runs generated Markdown tables through external Markdown readers and checks that the cells come
 * back as the original texts. EntriesTable builds one document from many awkward entries, together
 * with the cells expected from it. The test pipes that document into each command, and ReadPandoc
 * or ReadCmarkXml turns the command's JSON or XML into a Reading. Anything the parsers do not
 * recognize is collected and must be empty before texts are compared. A reader without tables is
 * compared with AsParagraph instead.
 */
#include "CatalogueFixture.h"
#include "generation/PotionFormats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

using namespace vialwright;
using namespace vialwright::test;

namespace {

// Entries that are markup in one renderer or another, and a few that spreadsheets change.
const QByteArrayList Entries = {
    "<b>bold</b>", "*star*",       "`tick`",        "~~x~~",      "[l](u)",         "![i](u)",
    "<script>",    "<!-- c -->",   "=1+1",          "007",        "é ß €", "a|b",
    "a\\b",        "a\\|b",        "_u_ __w__",     "# head",     "- item",         "1. item",
    "&amp; &#65;", "www.x.org",    "http://x.org/", "<http://x>", "$x$ ^s^",        "{.c} :smile:",
    "'q' \"d\"",   "two\r\nlines", "end\\",
};

const QStringList HeaderCells = {"#", "Type", "Color", "Odor/taste", "Appearance", "Translucency"};
// The column titles and the delimiter line below them. It also counts their two newlines when
// EntriesTable works out where the rows begin.
constexpr int HeaderLines = 2;

// The writer's table for every entry, one potion each whose five texts are that entry, and the
// cells a reader must find: the header's, then the number and the entry five times.
struct Table
{
    QByteArray markdown;
    QList<QStringList> cells;
};

Table EntriesTable()
{
    Table table{{}, {HeaderCells}};
    for (const QByteArray& entry : Entries) {
        const Catalogue catalogue =
            MakeCatalogue({{entry}, {1}, {entry}, {entry}, {entry}, {entry}});
        // Seeded afresh for each entry, so no row depends on the entries before it.
        RandomState state;
        SeedRandom(state, 1);
        FormattedReport report(catalogue, state, 1, ReportFormat::Markdown, 1);
        QByteArray bytes;
        while (!report.atEnd())
            report.composePieceOfBytes(bytes, 1 << 16);
        const QList<QByteArray> lines = bytes.split('\n');
        // Each report brings its own header, so only the first one's is kept; a second would read
        // as ordinary rows.
        if (table.markdown.isEmpty())
            table.markdown = lines.mid(0, HeaderLines).join('\n') + '\n';
        // Skips both header lines and their newlines: lengths of 50 and 40 bytes give offset 92,
        // the first byte of the potion's row.
        table.markdown += bytes.mid(lines[0].size() + lines[1].size() + HeaderLines);
        QString text = QString::fromUtf8(entry);
        // Both parsers turn a break into a single '\n', so the expected text must hold that too.
        text.replace(u"\r\n"_qs, u"\n"_qs);
        // The number is 1 in every row because each entry has a report of its own with one potion.
        table.cells.append(QStringList{u"1"_qs} + QStringList(5, text));
    }
    return table;
}

// What a reader made of a document: its table's cell texts, a line break as '\n', or the text
// of a document it read as one paragraph; and the elements the writer did not write.
struct Reading
{
    QList<QStringList> cells;
    QString paragraph;
    QStringList unexpected;
};

// Appends to text and unexpected, so one call adds to what earlier blocks left. An inline of
// another type, such as emphasis or a link, is recorded whole as compact JSON and adds nothing to
// text, which shows in a failure exactly what the reader made of the entry.
void ReadPandocInlines(const QJsonArray& inlines, QString& text, QStringList& unexpected)
{
    for (const QJsonValue& value : inlines) {
        const QJsonObject inlineObject = value.toObject();
        const QString type = inlineObject.value(u"t"_qs).toString();
        const QJsonValue content = inlineObject.value(u"c"_qs);
        if (type == u"Str")
            text += content.toString();
        else if (type == u"Space")
            text += u' ';
        else if (type == u"SoftBreak")
            text += u'\n';
        else if (type == u"RawInline" && content[1].toString() == u"<br>")
            text += u'\n';
        else
            unexpected +=
                QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    }
}

// pandoc's Table: [attributes, caption, column specs, head, bodies, foot]; a head is
// [attributes, rows], a body [attributes, row head columns, head rows, rows], a row
// [attributes, cells], a cell [attributes, alignment, row span, column span, blocks].
void ReadPandocRows(const QJsonArray& rows, Reading& reading)
{
    for (const QJsonValue& row : rows) {
        QStringList cells;
        for (const QJsonValue& cell : row[1].toArray()) {
            QString text;
            for (const QJsonValue& block : cell[4].toArray()) {
                if (block[u"t"_qs].toString() == u"Plain")
                    ReadPandocInlines(block[u"c"_qs].toArray(), text, reading.unexpected);
                else
                    reading.unexpected += block[u"t"_qs].toString();
            }
            cells += text;
        }
        reading.cells += cells;
    }
}

Reading ReadPandoc(const QByteArray& json)
{
    Reading reading;
    const QJsonArray blocks = QJsonDocument::fromJson(json).object().value(u"blocks"_qs).toArray();
    for (const QJsonValue& block : blocks) {
        const QString type = block[u"t"_qs].toString();
        const QJsonArray content = block[u"c"_qs].toArray();
        if (type == u"Table") {
            // The head goes first, so that the header is row 0 as in the expected cells.
            ReadPandocRows(content[3][1].toArray(), reading);
            for (const QJsonValue& body : content[4].toArray())
                ReadPandocRows(body[3].toArray(), reading);
        } else if (type == u"Para") {
            ReadPandocInlines(content, reading.paragraph, reading.unexpected);
        } else {
            reading.unexpected += type;
        }
    }
    return reading;
}

// Walks the start elements in document order: a row element opens a list, a cell element opens an
// empty string in it, and text is added to the last cell of the last row. An empty cell thus still
// counts as a cell.
Reading ReadCmarkXml(const QByteArray& xml)
{
    Reading reading;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.name();
        if (name == u"table_header" || name == u"table_row") {
            reading.cells.append(QStringList());
        } else if (name == u"table_cell") {
            reading.cells.last().append(QString());
        } else if (name == u"text") {
            // Appends, because one cell's text may arrive as several text elements, for example
            // around an escaped character.
            reading.cells.last().last() += reader.readElementText();
        } else if (name == u"html_inline") {
            const QString html = reader.readElementText();
            if (html == u"<br>")
                reading.cells.last().last() += u'\n';
            else
                reading.unexpected += u"html_inline "_qs + html;
        } else if (name != u"document" && name != u"table") {
            reading.unexpected += name.toString();
        }
    }
    // A parse error ends the loop early; recording it makes the test fail with the reason rather
    // than with missing rows.
    if (reader.hasError())
        reading.unexpected += u"XML: "_qs + reader.errorString();
    return reading;
}

// The table as a reader without tables sees it: its lines as text, every escape undone.
QString AsParagraph(const QList<QStringList>& cells)
{
    QStringList lines;
    for (const QStringList& row : cells)
        lines += u"| "_qs + row.join(u" | "_qs) + u" |"_qs;
    // The delimiter line is plain text to such a reader. It goes at index 1, after the header, and
    // must match the writer's line character for character.
    lines.insert(1, u"| ---: | --- | --- | --- | --- | --- |"_qs);
    return lines.join(u'\n');
}

} // namespace

class MarkdownRenderersTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with the test by its _data suffix and runs the test once for each row
    // added.
    void cellsReadAsTheEntries_data();
    void cellsReadAsTheEntries();
};

void MarkdownRenderersTest::cellsReadAsTheEntries_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<bool>("tables"); // false: the reader has no tables, one paragraph

    QTest::newRow("pandoc gfm") << QStringList{"pandoc", "-f", "gfm", "-t", "json"} << true;
    QTest::newRow("pandoc commonmark")
        << QStringList{"pandoc", "-f", "commonmark", "-t", "json"} << false;
    QTest::newRow("pandoc commonmark with pipe tables")
        << QStringList{"pandoc", "-f", "commonmark+pipe_tables", "-t", "json"} << true;
    QTest::newRow("cmark-gfm") << QStringList{"cmark-gfm", "--extension", "table", "-t", "xml"}
                               << true;
}

void MarkdownRenderersTest::cellsReadAsTheEntries()
{
    QFETCH(QStringList, command);
    QFETCH(bool, tables);

    // Takes the program off the front, leaving only its arguments in command for start().
    const QString program = command.takeFirst();
    // Skips this data row only; the rows for other programs still run.
    if (QStandardPaths::findExecutable(program).isEmpty())
        QSKIP(qPrintable(program + u" is not installed; scripts/setup.sh installs it"_qs));

    const Table table = EntriesTable();
    QProcess renderer;
    renderer.start(program, command);
    QVERIFY(renderer.waitForStarted());
    renderer.write(table.markdown);
    // Ends the program's standard input. A reader that waits for the whole document would
    // otherwise not finish, and the wait below would run out after 60 seconds.
    renderer.closeWriteChannel();
    QVERIFY(renderer.waitForFinished(60000));
    // Checked before the exit code, which means something only after a normal exit.
    QCOMPARE(renderer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(renderer.exitCode(), 0);
    const QByteArray output = renderer.readAllStandardOutput();

    const Reading reading = program == u"cmark-gfm" ? ReadCmarkXml(output) : ReadPandoc(output);
    // Compared first and as joined text, so a failure prints the stray elements themselves.
    QCOMPARE(reading.unexpected.join(u'\n'), QString());
    if (tables) {
        // Guards the indexing below. With 27 entries and the header, both sides must have 28 rows.
        QCOMPARE(reading.cells.size(), table.cells.size());
        for (qsizetype row = 0; row < table.cells.size(); ++row)
            QCOMPARE(reading.cells[row], table.cells[row]);
    } else {
        QCOMPARE(reading.paragraph, AsParagraph(table.cells));
    }
}

QTEST_GUILESS_MAIN(MarkdownRenderersTest)
#include "tst_markdown_renderers.moc"
