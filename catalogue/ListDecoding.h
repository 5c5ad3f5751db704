#pragma once

#include "catalogue/ListEncoding.h"
#include "catalogue/TextStreams.h"

#include <QByteArray>
#include <QStringDecoder>

#include <array>

namespace vialwright {

// List text: a list file decoded to UTF-8 for the token reader. Its whitespace, carriage
// returns, 0x1A and digits are the file's own bytes, so the stream drops, ends and counts
// lines, and tokens and weights fall, where they do in the file. What stands for a space
// inside a token (the middle dot U+00B7, the byte 0xB7 of an 8-bit file) becomes the byte
// ListSpaceMark, which no UTF-8 text holds; the vertical bar stays itself.
inline constexpr char ListSpaceMark = char(0xFF);

// Decodes a list file to list text, in pieces of any size, in the encoding it was detected in.
// An 8-bit file is decoded a byte at a time, so each of its bytes is one character.
class ListDecoder
{
public:
    ListDecoder(const DetectedEncoding& detected, const CodePage& codePage);

    // Appends the list text of the file's next bytes.
    void decode(QByteArrayView bytes, QByteArray& text);
    // At the end of the file: the start of a character left over becomes U+FFFD.
    void finish(QByteArray& text);

private:
    struct Utf8Form
    {
        char bytes[3] = {};
        quint8 size = 0;
    };

    void decodeCodePage(QByteArrayView bytes, QByteArray& text) const;
    void copyUtf8(QByteArrayView bytes, QByteArray& text);
    void convert(QByteArrayView bytes, QByteArray& text);
    // How many bytes at the end begin a character that the next piece completes.
    [[nodiscard]] qsizetype incompleteTail(QByteArrayView bytes) const;

    ListEncoding m_encoding;
    bool m_copy = false; // UTF-8 known to be valid: taken as it stands
    qsizetype m_markLeft = 0; // bytes of the byte-order mark still to skip
    bool m_leadHeld = false; // a piece ended in the first byte of a middle dot
    std::array<Utf8Form, 256> m_codePage{};
    QByteArray m_carry; // the start of a character, held for the next piece
    QStringDecoder m_unicode;
};

// A reader of list text over a reader of the file's bytes, for a TextInStream. It holds no
// more than a few pieces of the file at a time.
[[nodiscard]] ByteReader DecodingReader(ByteReader file, const DetectedEncoding& detected,
                                        const CodePage& codePage);

struct ListText
{
    DetectedEncoding detected;
    QByteArray text;
};

// A whole list file in memory, detected and decoded.
[[nodiscard]] ListText DecodeListFile(QByteArrayView bytes, const CodePage& codePage);

} // namespace vialwright
