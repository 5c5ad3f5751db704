#pragma once

#include "catalogue/Catalogue.h"

#include <QByteArray>

namespace vialwright {

// List k of the catalogue as the program writes a list file: Windows-1252, each entry one
// token on a line of its own, CR LF; "Types.pot" as SaveTypes writes it.
[[nodiscard]] QByteArray ListFileBytes(const Catalogue& catalogue, int list);

} // namespace vialwright
