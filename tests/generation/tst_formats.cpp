/*
 * Checks the potion reports and the odds tables in their output formats, in two ways. Some tests
 * compare the bytes with texts written out by hand; others read the output back with Qt's JSON
 * parser or the small strict CSV and TSV readers below, and compare it with the potions of the
 * text report for the same seed. Reports are gathered piece by piece, so the tests also cover
 * where pieces are cut, how large they get and where the random state ends. Catalogues made for
 * the purpose supply the texts that are hard to escape or too long to be held whole.
 */
#include "CatalogueFixture.h"
#include "generation/Draws.h"
#include "generation/OddsFormats.h"
#include "generation/PotionFormats.h"
#include "generation/Report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace vialwright;
using namespace vialwright::test;

namespace {

// Gives each run its own fresh state, so that two reports of one seed see the same draws from the
// first potion on.
RandomState Seeded(quint32 seed)
{
    RandomState state;
    SeedRandom(state, seed);
    return state;
}

// The whole output of a formatted report, gathered piece by piece.
QByteArray Formatted(const Catalogue& catalogue, quint32 seed, qint32 count, ReportFormat format,
                     qsizetype pieceBytes = 65536)
{
    // The report draws through this state and moves it on, so the state has to outlive the report.
    RandomState state = Seeded(seed);
    FormattedReport report(catalogue, state, count, format, seed);
    QByteArray all;
    QByteArray piece;
    while (!report.atEnd()) {
        // composePieceOfBytes adds to the buffer, so it is emptied before each call; otherwise
        // earlier pieces would be gathered again. resize(0) keeps the memory for the next piece,
        // where clear would give it up.
        piece.resize(0);
        report.composePieceOfBytes(piece, pieceBytes);
        all += piece;
    }
    return all;
}

// One potion as the text report draws it, its texts decoded as the window shows them: built from
// the same library's draw and line, so the checks on these are of consistency, that every format
// carries the potions of the text report; the reference values are the cases worked by hand.
struct Expected
{
    qint64 number;
    QStringList fields; // type, color, odor, appearance, translucency
    QString line;
};

// Repeats the draws of a report one potion at a time. Each potion starts from the state the last
// one left, so the order of the calls decides the result; a count of 0 or less gives an empty
// list.
QList<Expected> TextReportPotions(const Catalogue& catalogue, quint32 seed, qint32 count)
{
    QList<Expected> potions;
    RandomState state = Seeded(seed);
    const qint32 total = TotalWeight(catalogue);
    // The number is wider than the count, so it can pass even the largest count and end the loop.
    for (qint64 number = 1; number <= count; ++number) {
        const Potion potion = DrawPotion(catalogue, state, total);
        QByteArray line;
        AppendReportLine(line, number, potion);
        potions.append({number,
                        {QString::fromUtf8(potion.type), QString::fromUtf8(potion.color), QString::fromUtf8(potion.odor),
                         QString::fromUtf8(potion.appearance), QString::fromUtf8(potion.translucency)},
                        QString::fromUtf8(line)});
    }
    return potions;
}

// The header names in column order. The number comes first, so entry i of Expected::fields belongs
// to name i + 1.
const QStringList FieldNames = {"number", "type", "color", "odor", "appearance", "translucency"};

// RFC 4180, strictly: CRLF after every record, quotes only around a whole field. An empty list
// for anything else.
QList<QStringList> ReadCsv(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    qsizetype i = 0;
    while (i < text.size()) {
        // A quote opens a quoted field only here, at the field's first character; one found later
        // in a bare field makes the whole text invalid.
        if (text[i] == u'"') {
            for (++i;; ++i) {
                // The text ended inside the quotes, so the closing quote is missing.
                if (i == text.size())
                    return {};
                if (text[i] == u'"') {
                    // Two quotes in a row stand for one and the field goes on; a single one closes
                    // it. For "a""b" in quotes the field is a"b.
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        field += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
        } else {
            // A bare field runs up to the next comma, CR or LF and may be empty: two commas in a
            // row give an empty text.
            while (i < text.size() && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n') {
                if (text[i] == u'"')
                    return {};
                field += text[i++];
            }
        }
        // Both kinds of field end here, and only a comma or CR LF may follow. Characters after a
        // closing quote, a lone CR or LF, or the end of the text fall through to the failure
        // below.
        if (i < text.size() && text[i] == u',') {
            record += field;
            field.clear();
            ++i;
        } else if (text.mid(i, 2) == u"\r\n") {
            record += field;
            field.clear();
            records += record;
            record.clear();
            i += 2;
        } else {
            return {};
        }
    }
    // A text cut off inside a field has already failed above, so what this catches is a final
    // comma, which leaves a record begun but not ended. An empty text gives no records, the same
    // answer as a failure, so callers check the record count.
    return record.isEmpty() && field.isEmpty() ? records : QList<QStringList>{};
}

// Lines split at line feeds, tabs undone from their escapes.
QList<QStringList> ReadTsv(const QByteArray& bytes)
{
    QList<QStringList> records;
    // The last line must end as the others do; without its line feed the output counts as cut
    // short.
    if (!bytes.endsWith('\n'))
        return records;
    // The last line feed is taken off first, or split would add an empty line at the end.
    // Splitting before the escapes are undone is right, because tabs and line feeds within a text
    // are written as a backslash and a letter.
    for (const QByteArray& line : bytes.chopped(1).split('\n')) {
        QStringList record;
        for (const QByteArray& escaped : line.split('\t')) {
            QByteArray field;
            for (qsizetype i = 0; i < escaped.size(); ++i) {
                if (escaped[i] != '\\') {
                    field += escaped[i];
                    continue;
                }
                // Steps on to the character after the backslash. A backslash at the very end has
                // none, and the question mark makes the field differ from the expected text
                // instead of reading past the end.
                const char next = ++i < escaped.size() ? escaped[i] : '?';
                // Any character but t, n and r stands for itself, which is how two backslashes
                // become one. The pair is consumed together, so an escaped backslash followed by t
                // gives a backslash and a t, not a tab.
                field += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
            }
            // The escapes are ASCII and are undone on the bytes; decoding comes last, on the
            // finished field.
            record += QString::fromUtf8(field);
        }
        records += record;
    }
    return records;
}

// The potion as a table row. CSV and TSV carry the number as plain text, so it is turned into text
// here as well.
QStringList Row(const Expected& potion)
{
    return QStringList{QString::number(potion.number)} + potion.fields;
}

void CompareObject(const QJsonObject& object, const Expected& potion)
{
    // The six names of FieldNames and the text line make 7; the count rules out an extra key,
    // which the look-ups below would not notice.
    QCOMPARE(object.keys().size(), 7);
    // A number written as a quoted string would be a different JSON type, so the type is checked
    // before the value.
    QVERIFY(object.value("number").isDouble());
    QCOMPARE(object.value("number").toInteger(), potion.number);
    for (qsizetype i = 0; i < potion.fields.size(); ++i)
        QCOMPARE(object.value(FieldNames[i + 1]).toString(), potion.fields[i]);
    QCOMPARE(object.value("text").toString(), potion.line);
}

// Texts the formats must carry through: commas, quotes, line breaks (a '|' in a list file),
// tabs, backslashes, a control byte, letters beyond ASCII and bytes whose UTF-8 is three bytes
// long, empty entries, and weights that leave some potions without a type.
Catalogue AwkwardCatalogue()
{
    return MakeCatalogue({
        {"Healing", "Sleep, deep", "\"Truth\"", "", "Fire\nWater", "Eléxir"},
        {10, 3, 4, -2, 5, 2},
        {"red", "café au lait", "a,b", "€uro", "ta\tb", ""},
        {"sweet", "sour \"ish\"", "line\r\nend", "back\\slash", "\x01odd"},
        {"bubbling", "pipe|bar", "x\\|y", "smoking"},
        {"cloudy", "Ÿ clear", "\n"},
    });
}

// One entry per list: every potion is the same, so its bytes can be written out by hand.
Catalogue SingleEntries()
{
    // With one entry per list each draw comes out as index 0, whatever the seed. The texts hold a
    // comma, quotes, a line feed, a tab, a backslash and a bar, so that the formats have to treat
    // them differently.
    return MakeCatalogue(
        {{"Elixir, \"Grand\""}, {1}, {"rosé\nred"}, {"a\tb\\c"}, {"x|y"}, {"€uro"}});
}

// One entry per list again, most of them longer than a report holds escaped, so that they go
// out a part at a time; the translucency is just short enough to be held.
const QByteArray LongColor = QByteArray("a\r\n").repeated(30000);
// The only byte that makes CSV quote this field is the last one, so a writer that decides while it
// goes would already have sent the start unquoted.
const QByteArray LongOdor = QByteArray(20000, 'b') + '"';
// Seven bytes, repeated: a bar, a backslash, a tab and four more control bytes. None of them makes
// CSV quote the field, while JSON has to escape all but the bar.
const QByteArray LongAppearance = QByteArray("|\\\t\x01\b\f\x1F").repeated(1000);
// The é takes two bytes in UTF-8, so the text is exactly LongTextBytes long, at the limit itself.
// One byte more would move it to the other side.
const QByteArray HeldTranslucency =
    QByteArray(FormattedReport::LongTextBytes - 2, 'c') + "é";

Catalogue LongEntries()
{
    return MakeCatalogue(
        {{"T"}, {1}, {LongColor}, {LongOdor}, {LongAppearance}, {HeldTranslucency}});
}

} // namespace

// The slots fall into two groups: those from bytesByHand to longTextsByHand run FormattedReport,
// and the ones after them FormatOdds, WriteOdds and PercentText. Formats travel through the test
// rows as int and are cast back, so the enum needs no registration with Qt's meta types.
class FormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void bytesByHand_data();
    void bytesByHand();
    void drawsByHand_data();
    void drawsByHand();
    void jsonAgreesWithTextReport();
    void jsonLinesAgreeWithTextReport();
    void csvAgreesWithTextReport();
    void tsvAgreesWithTextReport();
    void emptyBatches_data();
    void emptyBatches();
    void piecesKeepBytesAndDraws_data();
    void piecesKeepBytesAndDraws();
    void longTextsByHand_data();
    void longTextsByHand();
    void oddsBytesByHand_data();
    void oddsBytesByHand();
    void oddsJsonReadsBack();
    void oddsCsvReadsBack();
    void oddsOfALongNameInParts_data();
    void oddsOfALongNameInParts();
    void oddsKeepControlBytes_data();
    void oddsKeepControlBytes();
    void percentText_data();
    void percentText();
};

void FormatsTest::bytesByHand_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray type = "Elixir, \"Grand\"";
    // TSV escapes the line feed, the tab and the backslash, and leaves the quotes, the comma and
    // the bar as they are.
    QTest::newRow("tsv") << int(ReportFormat::Tsv)
                         << QByteArray("number\ttype\tcolor\todor\tappearance\ttranslucency\n"
                                       "1\tElixir, \"Grand\"\tros\xC3\xA9\\nred\ta\\tb\\\\c\tx|y\t"
                                       "\xE2\x82\xACuro\n"
                                       "2\tElixir, \"Grand\"\tros\xC3\xA9\\nred\ta\\tb\\\\c\tx|y\t"
                                       "\xE2\x82\xACuro\n");
    // The type is quoted for its comma and quotes, the color for its line feed. A tab, a backslash
    // and a bar need no quotes, so the other fields stay bare.
    QTest::newRow("csv") << int(ReportFormat::Csv)
                         << QByteArray("number,type,color,odor,appearance,translucency\r\n"
                                       "1,\"Elixir, \"\"Grand\"\"\",\"ros\xC3\xA9\nred\",a\tb\\c,"
                                       "x|y,\xE2\x82\xACuro\r\n"
                                       "2,\"Elixir, \"\"Grand\"\"\",\"ros\xC3\xA9\nred\",a\tb\\c,"
                                       "x|y,\xE2\x82\xACuro\r\n");
    QTest::newRow("markdown")
        << int(ReportFormat::Markdown)
        << QByteArray("| # | Type | Color | Odor/taste | Appearance | Translucency |\n"
                      "| ---: | --- | --- | --- | --- | --- |\n"
                      "| 1 | Elixir\\, \\\"Grand\\\" | ros\xC3\xA9<br>red | a\tb\\\\c | x\\|y | "
                      "\xE2\x82\xACuro |\n"
                      "| 2 | Elixir\\, \\\"Grand\\\" | ros\xC3\xA9<br>red | a\tb\\\\c | x\\|y | "
                      "\xE2\x82\xACuro |\n");
    // The part of a potion's object that does not change, up to the opening quote of its text. The
    // number stands before it and again after it, as the first thing in the text line.
    const QByteArray object =
        "\"type\": \"Elixir, \\\"Grand\\\"\", \"color\": \"ros\xC3\xA9\\nred\", "
        "\"odor\": \"a\\tb\\\\c\", \"appearance\": \"x|y\", "
        "\"translucency\": \"\xE2\x82\xACuro\", \"text\": \"";
    // The rest of the text line, escaped once more as a JSON string: its own tabs show as \t, and
    // the line feed in the color as \n.
    const QByteArray line = "\\t: Elixir, \\\"Grand\\\"\\tros\xC3\xA9\\nred-colored, a\\tb\\\\c "
                            "odor/taste, x|y, \xE2\x82\xACuro appearance.\"}";
    // The seed is above the largest signed 32-bit number, so it would come out negative if it were
    // written as signed. Objects are parted by a comma and a line feed, with no comma after the
    // last.
    QTest::newRow("json") << int(ReportFormat::Json)
                          << "{\"seed\": 4000000000, \"count\": 2, \"potions\": [\n"
                             "{\"number\": 1, " +
                                 object + "1" + line +
                                 ",\n"
                                 "{\"number\": 2, " +
                                 object + "2" + line + "\n]}\n";
    // Each object stands on its own line, with no frame around them and no commas between, so the
    // seed and the count do not appear.
    QTest::newRow("jsonl") << int(ReportFormat::Jsonl)
                           << "{\"number\": 1, " + object + "1" + line +
                                  "\n"
                                  "{\"number\": 2, " +
                                  object + "2" + line + "\n";
}

void FormatsTest::bytesByHand()
{
    QFETCH(int, format);
    QFETCH(QByteArray, expected);

    QCOMPARE(Formatted(SingleEntries(), 4000000000u, 2, ReportFormat(format)), expected);
}

void FormatsTest::drawsByHand_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("expected");

    // Seed 0, worked from the generator's definition (total weight 8, the odor list empty so
    // it takes no draw): 346 % 8 = 2 -> Healing, 13854878 % 3 = 2 -> blue, 1621890440 % 2 = 0
    // -> bubbling, 816282396 % 4 = 0 -> cloudy; 1778554774 % 8 = 6 -> Sleep, 821126358 % 3 = 0
    // -> red, 1407482132 % 2 = 0 -> bubbling, 991758756 % 4 = 0 -> cloudy; 645372191 % 8 = 7 ->
    // Sleep, 865966906 % 3 = 1 -> green, 420905937 % 2 = 1 -> still, 2127885843 % 4 = 3 ->
    // opaque.
    QTest::newRow("jsonl")
        << int(ReportFormat::Jsonl)
        << QByteArray(
               "{\"number\": 1, \"type\": \"Healing\", \"color\": \"blue\", \"odor\": \"\", "
               "\"appearance\": \"bubbling\", \"translucency\": \"cloudy\", \"text\": "
               "\"1\\t: Healing\\tblue-colored,  odor/taste, bubbling, cloudy appearance.\"}\n"
               "{\"number\": 2, \"type\": \"Sleep\", \"color\": \"red\", \"odor\": \"\", "
               "\"appearance\": \"bubbling\", \"translucency\": \"cloudy\", \"text\": "
               "\"2\\t: Sleep\\tred-colored,  odor/taste, bubbling, cloudy appearance.\"}\n"
               "{\"number\": 3, \"type\": \"Sleep\", \"color\": \"green\", \"odor\": \"\", "
               "\"appearance\": \"still\", \"translucency\": \"opaque\", \"text\": "
               "\"3\\t: Sleep\\tgreen-colored,  odor/taste, still, opaque appearance.\"}\n");
    // The empty odor list still keeps its column: two commas meet, and the later fields stay under
    // their headings.
    QTest::newRow("csv") << int(ReportFormat::Csv)
                         << QByteArray("number,type,color,odor,appearance,translucency\r\n"
                                       "1,Healing,blue,,bubbling,cloudy\r\n"
                                       "2,Sleep,red,,bubbling,cloudy\r\n"
                                       "3,Sleep,green,,still,opaque\r\n");
    QTest::newRow("markdown") << int(ReportFormat::Markdown)
                              << QByteArray("| # | Type | Color | Odor/taste | Appearance | "
                                            "Translucency |\n"
                                            "| ---: | --- | --- | --- | --- | --- |\n"
                                            "| 1 | Healing | blue |  | bubbling | cloudy |\n"
                                            "| 2 | Sleep | red |  | bubbling | cloudy |\n"
                                            "| 3 | Sleep | green |  | still | opaque |\n");
}

void FormatsTest::drawsByHand()
{
    QFETCH(int, format);
    QFETCH(QByteArray, expected);

    // Poison has weight 0 and is passed over. For the second potion b is 6: taking off 3 and then
    // 0 leaves 3, which is below 5, so the type is Sleep.
    const Catalogue catalogue = MakeCatalogue({{"Healing", "Poison", "Sleep"},
                                               {3, 0, 5},
                                               {"red", "green", "blue"},
                                               {},
                                               {"bubbling", "still"},
                                               {"cloudy", "clear", "murky", "opaque"}});
    QCOMPARE(Formatted(catalogue, 0, 3, ReportFormat(format)), expected);
}

void FormatsTest::jsonAgreesWithTextReport()
{
    const Catalogue catalogue = AwkwardCatalogue();
    const QList<Expected> potions = TextReportPotions(catalogue, 77, 600);
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(Formatted(catalogue, 77, 600, ReportFormat::Json, 4096), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject root = document.object();
    // QJsonObject gives its keys in sorted order, so this list says which keys exist, not the
    // order they are written in.
    QCOMPARE(root.keys(), (QStringList{"count", "potions", "seed"}));
    QCOMPARE(root.value("seed").toInteger(), 77);
    QCOMPARE(root.value("count").toInteger(), 600);
    const QJsonArray array = root.value("potions").toArray();
    QCOMPARE(array.size(), potions.size());
    for (qsizetype i = 0; i < potions.size(); ++i)
        CompareObject(array[i].toObject(), potions[i]);
    // The lines together are the text report of the same seed, so every potion is the same one.
    QString lines;
    // AppendReportLine leaves off the line feed, so it is put back here to match the whole report.
    for (const Expected& potion : potions)
        lines += potion.line + u'\n';
    // TextReportPotions used up its own state, so the text report needs a new one from the same
    // seed.
    RandomState state = Seeded(77);
    QCOMPARE(lines, QString::fromUtf8(ComposeReport(catalogue, state, 600)));
}

void FormatsTest::jsonLinesAgreeWithTextReport()
{
    const Catalogue catalogue = AwkwardCatalogue();
    const QList<Expected> potions = TextReportPotions(catalogue, 5, 300);
    // Pieces of 1000 bytes make the report cross many piece borders before it is read back.
    const QByteArray bytes = Formatted(catalogue, 5, 300, ReportFormat::Jsonl, 1000);
    QVERIFY(bytes.endsWith('\n'));
    // Line feeds within the texts are escaped in JSON, so each one left in the bytes ends an
    // object.
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    QCOMPARE(lines.size(), potions.size());
    for (qsizetype i = 0; i < potions.size(); ++i) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(lines[i], &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        CompareObject(document.object(), potions[i]);
    }
}

void FormatsTest::csvAgreesWithTextReport()
{
    const Catalogue catalogue = AwkwardCatalogue();
    const QList<Expected> potions = TextReportPotions(catalogue, 9, 400);
    const QList<QStringList> records =
        ReadCsv(Formatted(catalogue, 9, 400, ReportFormat::Csv, 2000));
    // One record more than there are potions, for the header. The check must come before the
    // indexing below, since a text that ReadCsv refuses gives an empty list.
    QCOMPARE(records.size(), potions.size() + 1);
    QCOMPARE(records[0], FieldNames);
    for (qsizetype i = 0; i < potions.size(); ++i)
        QCOMPARE(records[i + 1], Row(potions[i]));
}

void FormatsTest::tsvAgreesWithTextReport()
{
    const Catalogue catalogue = AwkwardCatalogue();
    const QList<Expected> potions = TextReportPotions(catalogue, 11, 400);
    const QList<QStringList> records =
        ReadTsv(Formatted(catalogue, 11, 400, ReportFormat::Tsv, 3000));
    // An empty result, from output without its final line feed, stops here, before the rows are
    // indexed.
    QCOMPARE(records.size(), potions.size() + 1);
    QCOMPARE(records[0], FieldNames);
    for (qsizetype i = 0; i < potions.size(); ++i)
        QCOMPARE(records[i + 1], Row(potions[i]));
}

void FormatsTest::emptyBatches_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<qint32>("count");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("json, none") << int(ReportFormat::Json) << 0
                                << QByteArray("{\"seed\": 3, \"count\": 0, \"potions\": [\n]}\n");
    // A negative count is written as 0, so the number in the frame still agrees with the empty
    // array.
    QTest::newRow("json, negative count counts none")
        << int(ReportFormat::Json) << MinInt
        << QByteArray("{\"seed\": 3, \"count\": 0, \"potions\": [\n]}\n");
    // With neither header nor frame, no potions means no bytes at all.
    QTest::newRow("jsonl") << int(ReportFormat::Jsonl) << -1 << QByteArray();
    QTest::newRow("csv: the header alone")
        << int(ReportFormat::Csv) << 0
        << QByteArray("number,type,color,odor,appearance,translucency\r\n");
    QTest::newRow("markdown: the header alone")
        << int(ReportFormat::Markdown) << 0
        << QByteArray("| # | Type | Color | Odor/taste | Appearance | Translucency |\n"
                      "| ---: | --- | --- | --- | --- | --- |\n");
}

void FormatsTest::emptyBatches()
{
    QFETCH(int, format);
    QFETCH(qint32, count);
    QFETCH(QByteArray, expected);

    QCOMPARE(Formatted(AwkwardCatalogue(), 3, count, ReportFormat(format)), expected);
}

void FormatsTest::piecesKeepBytesAndDraws_data()
{
    QTest::addColumn<int>("format");
    for (const ReportFormat format : {ReportFormat::Tsv, ReportFormat::Csv, ReportFormat::Json,
                                      ReportFormat::Jsonl, ReportFormat::Markdown})
        QTest::addRow("%d", int(format)) << int(format);
}

void FormatsTest::piecesKeepBytesAndDraws()
{
    QFETCH(int, format);

    // A long entry makes the worst potion far larger than the usual one.
    Catalogue catalogue = AwkwardCatalogue();
    // Replaces the empty color, the last of the six, so the count of the list still holds. CSV
    // turns the 3000 quotes into 6002 bytes, and JSON carries them twice, in the color and in the
    // text line, as 12000.
    catalogue.Lists[ColorList][5] = QByteArray(3000, '"');
    constexpr qint32 Count = 2000;
    // One run with very large pieces gives the reference; smaller pieces may change the cuts but
    // not a byte of the whole.
    const QByteArray whole = Formatted(catalogue, 123, Count, ReportFormat(format), 1 << 24);

    for (const qsizetype pieceBytes :
         {qsizetype(1), qsizetype(5000), qsizetype(20000), qsizetype(65536)}) {
        RandomState state = Seeded(123);
        FormattedReport report(catalogue, state, Count, ReportFormat(format), 123);
        // Whole potions while the worst one fits a piece; else parts, and no piece passes it.
        const bool inParts = report.worstPotionBytes() > pieceBytes;
        // A potion begun just below the wanted size may run over by its own length when potions
        // are kept whole; in parts it may not. The 200 bytes leave room for the header or frame
        // and the closing.
        const qsizetype most = pieceBytes + 200 + (inParts ? 0 : report.worstPotionBytes());
        QByteArray all;
        QByteArray piece;
        while (!report.atEnd()) {
            piece.resize(0);
            report.composePieceOfBytes(piece, pieceBytes);
            // An empty piece would mean no progress, and the loop would never end.
            QVERIFY(!piece.isEmpty());
            QVERIFY(piece.size() < most);
            // The last piece holds what is left, so only the ones before it must reach the wanted
            // size.
            if (!report.atEnd())
                QVERIFY(piece.size() >= pieceBytes); // full pieces, not a potion each
            all += piece;
            // Stops a report that repeats itself, which would otherwise go on filling memory.
            QVERIFY(all.size() <= whole.size());
        }
        QVERIFY(all == whole);
        // The draws end where the text report's end.
        RandomState text = Seeded(123);
        (void)ComposeReport(catalogue, text, Count);
        // The number of draws must not depend on the format or the piece size: a caller who goes
        // on with the same state gets the same next potions.
        QVERIFY(SameState(state, text));
    }
}

void FormatsTest::longTextsByHand_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("expected");

    // The escaped texts, worked by hand. The colour's carriage returns and line feeds are so
    // many that parts of any size but a multiple of three end between the two of a pair
    // somewhere, and markdown must still write each pair as one line break. CSV quotes the
    // odor for its quote, the last of its bytes, and must know so before the first goes out.
    const QByteArray translucency =
        QByteArray(FormattedReport::LongTextBytes - 2, 'c') + "\xC3\xA9";
    // Builds two equal rows from escaped fields, apart from the number. The separator also stands
    // between the number and the first field; markdown passes its outer bars as before and after.
    const auto rows = [](const QByteArray& before, const QByteArray& between,
                         const QByteArray& after, const QByteArrayList& fields) {
        QByteArray bytes;
        for (const char* number : {"1", "2"})
            bytes += before + number + between + fields.join(between) + after;
        return bytes;
    };
    QTest::newRow("tsv") << int(ReportFormat::Tsv)
                         << "number\ttype\tcolor\todor\tappearance\ttranslucency\n" +
                                rows("", "\t", "\n",
                                     {"T", QByteArray("a\\r\\n").repeated(30000), LongOdor,
                                      QByteArray("|\\\\\\t\x01\b\f\x1F").repeated(1000),
                                      translucency});
    // The color is quoted for its line breaks, which stay raw inside the quotes. The odor ends in
    // three quotes: its own written twice, then the closing one. The appearance has nothing that
    // asks for quotes.
    QTest::newRow("csv") << int(ReportFormat::Csv)
                         << "number,type,color,odor,appearance,translucency\r\n" +
                                rows("", ",", "\r\n",
                                     {"T", '"' + LongColor + '"',
                                      '"' + QByteArray(20000, 'b') + "\"\"\"", LongAppearance,
                                      translucency});
    // The color's 30000 pairs become 30000 breaks; a pair cut between two parts and handled as two
    // characters would give one too many. Control bytes other than line breaks go through
    // unchanged.
    QTest::newRow("markdown") << int(ReportFormat::Markdown)
                              << "| # | Type | Color | Odor/taste | Appearance | Translucency |\n"
                                 "| ---: | --- | --- | --- | --- | --- |\n" +
                                     rows("| ", " | ", " |\n",
                                          {"T", QByteArray("a<br>").repeated(30000),
                                           QByteArray(20000, 'b') + "\\\"",
                                           QByteArray("\\|\\\\\t\x01\b\f\x1F").repeated(1000),
                                           translucency});

    const QByteArray color = QByteArray("a\\r\\n").repeated(30000);
    const QByteArray odor = QByteArray(20000, 'b') + "\\\"";
    const QByteArray appearance = QByteArray("|\\\\\\t\\u0001\\b\\f\\u001f").repeated(1000);
    const QByteArray object = "\"type\": \"T\", \"color\": \"" + color + "\", \"odor\": \"" + odor +
                              "\", \"appearance\": \"" + appearance + "\", \"translucency\": \"" +
                              translucency + "\", \"text\": \"";
    // The text line repeats all the long texts, so a JSON potion carries each of them twice, and
    // the second time they are parts within one longer string.
    const QByteArray line = "\\t: T\\t" + color + "-colored, " + odor + " odor/taste, " +
                            appearance + ", " + translucency + " appearance.\"}";
    QTest::newRow("json") << int(ReportFormat::Json)
                          << "{\"seed\": 4, \"count\": 2, \"potions\": [\n{\"number\": 1, " +
                                 object + "1" + line + ",\n{\"number\": 2, " + object + "2" + line +
                                 "\n]}\n";
    QTest::newRow("jsonl") << int(ReportFormat::Jsonl)
                           << "{\"number\": 1, " + object + "1" + line + "\n{\"number\": 2, " +
                                  object + "2" + line + "\n";
}

void FormatsTest::longTextsByHand()
{
    QFETCH(int, format);
    QFETCH(QByteArray, expected);

    const Catalogue catalogue = LongEntries();
    // None of these sizes is a multiple of three, the length of the color's repeated group; a size
    // added here should keep to that, so that cuts can fall inside a CR LF pair.
    for (const qsizetype pieceBytes :
         {qsizetype(1), qsizetype(7), qsizetype(4096), qsizetype(65536), qsizetype(1) << 24}) {
        RandomState state = Seeded(4);
        FormattedReport report(catalogue, state, 2, ReportFormat(format), 4);
        QByteArray all;
        QByteArray piece;
        while (!report.atEnd()) {
            piece.resize(0);
            report.composePieceOfBytes(piece, pieceBytes);
            // The opening and the closing may come on top; nothing else may.
            QVERIFY2(piece.size() <= pieceBytes + 200, qPrintable(QString::number(pieceBytes)));
            // A long text is no reason to end a piece early: all but the last must be filled.
            if (!report.atEnd())
                QVERIFY(piece.size() >= pieceBytes);
            all += piece;
        }
        // Sizes are compared first, since a difference in length says more than the failed
        // comparison of two very long texts.
        QCOMPARE(all.size(), expected.size());
        QVERIFY2(all == expected, qPrintable(QString::number(pieceBytes)));
    }
}

// The bars fit 20 blocks for certainty, in steps of an eighth: 42.86% of 20 is 8.57, so 8 full
// blocks and one of five eighths; 57.14% gives 11.43, so 11 and three eighths. Names are padded by
// characters, not bytes, and a line feed in a name shows as a space to keep its row on one line.
void FormatsTest::oddsBytesByHand_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("expected");

    // Weights 3, 0, 5, -1: total 7, and 2^31 = 7 * 306783378 + 2. b of 0 to 2 picks "Fire,
    // hot"; b of 3 to 6 the third type, "Café".
    QTest::newRow("text")
        << int(ReportFormat::Text)
        << QByteArray("Type       Weight  Chance\n"
                      "Fire, hot       3  42.86%  \xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96"
                      "\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x8B\n"
                      "Ice | x         0   0.00%\n"
                      "Caf\xC3\xA9 now        5  57.14%  "
                      "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88"
                      "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x8D\n"
                      "Never          -1   0.00%\n"
                      "(no type)           0.00%\n"
                      "Total           7\n");
    // The data formats give the chance as a fraction of 1 with all its digits, not as a rounded
    // percentage. The row for no type has no weight, so that field is left empty.
    QTest::newRow("csv") << int(ReportFormat::Csv)
                         << QByteArray("name,weight,chance\r\n"
                                       "\"Fire, hot\",3,0.4285714291036129\r\n"
                                       "Ice | x,0,0\r\n"
                                       "\"Caf\xC3\xA9\nnow\",5,0.5714285708963871\r\n"
                                       "Never,-1,0\r\n"
                                       "(no type),,0\r\n");
    QTest::newRow("tsv") << int(ReportFormat::Tsv)
                         << QByteArray("name\tweight\tchance\n"
                                       "Fire, hot\t3\t0.4285714291036129\n"
                                       "Ice | x\t0\t0\n"
                                       "Caf\xC3\xA9\\nnow\t5\t0.5714285708963871\n"
                                       "Never\t-1\t0\n"
                                       "(no type)\t\t0\n");
    // Names go through the same escapes as the potion tables: the comma and the bar get a
    // backslash, and the line feed becomes <br>. The parentheses of the last row are the table's
    // own text and stay plain.
    QTest::newRow("markdown") << int(ReportFormat::Markdown)
                              << QByteArray("| name | weight | chance |\n"
                                            "| --- | ---: | ---: |\n"
                                            "| Fire\\, hot | 3 | 0.4285714291036129 |\n"
                                            "| Ice \\| x | 0 | 0 |\n"
                                            "| Caf\xC3\xA9<br>now | 5 | 0.5714285708963871 |\n"
                                            "| Never | -1 | 0 |\n"
                                            "| (no type) |  | 0 |\n");
}

void FormatsTest::oddsBytesByHand()
{
    QFETCH(int, format);
    QFETCH(QByteArray, expected);

    const Catalogue catalogue = MakeCatalogue(
        {{"Fire, hot", "Ice | x", "Café\nnow", "Never"}, {3, 0, 5, -1}, {}, {}, {}, {}});
    const Odds odds = ComputeOdds(catalogue);
    // Draws run over 2^31 values, and the 2 left over after 306783378 full rounds of 7 fall on b 0
    // and b 1. Both pick the first type, so it gets the 2 extra values and the third type gets
    // none.
    QCOMPARE(odds.typeDraws, (QList<quint64>{3 * 306783378ull + 2, 0, 4 * 306783378ull, 0}));
    QCOMPARE(FormatOdds(catalogue, odds, ReportFormat(format)), expected);
}

void FormatsTest::oddsJsonReadsBack()
{
    const Catalogue catalogue =
        MakeCatalogue({{"A \"quoted\" one", "", "\x01"}, {-3, 2, 0}, {}, {}, {}, {}});
    const Odds odds{-1, {0, 0, 0}, quint64(1) << 31}; // as the walk for -3, 2, 0 has it
    for (const ReportFormat format : {ReportFormat::Json, ReportFormat::Jsonl}) {
        const QByteArray bytes = FormatOdds(catalogue, odds, format);
        QVERIFY(bytes.endsWith("}\n"));
        // Plain JSON takes an opening line, one line for each of the three types and a closing
        // line, 5 in all; JSON Lines must keep the whole object on a single line.
        QCOMPARE(bytes.count('\n'), format == ReportFormat::Jsonl ? 1 : 5);
        QJsonParseError error;
        const QJsonObject root = QJsonDocument::fromJson(bytes, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(root.keys(), (QStringList{"none", "total", "types"}));
        QCOMPARE(root.value("total").toInteger(), -1);
        // All 2^31 draw values end without a type: b is always 0 for the total -1, becomes 3, then
        // 1 after the weight 2, and is not below the last weight 0.
        QCOMPARE(root.value("none").toDouble(), 1.0);
        const QJsonArray types = root.value("types").toArray();
        QCOMPARE(types.size(), 3);
        const QStringList names{"A \"quoted\" one", "", "\x01"};
        const QList<int> weights{-3, 2, 0};
        for (qsizetype i = 0; i < 3; ++i) {
            const QJsonObject type = types[i].toObject();
            QCOMPARE(type.value("name").toString(), names[i]);
            QCOMPARE(type.value("weight").toInteger(), weights[i]);
            QVERIFY(type.value("chance").isDouble());
            QCOMPARE(type.value("chance").toDouble(), 0.0);
        }
    }
}

void FormatsTest::oddsCsvReadsBack()
{
    // Chances that need every digit: 1 and 2^31 - 1 draw values of 2^31.
    const Catalogue catalogue = MakeCatalogue({{"rare", "common"}, {1, 2}, {}, {}, {}, {}});
    // The odds are set by hand and do not follow from the weights 1 and 2; the formatter has to
    // write what it is given and not work the chances out again.
    const Odds odds{3, {1, (quint64(1) << 31) - 1}, 0};
    const QList<QStringList> records = ReadCsv(FormatOdds(catalogue, odds, ReportFormat::Csv));
    // The header, two types and the row for no type. The count is checked before the records are
    // indexed, as a refused text gives none.
    QCOMPARE(records.size(), 4);
    QCOMPARE(records[1].value(0), "rare");
    QCOMPARE(records[1].value(2).toDouble(), 1.0 / 2147483648.0);
    QCOMPARE(records[2].value(2).toDouble(), 2147483647.0 / 2147483648.0);
    QCOMPARE(records[3], (QStringList{"(no type)", "", "0"}));
}

void FormatsTest::oddsKeepControlBytes_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("text") << int(ReportFormat::Text);
    QTest::newRow("csv") << int(ReportFormat::Csv);
}

// Escape and bell bytes of a name reach a pipe as they are in the text table too, as in every
// other format; only a terminal's filter changes them.
void FormatsTest::oddsKeepControlBytes()
{
    QFETCH(int, format);
    const Catalogue catalogue =
        MakeCatalogue({{"Dark\x1B]0;owned\x07red", "Ice"}, {1, 1}, {}, {}, {}, {}});
    const QByteArray bytes = FormatOdds(catalogue, ComputeOdds(catalogue), ReportFormat(format));
    // Looks for the name alone, so the test does not depend on column widths or on how the chances
    // are written.
    QVERIFY2(bytes.contains("Dark\x1B]0;owned\x07red"), bytes.constData());
}

void FormatsTest::oddsOfALongNameInParts_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("expected");

    // Far longer than a part, and than the text table's name column of 40.
    const QByteArray name = "Long, " + QByteArray(300'000, 'H');
    const QByteArray bar = QByteArray("\xE2\x96\x88").repeated(20);
    const auto spaces = [](qsizetype n) { return QByteArray(n, ' '); };
    // The name column is padded to 40 at most: the short names fill it, and the long one runs past
    // it and pushes only its own row to the right. The chance column is seven wide here, for
    // 100.00%.
    QTest::newRow("text") << int(ReportFormat::Text)
                          << "Type" + spaces(36) + "  Weight   Chance\n" + name +
                                 "       1  100.00%  " + bar + "\nShort" + spaces(35) +
                                 "       0    0.00%\n(no type)" + spaces(31) +
                                 "            0.00%\nTotal" + spaces(35) + "       1\n";
    // The comma near the start of the name asks for the quotes, which then stand 300006 bytes
    // apart.
    QTest::newRow("csv") << int(ReportFormat::Csv)
                         << "name,weight,chance\r\n\"" + name +
                                "\",1,1\r\nShort,0,0\r\n(no type),,0\r\n";
    QTest::newRow("json") << int(ReportFormat::Json)
                          << "{\"total\": 1, \"types\": [\n{\"name\": \"" + name +
                                 "\", \"weight\": 1, \"chance\": 1},\n"
                                 "{\"name\": \"Short\", \"weight\": 0, \"chance\": 0}\n"
                                 "], \"none\": 0}\n";
}

void FormatsTest::oddsOfALongNameInParts()
{
    QFETCH(int, format);
    QFETCH(QByteArray, expected);

    const Catalogue catalogue =
        MakeCatalogue({{"Long, " + QByteArray(300'000, 'H'), "Short"}, {1, 0}, {}, {}, {}, {}});
    // All draw values go to the first type, a chance of exactly 1, which CSV and JSON write as a
    // bare 1.
    const Odds odds{1, {DrawValues, 0}, 0};
    QByteArray written;
    qsizetype largest = 0;
    // The sink gets a view of each part and copies it at once, so the test does not rely on the
    // view after the call. Returning true asks for the next part.
    QVERIFY(WriteOdds(catalogue, odds, ReportFormat(format), [&](QByteArrayView part) {
        written += part;
        largest = std::max(largest, part.size());
        return true;
    }));
    QCOMPARE(written, expected);
    // The name goes out a part at a time, not held whole in one piece.
    QVERIFY2(largest <= 128 * 1024, qPrintable(QString::number(largest)));

    // A sink that refuses is not called again.
    int calls = 0;
    // WriteOdds passes the refusal on as its own result, so a caller learns that the output is
    // incomplete.
    QVERIFY(!WriteOdds(catalogue, odds, ReportFormat(format), [&calls](QByteArrayView) {
        ++calls;
        return false;
    }));
    QCOMPARE(calls, 1);
}

void FormatsTest::percentText_data()
{
    QTest::addColumn<quint64>("draws");
    QTest::addColumn<QString>("expected");

    const quint64 all = quint64(1) << 31;
    QTest::newRow("never") << 0ull << "0.00%";
    // Rounding alone would show 0.00%, the same as a type that cannot be drawn, so a chance above
    // zero gets a text of its own.
    QTest::newRow("one value in 2^31 is not never") << 1ull << "<0.01%";
    // 2147483648 / 10000 is cut to 214748, which is 0.00999998%. It rounds to 0.01%, so the
    // less-than form is not used.
    QTest::newRow("just under a hundredth rounds up") << all / 10000 << "0.01%";
    QTest::newRow("3/8") << all / 8 * 3 << "37.50%";
    // 3.125 is exact in binary, so this is a true half; rounding halves to the even digit would
    // give 3.12%.
    QTest::newRow("1/32 = 3.125%: halves round up") << all / 32 << "3.13%";
    // The same care at the top: 100.00% is kept for a type that every draw value picks.
    QTest::newRow("all but one value is not certain") << all - 1 << ">99.99%";
    QTest::newRow("certain") << all << "100.00%";
}

void FormatsTest::percentText()
{
    QFETCH(quint64, draws);
    QFETCH(QString, expected);

    QCOMPARE(PercentText(draws), expected);
}

QTEST_GUILESS_MAIN(FormatsTest)
#include "tst_formats.moc"
