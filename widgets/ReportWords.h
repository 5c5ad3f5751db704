#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <utility>

namespace vialwright {

// The words of a line as a report is read: runs of letters and digits, with the apostrophes and
// hyphens inside them; [start, end) of each, in order.
[[nodiscard]] QList<std::pair<int, int>> ReportWords(const QString& line);

// The characters a text box takes as words of their own when it selects a word.
[[nodiscard]] inline bool IsWordSeparator(QChar c)
{
    switch (c.unicode()) {
    case '.':
    case ',':
    case '?':
    case '!':
    case '@':
    case '#':
    case '$':
    case ':':
    case ';':
    case '-':
    case '<':
    case '>':
    case '[':
    case ']':
    case '(':
    case ')':
    case '{':
    case '}':
    case '=':
    case '/':
    case '+':
    case '%':
    case '&':
    case '^':
    case '*':
    case '\'':
    case '"':
    case '`':
    case '~':
    case '|':
    case '\\':
        return true;
    default:
        return false;
    }
}

} // namespace vialwright
