#pragma once

#include "generation/ReportFormat.h"

#include <QByteArray>
#include <QByteArrayView>

namespace vialwright {

// Appends a catalogue text (UTF-8) to out as one field of the format, escaped so that the field
// reads back as that text. For JSON only the inside of the string, without its quotes, so that
// it can also stand within a longer string. Text is the text as it is.
void AppendField(QByteArray& out, ReportFormat format, QByteArrayView utf8);

// The most bytes AppendField can write for utf8, in any format.
[[nodiscard]] qsizetype MostFieldBytes(QByteArrayView utf8);

// A text to be written as one field a part at a time, by FieldParts. CSV must know whether the
// field is quoted before its first byte goes out, so the text is scanned for that once, here,
// however many times it is written. The text is borrowed and must outlive every use.
struct LongField
{
    LongField() = default;
    LongField(ReportFormat format, QByteArrayView utf8);

    ReportFormat format = ReportFormat::Text;
    QByteArrayView utf8;
    bool quoted = false;
};

// Writes a field's bytes, the same as AppendField's, as far as each call has room for: for a
// text so long that it should not be held escaped beside itself. Only a small part of the
// escaped field is in memory at any time.
class FieldParts
{
public:
    // Starts writing field from its first byte.
    void start(const LongField& field);

    // Appends the field's next bytes to out, at most maxBytes of them; true once the whole
    // field is written.
    [[nodiscard]] bool append(QByteArray& out, qsizetype maxBytes);

private:
    // Appends the next part of the escaped field to into.
    void escapeNextPart(QByteArray& into);

    LongField m_field;
    qsizetype m_read = 0;    // bytes of m_field.utf8 escaped so far
    bool m_started = false;  // the opening quote, if any, is escaped
    bool m_finished = false; // the whole field is escaped
    QByteArray m_held;       // a part escaped without room for it in out, from m_heldAt on
    qsizetype m_heldAt = 0;
};

// A fraction as a JSON number that reads back as the same double; null for a value that is not
// a finite number, which JSON cannot write as one.
[[nodiscard]] QByteArray JsonNumber(double value);

} // namespace vialwright
