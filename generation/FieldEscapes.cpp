#include "generation/FieldEscapes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace vialwright {

namespace {

// What one byte of a text becomes in a field. Bytes from 0x80 up, the rest of UTF-8 sequences,
// always stand as they are (every escape the formats need is of an ASCII byte); the longest
// escape is JSON's \u00XX.
struct Escape
{
    std::array<char, 8> bytes{};
    qsizetype size = 0;
    // A carriage return that, right before a line feed, is one line break with it.
    bool joinsLineFeed = false;
};
constexpr qsizetype MostBytesPerByte = 6;

// Every byte's form in one way of writing a field. An escape is copied whole, one fixed-size
// copy whatever it holds; asItIs marks the bytes, most of them, that stand as they are.
struct EscapeTable
{
    std::array<Escape, 0x100> escapes;
    std::array<bool, 0x100> asItIs{};
};

struct Rule
{
    char byte;
    std::string_view escape;
};

constexpr Rule TsvRules[] = {{'\\', "\\\\"}, {'\t', "\\t"}, {'\n', "\\n"}, {'\r', "\\r"}};
constexpr Rule CsvQuotedRules[] = {{'"', "\"\""}};
constexpr Rule JsonRules[] = {{'"', "\\\""}, {'\\', "\\\\"}, {'\b', "\\b"}, {'\f', "\\f"},
                              {'\n', "\\n"}, {'\r', "\\r"},  {'\t', "\\t"}};
constexpr Rule MarkdownLineBreaks[] = {{'\r', "<br>"}, {'\n', "<br>"}};

void Set(Escape& escape, QByteArrayView bytes)
{
    std::copy(bytes.begin(), bytes.end(), escape.bytes.begin());
    escape.size = bytes.size();
}

// A cell is read by renderers with different extensions (tables, strike-through, autolinks,
// smart quotes, math), each giving some ASCII punctuation a meaning of its own. CommonMark lets
// every ASCII punctuation character be escaped with a backslash and shows it as itself, so all
// of them are: a cell then reads as its text whatever the renderer makes of markup.
void EscapeAsciiPunctuation(EscapeTable& table)
{
    for (int byte = 0x21; byte < 0x7F; ++byte) {
        const bool letterOrDigit = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                                   (byte >= 'a' && byte <= 'z');
        if (letterOrDigit)
            continue;
        const char escaped[] = {'\\', char(byte)};
        Set(table.escapes[std::size_t(byte)], QByteArrayView(escaped, sizeof escaped));
    }
}

enum Style
{
    Plain,
    Tsv,
    CsvQuoted,
    Json,
    Markdown,
    StyleCount,
};

// Every byte starts as itself.
EscapeTable MakeTable(Style style)
{
    EscapeTable table;
    for (int byte = 0; byte < 0x100; ++byte) {
        const char itself = char(byte);
        Set(table.escapes[std::size_t(byte)], QByteArrayView(&itself, 1));
    }
    if (style == Json) {
        constexpr char Hex[] = "0123456789abcdef";
        for (int byte = 0; byte < 0x20; ++byte) {
            const char unicode[] = {'\\', 'u', '0', '0', Hex[byte >> 4], Hex[byte & 0xF]};
            Set(table.escapes[std::size_t(byte)], QByteArrayView(unicode, sizeof unicode));
        }
    }
    const auto apply = [&table](auto& rules) {
        for (const Rule& rule : rules)
            Set(table.escapes[static_cast<unsigned char>(rule.byte)],
                QByteArrayView(rule.escape.data(), qsizetype(rule.escape.size())));
    };
    switch (style) {
    case Tsv:
        apply(TsvRules);
        break;
    case CsvQuoted:
        apply(CsvQuotedRules);
        break;
    case Json:
        apply(JsonRules);
        break;
    case Markdown:
        EscapeAsciiPunctuation(table);
        apply(MarkdownLineBreaks);
        table.escapes['\r'].joinsLineFeed = true;
        break;
    case Plain:
    case StyleCount:
        break;
    }
    for (int byte = 0; byte < 0x100; ++byte) {
        const Escape& escape = table.escapes[std::size_t(byte)];
        table.asItIs[std::size_t(byte)] =
            escape.size == 1 && escape.bytes[0] == char(byte) && !escape.joinsLineFeed;
    }
    return table;
}

const EscapeTable& TableOf(ReportFormat format, bool quoted)
{
    static const std::array<EscapeTable, StyleCount> tables = [] {
        std::array<EscapeTable, StyleCount> made;
        for (int style = 0; style < StyleCount; ++style)
            made[std::size_t(style)] = MakeTable(Style(style));
        return made;
    }();
    switch (format) {
    case ReportFormat::Text:
        return tables[Plain];
    case ReportFormat::Tsv:
        return tables[Tsv];
    case ReportFormat::Csv:
        return tables[quoted ? CsvQuoted : Plain];
    case ReportFormat::Json:
    case ReportFormat::Jsonl:
        return tables[Json];
    case ReportFormat::Markdown:
        return tables[Markdown];
    }
    return tables[Plain];
}

[[nodiscard]] bool CsvNeedsQuotes(QByteArrayView utf8)
{
    return std::any_of(utf8.begin(), utf8.end(),
                       [](char c) { return c == ',' || c == '"' || c == '\n' || c == '\r'; });
}

// Texts are escaped this many bytes at a time, so that nothing grows by more than a few times
// this at once.
constexpr qsizetype PartBytes = qsizetype(16) << 10;

// Appends the field form of utf8[from, to). A byte's neighbour is looked up in the whole text,
// so that the parts of a text together are the same as the text escaped at once.
void AppendEscaped(QByteArray& out, const EscapeTable& table, QByteArrayView utf8, qsizetype from,
                   qsizetype to)
{
    const qsizetype used = out.size();
    out.resize(used + (to - from) * MostBytesPerByte + qsizetype(sizeof(Escape::bytes)));
    char* p = out.data() + used;
    for (qsizetype i = from; i < to; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (table.asItIs[byte]) {
            *p++ = char(byte);
            continue;
        }
        const Escape& escape = table.escapes[byte];
        if (escape.joinsLineFeed && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue;
        std::memcpy(p, escape.bytes.data(), escape.bytes.size());
        p += escape.size;
    }
    out.resize(p - out.constData());
}

} // namespace

LongField::LongField(ReportFormat format, QByteArrayView utf8)
    : format(format), utf8(utf8), quoted(format == ReportFormat::Csv && CsvNeedsQuotes(utf8))
{
}

void AppendField(QByteArray& out, ReportFormat format, QByteArrayView utf8)
{
    const LongField field(format, utf8);
    const EscapeTable& table = TableOf(format, field.quoted);
    if (field.quoted)
        out += '"';
    for (qsizetype at = 0; at < utf8.size(); at += PartBytes)
        AppendEscaped(out, table, utf8, at, std::min(at + PartBytes, utf8.size()));
    if (field.quoted)
        out += '"';
}

qsizetype MostFieldBytes(QByteArrayView utf8)
{
    return utf8.size() * MostBytesPerByte + 2;
}

void FieldParts::start(const LongField& field)
{
    m_field = field;
    m_read = 0;
    m_started = false;
    m_finished = false;
    m_held.resize(0);
    m_heldAt = 0;
}

bool FieldParts::append(QByteArray& out, qsizetype maxBytes)
{
    while (maxBytes > 0 && !(m_finished && m_heldAt == m_held.size())) {
        if (m_heldAt == m_held.size()) {
            // A part that surely fits goes straight into out, saving a copy.
            const qsizetype next = std::min(PartBytes, m_field.utf8.size() - m_read);
            if (maxBytes >= MostFieldBytes(m_field.utf8.sliced(m_read, next))) {
                const qsizetype before = out.size();
                escapeNextPart(out);
                maxBytes -= out.size() - before;
                continue;
            }
            m_held.resize(0);
            m_heldAt = 0;
            escapeNextPart(m_held);
        }
        const qsizetype take = std::min(maxBytes, m_held.size() - m_heldAt);
        out.append(m_held.constData() + m_heldAt, take);
        m_heldAt += take;
        maxBytes -= take;
    }
    return m_finished && m_heldAt == m_held.size();
}

void FieldParts::escapeNextPart(QByteArray& into)
{
    if (!m_started && m_field.quoted)
        into += '"';
    m_started = true;
    const qsizetype to = std::min(m_read + PartBytes, m_field.utf8.size());
    AppendEscaped(into, TableOf(m_field.format, m_field.quoted), m_field.utf8, m_read, to);
    m_read = to;
    if (m_read == m_field.utf8.size()) {
        if (m_field.quoted)
            into += '"';
        m_finished = true;
    }
}

QByteArray JsonNumber(double value)
{
    // JSON has no number for these; null is how a JSON writer says so.
    if (!std::isfinite(value))
        return QByteArrayLiteral("null");
    // The shortest text that reads back as value; seventeen significant digits always do,
    // should the shortest not fit.
    char digits[32];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
    if (error == std::errc())
        return QByteArray(digits, end - digits);
    return QByteArray::number(value, 'g', std::numeric_limits<double>::max_digits10);
}

} // namespace vialwright
