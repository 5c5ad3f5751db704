#pragma once

#include "ReportFormat.h"

#include <QByteArray>
#include <QByteArrayView>

namespace vialwright {

// Appends a catalogue text (Windows-1252) to out as one field of the format, in UTF-8: decoded
// exactly as the window shows it, then escaped so that the field reads back as that text. For
// JSON only the inside of the string, without its quotes, so that it can also stand within a
// longer string. Text is the decoded text as it is.
void AppendField(QByteArray& out, ReportFormat format, QByteArrayView ansi);

[[nodiscard]] QByteArray EscapedField(ReportFormat format, QByteArrayView ansi);

// A fraction as a JSON number that reads back as the same double.
[[nodiscard]] QByteArray JsonNumber(double value);

} // namespace vialwright
