#include "catalogue/ListToken.h"

#include <cstring>

namespace vialwright {

namespace {

// Room beyond its size that a token read may keep: a little, for no copy of a short one.
constexpr qsizetype SpareBytes = qsizetype(4) << 10;

constexpr char MiddleDotLead = char(0xC2); // U+00B7 is C2 B7 in UTF-8
constexpr char MiddleDotByte = char(0xB7);
constexpr quint64 LowBits = 0x0101010101010101ULL;
constexpr quint64 HighBits = 0x8080808080808080ULL;

// Whether some byte of the word is the byte.
[[nodiscard]] constexpr bool HasByte(quint64 word, unsigned char byte)
{
    const quint64 x = word ^ (LowBits * byte);
    return ((x - LowBits) & ~x & HighBits) != 0;
}

// Appends a run of a token of list text decoded: a middle dot a space, a bar a line feed. A dot
// whose two bytes the run boundary parts is mended with the next run.
void AppendListRun(QByteArrayView run, Text& token)
{
    const char* p = run.data();
    const char* const end = p + run.size();
    if (p != end && *p == MiddleDotByte && token.endsWith(MiddleDotLead)) {
        token.back() = ' ';
        ++p;
    }
    const qsizetype from = token.size();
    token.resize(from + (end - p));
    char* out = token.data() + from;
    while (p != end) {
        const char* stop = end;
        if (end - p >= qsizetype(sizeof(quint64))) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            if (!HasByte(word, 0xC2) && !HasByte(word, '|')) {
                std::memcpy(out, &word, sizeof word);
                out += sizeof word;
                p += sizeof word;
                continue;
            }
            stop = p + sizeof word;
        }
        // The word's bytes one by one; a dot may take the first byte of the next word along.
        while (p < stop) {
            if (*p == MiddleDotLead && end - p >= 2 && p[1] == MiddleDotByte) {
                *out++ = ' ';
                p += 2;
            } else {
                *out++ = *p == '|' ? '\n' : *p;
                ++p;
            }
        }
    }
    token.truncate(out - token.constData());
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
    ReadTokenRuns(destination, stream, AppendListRun);
}

void ReadCodePageToken(Text& destination, TextInStream& stream, const CodePageUtf8& codePage)
{
    ReadTokenRuns(destination, stream, [&codePage](QByteArrayView run, Text& token) {
        codePage.appendToken(run, token);
    });
}

} // namespace vialwright
