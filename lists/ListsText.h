#pragma once

#include "catalogue/Catalogue.h"
#include "platform/Expected.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vialwright {

// The text file of each list, in the order of the list files.
inline constexpr const char* ListTextNames[ListCount] = {
    "Colors.txt", "Odors.txt", "Appearances.txt", "Translucencies.txt", "Types.txt",
};

// Where a text file cannot become a list file, and why.
struct TextProblem
{
    int line = 0;   // 1-based; 0 when the problem is the file as a whole
    int column = 0; // 1-based, in characters of the line; 0 with line 0
    QString problem;
};

// A list as UTF-8 text, one entry a line as the window shows it, LF line ends: a line break
// inside an entry is "|", and the empty entry (which a blank line could not hold) a lone "|".
// Types.txt gives each name a tab and its weight.
[[nodiscard]] QByteArray ListTextBytes(const Catalogue& catalogue, int list);

// Reads such a text into list k of the catalogue, which holds no entries of that list yet.
// UTF-8 with or without a byte-order mark, LF or CR LF; blank lines are skipped, and what the
// list files trim at the ends of an entry is trimmed here too, so that the entries stored are
// those the list file will load. Anything the list file could not hold as it stands is
// refused, and the list is then left empty.
Expected<void, TextProblem> ReadListText(QByteArrayView utf8, int list, Catalogue& catalogue);

} // namespace vialwright
