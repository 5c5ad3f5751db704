#include "catalogue/TokenCodec.h"

#include <cstring>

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

// Two selections rather than a switch: a long token's bytes then decode a register at a time.
[[nodiscard]] char DecodeByte(char c)
{
    return c == MiddleDot ? ' ' : (c == '|' ? '\n' : c);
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
    // resize() grows the text in place, where append() may hold a long token twice.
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

} // namespace vialwright
