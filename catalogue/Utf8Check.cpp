#include "catalogue/Utf8Check.h"

namespace vialwright {

void Utf8Check::feed(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (m_ended || !m_valid)
            return;
        if (c == 0x1A) {
            m_ended = true;
            return;
        }
        feedByte(static_cast<unsigned char>(c));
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
