/*
 * Splits a line into words in one pass from left to right: a word starts at a letter, digit or
 * combining mark and runs on through these and through single joiners standing between two of
 * them.
 */
#include "widgets/ReportWords.h"

namespace vialwright {

namespace {

[[nodiscard]] bool InWord(QChar c)
{
    return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing;
}

// An apostrophe or hyphen joins two words into one ("moon-touched", "troll's").
[[nodiscard]] bool Joins(const QString& line, qsizetype at)
{
    const QChar c = line.at(at);
    const bool joiner = c == u'\'' || c == u'-' || c == QChar(0x2019);
    return joiner && at > 0 && at + 1 < line.size() && InWord(line.at(at - 1)) &&
           InWord(line.at(at + 1));
}

} // namespace

QList<std::pair<int, int>> ReportWords(const QString& line)
{
    QList<std::pair<int, int>> words;
    qsizetype at = 0;
    while (at < line.size()) {
        if (!InWord(line.at(at))) {
            ++at;
            continue;
        }
        const qsizetype start = at;
        // In "a--b" neither hyphen has a word character on both sides, so the result is [0,1) and
        // [3,4).
        while (at < line.size() && (InWord(line.at(at)) || Joins(line, at)))
            ++at;
        words.append({int(start), int(at)});
    }
    return words;
}

} // namespace vialwright
