#include "FieldEscapes.h"

#include "Ansi.h"

#include <array>
#include <charconv>

namespace vialwright {

namespace {

// The UTF-8 form of every byte from 0x80 up, taken from DecodeAnsi so that the fields show
// what the window shows. Every escape the formats need is of an ASCII byte, so the bytes above
// only ever convert.
class HighBytes
{
public:
    HighBytes()
    {
        for (int byte = 0x80; byte < 0x100; ++byte) {
            const char ansi = char(byte);
            m_utf8[std::size_t(byte - 0x80)] = DecodeAnsi(QByteArrayView(&ansi, 1)).toUtf8();
        }
    }

    [[nodiscard]] const QByteArray& utf8(unsigned char byte) const
    {
        return m_utf8[std::size_t(byte - 0x80)];
    }

private:
    std::array<QByteArray, 0x80> m_utf8;
};

const HighBytes& High()
{
    static const HighBytes high;
    return high;
}

// Appends ansi in UTF-8, each ASCII byte through escape(out, byte, next), which returns false
// for a byte that stands as it is; next is the byte after it, or -1 at the end.
template <typename Escape>
void Convert(QByteArray& out, QByteArrayView ansi, Escape escape)
{
    const HighBytes& high = High();
    for (qsizetype i = 0; i < ansi.size(); ++i) {
        const auto byte = static_cast<unsigned char>(ansi[i]);
        if (byte >= 0x80) {
            out += high.utf8(byte);
            continue;
        }
        const int next = i + 1 < ansi.size() ? static_cast<unsigned char>(ansi[i + 1]) : -1;
        if (escape(out, byte, next))
            continue;
        out += char(byte);
    }
}

bool TsvEscape(QByteArray& out, unsigned char byte, int)
{
    switch (byte) {
    case '\\':
        out += "\\\\";
        return true;
    case '\t':
        out += "\\t";
        return true;
    case '\n':
        out += "\\n";
        return true;
    case '\r':
        out += "\\r";
        return true;
    default:
        return false;
    }
}

bool JsonEscape(QByteArray& out, unsigned char byte, int)
{
    switch (byte) {
    case '"':
        out += "\\\"";
        return true;
    case '\\':
        out += "\\\\";
        return true;
    case '\b':
        out += "\\b";
        return true;
    case '\f':
        out += "\\f";
        return true;
    case '\n':
        out += "\\n";
        return true;
    case '\r':
        out += "\\r";
        return true;
    case '\t':
        out += "\\t";
        return true;
    default:
        if (byte >= 0x20)
            return false;
        constexpr char Hex[] = "0123456789abcdef";
        out += "\\u00";
        out += Hex[byte >> 4];
        out += Hex[byte & 0xF];
        return true;
    }
}

// A backslash is escaped too, so that one before an escaped '|' cannot undo it. A carriage
// return and line feed together are one line break.
bool MarkdownEscape(QByteArray& out, unsigned char byte, int next)
{
    switch (byte) {
    case '\\':
        out += "\\\\";
        return true;
    case '|':
        out += "\\|";
        return true;
    case '\r':
        if (next != '\n')
            out += "<br>";
        return true;
    case '\n':
        out += "<br>";
        return true;
    default:
        return false;
    }
}

void AppendCsv(QByteArray& out, QByteArrayView ansi)
{
    const bool quoted =
        ansi.contains(',') || ansi.contains('"') || ansi.contains('\n') || ansi.contains('\r');
    if (quoted)
        out += '"';
    Convert(out, ansi, [quoted](QByteArray& to, unsigned char byte, int) {
        if (!quoted || byte != '"')
            return false;
        to += "\"\"";
        return true;
    });
    if (quoted)
        out += '"';
}

} // namespace

void AppendField(QByteArray& out, ReportFormat format, QByteArrayView ansi)
{
    switch (format) {
    case ReportFormat::Text:
        Convert(out, ansi, [](QByteArray&, unsigned char, int) { return false; });
        return;
    case ReportFormat::Tsv:
        Convert(out, ansi, TsvEscape);
        return;
    case ReportFormat::Csv:
        AppendCsv(out, ansi);
        return;
    case ReportFormat::Json:
    case ReportFormat::Jsonl:
        Convert(out, ansi, JsonEscape);
        return;
    case ReportFormat::Markdown:
        Convert(out, ansi, MarkdownEscape);
        return;
    }
}

QByteArray EscapedField(ReportFormat format, QByteArrayView ansi)
{
    QByteArray field;
    field.reserve(ansi.size());
    AppendField(field, format, ansi);
    return field;
}

QByteArray JsonNumber(double value)
{
    char digits[32];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
    return error == std::errc() ? QByteArray(digits, end - digits) : QByteArray("0");
}

} // namespace vialwright
