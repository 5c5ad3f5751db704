#include "report/ReportArguments.h"

#include "catalogue/IntegerText.h"
#include "cli/FolderCheck.h"
#include "workbook/XlsxReport.h"
#include "workbook/XlsxWorkbook.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vialwright {

namespace {

// Decimal digits only, 0 to 4294967295.
std::optional<quint32> ParseSeed(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return quint32(value);
}

// What the loop over the arguments gathers: the arguments, and which options were named, for
// the checks of how they go together.
struct Reading
{
    ReportArguments arguments;
    bool folderGiven = false;
    bool countGiven = false;
    bool seedGiven = false;
};

// An option that stands alone.
struct Flag
{
    QStringView name;
    bool ReportArguments::*member;
};

constexpr std::array<Flag, 4> Flags = {{
    {u"--help", &ReportArguments::help},
    {u"-h", &ReportArguments::help},
    {u"--version", &ReportArguments::version},
    {u"--odds", &ReportArguments::odds},
}};

// Takes the value of an option; gives the reason it is refused, or nothing.
using ValueReader = QString (*)(const QString& value, Reading& reading);

QString ReadCount(const QString& value, Reading& reading)
{
    // As the window's count field reads it. A character outside Latin-1 becomes '?' on the way,
    // which no number holds, so it is refused as any other stray character is.
    const TypedInteger count = ReadTypedInteger(value.toLatin1());
    // A text of digits and minus signs is one the window's count field converts, and refuses
    // with its conversion error; any other it takes back without a word.
    if (count.kind == TypedInteger::Kind::Refused)
        return QStringLiteral("--count: '%1' is not a valid integer value").arg(value);
    if (count.kind == TypedInteger::Kind::NotANumber)
        return QStringLiteral("--count '%1' is not a whole number from -2147483648 to 2147483647")
            .arg(value);
    reading.arguments.count = count.value;
    reading.countGiven = true;
    return QString();
}

QString ReadSeed(const QString& value, Reading& reading)
{
    const std::optional<quint32> seed = ParseSeed(value);
    if (!seed)
        return QStringLiteral("--seed '%1' is not a whole number from 0 to 4294967295").arg(value);
    reading.arguments.seed = *seed;
    reading.seedGiven = true;
    return QString();
}

QString ReadFolder(const QString& value, Reading& reading)
{
    reading.arguments.folder = value;
    reading.folderGiven = true;
    return QString();
}

QString ReadFormat(const QString& value, Reading& reading)
{
    const std::optional<ReportFormat> format = ReportFormatNamed(value);
    if (!format)
        return QStringLiteral("--format '%1' is not one of %2")
            .arg(value, ReportFormatNames().join(QStringLiteral(", ")));
    reading.arguments.format = *format;
    return QString();
}

QString ReadOutput(const QString& value, Reading& reading)
{
    if (value.isEmpty())
        return QStringLiteral("--output needs a file name");
    reading.arguments.output = value;
    return QString();
}

// An option followed by its value, as --name VALUE or --name=VALUE.
struct ValueOption
{
    QStringView name;
    ValueReader read;
};

constexpr std::array<ValueOption, 5> ValueOptions = {{
    {u"--count", ReadCount},
    {u"--seed", ReadSeed},
    {u"--dir", ReadFolder},
    {u"--format", ReadFormat},
    {u"--output", ReadOutput},
}};

template <typename Option, std::size_t Size>
const Option* Named(const std::array<Option, Size>& options, QStringView name)
{
    const auto found = std::find_if(options.begin(), options.end(),
                                    [name](const Option& option) { return option.name == name; });
    return found == options.end() ? nullptr : &*found;
}

// Goes through the arguments in order, a later value replacing an earlier one; gives the
// first problem, or nothing.
QString ReadArguments(const QStringList& arguments, Reading& reading)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (const Flag* flag = Named(Flags, argument)) {
            reading.arguments.*(flag->member) = true;
            continue;
        }
        QStringView name = argument;
        std::optional<QString> value;
        if (const qsizetype equals = argument.indexOf(u'=');
            argument.startsWith(u"--") && equals > 0) {
            name = QStringView(argument).left(equals);
            value = argument.mid(equals + 1);
        }
        const ValueOption* option = Named(ValueOptions, name);
        if (!option && argument.startsWith(u'-') && argument.size() > 1)
            return QStringLiteral("unknown option '%1'").arg(argument);
        if (!option)
            return QStringLiteral("unexpected argument '%1'").arg(argument);
        if (!value) {
            if (i + 1 == arguments.size())
                return QStringLiteral("missing value after '%1'").arg(name);
            value = arguments[++i];
        }
        if (QString problem = option->read(*value, reading); !problem.isEmpty())
            return problem;
    }
    return QString();
}

// How the options go together, once all are read.
QString CheckArguments(const Reading& reading)
{
    const ReportArguments& arguments = reading.arguments;
    if (arguments.odds && reading.countGiven)
        return QStringLiteral("--odds gives the chances of one potion: it takes no --count");
    if (arguments.odds && reading.seedGiven)
        return QStringLiteral("--odds works the chances out exactly: it takes no --seed");
    // Refused before anything is written, rather than a workbook cut off at the sheet's end.
    if (arguments.format == ReportFormat::Xlsx) {
        if (const Expected<void> holds = SheetHoldsPotions(arguments.count); !holds)
            return QStringLiteral("--count ") + holds.error();
    }
    if (arguments.help || arguments.version || !reading.folderGiven)
        return QString();
    return FolderProblem(arguments.folder);
}

} // namespace

ParsedArguments ParseReportArguments(const QStringList& arguments)
{
    Reading reading;
    QString problem = ReadArguments(arguments, reading);
    if (problem.isEmpty())
        problem = CheckArguments(reading);
    return {std::move(reading.arguments), std::move(problem)};
}

QString ReportUsage()
{
    const QString usage = QStringLiteral(
        "Usage: vialwright-report [--count N] [--seed S] [--dir DIR] [--format F]\n"
        "                         [--output FILE]\n"
        "       vialwright-report --odds [--dir DIR] [--format F] [--output FILE]\n"
        "Prints a batch of potions, one per line, as the Vialwright window would report them.\n"
        "\n"
        "  --count N  number of potions (default %1; 0 or below makes none: text and jsonl\n"
        "             print nothing, tsv, csv and markdown only their header, json a\n"
        "             document with \"count\": 0 and no potions)\n"
        "  --seed S   seed of the random source, 0 to 4294967295 (default: the clock, in\n"
        "             seconds since 1970, shown as \"seed: S\" on standard error when that is a\n"
        "             terminal); the same seed, folder and count repeat a batch\n"
        "  --dir DIR  folder holding the list files (default: the current folder); a list\n"
        "             file that is missing is replaced by the built-in list\n"
        "  --format F the shape of the report, text by default (see below)\n"
        "  --odds     instead of potions, the exact chance of each type, and of none\n"
        "  --output FILE  write to FILE instead of standard output; FILE is replaced only\n"
        "             once the report is complete, and stays as it was when anything fails\n"
        "  -h, --help show this help\n"
        "  --version  print the version\n"
        "\n"
        "Formats, each with one potion (line ends shown as they are written):\n"
        "  text      1<TAB>: Healing<TAB>red-colored, sweet odor/taste, bubbling, cloudy "
        "appearance.\n"
        "  tsv       number<TAB>type<TAB>color<TAB>odor<TAB>appearance<TAB>translucency\n"
        "            1<TAB>Healing<TAB>red<TAB>sweet<TAB>bubbling<TAB>cloudy\n"
        "  csv       number,type,color,odor,appearance,translucency<CR><LF>\n"
        "            1,Healing,red,sweet,bubbling,cloudy<CR><LF>\n"
        "  json      {\"seed\": 7, \"count\": 1, \"potions\": [\n"
        "            {\"number\": 1, \"type\": \"Healing\", \"color\": \"red\", \"odor\": "
        "\"sweet\", \"appearance\": \"bubbling\", \"translucency\": \"cloudy\", \"text\": \"1\\t: "
        "Healing\\tred-colored, sweet odor/taste, bubbling, cloudy appearance.\"}\n"
        "            ]}\n"
        "  jsonl     {\"number\": 1, \"type\": \"Healing\", \"color\": \"red\", \"odor\": "
        "\"sweet\", \"appearance\": \"bubbling\", \"translucency\": \"cloudy\", \"text\": \"1\\t: "
        "Healing\\tred-colored, sweet odor/taste, bubbling, cloudy appearance.\"}\n"
        "  markdown  | # | Type | Color | Odor/taste | Appearance | Translucency |\n"
        "            | ---: | --- | --- | --- | --- | --- |\n"
        "            | 1 | Healing | red | sweet | bubbling | cloudy |\n"
        "  xlsx      a workbook with one sheet \"Potions\" of the markdown columns: the number\n"
        "            a number cell, each entry a text cell as it stands; it needs --output\n"
        "            FILE or a standard output that is a file or a pipe, and a sheet holds\n"
        "            at most %2 potions\n"
        "csv is UTF-8 without a byte-order mark and its fields are exactly the entries, so a\n"
        "spreadsheet may take a field beginning with =, +, - or @ for a formula: for a\n"
        "spreadsheet, use xlsx.\n"
        "With --odds: text is a table of name, weight, chance and a bar; csv, tsv and markdown\n"
        "have the columns name, weight, chance (a fraction of 1) and a last row \"(no type)\",\n"
        "and so has xlsx, its chance a number shown as a percentage;\n"
        "json is {\"total\": T, \"types\": [{\"name\": ..., \"weight\": W, \"chance\": p}, ...], "
        "\"none\": p}.\n");
    return usage.arg(DefaultGenerateCount).arg(XlsxRowsUnderHeader);
}

QString ReportVersion()
{
    return QStringLiteral("vialwright-report " VIALWRIGHT_VERSION);
}

} // namespace vialwright
