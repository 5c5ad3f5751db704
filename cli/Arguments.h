#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vialwright {

// What the command line asked for.
struct ReportArguments
{
    bool help = false;
    QString folder;              // empty: the current folder
    qint32 count = 10;           // as the window starts
    std::optional<quint32> seed; // empty: the clock
};

struct ParsedArguments
{
    ReportArguments arguments;
    QString error; // one line naming the problem; empty when the arguments are good
};

// Parses the arguments after the program name. A folder named by --dir must exist.
[[nodiscard]] ParsedArguments ParseReportArguments(const QStringList& arguments);

[[nodiscard]] QString ReportUsage();

} // namespace vialwright
