#pragma once

#include "catalogue/Text.h"
#include "catalogue/TextStreams.h"

namespace vialwright {

// Writes one text as one token and its separator: tab when another field follows on the same
// line, line feed when the text ends its line.
void WriteToken(Text text, TextOutStream& stream, bool lastField);

// Reads the next token into destination (replaced in every case). Whether a token was found
// is told by the stream's eof() and fail().
void ReadToken(Text& destination, TextInStream& stream);

// True for a non-empty text made only of digits and minus signs. A true result may still be
// refused by TextToInteger (catalogue/IntegerText.h).
[[nodiscard]] bool IsNumber(const Text& text);

} // namespace vialwright
