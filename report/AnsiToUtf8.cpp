#include "report/AnsiToUtf8.h"

#include <algorithm>
#include <cstring>

namespace vialwright {

namespace {

constexpr quint64 HighBits = 0x8080808080808080ULL;

// Where the run of ASCII bytes from `in` ends, found eight bytes at a time.
const char* AsciiRunEnd(const char* in, const char* const end)
{
    for (quint64 word; end - in >= 8; in += 8) {
        std::memcpy(&word, in, sizeof word);
        if ((word & HighBits) != 0)
            break;
    }
    while (in != end && static_cast<unsigned char>(*in) < 0x80)
        ++in;
    return in;
}

} // namespace

void AnsiToUtf8::append(QByteArray& out, QByteArrayView ansi) const
{
    // One Windows-1252 byte is at most three UTF-8 bytes (U+20AC and the other 0x80-0x9F
    // characters); room for four keeps the copy below a fixed-size one.
    const qsizetype start = out.size();
    out.resize(start + ansi.size() * 4);
    char* p = out.data() + start;
    const char* in = ansi.data();
    const char* const end = in + ansi.size();
    while (in != end) {
        // Report text is mostly ASCII, which UTF-8 keeps as it is: runs of it go in whole.
        const char* run = in;
        in = AsciiRunEnd(in, end);
        std::memcpy(p, run, size_t(in - run));
        p += in - run;
        for (; in != end && static_cast<unsigned char>(*in) >= 0x80; ++in) {
            const Utf8OfAnsi& entry = m_table[static_cast<unsigned char>(*in)];
            std::copy_n(entry.bytes.begin(), 4, p);
            p += entry.size;
        }
    }
    out.resize(p - out.constData());
}

QByteArrayView AnsiToUtf8::convert(QByteArrayView ansi, QByteArray& scratch) const
{
    if (AsciiRunEnd(ansi.data(), ansi.data() + ansi.size()) == ansi.data() + ansi.size())
        return ansi;
    scratch.resize(0);
    append(scratch, ansi);
    return scratch;
}

bool WriteAll(std::FILE* stream, QByteArrayView bytes)
{
    return std::fwrite(bytes.data(), 1, std::size_t(bytes.size()), stream) ==
           std::size_t(bytes.size());
}

} // namespace vialwright
