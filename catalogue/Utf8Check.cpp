#include "catalogue/Utf8Check.h"

#include <QtGlobal>

#include <cstring>

namespace vialwright {

namespace {

// The end of the run of ASCII bytes from p on. List files are mostly ASCII and every byte of
// every file passes through here, so it goes a few words at a time.
const char* AsciiRunEnd(const char* p, const char* end)
{
    constexpr quint64 HighBits = 0x8080808080808080ULL;
    constexpr qsizetype Stride = 4 * sizeof(quint64);
    while (end - p >= Stride) {
        quint64 words[4];
        std::memcpy(words, p, Stride);
        if (((words[0] | words[1] | words[2] | words[3]) & HighBits) != 0)
            break;
        p += Stride;
    }
    while (p != end && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    return p;
}

// Few line feeds in long runs, so they are looked for rather than counted byte by byte.
int LineFeeds(const char* p, const char* end)
{
    int count = 0;
    while (const void* found = std::memchr(p, '\n', size_t(end - p))) {
        ++count;
        p = static_cast<const char*>(found) + 1;
    }
    return count;
}

} // namespace

void Utf8Check::feed(QByteArrayView bytes)
{
    if (m_ended || !m_valid)
        return;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    // The data ends at a 0x1A, as it does for the stream.
    if (const void* substitute = std::memchr(p, 0x1A, size_t(bytes.size()))) {
        end = static_cast<const char*>(substitute);
        m_ended = true;
    }
    while (p != end && m_valid) {
        if (m_pending == 0) {
            const char* const run = AsciiRunEnd(p, end);
            // Lines count only up to the first character beyond ASCII, the one a finding names.
            if (m_firstLine == 0)
                m_line += LineFeeds(p, run);
            p = run;
            if (p == end)
                break;
        }
        feedByte(static_cast<unsigned char>(*p++));
    }
}

void Utf8Check::feedByte(unsigned char c)
{
    if (m_pending > 0) {
        m_valid = c >= m_low && c <= m_high;
        m_low = 0x80;
        m_high = 0xBF;
        --m_pending;
        return;
    }
    if (c < 0x80) {
        if (m_firstLine == 0)
            m_line += c == '\n' ? 1 : 0;
        return;
    }
    if (c >= 0xC2 && c <= 0xDF)
        m_pending = 1;
    else if (c >= 0xE0 && c <= 0xEF)
        m_pending = 2;
    else if (c >= 0xF0 && c <= 0xF4)
        m_pending = 3;
    else
        m_valid = false;
    if (c == 0xE0)
        m_low = 0xA0;
    else if (c == 0xED)
        m_high = 0x9F;
    else if (c == 0xF0)
        m_low = 0x90;
    else if (c == 0xF4)
        m_high = 0x8F;
    if (m_firstLine == 0)
        m_firstLine = m_line;
}

} // namespace vialwright
