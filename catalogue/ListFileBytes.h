#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/TypesEncoding.h"
#include "platform/CodePage.h"

namespace vialwright {

// List k of the catalogue as the program writes a list file: each entry one token on a line of
// its own, CR LF, in the code page, or in UTF-8 when the code page cannot hold an entry;
// "Types.pot" as SaveTypes writes a new one.
[[nodiscard]] EncodedTypesFile EncodeListFile(const Catalogue& catalogue, int list,
                                              const CodePage& codePage = CodePage());

} // namespace vialwright
