#pragma once

#include <QByteArrayView>

#include <string>

namespace vialwright {

// One line of a text file, decoded strictly: overlong forms, surrogates, code points beyond
// U+10FFFF and cut-off sequences are not UTF-8, so that no byte of a file in another code
// page slips through as something it is not.
struct Utf8Line
{
    std::u32string chars;
    // Index in chars at which the bytes stop being UTF-8, or -1 when the whole line is.
    qsizetype badAt = -1;
    unsigned char badByte = 0; // the first byte that is not UTF-8, when badAt >= 0
};

[[nodiscard]] Utf8Line DecodeUtf8Line(QByteArrayView bytes);

} // namespace vialwright
