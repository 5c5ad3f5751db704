#include "ListFolder.h"

#include "Ansi.h"
#include "Functions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

[[nodiscard]] TextInStream OpenList(const QString& path, const QString& file, LoadReport& report)
{
    TextInStream stream = TextInStream::openFile(path);
    if (stream.isOpen())
        return stream;
    if (!QFileInfo::exists(path)) {
        // First start in an empty folder: our own list stands in, without a word.
        report.builtInUsed.append(file);
        return OpenBuiltIn(file);
    }
    report.findings.append(
        {file, 0,
         QStringLiteral("cannot be read (%1); its list stays empty").arg(stream.openError())});
    return stream;
}

// Writes bytes so that the target is either its old self or all of the new bytes.
[[nodiscard]] SaveResult WriteAtomically(const QString& path, const QByteArray& bytes)
{
    // Unbuffered, so that every write reaches the file here and a short one is seen: a
    // buffered write fails only inside commit(), whose flush error this Qt does not check,
    // and the cut-off file would replace the whole one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    // A short write says nothing about why; writing the rest again fails with the reason.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return {false, reason};
        }
        done += written;
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, QString()};
}

// Copies the file as it is now to "<file>.bak", replacing an older copy. A file that is gone
// has nothing to keep.
[[nodiscard]] SaveResult KeepBackup(const QString& path)
{
    const QString backupPath = path + QStringLiteral(".bak");
    const auto failed = [&](const QString& reason) {
        return SaveResult{false, QStringLiteral("could not keep the old file as %1 (%2)")
                                     .arg(QFileInfo(backupPath).fileName(), reason)};
    };
    QFile old(path);
    if (!old.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path))
            return {true, QString()};
        return failed(old.errorString());
    }
    const QByteArray bytes = old.readAll();
    if (old.error() != QFileDevice::NoError)
        return failed(old.errorString());
    old.close();
    const SaveResult written = WriteAtomically(backupPath, bytes);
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

    // Every file is opened before any is read; a stream holds its whole file, so each one is
    // closed again as soon as it is open.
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
    if (m_backupPending) {
        const SaveResult backup = KeepBackup(path);
        if (!backup.ok)
            return backup;
        m_backupPending = false;
    }
    return WriteAtomically(path, TypesFileBytes(catalogue));
}

void ReadAttributeList(Catalogue& catalogue, int list, TextInStream& stream, const QString& file,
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

bool ReadTypesList(Catalogue& catalogue, TextInStream& stream, const QString& file,
                   LoadReport& report)
{
    auto& names = catalogue.Lists[TypeList];
    qint32& count = catalogue.Counts[TypeList];

    Text header;
    ReadToken(header, stream);
    ReadToken(header, stream);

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
        qint32 weight = 0;
        if (!stream.readInteger(weight)) {
            const QString name = DecodeAnsi(names[count]);
            names[count] = Text();
            if (stream.eof())
                break; // a last name without a weight is no potion type
            report.findings.append(
                {file, line,
                 WithBackup(QStringLiteral("the weight of \"%1\" is not a whole number from "
                                           "-2147483648 to 2147483647; the types from this line "
                                           "on were left out")
                                .arg(name),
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
    return true;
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
