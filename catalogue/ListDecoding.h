#pragma once

#include "catalogue/ListEncoding.h"
#include "catalogue/TextStreams.h"

#include <QByteArray>
#include <QStringDecoder>

#include <array>

namespace vialwright {

// List text: a list file decoded to UTF-8 for the token reader. Its whitespace, carriage
// returns, 0x1A and digits are the file's own bytes, so the stream drops, ends and counts
// lines, and tokens and weights fall, where they do in the file. The byte 0xB7 of an 8-bit file
// is the middle dot U+00B7 there, whatever the code page has at 0xB7, as it stands for a space.

// Each byte of a code page as UTF-8, the byte 0xB7 as the middle dot.
class CodePageUtf8
{
public:
    explicit CodePageUtf8(const CodePage& codePage);

    // Appends the UTF-8 of the bytes.
    void append(QByteArrayView bytes, QByteArray& text) const;
    // Appends the UTF-8 of a token's bytes as the token decoding has them: 0xB7 a space, the
    // vertical bar a line feed.
    void appendToken(QByteArrayView bytes, QByteArray& text) const;

private:
    struct Form
    {
        char bytes[3] = {};
        quint8 size = 0;
    };
    using Forms = std::array<Form, 256>;
    // token: 0xB7 becomes a space and the bar a line feed.
    static void Append(const Forms& forms, bool token, QByteArrayView bytes, QByteArray& text);

    Forms m_forms{};
    Forms m_tokenForms{};
};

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
    void convert(QByteArrayView bytes, QByteArray& text);
    // How many bytes at the end begin a character that the next piece completes.
    [[nodiscard]] qsizetype incompleteTail(QByteArrayView bytes) const;

    ListEncoding m_encoding;
    bool m_copy = false; // UTF-8 known to be valid: taken as it stands
    qsizetype m_markLeft = 0; // bytes of the byte-order mark still to skip
    CodePageUtf8 m_codePage;
    QByteArray m_carry; // the start of a character, held for the next piece
    QStringDecoder m_unicode;
};

// How many bytes at the end of UTF-8 begin a character that more bytes would complete.
[[nodiscard]] qsizetype IncompleteUtf8Tail(QByteArrayView bytes);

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
