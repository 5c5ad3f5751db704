#pragma once

#include "catalogue/Catalogue.h"
#include "platform/CodePage.h"

#include <QByteArray>

namespace vialwright {

// The bytes SaveTypes writes for a new file: the header line, then one line per potion type in
// use, in the code page, or in UTF-8 when the code page cannot hold a name.
[[nodiscard]] QByteArray TypesFileBytes(const Catalogue& catalogue,
                                        const CodePage& codePage = CodePage());

} // namespace vialwright
