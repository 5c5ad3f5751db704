#include "catalogue/ListToken.h"

#include "catalogue/ListDecoding.h"

#include <cstring>

namespace vialwright {

namespace {

// Room beyond its size that a token read may keep: a little, for no copy of a short one.
constexpr qsizetype SpareBytes = qsizetype(4) << 10;

[[nodiscard]] char DecodeByte(char c)
{
    return c == ListSpaceMark ? ' ' : (c == '|' ? '\n' : c);
}

// Trimmed where it stands; in UTF-8 the characters up to U+0020 are the bytes up to 0x20.
void Trim(Text& token)
{
    const auto trimmed = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    qsizetype first = 0;
    qsizetype last = token.size();
    while (first < last && trimmed(token.at(first)))
        ++first;
    while (last > first && trimmed(token.at(last - 1)))
        --last;
    if (first > 0)
        std::memmove(token.data(), token.constData() + first, size_t(last - first));
    token.truncate(last - first);
}

// The token reader's steps, with the bytes of each run decoded into the token by appendRun.
template <typename AppendRun>
void ReadTokenRuns(Text& destination, TextInStream& stream, AppendRun appendRun)
{
    destination.clear();
    if (stream.fail())
        return;
    stream.skipWhitespace();
    Text token;
    for (QByteArrayView run = stream.takeTokenBytes(); !run.isEmpty();
         run = stream.takeTokenBytes())
        appendRun(run, token);
    // The whitespace byte that ended the token, or the end of the data, which this reports.
    (void)stream.get();
    if (token.isEmpty())
        stream.setFail();
    if (stream.fail())
        return;
    Trim(token);
    // A grown text keeps up to twice its size; what a long entry does not use is given back.
    if (token.capacity() - token.size() > SpareBytes)
        token.squeeze();
    destination = std::move(token);
}

} // namespace

void ReadListToken(Text& destination, TextInStream& stream)
{
    ReadTokenRuns(destination, stream, [](QByteArrayView run, Text& token) {
        const qsizetype from = token.size();
        token.resize(from + run.size());
        char* const bytes = token.data() + from;
        for (qsizetype at = 0; at < run.size(); ++at)
            bytes[at] = DecodeByte(run[at]);
    });
}

void ReadCodePageToken(Text& destination, TextInStream& stream, const CodePageUtf8& codePage)
{
    ReadTokenRuns(destination, stream, [&codePage](QByteArrayView run, Text& token) {
        codePage.appendToken(run, token);
    });
}

} // namespace vialwright
