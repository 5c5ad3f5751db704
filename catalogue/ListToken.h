#pragma once

#include "catalogue/ListDecoding.h"
#include "catalogue/Text.h"
#include "catalogue/TextStreams.h"

namespace vialwright {

// Reads the next token of list text (catalogue/ListDecoding.h) into destination, as UTF-8,
// with the rules and the stream conditions of ReadToken: the middle dot U+00B7 becomes a space,
// a vertical bar a line feed, and the text is trimmed of characters up to U+0020.
void ReadListToken(Text& destination, TextInStream& stream);

// Reads the next token of an 8-bit file into destination, in UTF-8: what ReadToken gives, each
// byte then decoded in the code page, in one pass.
void ReadCodePageToken(Text& destination, TextInStream& stream, const CodePageUtf8& codePage);

} // namespace vialwright
