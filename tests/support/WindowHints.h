#pragma once

#include <QString>

// The window's hints, as its controls must show them and a screen reader must read them.
namespace testfiles {

inline const QString NumberHint = QStringLiteral("The number of potions to generate");
inline const QString GridHint = QStringLiteral("The potion types and their statistical weights. "
                                               "To add a potion type, type its name at the en of "
                                               "the list.");

} // namespace testfiles
