#pragma once

#include <QByteArrayView>

namespace vialwright {

// Watches the bytes of a list file go by and tells whether they are UTF-8 text with at least
// one character beyond ASCII: how a UTF-8 file without a byte-order mark is told from an 8-bit
// one, where every such character would read as two or three others.
class Utf8Check
{
public:
    // The bytes in file order; a 0x1A ends the data, as it does for the stream.
    void feed(QByteArrayView bytes);

    [[nodiscard]] bool looksLikeUtf8() const
    {
        return m_valid && m_pending == 0 && m_firstLine > 0;
    }
    // The line of the first character beyond ASCII; 0 before there is one.
    [[nodiscard]] int firstLine() const { return m_firstLine; }

private:
    void feedByte(unsigned char c);

    bool m_valid = true;
    bool m_ended = false;
    int m_pending = 0; // continuation bytes the current character still needs
    // The range of the next continuation byte, narrower after some lead bytes so that
    // overlong forms, surrogates and values past U+10FFFF are no UTF-8.
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
    int m_line = 1;
    int m_firstLine = 0;
};

} // namespace vialwright
