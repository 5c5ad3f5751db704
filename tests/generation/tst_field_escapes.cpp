/*
 * Checks how a single text or number is escaped for a report format, with the expected bytes
 * written out by hand. AppendField handles a whole entry at once, and the CSV rows also go through
 * FieldParts, which must give the same bytes a part at a time. JsonNumber is checked twice,
 * against its exact text and by reading that text back with Qt's own JSON parser.
 */
#include "generation/FieldEscapes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <limits>

using namespace vialwright;

class FieldEscapesTest : public QObject
{
    Q_OBJECT

private slots:
    void markdownCell_data();
    void markdownCell();
    void csvField_data();
    void csvField();
    void jsonNumber_data();
    void jsonNumber();
};

void FieldEscapesTest::markdownCell_data()
{
    QTest::addColumn<QByteArray>("entry"); // UTF-8, as the lists are held
    QTest::addColumn<QByteArray>("cell");  // UTF-8

    QTest::newRow("html") << QByteArray("<b>bold</b>") << QByteArray("\\<b\\>bold\\<\\/b\\>");
    QTest::newRow("script") << QByteArray("<script>") << QByteArray("\\<script\\>");
    QTest::newRow("emphasis") << QByteArray("*star* _u_") << QByteArray("\\*star\\* \\_u\\_");
    QTest::newRow("code") << QByteArray("`tick`") << QByteArray("\\`tick\\`");
    QTest::newRow("strike-through") << QByteArray("~~x~~") << QByteArray("\\~\\~x\\~\\~");
    QTest::newRow("link") << QByteArray("[l](u)") << QByteArray("\\[l\\]\\(u\\)");
    QTest::newRow("image") << QByteArray("![i](u)") << QByteArray("\\!\\[i\\]\\(u\\)");
    QTest::newRow("entity") << QByteArray("&amp;") << QByteArray("\\&amp\\;");
    QTest::newRow("autolink") << QByteArray("www.x.org") << QByteArray("www\\.x\\.org");
    QTest::newRow("cell bar") << QByteArray("a|b") << QByteArray("a\\|b");
    // The backslash needs its own escape. With the bar alone escaped, the two backslashes in a row
    // would read as one escaped backslash and leave the bar free to end the cell.
    QTest::newRow("backslash before a bar") << QByteArray("a\\|b") << QByteArray("a\\\\\\|b");
    QTest::newRow("formula") << QByteArray("=1+1") << QByteArray("\\=1\\+1");
    QTest::newRow("leading zeros stay") << QByteArray("007") << QByteArray("007");
    QTest::newRow("letters beyond ASCII")
        << QByteArray("é ß €") << QByteArray("\xC3\xA9 \xC3\x9F \xE2\x82\xAC");
    // All 32 ASCII punctuation characters get a backslash, whether or not they mean something in
    // Markdown at that place, so no rule depends on the position in the cell.
    QTest::newRow("every ASCII punctuation")
        << QByteArray("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~")
        << QByteArray(
               "\\!\\\"\\#\\$\\%\\&\\'\\(\\)\\*\\+\\,\\-\\.\\/\\:\\;\\<\\=\\>\\?\\@\\[\\\\\\]"
               "\\^\\_\\`\\{\\|\\}\\~");
    // A table row must stay on one line, so breaks become <br>. CR LF counts once, but LF CR at
    // the end is two breaks, since the order is not that of a pair.
    QTest::newRow("line breaks, a pair of CR LF as one")
        << QByteArray("a\r\nb\rc\nd\n\r") << QByteArray("a<br>b<br>c<br>d<br><br>");
    QTest::newRow("letters, digits, spaces and controls stay")
        << QByteArray("aZ 9\t\x01") << QByteArray("aZ 9\t\x01");
}

void FieldEscapesTest::markdownCell()
{
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, cell);

    // Text already in the buffer shows that AppendField adds to it and neither clears nor rewrites
    // it.
    QByteArray out("kept ");
    AppendField(out, ReportFormat::Markdown, entry);
    QCOMPARE(out, "kept " + cell);
}

void FieldEscapesTest::csvField_data()
{
    QTest::addColumn<QByteArray>("entry"); // UTF-8, as the lists are held
    QTest::addColumn<QByteArray>("field"); // UTF-8

    QTest::newRow("plain, unquoted") << QByteArray("deep red") << QByteArray("deep red");
    QTest::newRow("comma") << QByteArray("red, dark") << QByteArray("\"red, dark\"");
    // Each inner quote is written twice and a pair goes around the whole: 8 bytes become 12.
    QTest::newRow("quote doubled") << QByteArray("say \"hi\"") << QByteArray("\"say \"\"hi\"\"\"");
    QTest::newRow("line feed") << QByteArray("a\nb") << QByteArray("\"a\nb\"");
    // A spreadsheet ends the record at a bare carriage return as well.
    QTest::newRow("carriage return") << QByteArray("a\rb") << QByteArray("\"a\rb\"");
    QTest::newRow("letters beyond ASCII, unquoted")
        << QByteArray("café €") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC");
}

void FieldEscapesTest::csvField()
{
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, field);

    QByteArray out("kept ");
    AppendField(out, ReportFormat::Csv, entry);
    QCOMPARE(out, "kept " + field);

    // A part at a time, as a long entry is written: the quote is known before the first byte.
    FieldParts parts;
    parts.start(LongField(ReportFormat::Csv, entry));
    QByteArray inParts;
    // append returns true once the field is complete, so the loop needs no body.
    while (!parts.append(inParts, 1)) {
    }
    QCOMPARE(inParts, field);
}

void FieldEscapesTest::jsonNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("zero") << 0.0 << QByteArray("0");
    QTest::newRow("an exact fraction") << 0.375 << QByteArray("0.375");
    // Sixteen digits are enough here to read back the same double; more would add nothing.
    QTest::newRow("shortest form that reads back") << 1.0 / 3 << QByteArray("0.3333333333333333");
    // A single digit is enough, as no other double lies nearer to 5e-324.
    QTest::newRow("smallest subnormal")
        << std::numeric_limits<double>::denorm_min() << QByteArray("5e-324");
    // Seventeen significant digits, a sign and a three-digit exponent make 24 characters, of use
    // when sizing a buffer.
    QTest::newRow("longest shortest form")
        << -std::numeric_limits<double>::min() << QByteArray("-2.2250738585072014e-308");
    // JSON has no notation for NaN or the infinities, so null keeps the document readable.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QByteArray("null");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray("null");
    QTest::newRow("minus infinity")
        << -std::numeric_limits<double>::infinity() << QByteArray("null");
}

void FieldEscapesTest::jsonNumber()
{
    QFETCH(double, value);
    QFETCH(QByteArray, json);

    const QByteArray written = JsonNumber(value);
    QCOMPARE(written, json);
    QJsonParseError error;
    // The brackets make the number a document, since QJsonDocument holds an array or an object at
    // its top.
    const QJsonDocument document = QJsonDocument::fromJson("[" + written + "]", &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // A null would read back as 0, so only finite values are compared. QCOMPARE allows doubles a
    // tiny difference; the byte comparison above is the strict one.
    if (std::isfinite(value))
        QCOMPARE(document.array().at(0).toDouble(), value);
}

QTEST_APPLESS_MAIN(FieldEscapesTest)
#include "tst_field_escapes.moc"
