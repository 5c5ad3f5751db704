// Feeds arbitrary texts to the field escapes of every format, and checks what must always hold:
// each field reads back as the text the window shows, written in parts it is the same bytes as
// written at once, and it never passes the bound the writers reserve room by.
#include "generation/FieldEscapes.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cctype>
#include <cstdint>
#include <cstdlib>

using namespace vialwright;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr ReportFormat Formats[] = {ReportFormat::Text, ReportFormat::Tsv,   ReportFormat::Csv,
                                    ReportFormat::Json, ReportFormat::Jsonl, ReportFormat::Markdown};

[[nodiscard]] bool IsAsciiPunctuation(char c)
{
    return c >= 0x21 && c < 0x7F && !std::isalnum(static_cast<unsigned char>(c));
}

// Each reader undoes the escapes of a field and fails on bytes its format never writes.
QByteArray ReadTsv(const QByteArray& field)
{
    QByteArray text;
    for (qsizetype i = 0; i < field.size(); ++i) {
        Check(field[i] != '\t' && field[i] != '\n' && field[i] != '\r');
        if (field[i] != '\\') {
            text += field[i];
            continue;
        }
        Check(++i < field.size());
        const char c = field[i];
        Check(c == '\\' || c == 't' || c == 'n' || c == 'r');
        text += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : '\\';
    }
    return text;
}

QByteArray ReadCsv(const QByteArray& field)
{
    if (!field.startsWith('"')) {
        Check(!field.contains(',') && !field.contains('"') && !field.contains('\n') &&
              !field.contains('\r'));
        return field;
    }
    Check(field.size() >= 2 && field.endsWith('"'));
    QByteArray text;
    for (qsizetype i = 1; i + 1 < field.size(); ++i) {
        if (field[i] == '"')
            Check(field[++i] == '"');
        text += field[i];
    }
    return text;
}

QByteArray ReadMarkdown(const QByteArray& field)
{
    QByteArray text;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        Check(c != '\n' && c != '\r');
        if (c == '<') {
            Check(field.mid(i, 4) == "<br>");
            text += '\n';
            i += 3;
        } else if (c == '\\') {
            Check(i + 1 < field.size() && IsAsciiPunctuation(field[i + 1]));
            text += field[++i];
        } else {
            Check(!IsAsciiPunctuation(c));
            text += c;
        }
    }
    return text;
}

QByteArray ReadJson(const QByteArray& field)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[\"" + field + "\"]", &error);
    Check(error.error == QJsonParseError::NoError);
    return document.array().at(0).toString().toUtf8();
}

// What a field must read back as: the text itself; for Markdown, whose line breaks are all
// one, every CR LF, CR and LF a line feed.
QByteArray Shown(ReportFormat format, QByteArrayView text)
{
    QByteArray utf8 = text.toByteArray();
    if (format == ReportFormat::Markdown)
        utf8.replace("\r\n", "\n").replace('\r', '\n');
    return utf8;
}

QByteArray ReadBack(ReportFormat format, const QByteArray& field)
{
    switch (format) {
    case ReportFormat::Tsv:
        return ReadTsv(field);
    case ReportFormat::Csv:
        return ReadCsv(field);
    case ReportFormat::Json:
    case ReportFormat::Jsonl:
        return ReadJson(field);
    case ReportFormat::Markdown:
        return ReadMarkdown(field);
    default:
        return field;
    }
}

QByteArray InParts(ReportFormat format, QByteArrayView utf8Text, qsizetype partBytes)
{
    const LongField field(format, utf8Text);
    FieldParts parts;
    parts.start(field);
    QByteArray out;
    for (qsizetype calls = 0;; ++calls) {
        Check(calls <= MostFieldBytes(utf8Text) / partBytes + 2);
        const qsizetype before = out.size();
        const bool done = parts.append(out, partBytes);
        Check(out.size() - before <= partBytes);
        if (done)
            return out;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte sets the size of the parts, the rest is the text.
    const qsizetype partBytes = 1 + data[0] % 64;
    // A catalogue text is always UTF-8: what the input holds, made valid.
    const QByteArray text =
        QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1).toUtf8();
    const QByteArrayView utf8Text(text);
    for (const ReportFormat format : Formats) {
        QByteArray field("x");
        AppendField(field, format, utf8Text);
        field.remove(0, 1);
        Check(field.size() <= MostFieldBytes(utf8Text));
        Check(ReadBack(format, field) == Shown(format, utf8Text));
        Check(InParts(format, utf8Text, partBytes) == field);
    }
    return 0;
}
