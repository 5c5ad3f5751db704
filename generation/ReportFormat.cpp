/*
 * Serves both the lookup and the listing from one table, so a name that can be listed can also be
 * looked up.
 */
#include "generation/ReportFormat.h"

#include <array>
#include <utility>

namespace vialwright {

namespace {

// Kept in the enum's order, since ReportFormatNames() lists the entries as they stand.
constexpr std::array<std::pair<ReportFormat, const char16_t*>, 7> Names = {{
    {ReportFormat::Text, u"text"},
    {ReportFormat::Tsv, u"tsv"},
    {ReportFormat::Csv, u"csv"},
    {ReportFormat::Json, u"json"},
    {ReportFormat::Jsonl, u"jsonl"},
    {ReportFormat::Markdown, u"markdown"},
    {ReportFormat::Xlsx, u"xlsx"},
}};

} // namespace

std::optional<ReportFormat> ReportFormatNamed(QStringView name)
{
    for (const auto& [format, text] : Names) {
        // The comparison is case-sensitive: "CSV" matches no entry.
        if (name == QStringView(text))
            return format;
    }
    return std::nullopt;
}

QStringList ReportFormatNames()
{
    QStringList names;
    for (const auto& entry : Names)
        names.append(QString::fromUtf16(entry.second));
    return names;
}

} // namespace vialwright
