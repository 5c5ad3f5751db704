#include "catalogue/Functions.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vialwright {

namespace {

constexpr char MiddleDot = char(0xB7);
// Room beyond its size that a token read may keep: a little, for no copy of a short one.
constexpr qsizetype SpareBytes = qsizetype(4) << 10;

[[nodiscard]] char EncodeByte(char c)
{
    switch (c) {
    case ' ':
        return MiddleDot;
    case '\n':
        return '|';
    // A tab, vertical tab or form feed would split the token on reading, and 0x1A would end
    // the file there; the middle dot reads back as a space instead.
    case '\t':
    case '\v':
    case '\f':
    case 0x1A:
        return MiddleDot;
    default:
        return c;
    }
}

[[nodiscard]] char DecodeByte(char c)
{
    switch (c) {
    case MiddleDot:
        return ' ';
    case '|':
        return '\n';
    default:
        return c;
    }
}

[[nodiscard]] bool IsTrimmed(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

} // namespace

void WriteToken(Text text, TextOutStream& stream, bool lastField)
{
    for (char& c : text)
        c = EncodeByte(c);
    text.append(MiddleDot);
    text.append(lastField ? '\n' : '\t');
    stream.write(text);
}

void ReadToken(Text& destination, TextInStream& stream)
{
    destination.clear();
    if (stream.fail())
        return;

    int c = stream.get();
    while (c >= 0 && IsListWhitespace(static_cast<unsigned char>(c)))
        c = stream.get();
    if (c < 0) {
        stream.setFail();
        return;
    }

    // The token comes in runs as large as the stream holds, decoded as they are copied in.
    // resize() grows the text where it stands (by realloc, which moves no bytes of a large
    // block); append() in this Qt copies the whole text to a new block each time it grows,
    // which holds a long token twice.
    Text token(1, DecodeByte(static_cast<char>(c)));
    for (QByteArrayView run = stream.takeTokenBytes(); !run.isEmpty();
         run = stream.takeTokenBytes()) {
        const qsizetype from = token.size();
        token.resize(from + run.size());
        char* const bytes = token.data() + from;
        for (qsizetype at = 0; at < run.size(); ++at)
            bytes[at] = DecodeByte(run[at]);
    }
    // The whitespace byte that ended the token, or the end of the data, which this reports.
    (void)stream.get();
    if (stream.fail())
        return;

    // Trimmed where it stands: a trimmed copy would hold a long token twice for a moment.
    qsizetype first = 0;
    qsizetype last = token.size();
    while (first < last && IsTrimmed(token.at(first)))
        ++first;
    while (last > first && IsTrimmed(token.at(last - 1)))
        --last;
    if (first > 0) {
        char* const bytes = token.data();
        std::memmove(bytes, bytes + first, size_t(last - first));
    }
    token.truncate(last - first);
    // A grown text keeps up to twice its size; what a long entry does not use is given back.
    if (token.capacity() - token.size() > SpareBytes)
        token.squeeze();
    destination = std::move(token);
}

bool IsNumber(const Text& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if ((c < '0' || c > '9') && c != '-')
            return false;
    }
    return true;
}

std::optional<qint32> TextToInteger(QByteArrayView text)
{
    qsizetype pos = 0;
    const bool negative = !text.isEmpty() && text.front() == '-';
    if (negative)
        ++pos;
    if (pos == text.size())
        return std::nullopt;
    constexpr qint64 Limit = qint64(1) << 31;
    qint64 magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text.at(pos);
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > Limit)
            return std::nullopt;
    }
    if (magnitude > (negative ? Limit : Limit - 1))
        return std::nullopt;
    return static_cast<qint32>(negative ? -magnitude : magnitude);
}

std::optional<qint32> TextToClampedInteger(QByteArrayView text)
{
    if (const auto value = TextToInteger(text))
        return value;
    // Refused for its size alone when it has the form of a number.
    const bool negative = text.startsWith('-');
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isDigit))
        return std::nullopt;
    return negative ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max();
}

Text IntegerToText(qint32 value)
{
    return Text::number(value);
}

} // namespace vialwright
