#include "catalogue/ListFolder.h"

#include "catalogue/ImportJournal.h"
#include "catalogue/ListReading_p.h"
#include "catalogue/Recovery.h"
#include "catalogue/TypesReading.h"
#include "catalogue/TypesWriting.h"

#include <QDateTime>
#include <QDir>

#include <array>
#include <utility>
#include <vector>

namespace vialwright {

ListFolder::ListFolder(QString path) : m_path(std::move(path)) {}

QString PathInFolder(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

QStringList ListFileNameList()
{
    QStringList names;
    for (const char* name : ListFileNames)
        names.append(QString::fromLatin1(name));
    return names;
}

QString ListFolder::filePath(int list) const
{
    return PathInFolder(m_path, QString::fromLatin1(ListFileNames[list]));
}

LoadReport ListFolder::LoadCatalogue(Catalogue& catalogue)
{
    LoadReport report;
    // An import cut short would otherwise be read half old, half new.
    if (const UnfinishedImport unfinished = FinishUnfinishedImport(m_path, ListFileNameList()); unfinished.found) {
        report.findings.append(
            {QString::fromLatin1(ImportJournalName), 0, unfinished.message});
    }
    // Every file is opened before any is read; each is closed as soon as its stream has read
    // it to its end.
    std::array<ByteReader, ListCount> bytes;
    for (int k = ColorList; k <= TranslucencyList; ++k)
        bytes[k] = OpenListBytes(filePath(k), QString::fromLatin1(ListFileNames[k]), report);
    const QString types = QString::fromLatin1(ListFileNames[TypeList]);
    Utf8Check typesUtf8;
    FileStateReader typesState;
    TextInStream typesStream =
        OpenListFile(filePath(TypeList), types, report, &typesUtf8, &typesState);

    for (int k = ColorList; k <= TranslucencyList; ++k) {
        if (!bytes[k])
            continue;
        const QString file = QString::fromLatin1(ListFileNames[k]);
        // A file read twice is opened again; what it says then is said the first time.
        const auto reopen = [this, k, &file] {
            LoadReport again;
            return OpenListBytes(filePath(k), file, again);
        };
        ReadAttributeFile(catalogue, k, std::move(bytes[k]), reopen, file, report);
    }

    const qint32 typesFrom = catalogue.Counts[TypeList];
    bool typesInFull = false;
    if (typesStream.isOpen())
        typesInFull = ReadTypesList(catalogue, typesStream, types, report);
    NoteUtf8(catalogue, TypeList, typesFrom, typesUtf8, types, report);
    // What was not read would be lost by the next save, so that save keeps a copy first. A
    // file that did not exist has nothing to lose.
    const bool typesMissing = report.builtInUsed.contains(types);
    m_backupPending = !typesInFull && !typesMissing;
    // A file not read to its end is Unknown, and the backup keeps it whole.
    m_lastState = typesMissing ? FileState{FileState::Kind::Missing, 0, 0} : typesState.state();
    m_savedBytes = TypesFileBytes(catalogue);
    return report;
}

bool ListFolder::typesAsSaved(const Catalogue& catalogue) const
{
    return m_savedBytes && *m_savedBytes == TypesFileBytes(catalogue);
}

SaveResult ListFolder::SaveTypes(const Catalogue& catalogue, WhenChanged whenChanged)
{
    const QString path = filePath(TypeList);
    const QByteArray bytes = TypesFileBytes(catalogue);
    const bool unchanged = m_savedBytes == bytes;
    const Expected<QString, SaveRefusal> saved = SaveCheckingReplaced(
        path, bytes, m_backupPending, [&](const FileNow& replaced) {
            return judgeReplaced(replaced, bytes, unchanged, whenChanged);
        });
    if (!saved) {
        const SaveRefusal& refusal = saved.error();
        // Nothing of this run would have been lost: it is no failure.
        if (refusal.fileLeft && unchanged && refusal.reason.isEmpty())
            return TypesSaved{QString(), true};
        return Unexpected{refusal};
    }
    m_backupPending = false;
    m_lastState = StateOfBytes(bytes);
    m_savedBytes = bytes;
    m_keptCopy.clear();
    return TypesSaved{*saved, false};
}

ReplacedVerdict ListFolder::judgeReplaced(const FileNow& replaced, const QByteArray& bytes,
                                          bool typesUnchanged, WhenChanged whenChanged)
{
    // A file that could not be read when it was loaded was kept whole by the backup just
    // before: only a version written after that copy could be lost.
    std::optional<FileState> expected = m_lastState;
    if (expected && expected->kind == FileState::Kind::Unknown) {
        expected.reset();
        if (m_backupPending) {
            const FileNow backup = ReadFileNow(BackupPath(filePath(TypeList)));
            if (backup.state.kind == FileState::Kind::Known)
                expected = backup.state;
        }
    }
    if (!expected)
        return {};
    // Nothing is lost where the file holds what this save writes anyway.
    if (replaced.state.kind == FileState::Kind::Missing || replaced.state == *expected ||
        replaced.bytes == bytes)
        return {};
    // Nothing of this run would be lost by leaving the other program's version.
    if (typesUnchanged)
        return {true, QString(), QString()};
    if (!m_keptCopy.isEmpty() && replaced.state == m_keptState)
        return {false, QString(), m_keptCopy};
    const QString changed =
        QStringLiteral("%1 was changed by another program since it was read, and ")
            .arg(QString::fromLatin1(ListFileNames[TypeList]));
    if (replaced.state.kind == FileState::Kind::Unknown)
        return {true,
                changed + QStringLiteral("that version %1, so no copy of it could be kept and "
                                         "it was not replaced")
                              .arg(replaced.error),
                QString()};
    if (whenChanged == WhenChanged::Refuse)
        return {true, QString(), QString()};
    const RecoveryCopy kept =
        WriteRecoveryFile(replaced.bytes, RecoveryFolder(), QDateTime::currentDateTime());
    if (!kept)
        return {true,
                changed +
                    QStringLiteral("that version could not be kept in %1 (%2), so it was "
                                   "not replaced")
                        .arg(QDir::toNativeSeparators(kept.error().path), kept.error().reason),
                QString()};
    m_keptState = replaced.state;
    m_keptCopy = *kept;
    return {false, QString(), *kept};
}

} // namespace vialwright
