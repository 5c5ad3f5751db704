#include "Functions.h"

namespace vialwright {

namespace {

constexpr char MiddleDot = char(0xB7);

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

    Text token;
    while (c >= 0 && !IsListWhitespace(static_cast<unsigned char>(c))) {
        token.append(DecodeByte(static_cast<char>(c)));
        c = stream.get();
    }

    qsizetype first = 0;
    qsizetype last = token.size();
    while (first < last && IsTrimmed(token.at(first)))
        ++first;
    while (last > first && IsTrimmed(token.at(last - 1)))
        --last;
    if (first == 0 && last == token.size())
        destination = std::move(token);
    else
        destination = token.sliced(first, last - first);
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

Text IntegerToText(qint32 value)
{
    return Text::number(value);
}

} // namespace vialwright
