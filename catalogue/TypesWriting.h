#pragma once

#include "catalogue/Catalogue.h"

#include <QByteArray>

namespace vialwright {

// The exact bytes SaveTypes writes: the header line, then one line per potion type in use.
[[nodiscard]] QByteArray TypesFileBytes(const Catalogue& catalogue);

} // namespace vialwright
