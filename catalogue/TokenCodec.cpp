#include "catalogue/TokenCodec.h"

#include "catalogue/TokenReading_p.h"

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
    ReadMarkedToken<MiddleDot>(destination, stream);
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
