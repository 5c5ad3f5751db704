#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/ListFileTokens.h"
#include "catalogue/LoadReport.h"
#include "catalogue/TextStreams.h"

#include <QString>

namespace vialwright {

// Reads "Types.pot" from its tokens into list 4 and Weights, from the current count onward.
// Returns whether the file was read in full (a true header, nothing left out, no bad or
// missing weight, no early end): what was not read would be lost by the next save. A stream
// that fails with a readError() leaves the list as it was, and that reason is then the one
// finding about the file. Exposed for the fuzzer and tests.
[[nodiscard]] bool ReadTypesList(Catalogue& catalogue, ListFileTokens& tokens, const QString& file,
                                 LoadReport& report);
// The same from an 8-bit stream in Windows-1252; the stream is left as the reading left it.
[[nodiscard]] bool ReadTypesList(Catalogue& catalogue, TextInStream& stream, const QString& file,
                                 LoadReport& report);

} // namespace vialwright
