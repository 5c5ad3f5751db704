#include "Utf8Output.h"

#include "Ansi.h"

#include <algorithm>

namespace vialwright {

AnsiToUtf8::AnsiToUtf8()
{
    for (int byte = 0; byte < 256; ++byte) {
        const char ansi = char(byte);
        const QByteArray utf8 = DecodeAnsi(QByteArrayView(&ansi, 1)).toUtf8();
        Encoded& entry = m_table[std::size_t(byte)];
        entry.size = quint8(std::min<qsizetype>(utf8.size(), qsizetype(entry.bytes.size())));
        std::copy_n(utf8.constData(), entry.size, entry.bytes.begin());
    }
}

void AnsiToUtf8::append(QByteArray& out, QByteArrayView ansi) const
{
    // One Windows-1252 byte is at most three UTF-8 bytes (U+20AC and the other 0x80-0x9F
    // characters); room for four keeps the copy below a fixed-size one.
    const qsizetype start = out.size();
    out.resize(start + ansi.size() * 4);
    char* p = out.data() + start;
    for (const char c : ansi) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            *p++ = c;
            continue;
        }
        const Encoded& entry = m_table[byte];
        std::copy_n(entry.bytes.begin(), 4, p);
        p += entry.size;
    }
    out.resize(p - out.constData());
}

bool WriteAll(std::FILE* stream, QByteArrayView bytes)
{
    return std::fwrite(bytes.data(), 1, std::size_t(bytes.size()), stream) ==
           std::size_t(bytes.size());
}

} // namespace vialwright
