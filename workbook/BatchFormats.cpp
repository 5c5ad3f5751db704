/*
 * Keeps one table of the formats a batch can be written in and answers look-ups in it by report
 * format, name or file extension. The table is built on the first call and then shared, so
 * references into it stay valid while the program runs.
 */
#include "workbook/BatchFormats.h"

#include <QFileInfo>

#include <algorithm>

namespace vialwright {

const std::array<BatchFormat, ReportFormats.size() + 1>& BatchFormats()
{
    static const auto formats = [] {
        std::array<BatchFormat, ReportFormats.size() + 1> all;
        std::transform(
            ReportFormats.begin(), ReportFormats.end(), all.begin(),
            [](const ReportFormatName& named) {
                return BatchFormat{named.format, named.name, named.extension, named.title};
            });
        // The transform fills all slots but this last one; WorkbookFormat() relies on the workbook
        // being here.
        all.back() = {std::nullopt, u"xlsx", u"xlsx", u"Spreadsheet (xlsx)"};
        return all;
    }();
    return formats;
}

const BatchFormat& BatchFormatOf(ReportFormat format)
{
    const auto& formats = BatchFormats();
    // The result is used without a test for the end, so the format must be one that ReportFormats
    // lists. The workbook's empty optional equals no format.
    return *std::find_if(formats.begin(), formats.end(),
                         [format](const BatchFormat& batch) { return batch.report == format; });
}

const BatchFormat& WorkbookFormat()
{
    return BatchFormats().back();
}

std::optional<BatchFormat> BatchFormatNamed(QStringView name)
{
    for (const BatchFormat& format : BatchFormats()) {
        if (name.compare(format.name, Qt::CaseInsensitive) == 0)
            return format;
    }
    return std::nullopt;
}

std::optional<BatchFormat> BatchFormatOfFile(QStringView path)
{
    // Only what follows the last dot counts: "potions.old.xlsx" gives "xlsx".
    const QString suffix = QFileInfo(path.toString()).suffix();
    if (suffix.isEmpty())
        return std::nullopt;
    for (const BatchFormat& format : BatchFormats()) {
        if (suffix.compare(format.extension, Qt::CaseInsensitive) == 0)
            return format;
    }
    return std::nullopt;
}

QStringList BatchFormatNames()
{
    QStringList names;
    for (const BatchFormat& format : BatchFormats())
        names.append(format.name.toString());
    return names;
}

} // namespace vialwright
