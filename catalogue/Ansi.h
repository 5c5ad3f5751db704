#pragma once

#include "catalogue/Text.h"

#include <QString>
#include <QStringView>

namespace vialwright {

// Windows-1252 both ways by a fixed table of its own, every byte mapped, whatever ICU the
// machine has: a second path beside platform/CodePage, for the tests and fuzzers that check the
// 8-bit lists against it. The catalogue's texts are UTF-8.

// Every byte decodes; the five bytes Windows-1252 leaves undefined become U+0081 and so on.
[[nodiscard]] QString DecodeAnsi(QByteArrayView bytes);

// The byte Windows-1252 has for c, the one DecodeAnsi turns into c; -1 when it has none.
[[nodiscard]] int AnsiByteOf(char32_t c);

// A character Windows-1252 lacks becomes '?': never 0x1A, which would end a list file early.
[[nodiscard]] Text EncodeAnsi(QStringView text);

} // namespace vialwright
