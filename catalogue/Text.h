#pragma once

#include <QByteArray>

namespace vialwright {

// Catalogue texts are UTF-8, shared on copy, whatever encoding their file was in: the report,
// the formats and the terminal take them as they are. QByteArray gives exactly that: implicit
// sharing, embedded NULs, no encoding of its own.
using Text = QByteArray;

} // namespace vialwright
