/*
 * Builds the help and the version line. The examples come from running the report writers on a
 * catalogue of one entry per list, and the extensions, odds columns and limits from the tables and
 * constants of the other modules, so these follow a change there by themselves. ReportUsage sets
 * them into a fixed text through numbered markers; the prose around the markers has to be kept in
 * step by hand.
 */
#include "report/ReportUsage.h"

#include "generation/PotionFields.h"
#include "generation/PotionFormats.h"
#include "generation/Report.h"
#include "workbook/BatchFormats.h"
#include "workbook/XlsxWorkbook.h"

namespace vialwright {

namespace {

// Where a format's example starts on its line, and its further lines.
constexpr qsizetype ExampleColumn = 12;

// The one potion of the examples, with the seed the JSON document names.
constexpr quint32 ExampleSeed = 7;

// Each list gets a single entry and a count of 1, so whatever is drawn from a list can only be
// that entry, and the examples do not hang on the random sequence.
Catalogue ExampleCatalogue()
{
    Catalogue catalogue;
    const auto one = [&catalogue](ListIndex list, const char* entry) {
        catalogue.Lists[list][0] = entry;
        catalogue.Counts[list] = 1;
    };
    one(TypeList, "Healing");
    one(ColorList, "red");
    one(OdorList, "sweet");
    one(AppearanceList, "bubbling");
    one(TranslucencyList, "cloudy");
    catalogue.Weights[0] = 1;
    return catalogue;
}

// Text has its own composer, as in the program itself; the other formats go through
// FormattedReport. The pieces gather in one buffer, which is not emptied between calls because the
// whole document is wanted.
QByteArray ExampleBytes(ReportFormat format)
{
    const Catalogue catalogue = ExampleCatalogue();
    RandomState state;
    SeedRandom(state, ExampleSeed);
    if (format == ReportFormat::Text)
        return ComposeReport(catalogue, state, 1);
    FormattedReport report(catalogue, state, 1, format, ExampleSeed);
    QByteArray bytes;
    while (!report.atEnd())
        report.composePieceOfBytes(bytes, 4096);
    return bytes;
}

// A format's name and its example, the line ends and tabs shown as they are written.
QString Example(const BatchFormat& format, const QByteArray& bytes)
{
    // A real line break is kept behind the visible mark, so "a", tab, "b", CR LF becomes
    // "a<TAB>b<CR><LF>" and a new line. A bare line feed gets no mark. The last break is then
    // dropped, or the indent added below would leave a line of spaces after the example.
    QByteArray shown = bytes;
    shown.replace('\t', "<TAB>").replace("\r\n", "<CR><LF>\n");
    if (shown.endsWith('\n'))
        shown.chop(1);
    const QString indent(ExampleColumn, u' ');
    // Pads the name up to ExampleColumn: "  json" is 6 characters and gets 6 spaces. A name must
    // stay under 10 characters to keep a gap before its example.
    QString line = QStringLiteral("  ") + format.name.toString();
    line += QString(ExampleColumn - line.size(), u' ');
    return line + QString::fromUtf8(shown).replace(u'\n', u'\n' + indent) + u'\n';
}

QString Examples()
{
    QString examples;
    for (const BatchFormat& format : BatchFormats()) {
        // A format without a report format has nothing the text writers could compose, so it is
        // passed over here; the workbook is described in words below.
        if (format.report)
            examples += Example(format, ExampleBytes(*format.report));
    }
    // The description takes the place of the bytes, and its line breaks get the same indent as
    // those of an example. Its %1 is filled here, apart from the markers of the usage text.
    examples += Example(
        WorkbookFormat(),
        QStringLiteral("a workbook with one sheet \"Potions\" of the markdown columns: the number\n"
                       "a number cell, each entry a text cell as it stands; it needs --output\n"
                       "FILE or a standard output that is a file or a pipe, and a sheet holds\n"
                       "at most %1 potions")
            .arg(XlsxRowsUnderHeader)
            .toUtf8());
    return examples;
}

QString Extensions()
{
    QStringList extensions;
    // The table holds extensions without their dot.
    for (const BatchFormat& format : BatchFormats())
        extensions.append(u'.' + format.extension.toString());
    return extensions.join(QStringLiteral(", "));
}

QString OddsKeys()
{
    QStringList keys;
    for (const OddsColumn& column : OddsColumns)
        keys.append(QString::fromUtf8(column.key));
    return keys.join(QStringLiteral(", "));
}

} // namespace

QString ReportUsage()
{
    const QString usage = QStringLiteral(
        "Usage: vialwright-report [--count N] [--seed S] [--dir DIR] [--code-page N]\n"
        "                         [--format F] [--output FILE]\n"
        "       vialwright-report --odds [--dir DIR] [--code-page N] [--format F]\n"
        "                         [--output FILE]\n"
        "Prints a batch of potions, one per line, as the Vialwright window would report them.\n"
        "\n"
        "  --count N  number of potions (default %1; 0 or below makes none: text and jsonl\n"
        "             print nothing, tsv, csv and markdown only their header, json a\n"
        "             document with \"count\": 0 and no potions)\n"
        "  --seed S   seed of the random source, 0 to 4294967295 (default: the clock, in\n"
        "             seconds since 1970, shown as \"seed: S\" on standard error when that is a\n"
        "             terminal); the same seed, folder and count repeat a batch\n"
        "  --dir DIR  folder holding the list files (default: the current folder); a list\n"
        "             file that is missing is replaced by the built-in list; a list file\n"
        "             may be in UTF-8, UTF-16 or 8-bit text in the code page\n"
        "  --code-page N  the Windows code page of 8-bit list files, such as 1250\n"
        "             (default: VIALWRIGHT_CODEPAGE, else the system's)\n"
        "  --format F the shape of the report (see below), its name in any case; without\n"
        "             it, the extension of --output FILE chooses the format, in any case:\n"
        "             %2; any other gets text\n"
        "  --odds     instead of potions, the exact chance of each type, and of none\n"
        "  --output FILE  write to FILE instead of standard output; FILE is replaced only\n"
        "             once the report is complete, and stays as it was when anything fails\n"
        "  -h, --help show this help\n"
        "  --version  print the version\n"
        "\n"
        "Formats, each with one potion (line ends shown as they are written):\n"
        "%3"
        "csv is UTF-8 without a byte-order mark and its fields are exactly the entries, so a\n"
        "spreadsheet may take a field beginning with =, +, - or @ for a formula: for a\n"
        "spreadsheet, use xlsx.\n"
        "With --odds: text is a table of name, weight, chance and a bar; csv, tsv and markdown\n"
        "have the columns %4 (a fraction of 1) and a last row \"%5\",\n"
        "and so has xlsx, its chance a number shown as a percentage;\n"
        "json is {\"total\": T, \"types\": [{\"name\": ..., \"weight\": W, \"chance\": p}, ...], "
        "\"none\": p}.\n");
    // The first arg fills %1. The second takes all its strings in one call, which fills %2 to %5
    // in a single pass, so a percent sign and digit inside an example would not be taken for a
    // marker. Chained calls would lose that. The strings must stand in the order of their markers:
    // extensions, examples, odds keys, name of the none row.
    return usage.arg(DefaultGenerateCount)
        .arg(Extensions(), Examples(), OddsKeys(), QString::fromUtf8(NoTypeName));
}

QString ReportVersion()
{
    // VIALWRIGHT_VERSION has to be a string literal, since it is joined to the text by literal
    // concatenation.
    return QStringLiteral("vialwright-report " VIALWRIGHT_VERSION);
}

} // namespace vialwright
