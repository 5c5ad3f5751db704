#pragma once

#include <QByteArrayView>

namespace vialwright {

// The columns a UTF-8 text takes on a terminal: one per character, two for the wide ones (East
// Asian ideographs and syllables, fullwidth forms, emoji), none for combining marks and for
// the bytes that continue a character. Counting stops once the count passes most, for texts
// far longer than any column.
[[nodiscard]] qsizetype TextColumns(QByteArrayView utf8, qsizetype most);

} // namespace vialwright
