#pragma once

#include <QStringView>

#include <array>

namespace vialwright {

// The shapes in which generation/ writes a batch or its odds. Text is the window's own lines;
// the others carry the six parts of a potion as separate fields.
enum class ReportFormat
{
    Text,
    Tsv,
    Csv,
    Json,
    Jsonl,
    Markdown,
};

// How a format is named: on the command line, by a file's extension, and for people.
struct ReportFormatName
{
    ReportFormat format;
    QStringView name;
    QStringView extension; // without its dot
    QStringView title;
};

inline constexpr std::array<ReportFormatName, 6> ReportFormats{{
    {ReportFormat::Text, u"text", u"txt", u"Text"},
    {ReportFormat::Tsv, u"tsv", u"tsv", u"TSV"},
    {ReportFormat::Csv, u"csv", u"csv", u"CSV"},
    {ReportFormat::Json, u"json", u"json", u"JSON"},
    {ReportFormat::Jsonl, u"jsonl", u"jsonl", u"JSON Lines"},
    {ReportFormat::Markdown, u"markdown", u"md", u"Markdown"},
}};

} // namespace vialwright
