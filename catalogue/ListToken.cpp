#include "catalogue/ListToken.h"

#include "catalogue/TokenReading_p.h"

#include <cstring>

namespace vialwright {

namespace {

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
