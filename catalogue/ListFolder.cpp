#include "catalogue/ListFolder.h"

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

QString ListFolder::filePath(int list) const
{
    return PathInFolder(m_path, QString::fromLatin1(ListFileNames[list]));
}

LoadReport ListFolder::LoadCatalogue(Catalogue& catalogue)
{
    LoadReport report;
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
    return report;
}

SaveResult ListFolder::SaveTypes(const Catalogue& catalogue)
{
    const QString path = filePath(TypeList);
    QString changedCopy;
    const QByteArray bytes = TypesFileBytes(catalogue);
    if (const QString refused = keepChangedTypes(path, bytes, changedCopy); !refused.isEmpty())
        return {false, refused, QString()};
    const Expected<void> saved = SaveAtomically(path, bytes, m_backupPending);
    if (!saved)
        return {false, saved.error(), changedCopy};
    m_backupPending = false;
    m_lastState = StateOfBytes(bytes);
    m_keptCopy.clear();
    return {true, QString(), changedCopy};
}

QString ListFolder::keepChangedTypes(const QString& path, const QByteArray& bytes, QString& copy)
{
    // A file that could not be read when it was loaded is kept whole by the backup instead.
    if (!m_lastState || m_lastState->kind == FileState::Kind::Unknown)
        return QString();
    const FileNow now = ReadFileNow(path);
    // Nothing is lost where the file holds what this save writes anyway.
    if (now.state.kind == FileState::Kind::Missing || now.state == *m_lastState ||
        now.bytes == bytes)
        return QString();
    if (!m_keptCopy.isEmpty() && now.state == m_keptState) {
        copy = m_keptCopy;
        return QString();
    }
    const QString changed =
        QStringLiteral("%1 was changed by another program since it was read, and ")
            .arg(QString::fromLatin1(ListFileNames[TypeList]));
    if (now.state.kind == FileState::Kind::Unknown)
        return changed + QStringLiteral("that version %1, so no copy of it could be kept and it "
                                        "was not replaced")
                             .arg(now.error);
    const RecoveryResult kept =
        WriteRecoveryFile(now.bytes, RecoveryFolder(), QDateTime::currentDateTime());
    if (!kept.ok)
        return changed + QStringLiteral("that version could not be kept in %1 (%2), so it was "
                                        "not replaced")
                             .arg(QDir::toNativeSeparators(kept.path), kept.error);
    m_keptState = now.state;
    m_keptCopy = kept.path;
    copy = kept.path;
    return QString();
}

} // namespace vialwright
