#pragma once

#include "catalogue/Text.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vialwright {

// Something a load found wrong, for the window or the terminal to tell the user.
struct LoadFinding
{
    QString file; // bare file name, e.g. "Types.pot"
    // 1-based line in the file, counted by line feeds (carriage returns do not count); 0 when
    // the problem is not on one line.
    int line = 0;
    QString problem;
};

struct LoadReport
{
    QList<LoadFinding> findings;
    // Names of the files that did not exist, whose built-in list was used instead.
    QStringList builtInUsed;
    [[nodiscard]] bool clean() const { return findings.isEmpty(); }
};

// The most bytes of a list file, or characters of a text file, that a message quotes, so that a
// huge token cannot flood it.
inline constexpr qsizetype QuotedLength = 60;

// A text of a list file as a finding quotes it: cut after QuotedLength characters.
[[nodiscard]] QString QuotedText(const Text& text);

// "the list holds at most 100 entries" ("potion types" for the types), for the finding about
// the line past it.
[[nodiscard]] QString ListHoldsAtMost(int list);

// The finding about a 0x1A byte that ended the data early.
[[nodiscard]] QString CutBySubstituteProblem();

} // namespace vialwright
