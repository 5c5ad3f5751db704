#include "catalogue/ListReading_p.h"

#include "catalogue/Catalogue.h"
#include "catalogue/ListFileTokens.h"
#include "catalogue/TokenCodec.h"
#include "platform/RegularFile.h"

#include <memory>
#include <utility>

namespace vialwright {

namespace {

[[nodiscard]] QString TooLarge()
{
    return QStringLiteral("is larger than %1 MiB, far more than a list of at most %2 entries "
                          "needs, and was not read; its list stays empty")
        .arg(ListFileByteLimit / (1024 * 1024))
        .arg(ListCapacity);
}

[[nodiscard]] QString StaysEmpty(const QString& problem)
{
    return problem + QStringLiteral("; its list stays empty");
}

// The file's bytes as the stream asks for them, a buffer at a time. The size was checked
// before, but a file that grows while it is read still stops at the limit, and one whose size
// the system does not know (as in /proc) is read to its end. The reasons are whole findings.
[[nodiscard]] ByteReader ListFileReader(std::shared_ptr<RegularFile> file, FileStateReader* state)
{
    return [file = std::move(file), state, done = qint64(0)](char* data, qint64 maxBytes,
                                                             QString& error) mutable {
        const qint64 got = file->read(data, qMin(maxBytes, ListFileByteLimit + 1 - done));
        if (got < 0) {
            error = StaysEmpty(FileCheck::unreadable(file->errorString()).description());
            return got;
        }
        done += got;
        if (done > ListFileByteLimit) {
            error = TooLarge();
            return qint64(-1);
        }
        if (state && got > 0)
            state->feed(QByteArrayView(data, qsizetype(got)));
        else if (state)
            state->finish();
        return got;
    };
}

// Reads the tokens of one attribute list with readToken(destination), which reads from stream.
template <typename ReadOne>
void ReadAttributeTokens(Catalogue& catalogue, int list, TextInStream& stream, ReadOne readToken,
                         const QString& file, LoadReport& report)
{
    auto& entries = catalogue.Lists[list];
    qint32& count = catalogue.Counts[list];
    // A failed stream never reports the end: stop on failure too, or this would never end.
    while (!stream.fail()) {
        if (count >= ListCapacity) {
            stream.skipWhitespace();
            const int line = stream.line();
            Text extra;
            readToken(extra);
            if (!stream.fail())
                report.findings.append(
                    {file, line,
                     ListHoldsAtMost(list) +
                         QStringLiteral("; the entries from this line on were left out")});
            return;
        }
        readToken(entries[count]);
        if (!stream.fail())
            ++count;
        if (stream.eof())
            break;
    }
    if (stream.eof() && stream.cutBySubstitute())
        report.findings.append({file, stream.line(), CutBySubstituteProblem()});
}

// Reads one list from a file's tokens, each entry as UTF-8.
void ReadFileTokens(Catalogue& catalogue, int list, ListFileTokens& tokens, const QString& file,
                    LoadReport& report)
{
    TextInStream& stream = tokens.stream();
    const qint32 from = catalogue.Counts[list];
    const qsizetype findingsBefore = report.findings.size();
    ReadAttributeTokens(
        catalogue, list, stream, [&tokens](Text& token) { tokens.readToken(token); }, file,
        report);
    DropPartialRead(catalogue, list, from, findingsBefore, stream, file, report);
}

} // namespace

ByteReader OpenListBytes(const QString& path, const QString& file, LoadReport& report,
                         FileStateReader* state)
{
    auto opened = std::make_shared<RegularFile>(path);
    const FileCheck check = opened->check();
    if (check.isRegular() && check.size <= ListFileByteLimit)
        return ListFileReader(std::move(opened), state);
    if (check.isMissing()) {
        // First start in an empty folder: our own list stands in, without a word.
        report.builtInUsed.append(file);
        return FileBytes(QStringLiteral(":/lists/") + file);
    }
    report.findings.append(
        {file, 0, check.isRegular() ? TooLarge() : StaysEmpty(check.description())});
    return {};
}

DetectedEncoding ReadListFile(Catalogue& catalogue, int list, ByteReader bytes,
                              const std::function<ByteReader()>& reopen,
                              const std::function<void(ListFileTokens& tokens)>& read,
                              const QString& file, LoadReport& report, const CodePage& codePage)
{
    const qint32 from = catalogue.Counts[list];
    const qsizetype findingsBefore = report.findings.size();
    ListFileTokens tokens(std::move(bytes), codePage);
    read(tokens);
    DetectedEncoding detected;
    if (const std::optional<DetectedEncoding> again = tokens.rereadIn()) {
        // What the first reading made of it goes; the second reads it in its own encoding.
        CutList(catalogue, list, from);
        report.findings.resize(findingsBefore);
        if (ByteReader second = reopen()) {
            ListFileTokens secondTokens(std::move(second), *again, codePage);
            read(secondTokens);
        }
        detected = *again;
    } else {
        detected = tokens.detected();
    }
    if (detected.looksLikeUtf16)
        report.findings.append({file, 0, Utf16WithoutMarkProblem(detected, codePage)});
    return detected;
}

DetectedEncoding ReadAttributeFile(Catalogue& catalogue, int list, ByteReader bytes,
                       const std::function<ByteReader()>& reopen, const QString& file,
                       LoadReport& report, const CodePage& codePage)
{
    return ReadListFile(
        catalogue, list, std::move(bytes), reopen,
        [&](ListFileTokens& tokens) { ReadFileTokens(catalogue, list, tokens, file, report); },
        file, report, codePage);
}

void ReadAttributeList(Catalogue& catalogue, int list, TextInStream& stream, const QString& file,
                       LoadReport& report)
{
    ListFileTokens tokens(std::move(stream), CodePage());
    ReadFileTokens(catalogue, list, tokens, file, report);
    stream = std::move(tokens.stream());
}

void DropPartialRead(Catalogue& catalogue, int list, qint32 from, qsizetype findingsBefore,
                     const TextInStream& stream, const QString& file, LoadReport& report)
{
    // What came of a read that stopped may be any part of the file, and what the reading found
    // is moot beside the reason it stopped.
    if (stream.readError().isEmpty())
        return;
    CutList(catalogue, list, from);
    report.findings.resize(findingsBefore);
    report.findings.append({file, 0, stream.readError()});
}

} // namespace vialwright
