/*
 * Converts one list between its place in a Catalogue and the UTF-8 text a person edits.
 * ListTextBytes writes it; ReadListText splits a text into lines, decodes each by itself and
 * passes those not blank to ReadLine, which adds one entry, with its weight for Types.txt.
 * TrimmedAtEnds and Taken follow what a list file does to an entry, so that characters it would
 * not keep are trimmed or refused. The first problem ends the reading and empties the list.
 */
#include "lists/ListsText.h"

#include "catalogue/IntegerText.h"
#include "catalogue/LoadReport.h"
#include "catalogue/TextStreams.h"
#include "catalogue/TokenCodec.h"
#include "catalogue/TypesWriting.h"
#include "lists/Utf8Lines.h"

#include <utility>

namespace vialwright {

namespace {

constexpr char32_t Tab = U'\t';
constexpr char32_t LineBreakMark = U'|';
constexpr char32_t MiddleDot = U'\u00B7';

// What a list file trims at either end of an entry; "|" reads as a line feed.
[[nodiscard]] bool TrimmedAtEnds(char32_t c)
{
    // Takes in tabs and carriage returns too, so at either end of an entry they are dropped, while
    // inside it Taken refuses them.
    return c <= U' ' || c == LineBreakMark;
}

// A character named so that the message itself stays printable.
[[nodiscard]] QString Named(char32_t c)
{
    const QString code =
        QStringLiteral("U+%1").arg(QString::number(uint(c), 16).toUpper(), 4, QLatin1Char('0'));
    if (!QChar::isPrint(c))
        return code;
    return QStringLiteral("\"%1\" (%2)").arg(QString::fromUcs4(&c, 1), code);
}

// Whether a character can stand inside an entry as it is typed; why not when it cannot.
Expected<void> Taken(char32_t c)
{
    // A line feed needs no case here, as ReadListText has split the lines at it.
    switch (c) {
    case Tab:
        return Unexpected{
            QStringLiteral("a tab inside an entry, where a list file would split it in two "
                           "(only Types.txt takes a tab, between a name and its weight)")};
    case U'\v':
    case U'\f':
        return Unexpected{
            QStringLiteral("%1 inside an entry, where a list file would split it in two")
                .arg(Named(c))};
    case U'\r':
        return Unexpected{
            QStringLiteral("a carriage return inside an entry, which a list file drops")};
    case 0x1A:
        return Unexpected{
            QStringLiteral("%1 inside an entry, where a list file would end").arg(Named(c))};
    case MiddleDot:
        return Unexpected{
            QStringLiteral("a middle dot \"\u00B7\", which a list file reads as a space: "
                           "type the space itself")};
    default:
        break;
    }
    return {};
}

// The characters from begin to end of a line as one entry, trimmed as a list file trims it.
Expected<void, TextProblem> ToEntry(const std::u32string& chars, size_t begin, size_t end, int line,
                                    Text& entry)
{
    // " red|blue |" is cut to "red|blue", whose inner mark then becomes a line feed; a lone "|" is
    // cut to the empty entry.
    while (begin < end && TrimmedAtEnds(chars[begin]))
        ++begin;
    while (end > begin && TrimmedAtEnds(chars[end - 1]))
        --end;
    std::u32string text;
    text.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
        const char32_t c = chars[i];
        // The column counts from the start of the untrimmed line: after two leading spaces, the
        // first character of the entry is column 3.
        if (const Expected<void> taken = Taken(c); !taken)
            return Unexpected{TextProblem{line, int(i + 1), taken.error()}};
        text.push_back(c == LineBreakMark ? U'\n' : c);
    }
    entry = QString::fromUcs4(text.data(), qsizetype(text.size())).toUtf8();
    return {};
}

[[nodiscard]] QString WeightProblem(const std::u32string& weight)
{
    // Quoted in part, so that a long line cannot flood the message.
    const auto quoted = qMin(qsizetype(weight.size()), QuotedLength);
    QString shown = QString::fromUcs4(weight.data(), quoted);
    if (shown.isEmpty())
        return QStringLiteral("no weight after the tab");
    if (qsizetype(weight.size()) > QuotedLength)
        shown += QStringLiteral("...");
    return QStringLiteral("the weight \"%1\" is not a whole number from -2147483648 to "
                          "2147483647")
        .arg(shown);
}

// The weight after the tab at column tab + 1, spaces around it allowed.
Expected<void, TextProblem> ToWeight(const std::u32string& chars, size_t tab, int line,
                                     qint32& weight)
{
    size_t begin = tab + 1;
    size_t end = chars.size();
    while (begin < end && chars[begin] == U' ')
        ++begin;
    while (end > begin && chars[end - 1] == U' ')
        --end;
    const std::u32string text = chars.substr(begin, end - begin);
    // Looked for before the number is read, so that a second tab gets its own message. In
    // "Elixir\t5\t6" the first tab has index 6, so begin is 7 and second is 1: column 7 + 1 + 1 =
    // 9.
    if (const size_t second = text.find(Tab); second != std::u32string::npos)
        return Unexpected{
            TextProblem{line, int(begin + second + 1),
                        QStringLiteral("a second tab: each line of Types.txt is a name, one "
                                       "tab and the weight")}};
    QByteArray ascii;
    // A plain cast could turn U+0135 into 0x35, the digit 5; the "?" keeps such a character from
    // passing as part of a number.
    for (const char32_t c : text)
        ascii.append(c < 0x80 ? static_cast<char>(c) : '?');
    const std::optional<qint32> value = TextToInteger(ascii);
    if (!value)
        return Unexpected{TextProblem{line, int(begin + 1), WeightProblem(text)}};
    weight = *value;
    return {};
}

Expected<void, TextProblem> ReadLine(const std::u32string& chars, int line, int list,
                                     Catalogue& catalogue)
{
    // Both the index of the new entry and the list's own count. It is raised as the last step, so
    // a refused line adds no entry.
    qint32& count = catalogue.Counts[list];
    if (count >= ListCapacity)
        return Unexpected{TextProblem{
            line, 1, ListHoldsAtMost(list) + QStringLiteral(", and this line would be one more")}};
    size_t end = chars.size();
    // For types the first tab ends the name, and end then gives ToWeight the tab's index. In the
    // other lists the whole line is the entry, and Taken refuses a tab inside it.
    if (list == TypeList) {
        end = chars.find(Tab);
        if (end == std::u32string::npos)
            return Unexpected{
                TextProblem{line, int(chars.size() + 1),
                            QStringLiteral("no tab and weight after the name: each line of "
                                           "Types.txt is a name, a tab and the weight")}};
    }
    Text entry;
    if (auto made = ToEntry(chars, 0, end, line, entry); !made)
        return made;
    if (list == TypeList) {
        qint32 weight = 0;
        if (auto read = ToWeight(chars, end, line, weight); !read)
            return read;
        catalogue.Weights[count] = weight;
    }
    catalogue.Lists[list][count] = std::move(entry);
    ++count;
    return {};
}

// A "|" is above the space and so not blank: a line holding it alone reaches ReadLine and gives
// the empty entry, where a blank line gives none.
[[nodiscard]] bool IsBlank(const std::u32string& chars)
{
    for (const char32_t c : chars) {
        if (c > U' ')
            return false;
    }
    return true;
}

[[nodiscard]] QString NotUtf8(unsigned char byte)
{
    return QStringLiteral("the text is not UTF-8 (byte 0x%1 begins no UTF-8 character here); "
                          "save the file as UTF-8")
        .arg(QString::number(byte, 16).toUpper(), 2, QLatin1Char('0'));
}

} // namespace

QByteArray ListTextBytes(const Catalogue& catalogue, int list)
{
    QByteArray text;
    // Keeps the loop within the places a list has, even if the count is negative or too large.
    const qint32 count = qBound(0, catalogue.Counts[list], ListCapacity);
    for (qint32 i = 0; i < count; ++i) {
        QByteArray shown = catalogue.Lists[list][i];
        shown.replace('\n', '|');
        // Types need no such mark: an empty name still gives a line such as "\t5", which IsBlank
        // does not skip.
        if (shown.isEmpty() && list != TypeList)
            shown = "|";
        text += shown;
        if (list == TypeList)
            text += '\t' + QByteArray::number(catalogue.Weights[i]);
        text += '\n';
    }
    return text;
}

Expected<void, TextProblem> ReadListText(QByteArrayView utf8, int list, Catalogue& catalogue)
{
    // The byte-order mark goes before any column is counted, so the first character after it is
    // column 1.
    if (utf8.startsWith("\xEF\xBB\xBF"))
        utf8 = utf8.sliced(3);
    int line = 0;
    for (qsizetype at = 0; at < utf8.size();) {
        // Counts blank lines too, so that the number in a message agrees with an editor's.
        ++line;
        qsizetype end = utf8.indexOf('\n', at);
        const qsizetype next = end < 0 ? utf8.size() : end + 1;
        if (end < 0)
            end = utf8.size();
        if (end > at && utf8[end - 1] == '\r')
            --end;
        const Utf8Line decoded = DecodeUtf8Line(utf8.sliced(at, end - at));
        at = next;
        Expected<void, TextProblem> read;
        if (decoded.badAt >= 0)
            read = Unexpected{TextProblem{line, int(decoded.badAt + 1), NotUtf8(decoded.badByte)}};
        else if (!IsBlank(decoded.chars))
            read = ReadLine(decoded.chars, line, list, catalogue);
        if (!read) {
            // The entries read before the refused line go too, so the caller is not left with part
            // of a list.
            CutList(catalogue, list, 0);
            return read;
        }
    }
    return {};
}

} // namespace vialwright
