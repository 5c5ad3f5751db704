#include "report/AnsiToUtf8.h"

#include "catalogue/Utf8Bytes.h"

#include <algorithm>
#include <cstring>

namespace vialwright {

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

} // namespace vialwright
