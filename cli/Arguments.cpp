/*
 * Turns the command line of the report program into settings or one error message, and supplies
 * its help and version texts. A single pass over the arguments converts and stores each value as
 * it is met, and the first bad one ends the parse. Rules that involve several options, and the
 * look at the folder on disk, wait until the pass is over, so the order of the options does not
 * matter to them.
 */
#include "cli/Arguments.h"

#include "catalogue/Functions.h"

#include <QFileInfo>

namespace vialwright {

namespace {

// The window's integer conversion. A character outside Latin-1 becomes '?' on the way, which
// no number holds, so it is refused as any other stray character is.
std::optional<qint32> ParseCount(const QString& text)
{
    return TextToInteger(text.toLatin1());
}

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
        // Tested after each digit, so value is at most 4294967295 before the next step, and ten
        // times that plus 9 fits easily in 64 bits. 4294967296 is refused at its last digit, and a
        // text of any length cannot wrap round to a small seed.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return quint32(value);
}

} // namespace

// On failure the error is set and the settings hold whatever was read before it, so a caller must
// look at the error first. An option given twice keeps its last value.
ParsedArguments ParseReportArguments(const QStringList& arguments)
{
    ParsedArguments parsed;
    ReportArguments& result = parsed.arguments;
    // These tell an option that was given from one left at its default, which the stored value
    // cannot: a count equal to the default may still have been typed.
    bool folderGiven = false;
    bool countGiven = false;
    bool seedGiven = false;
    // Returns a copy of parsed with the error in it, so that one return statement both records the
    // message and ends the parse.
    const auto fail = [&parsed](QString message) {
        parsed.error = std::move(message);
        return parsed;
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The pass goes on after a switch, so a wrong argument later in the line is still an
        // error, even beside --help.
        if (argument == u"--help" || argument == u"-h") {
            result.help = true;
            continue;
        }
        if (argument == u"--version") {
            result.version = true;
            continue;
        }
        if (argument == u"--odds") {
            result.odds = true;
            continue;
        }

        // --name VALUE or --name=VALUE
        QString name = argument;
        // No value and an empty one differ: "--output" alone takes the next argument, while
        // "--output=" has an empty value, which is refused further down.
        std::optional<QString> value;
        // Only the first equals sign splits, so "--dir=a=b" names the folder "a=b". An argument
        // with a single dash is never split.
        if (const qsizetype equals = argument.indexOf(u'=');
            argument.startsWith(u"--") && equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        // A switch with a value attached ends up here too: "--odds=1" matches no switch above, and
        // its name is not one that takes a value, so it is reported as unknown.
        if (name != u"--count" && name != u"--seed" && name != u"--dir" && name != u"--format" &&
            name != u"--output") {
            // A lone "-" is not taken for an option and gets the other message.
            if (argument.startsWith(u'-') && argument.size() > 1)
                return fail(QStringLiteral("unknown option '%1'").arg(argument));
            return fail(QStringLiteral("unexpected argument '%1'").arg(argument));
        }
        if (!value) {
            if (i + 1 == arguments.size())
                return fail(QStringLiteral("missing value after '%1'").arg(name));
            // The next argument is the value even when it begins with a dash, which lets "--count
            // -5" through. Moving i past it keeps the loop from reading it again as an argument.
            value = arguments[++i];
        }

        if (name == u"--count") {
            const std::optional<qint32> count = ParseCount(*value);
            // A text of digits and minus signs is one the window's count field converts, and
            // refuses with its conversion error; any other it takes back without a word.
            if (!count && IsNumber(value->toLatin1()))
                return fail(
                    QStringLiteral("--count: '%1' is not a valid integer value").arg(*value));
            // Reached by a text such as "ten"; 99999999999, all digits but out of range, has
            // already had the message above.
            if (!count)
                return fail(QStringLiteral("--count '%1' is not a whole number from -2147483648 "
                                           "to 2147483647")
                                .arg(*value));
            result.count = *count;
            countGiven = true;
        } else if (name == u"--seed") {
            const std::optional<quint32> seed = ParseSeed(*value);
            if (!seed)
                return fail(QStringLiteral("--seed '%1' is not a whole number from 0 to "
                                           "4294967295")
                                .arg(*value));
            result.seed = *seed;
            seedGiven = true;
        } else if (name == u"--format") {
            const std::optional<ReportFormat> format = ReportFormatNamed(*value);
            if (!format)
                return fail(QStringLiteral("--format '%1' is not one of %2")
                                .arg(*value, ReportFormatNames().join(QStringLiteral(", "))));
            result.format = *format;
        } else if (name == u"--output") {
            if (value->isEmpty())
                return fail(QStringLiteral("--output needs a file name"));
            result.output = *value;
        } else {
            // Only --dir is left here. A name added to the test above needs a branch of its own,
            // or its value would be stored as the folder.
            result.folder = *value;
            folderGiven = true;
        }
    }

    // Checked after the loop so that "--count 3 --odds" and "--odds --count 3" are refused alike.
    if (result.odds && countGiven)
        return fail(QStringLiteral("--odds gives the chances of one potion: it takes no --count"));
    if (result.odds && seedGiven)
        return fail(QStringLiteral("--odds works the chances out exactly: it takes no --seed"));
    // Only a folder named on the command line is checked, and only the last one if there are
    // several. With --help or --version it is not looked at, so those work beside a folder that
    // does not exist.
    if (!result.help && !result.version && folderGiven) {
        const QFileInfo folder(result.folder);
        if (result.folder.isEmpty() || !folder.exists())
            return fail(QStringLiteral("folder '%1' does not exist").arg(result.folder));
        if (!folder.isDir())
            return fail(QStringLiteral("'%1' is not a folder").arg(result.folder));
    }
    return parsed;
}

QString ReportUsage()
{
    // The %1 is filled with the default count at the end, so the help follows that constant. Any
    // other percent sign followed by a digit in this text would be taken as a place marker as
    // well. The doubled backslashes print as "\t", the way a tab looks inside a JSON string.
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
        "With --odds: text is a table of name, weight, chance and a bar; csv, tsv and markdown\n"
        "have the columns name, weight, chance (a fraction of 1) and a last row \"(no type)\";\n"
        "json is {\"total\": T, \"types\": [{\"name\": ..., \"weight\": W, \"chance\": p}, ...], "
        "\"none\": p}.\n");
    return usage.arg(DefaultGenerateCount);
}

QString ReportVersion()
{
    // The two literals are joined when compiling, so VIALWRIGHT_VERSION has to be a macro that
    // expands to a string literal.
    return QStringLiteral("vialwright-report " VIALWRIGHT_VERSION);
}

} // namespace vialwright
