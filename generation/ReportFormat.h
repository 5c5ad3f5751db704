#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace vialwright {

// The shapes a batch or its odds can take on the command line. Text is the window's own lines;
// the others carry the six parts of a potion as separate fields.
enum class ReportFormat
{
    Text,
    Tsv,
    Csv,
    Json,
    Jsonl,
    Markdown,
    Xlsx, // a spreadsheet workbook, which the command line writes itself
};

// The format a command-line name stands for, or none for a name that is not one.
[[nodiscard]] std::optional<ReportFormat> ReportFormatNamed(QStringView name);

// Every format's name, in the order above.
[[nodiscard]] QStringList ReportFormatNames();

} // namespace vialwright
