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
    bool formatGiven = false;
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
using ValueReader = Expected<void> (*)(const QString& value, Reading& reading);

Expected<void> ReadCount(const QString& value, Reading& reading)
{
    // As the window's count field reads it. A character outside Latin-1 becomes '?' on the way,
    // which no number holds, so it is refused as any other stray character is.
    const TypedInteger count = ReadTypedInteger(value.toLatin1());
    if (count.kind != TypedInteger::Kind::Value)
        return Unexpected{
            QStringLiteral("--count '%1' is not a whole number from -2147483648 to 2147483647")
                .arg(value)};
    reading.arguments.count = count.value;
    reading.countGiven = true;
    return {};
}

Expected<void> ReadSeed(const QString& value, Reading& reading)
{
    const std::optional<quint32> seed = ParseSeed(value);
    if (!seed)
        return Unexpected{
            QStringLiteral("--seed '%1' is not a whole number from 0 to 4294967295").arg(value)};
    reading.arguments.seed = *seed;
    reading.seedGiven = true;
    return {};
}

Expected<void> ReadFolder(const QString& value, Reading& reading)
{
    reading.arguments.folder = value;
    reading.folderGiven = true;
    return {};
}

Expected<void> ReadFormat(const QString& value, Reading& reading)
{
    const std::optional<BatchFormat> format = BatchFormatNamed(value);
    if (!format)
        return Unexpected{QStringLiteral("--format '%1' is not one of %2")
                              .arg(value, BatchFormatNames().join(QStringLiteral(", ")))};
    reading.arguments.format = *format;
    reading.formatGiven = true;
    return {};
}

Expected<void> ReadOutput(const QString& value, Reading& reading)
{
    if (value.isEmpty())
        return Unexpected{QStringLiteral("--output needs a file name")};
    reading.arguments.output = value;
    return {};
}

Expected<void> ReadCodePage(const QString& value, Reading& reading)
{
    const CodePageChoice choice = CodePageNamed(value);
    if (!choice.codePage)
        return Unexpected{QStringLiteral("--code-page ") + choice.problem};
    reading.arguments.codePage = choice.codePage;
    return {};
}

// An option followed by its value, as --name VALUE or --name=VALUE.
struct ValueOption
{
    QStringView name;
    ValueReader read;
};

constexpr std::array<ValueOption, 6> ValueOptions = {{
    {u"--count", ReadCount},
    {u"--seed", ReadSeed},
    {u"--dir", ReadFolder},
    {u"--format", ReadFormat},
    {u"--output", ReadOutput},
    {u"--code-page", ReadCodePage},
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
Expected<void> ReadArguments(const QStringList& arguments, Reading& reading)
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
            return Unexpected{QStringLiteral("unknown option '%1'").arg(argument)};
        if (!option)
            return Unexpected{QStringLiteral("unexpected argument '%1'").arg(argument)};
        if (!value) {
            if (i + 1 == arguments.size())
                return Unexpected{QStringLiteral("missing value after '%1'").arg(name)};
            value = arguments[++i];
        }
        if (Expected<void> read = option->read(*value, reading); !read)
            return read;
    }
    return {};
}

// A file named without a format is written in the format its extension names.
void TakeFormatFromOutput(Reading& reading)
{
    if (reading.formatGiven || reading.arguments.output.isEmpty())
        return;
    if (const std::optional<BatchFormat> format = BatchFormatOfFile(reading.arguments.output))
        reading.arguments.format = *format;
}

// How the options go together, once all are read.
Expected<void> CheckArguments(const Reading& reading)
{
    const ReportArguments& arguments = reading.arguments;
    if (arguments.odds && reading.countGiven)
        return Unexpected{
            QStringLiteral("--odds gives the chances of one potion: it takes no --count")};
    if (arguments.odds && reading.seedGiven)
        return Unexpected{
            QStringLiteral("--odds works the chances out exactly: it takes no --seed")};
    // Refused before anything is written, rather than a workbook cut off at the sheet's end.
    if (arguments.format.isWorkbook()) {
        if (const Expected<void> holds = SheetHoldsPotions(arguments.count); !holds)
            return Unexpected{QStringLiteral("--count ") + holds.error()};
    }
    if (arguments.help || arguments.version || !reading.folderGiven)
        return {};
    return FolderUsable(arguments.folder);
}

} // namespace

Expected<ReportArguments> ParseReportArguments(const QStringList& arguments)
{
    Reading reading;
    Expected<void> good = ReadArguments(arguments, reading);
    TakeFormatFromOutput(reading);
    if (good)
        good = CheckArguments(reading);
    if (!good)
        return Unexpected{good.error()};
    return std::move(reading.arguments);
}

} // namespace vialwright
