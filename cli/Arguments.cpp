#include "Arguments.h"

#include <QFileInfo>

namespace vialwright {

namespace {

// The window's integer conversion: an optional '-' in first place, then one or more decimal
// digits (leading zeros allowed), within the signed 32-bit range.
std::optional<qint32> ParseCount(const QString& text)
{
    qsizetype at = 0;
    const bool negative = text.startsWith(u'-');
    if (negative)
        at = 1;
    if (at == text.size())
        return std::nullopt;
    const qint64 limit = negative ? qint64(2147483648) : qint64(2147483647);
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return qint32(negative ? -value : value);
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
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return quint32(value);
}

} // namespace

ParsedArguments ParseReportArguments(const QStringList& arguments)
{
    ParsedArguments parsed;
    ReportArguments& result = parsed.arguments;
    bool folderGiven = false;
    const auto fail = [&parsed](QString message) {
        parsed.error = std::move(message);
        return parsed;
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--help" || argument == u"-h") {
            result.help = true;
            continue;
        }

        // --name VALUE or --name=VALUE
        QString name = argument;
        std::optional<QString> value;
        if (const qsizetype equals = argument.indexOf(u'=');
            argument.startsWith(u"--") && equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        if (name != u"--count" && name != u"--seed" && name != u"--dir") {
            if (argument.startsWith(u'-') && argument.size() > 1)
                return fail(QStringLiteral("unknown option '%1'").arg(argument));
            return fail(QStringLiteral("unexpected argument '%1'").arg(argument));
        }
        if (!value) {
            if (i + 1 == arguments.size())
                return fail(QStringLiteral("missing value after '%1'").arg(name));
            value = arguments[++i];
        }

        if (name == u"--count") {
            const std::optional<qint32> count = ParseCount(*value);
            if (!count)
                return fail(QStringLiteral("--count '%1' is not a whole number from -2147483648 "
                                           "to 2147483647")
                                .arg(*value));
            result.count = *count;
        } else if (name == u"--seed") {
            const std::optional<quint32> seed = ParseSeed(*value);
            if (!seed)
                return fail(QStringLiteral("--seed '%1' is not a whole number from 0 to "
                                           "4294967295")
                                .arg(*value));
            result.seed = *seed;
        } else {
            result.folder = *value;
            folderGiven = true;
        }
    }

    if (!result.help && folderGiven) {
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
    return QStringLiteral(
        "Usage: vialwright-report [--count N] [--seed S] [--dir DIR]\n"
        "Prints a batch of potions, one per line, as the Vialwright window would report them.\n"
        "\n"
        "  --count N  number of potions (default 10; 0 or below prints nothing)\n"
        "  --seed S   seed of the random source, 0 to 4294967295 (default: the clock, in\n"
        "             seconds since 1970); the same seed, folder and count repeat a batch\n"
        "  --dir DIR  folder holding the list files (default: the current folder); a list\n"
        "             file that is missing is replaced by the built-in list\n"
        "  -h, --help show this help\n");
}

} // namespace vialwright
