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

// The most bytes of a text that a finding quotes, so that a huge token cannot flood the box.
inline constexpr qsizetype QuotedBytes = 60;

// A text of a list file as a finding quotes it: decoded, and cut after QuotedBytes bytes.
[[nodiscard]] QString QuotedText(const Text& text);

// The finding about a 0x1A byte that ended the data early.
[[nodiscard]] QString CutBySubstituteProblem();

} // namespace vialwright
