#include "Functions.h"

namespace vialwright {

void WriteToken(Text, TextOutStream&, bool) {}
void ReadToken(Text& destination, TextInStream&) { destination.clear(); }
bool IsNumber(const Text&) { return false; }
std::optional<qint32> TextToInteger(QByteArrayView) { return std::nullopt; }
Text IntegerToText(qint32 value) { return Text::number(value); }

} // namespace vialwright
