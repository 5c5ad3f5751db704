#include "catalogue/TypesReading.h"

#include "catalogue/IntegerText.h"
#include "catalogue/ListFileTokens.h"
#include "catalogue/ListReading_p.h"
#include "catalogue/TokenCodec.h"

#include <QStringList>

#include <optional>

namespace vialwright {

namespace {

// Told with every finding about a file that the next save would otherwise lose part of.
[[nodiscard]] QString WithBackup(const QString& problem, const QString& file)
{
    return problem + QStringLiteral("; the first save keeps the whole file as %1.bak").arg(file);
}

// The first two tokens are the header whatever they hold; when they are not the header, they
// were a type, and the next save would drop it for good. False then, with the finding.
[[nodiscard]] bool ReadHeader(ListFileTokens& tokens, const QString& file, LoadReport& report)
{
    TextInStream& stream = tokens.stream();
    stream.skipWhitespace();
    const int line = stream.line();
    QStringList skipped;
    bool isHeader = true;
    for (const char* expected : {"Name", "Weight"}) {
        Text token;
        tokens.readToken(token);
        if (stream.fail())
            break;
        skipped.append(QStringLiteral("\"%1\"").arg(QuotedText(token)));
        isHeader = isHeader && token == expected;
    }
    if (isHeader)
        return true;
    const QString verb = skipped.size() == 1 ? QStringLiteral("was") : QStringLiteral("were");
    report.findings.append({file, line,
                            WithBackup(QStringLiteral("the file does not begin with the header "
                                                      "\"Name\" \"Weight\"; %1 %2 skipped as "
                                                      "the header")
                                           .arg(skipped.join(QLatin1Char(' ')), verb),
                                       file)});
    return false;
}

// Bytes peeked ahead in the file, quoted as the token they are read as (a middle dot as a
// space, trimmed), so that a text is quoted alike in every finding, whether it was read or
// only looked at.
[[nodiscard]] QString QuotedPeek(const ListFileTokens& tokens, const QByteArray& bytes)
{
    return QuotedText(tokens.tokenOf(bytes));
}

// The name a line such as "Big Sleep 10" meant, its words split by plain spaces where the file
// wants middle dots: the name read and the tokens after it on its line, up to a last one that
// is a weight. Empty when the line is not like that. Reads the rest of the line.
[[nodiscard]] Text SpacedName(ListFileTokens& tokens, const Text& name, int line)
{
    TextInStream& stream = tokens.stream();
    QList<Text> words{name};
    for (;;) {
        stream.skipWhitespace();
        if (stream.line() != line)
            break;
        Text word;
        tokens.readToken(word);
        if (stream.fail())
            break;
        words.append(word);
    }
    if (words.size() < 3 || !TextToInteger(words.back()))
        return {};
    words.removeLast();
    return words.join(' ');
}

// Reads the integer field after the name, as the format reads one: it ends before the first
// byte that is not a digit, and the rest of the token is the next name. Without a value the
// finding says why, except where a 0x1A ended the data, which the end of the file tells.
[[nodiscard]] std::optional<qint32> ReadWeight(ListFileTokens& tokens, const Text& name, int line,
                                               const QString& file, LoadReport& report)
{
    TextInStream& stream = tokens.stream();
    stream.skipWhitespace();
    const Text field = stream.peekToken(QuotedLength + 1);
    // A word where the weight should be, on the name's line: perhaps a name with plain spaces.
    const bool word = !field.isEmpty() && !IsNumber(field.first(1)) && field[0] != '+';
    Text spaced;
    if (word && stream.line() == line)
        spaced = SpacedName(tokens, name, line);
    qint32 weight = 0;
    if (!word && stream.readInteger(weight)) {
        // Nothing is lost, but a weight such as "1e5" is surely not what was meant.
        const int next = stream.peek();
        if (next >= 0 && !IsListWhitespace(static_cast<unsigned char>(next)))
            report.findings.append(
                {file, line,
                 QStringLiteral("the weight of \"%1\" is read as %2 from \"%3\"; \"%4\" is taken "
                                "as the next name")
                     .arg(QuotedText(name))
                     .arg(weight)
                     .arg(QuotedPeek(tokens, field), QuotedPeek(tokens, stream.peekToken(QuotedLength + 1)))});
        return weight;
    }
    if (field.isEmpty()) {
        if (!stream.cutBySubstitute())
            report.findings.append(
                {file, line,
                 WithBackup(QStringLiteral("the last type, \"%1\", has no weight and was left out")
                                .arg(QuotedText(name)),
                            file)});
        return std::nullopt;
    }
    if (!spaced.isEmpty()) {
        QString dotted = QuotedText(spaced);
        dotted.replace(u' ', u'\u00B7');
        report.findings.append(
            {file, line,
             WithBackup(QStringLiteral("the name \"%1\" holds plain spaces, which end a name: "
                                       "spaces in names are written \"\u00B7\" (\"%2\"); the "
                                       "types from this line on were left out")
                            .arg(QuotedText(spaced), dotted),
                        file)});
        return std::nullopt;
    }
    report.findings.append(
        {file, line,
         WithBackup(QStringLiteral("the weight of \"%1\" is \"%2\", not a whole number from "
                                   "-2147483648 to 2147483647; the types from this line on were "
                                   "left out")
                        .arg(QuotedText(name), QuotedPeek(tokens, field)),
                    file)});
    return std::nullopt;
}

// True when another token follows a full list, with the finding.
[[nodiscard]] bool MoreTypesFollow(ListFileTokens& tokens, int line, const QString& file,
                                   LoadReport& report)
{
    Text extra;
    tokens.readToken(extra);
    if (tokens.stream().fail())
        return false;
    report.findings.append(
        {file, line,
         WithBackup(ListHoldsAtMost(TypeList) +
                        QStringLiteral("; the types from this line on were left out"),
                    file)});
    return true;
}

// Whether the pairs ended where the file ends.
[[nodiscard]] bool ReachedTheEnd(const TextInStream& stream, const QString& file,
                                 LoadReport& report)
{
    if (!stream.eof())
        return false; // a stream that never opened read nothing
    if (!stream.cutBySubstitute())
        return true;
    report.findings.append({file, stream.line(), WithBackup(CutBySubstituteProblem(), file)});
    return false;
}

[[nodiscard]] bool ReadTypePairs(Catalogue& catalogue, ListFileTokens& tokens, const QString& file,
                                 LoadReport& report)
{
    TextInStream& stream = tokens.stream();
    auto& names = catalogue.Lists[TypeList];
    qint32& count = catalogue.Counts[TypeList];
    const bool header = ReadHeader(tokens, file, report);
    while (!stream.eof() && !stream.fail()) {
        stream.skipWhitespace();
        const int line = stream.line();
        if (count >= ListCapacity) {
            if (MoreTypesFollow(tokens, line, file, report))
                return false;
            break;
        }
        tokens.readToken(names[count]);
        if (stream.fail())
            break;
        const qsizetype findingsBefore = report.findings.size();
        const std::optional<qint32> weight = ReadWeight(tokens, names[count], line, file, report);
        if (!weight) {
            names[count] = Text();
            if (report.findings.size() == findingsBefore)
                break; // cut short by a 0x1A
            return false;
        }
        catalogue.Weights[count++] = *weight;
    }
    return ReachedTheEnd(stream, file, report) && header;
}

} // namespace

bool ReadTypesList(Catalogue& catalogue, ListFileTokens& tokens, const QString& file,
                   LoadReport& report)
{
    const qint32 from = catalogue.Counts[TypeList];
    const qsizetype findingsBefore = report.findings.size();
    const bool inFull = ReadTypePairs(catalogue, tokens, file, report);
    const TextInStream& stream = tokens.stream();
    DropPartialRead(catalogue, TypeList, from, findingsBefore, stream, file, report);
    return inFull && stream.readError().isEmpty();
}

bool ReadTypesList(Catalogue& catalogue, TextInStream& stream, const QString& file,
                   LoadReport& report)
{
    ListFileTokens tokens(std::move(stream), CodePage());
    const bool inFull = ReadTypesList(catalogue, tokens, file, report);
    stream = std::move(tokens.stream());
    return inFull;
}

} // namespace vialwright
