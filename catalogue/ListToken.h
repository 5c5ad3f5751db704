#pragma once

#include "catalogue/Text.h"
#include "catalogue/TextStreams.h"

namespace vialwright {

// Reads the next token of list text (catalogue/ListDecoding.h) into destination, as UTF-8,
// with the rules and the stream conditions of ReadToken: the space mark becomes a space, a
// vertical bar a line feed, and the text is trimmed of characters up to U+0020.
void ReadListToken(Text& destination, TextInStream& stream);

} // namespace vialwright
