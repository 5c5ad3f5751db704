#include "catalogue/Utf8Check.h"

#include "catalogue/Utf8Bytes.h"

#include <QtGlobal>

#include <cstring>

namespace vialwright {

namespace {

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
            // Most characters beyond ASCII in a list are two bytes (the middle dot, accented
            // letters): those are taken here whole.
            const auto lead = static_cast<unsigned char>(*p);
            if (lead >= 0xC2 && lead <= 0xDF && end - p >= 2 &&
                (static_cast<unsigned char>(p[1]) & 0xC0) == 0x80) {
                if (m_firstLine == 0)
                    m_firstLine = m_line;
                p += 2;
                continue;
            }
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
    const Utf8Lead lead = Utf8LeadOf(c);
    m_valid = lead.length > 0;
    m_pending = qMax(lead.length - 1, 0);
    m_low = lead.secondLow;
    m_high = lead.secondHigh;
    if (m_firstLine == 0)
        m_firstLine = m_line;
}

} // namespace vialwright
