#pragma once

#include "generation/ReportFormat.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

namespace vialwright {

// A shape a batch of potions can be written in: one of generation/'s formats, or the workbook,
// which this room adds.
struct BatchFormat
{
    std::optional<ReportFormat> report; // empty for the workbook
    QStringView name;                   // on the command line
    QStringView extension;              // of a file in this format, without its dot
    QStringView title;                  // for people

    [[nodiscard]] bool isWorkbook() const { return !report; }
    [[nodiscard]] bool operator==(const BatchFormat& other) const { return name == other.name; }
};

// generation/'s formats in their order, then the workbook.
[[nodiscard]] const std::array<BatchFormat, ReportFormats.size() + 1>& BatchFormats();

[[nodiscard]] const BatchFormat& BatchFormatOf(ReportFormat format);
[[nodiscard]] const BatchFormat& WorkbookFormat();

// The format a name stands for, in any case; none for a name that is not one.
[[nodiscard]] std::optional<BatchFormat> BatchFormatNamed(QStringView name);

// The format a file's extension stands for, in any case; none for another or no extension.
[[nodiscard]] std::optional<BatchFormat> BatchFormatOfFile(QStringView path);

// Every format's name, in the order of BatchFormats.
[[nodiscard]] QStringList BatchFormatNames();

} // namespace vialwright
