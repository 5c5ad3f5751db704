#pragma once

#include "catalogue/Utf8Check.h"
#include "platform/CodePage.h"

#include <QByteArrayView>
#include <QString>

namespace vialwright {

// How a list file's text is stored. Every file that is not marked or plainly UTF-8 is 8-bit,
// in the list code page.
enum class ListEncoding : quint8
{
    CodePage,
    Utf8,
    Utf8WithMark, // begins with the UTF-8 byte-order mark EF BB BF
    Utf16LittleEndian, // begins with FF FE
    Utf16BigEndian, // begins with FE FF
};

// "UTF-8", "UTF-8 with a byte-order mark", "UTF-16 (little-endian)", or the code page's name.
[[nodiscard]] QString ListEncodingName(ListEncoding encoding, const CodePage& codePage);

// The byte-order mark a file in this encoding begins with; empty for 8-bit and plain UTF-8.
[[nodiscard]] QByteArrayView ByteOrderMark(ListEncoding encoding);

struct DetectedEncoding
{
    ListEncoding encoding = ListEncoding::CodePage;
    // UTF-8 only: every byte after the mark, up to a 0x1A, is UTF-8, so the text can be taken
    // as it stands. A marked file that is not gets U+FFFD in place of each bad sequence.
    bool validUtf8 = false;
    // An 8-bit file with NUL bytes in every other place and in no other: UTF-16 saved without
    // a byte-order mark, which cannot be told for sure, so it is read as 8-bit text all the
    // same. The order its NULs suggest is in likelyOrder.
    bool looksLikeUtf16 = false;
    ListEncoding likelyOrder = ListEncoding::Utf16LittleEndian;
};

// Watches a list file's bytes go by, in file order and in pieces of any size, and tells its
// encoding at the end: a UTF-8 or UTF-16 byte-order mark; else valid UTF-8 holding at least one
// character beyond ASCII (up to a 0x1A, which ends the data); else 8-bit.
class ListEncodingDetector
{
public:
    void feed(QByteArrayView bytes);
    [[nodiscard]] DetectedEncoding result() const;

private:
    char m_head[3] = {};
    qsizetype m_headSize = 0;
    qint64 m_offset = 0; // of the next byte fed
    qint64 m_nulsAtEven = 0;
    qint64 m_nulsAtOdd = 0;
    Utf8Check m_utf8;
};

// The encoding of a whole file in memory.
[[nodiscard]] DetectedEncoding DetectListEncoding(QByteArrayView bytes);

// The finding for a file that looksLikeUtf16, read as the code page.
[[nodiscard]] QString Utf16WithoutMarkProblem(const DetectedEncoding& detected,
                                              const CodePage& codePage);

} // namespace vialwright
