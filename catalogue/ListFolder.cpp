#include "catalogue/ListFolder.h"

#include "catalogue/Ansi.h"
#include "catalogue/Functions.h"
#include "catalogue/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vialwright {

namespace {

[[nodiscard]] QString CutBySubstitute()
{
    return QStringLiteral("the data end at a byte 0x1A on this line; what follows it was left out");
}

// Told with every finding about "Types.pot", so that nobody fears the rest is gone.
[[nodiscard]] QString WithBackup(const QString& problem, const QString& file)
{
    return problem + QStringLiteral("; the first save keeps the whole file as %1.bak").arg(file);
}

[[nodiscard]] TextInStream OpenBuiltIn(const QString& file)
{
    return TextInStream::openFile(QStringLiteral(":/lists/") + file);
}

// The most bytes of a text that a finding quotes, so that a huge token cannot flood the box.
constexpr qsizetype QuotedBytes = 60;

[[nodiscard]] QString Shown(const Text& text)
{
    if (text.size() <= QuotedBytes)
        return DecodeAnsi(text);
    return DecodeAnsi(text.first(QuotedBytes)) + QStringLiteral("...");
}

[[nodiscard]] QString TooLarge()
{
    return QStringLiteral("is larger than %1 MiB, far more than a list of at most %2 entries "
                          "needs, and was not read; its list stays empty")
        .arg(ListFileByteLimit / (1024 * 1024))
        .arg(ListCapacity);
}

[[nodiscard]] QString CannotRead(const QString& reason)
{
    return QStringLiteral("cannot be read (%1); its list stays empty").arg(reason);
}

// The file's bytes as the stream asks for them, a buffer at a time. The size was checked
// before, but a file that grows while it is read still stops at the limit, and one whose size
// the system does not know (as in /proc) is read to its end. The reasons are whole findings.
[[nodiscard]] ByteReader ListFileReader(std::shared_ptr<RegularFile> file)
{
    return [file = std::move(file), done = qint64(0)](char* data, qint64 maxBytes,
                                                      QString& error) mutable {
        const qint64 got = file->read(data, qMin(maxBytes, ListFileByteLimit + 1 - done));
        if (got < 0) {
            error = CannotRead(file->errorString());
            return got;
        }
        done += got;
        if (done > ListFileByteLimit) {
            error = TooLarge();
            return qint64(-1);
        }
        return got;
    };
}

[[nodiscard]] TextInStream OpenList(const QString& path, const QString& file, LoadReport& report)
{
    auto opened = std::make_shared<RegularFile>(path);
    const FileCheck check = opened->check();
    QString problem;
    switch (check.kind) {
    case FileCheck::Kind::Regular:
        if (check.size <= ListFileByteLimit)
            return TextInStream(ListFileReader(std::move(opened)));
        problem = TooLarge();
        break;
    case FileCheck::Kind::Missing:
        // First start in an empty folder: our own list stands in, without a word.
        report.builtInUsed.append(file);
        return OpenBuiltIn(file);
    case FileCheck::Kind::NotRegular:
        problem =
            QStringLiteral("is not a regular file (%1); its list stays empty").arg(check.detail);
        break;
    case FileCheck::Kind::Unreadable:
        problem = CannotRead(check.detail);
        break;
    }
    report.findings.append({file, 0, problem});
    return TextInStream::notOpened(problem);
}

// A file that could not be read to its end gives nothing: what came of it may be any part of
// it, and what its reading found is moot beside the reason it stopped.
void DropPartialRead(Catalogue& catalogue, int list, qint32 from, qsizetype findingsBefore,
                     const TextInStream& stream, const QString& file, LoadReport& report)
{
    if (stream.readError().isEmpty())
        return;
    qint32& count = catalogue.Counts[list];
    for (qint32 i = from; i < count; ++i) {
        catalogue.Lists[list][i] = Text();
        if (list == TypeList)
            catalogue.Weights[i] = 0;
    }
    count = from;
    report.findings.resize(findingsBefore);
    report.findings.append({file, 0, stream.readError()});
}

// Hands the bytes of a file over one piece at a time: false when there are no more, with the
// reason set when that is because of an error.
using ChunkSource = std::function<bool(QByteArrayView& chunk, QString& error)>;

// Writes bytes so that the target is either its old self or all of the new bytes.
[[nodiscard]] SaveResult WriteAtomically(const QString& path, const ChunkSource& source)
{
    // Unbuffered, so that every write reaches the file here and a short one is seen: a
    // buffered write fails only inside commit(), whose flush error this Qt does not check,
    // and the cut-off file would replace the whole one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    QByteArrayView chunk;
    QString error;
    while (source(chunk, error)) {
        // A short write says nothing about why; writing the rest again fails with the reason.
        for (qsizetype done = 0; done < chunk.size();) {
            const qint64 written = file.write(chunk.constData() + done, chunk.size() - done);
            if (written <= 0) {
                const QString reason = file.errorString();
                file.cancelWriting();
                return {false, reason};
            }
            done += written;
        }
    }
    if (!error.isEmpty()) {
        file.cancelWriting();
        return {false, error};
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, QString()};
}

[[nodiscard]] SaveResult WriteAtomically(const QString& path, const QByteArray& bytes)
{
    bool given = false;
    return WriteAtomically(path, [&](QByteArrayView& chunk, QString&) {
        chunk = bytes;
        return !std::exchange(given, true);
    });
}

// Writing through anything but a regular file would feed a pipe, fill a device or create the
// file a dangling link points to, and a rename over it would put a file where the user keeps
// something else: such a target is left alone, with the reason.
[[nodiscard]] QString RefusedTarget(const QString& path)
{
    const FileCheck target = CheckFile(path);
    const QString name = QFileInfo(path).fileName();
    switch (target.kind) {
    case FileCheck::Kind::Regular:
    case FileCheck::Kind::Missing:
        return QString();
    case FileCheck::Kind::NotRegular:
        return QStringLiteral("%1 is not a regular file (%2), so it was not written")
            .arg(name, target.detail);
    case FileCheck::Kind::Unreadable:
        return QStringLiteral("%1 cannot be read (%2), so it was not written")
            .arg(name, target.detail);
    }
    return QString();
}

// Copies the file as it is now to "<file>.bak", replacing an older copy, a piece at a time
// (the file may be too large to be read whole). A file that is gone has nothing to keep.
[[nodiscard]] SaveResult KeepBackup(const QString& path)
{
    const QString backupPath = path + QStringLiteral(".bak");
    const auto failed = [&](const QString& reason) {
        return SaveResult{false, QStringLiteral("could not keep the old file as %1 (%2)")
                                     .arg(QFileInfo(backupPath).fileName(), reason)};
    };
    if (const QString refused = RefusedTarget(backupPath); !refused.isEmpty())
        return failed(refused);
    RegularFile old(path);
    switch (old.check().kind) {
    case FileCheck::Kind::Regular:
        break;
    case FileCheck::Kind::Missing:
        return {true, QString()};
    case FileCheck::Kind::NotRegular:
        return failed(QStringLiteral("it is not a regular file (%1)").arg(old.check().detail));
    case FileCheck::Kind::Unreadable:
        return failed(old.check().detail);
    }
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    const SaveResult written =
        WriteAtomically(backupPath, [&](QByteArrayView& chunk, QString& error) {
            const qint64 got = old.read(buffer.data(), buffer.size());
            if (got < 0)
                error = old.errorString();
            chunk = QByteArrayView(buffer.constData(), qMax(got, qint64(0)));
            return got > 0;
        });
    return written.ok ? written : failed(written.error);
}

} // namespace

ListFolder::ListFolder(QString path) : m_path(std::move(path)) {}

QString ListFolder::filePath(int list) const
{
    const QString name = QString::fromLatin1(ListFileNames[list]);
    return m_path.isEmpty() ? name : QDir(m_path).filePath(name);
}

LoadReport ListFolder::LoadCatalogue(Catalogue& catalogue)
{
    LoadReport report;

    // Every file is opened before any is read; each is closed as soon as its stream has read
    // it to its end.
    std::vector<TextInStream> streams;
    streams.reserve(ListCount);
    for (int k = 0; k < ListCount; ++k)
        streams.push_back(OpenList(filePath(k), QString::fromLatin1(ListFileNames[k]), report));

    for (int k = ColorList; k <= TranslucencyList; ++k) {
        if (streams[k].isOpen())
            ReadAttributeList(catalogue, k, streams[k], QString::fromLatin1(ListFileNames[k]),
                              report);
    }

    bool typesInFull = false;
    if (streams[TypeList].isOpen())
        typesInFull = ReadTypesList(catalogue, streams[TypeList],
                                    QString::fromLatin1(ListFileNames[TypeList]), report);
    // What was not read would be lost by the next save, so that save keeps a copy first. A
    // file that did not exist has nothing to lose.
    m_backupPending =
        !typesInFull && !report.builtInUsed.contains(QString::fromLatin1(ListFileNames[TypeList]));
    return report;
}

SaveResult ListFolder::SaveTypes(const Catalogue& catalogue)
{
    const QString path = filePath(TypeList);
    if (const QString refused = RefusedTarget(path); !refused.isEmpty())
        return {false, refused};
    if (m_backupPending) {
        const SaveResult backup = KeepBackup(path);
        if (!backup.ok)
            return backup;
        m_backupPending = false;
    }
    return WriteAtomically(path, TypesFileBytes(catalogue));
}

namespace {

void ReadAttributeTokens(Catalogue& catalogue, int list, TextInStream& stream, const QString& file,
                         LoadReport& report)
{
    auto& entries = catalogue.Lists[list];
    qint32& count = catalogue.Counts[list];
    // A failed stream never reports the end: stop on failure too, or this would never end.
    while (!stream.fail()) {
        if (count >= ListCapacity) {
            stream.skipWhitespace();
            const int line = stream.line();
            Text extra;
            ReadToken(extra, stream);
            if (!stream.fail())
                report.findings.append({file, line,
                                        QStringLiteral("the list holds at most %1 entries; the "
                                                       "entries from this line on were left out")
                                            .arg(ListCapacity)});
            return;
        }
        ReadToken(entries[count], stream);
        if (!stream.fail())
            ++count;
        if (stream.eof())
            break;
    }
    if (stream.eof() && stream.cutBySubstitute())
        report.findings.append({file, stream.line(), CutBySubstitute()});
}

[[nodiscard]] bool ReadTypePairs(Catalogue& catalogue, TextInStream& stream, const QString& file,
                                 LoadReport& report)
{
    auto& names = catalogue.Lists[TypeList];
    qint32& count = catalogue.Counts[TypeList];
    bool inFull = true;

    // The first two tokens are the header whatever they hold; when they are not the header,
    // they were a type, and the next save would drop it for good.
    stream.skipWhitespace();
    const int headerLine = stream.line();
    Text header[2];
    QStringList skipped;
    bool isHeader = true;
    for (int i = 0; i < 2; ++i) {
        ReadToken(header[i], stream);
        if (stream.fail())
            break;
        skipped.append(QStringLiteral("\"%1\"").arg(Shown(header[i])));
        isHeader = isHeader && header[i] == (i == 0 ? "Name" : "Weight");
    }
    if (!isHeader) {
        const QString verb = skipped.size() == 1 ? QStringLiteral("was") : QStringLiteral("were");
        report.findings.append(
            {file, headerLine,
             WithBackup(QStringLiteral("the file does not begin with the header \"Name\" "
                                       "\"Weight\"; %1 %2 skipped as the header")
                            .arg(skipped.join(QLatin1Char(' ')), verb),
                        file)});
        inFull = false;
    }

    while (!stream.eof() && !stream.fail()) {
        stream.skipWhitespace();
        const int line = stream.line();
        if (count >= ListCapacity) {
            Text extra;
            ReadToken(extra, stream);
            if (stream.fail())
                break;
            report.findings.append(
                {file, line,
                 WithBackup(QStringLiteral("the list holds at most %1 potion types; the types "
                                           "from this line on were left out")
                                .arg(ListCapacity),
                            file)});
            return false;
        }
        ReadToken(names[count], stream);
        if (stream.fail())
            break;
        // The weight is the whole next token: digits that run into other bytes ("1e5", "5x")
        // are no weight, or the rest would be taken for the next name.
        stream.skipWhitespace();
        const Text weightToken = stream.peekToken(QuotedBytes + 1);
        qint32 weight = 0;
        const bool read = stream.readInteger(weight);
        const int next = read ? stream.peek() : -1;
        if (!read || (next >= 0 && !IsListWhitespace(static_cast<unsigned char>(next)))) {
            const QString name = Shown(names[count]);
            names[count] = Text();
            if (weightToken.isEmpty()) {
                if (stream.cutBySubstitute())
                    break; // what was cut off is the finding
                report.findings.append(
                    {file, line,
                     WithBackup(QStringLiteral("the last type, \"%1\", has no weight and was "
                                               "left out")
                                    .arg(name),
                                file)});
                return false;
            }
            report.findings.append(
                {file, line,
                 WithBackup(QStringLiteral("the weight of \"%1\" is \"%2\", not a whole number "
                                           "from -2147483648 to 2147483647; the types from this "
                                           "line on were left out")
                                .arg(name, Shown(weightToken)),
                            file)});
            return false;
        }
        catalogue.Weights[count] = weight;
        ++count;
    }
    if (!stream.eof())
        return false; // a stream that never opened read nothing
    if (stream.cutBySubstitute()) {
        report.findings.append({file, stream.line(), WithBackup(CutBySubstitute(), file)});
        return false;
    }
    return inFull;
}

} // namespace

void ReadAttributeList(Catalogue& catalogue, int list, TextInStream& stream, const QString& file,
                       LoadReport& report)
{
    const qint32 from = catalogue.Counts[list];
    const qsizetype findingsBefore = report.findings.size();
    ReadAttributeTokens(catalogue, list, stream, file, report);
    DropPartialRead(catalogue, list, from, findingsBefore, stream, file, report);
}

bool ReadTypesList(Catalogue& catalogue, TextInStream& stream, const QString& file,
                   LoadReport& report)
{
    const qint32 from = catalogue.Counts[TypeList];
    const qsizetype findingsBefore = report.findings.size();
    const bool inFull = ReadTypePairs(catalogue, stream, file, report);
    DropPartialRead(catalogue, TypeList, from, findingsBefore, stream, file, report);
    return inFull && stream.readError().isEmpty();
}

QByteArray TypesFileBytes(const Catalogue& catalogue)
{
    TextOutStream out;
    WriteToken(QByteArrayLiteral("Name"), out, false);
    WriteToken(QByteArrayLiteral("Weight"), out, true);
    const int count = qBound(0, catalogue.Counts[TypeList], ListCapacity);
    for (int i = 0; i < count; ++i) {
        WriteToken(catalogue.Lists[TypeList][i], out, false);
        out.writeInteger(catalogue.Weights[i]);
        out.put('\n');
    }
    return out.bytes();
}

} // namespace vialwright
