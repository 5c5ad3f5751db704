#pragma once

#include <QByteArray>

namespace vialwright {

// Catalogue texts are 8-bit strings in the Windows-1252 code page, shared on copy.
// QByteArray gives exactly that: implicit sharing, embedded NULs, no encoding of its own.
using Text = QByteArray;

} // namespace vialwright
