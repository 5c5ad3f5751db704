#pragma once

#include "catalogue/Text.h"

#include <QString>
#include <QStringView>

namespace vialwright {

// Catalogue texts are Windows-1252 bytes; the widgets and the terminal speak Unicode.
// Table-driven both ways so that every byte maps, whatever ICU the machine has.

// Every byte decodes; the five bytes Windows-1252 leaves undefined become U+0081 and so on.
[[nodiscard]] QString DecodeAnsi(QByteArrayView bytes);

// A character Windows-1252 lacks becomes '?': never 0x1A, which would end a list file early.
[[nodiscard]] Text EncodeAnsi(QStringView text);

} // namespace vialwright
