#pragma once

#include "catalogue/Catalogue.h"
#include "platform/CodePage.h"
#include "platform/Expected.h"
#include "workbook/BatchFormats.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vialwright {

// What the command line asked for.
struct ReportArguments
{
    bool help = false;
    bool version = false;
    QString folder;                      // empty: the current folder
    qint32 count = DefaultGenerateCount; // as the window starts
    std::optional<quint32> seed;         // empty: the clock
    // By --format, else by the extension of --output, else text.
    BatchFormat format = BatchFormatOf(ReportFormat::Text);
    bool odds = false; // the chances of the types instead of potions
    QString output;    // empty: standard output
    // The code page of 8-bit list files, by --code-page; empty: ListCodePage().
    std::optional<CodePage> codePage;
};

// Parses the arguments after the program name; a refusal is one line naming the problem. A
// folder named by --dir must exist.
Expected<ReportArguments> ParseReportArguments(const QStringList& arguments);

} // namespace vialwright
