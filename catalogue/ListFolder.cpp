#include "catalogue/ListFolder.h"

#include "catalogue/ImportJournal.h"
#include "catalogue/ListFileTokens.h"
#include "catalogue/ListReading_p.h"
#include "catalogue/Recovery.h"
#include "catalogue/TypesReading.h"

#include <QDateTime>
#include <QDir>

#include <array>
#include <utility>
#include <vector>

namespace vialwright {

ListFolder::ListFolder(QString path, CodePage codePage)
    : m_path(std::move(path)), m_codePage(std::move(codePage))
{
}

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
    m_encodings.fill(ListEncoding::CodePage);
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
    FileStateReader typesState;
    ByteReader typesBytes = OpenListBytes(filePath(TypeList), types, report, &typesState);

    for (int k = ColorList; k <= TranslucencyList; ++k) {
        if (!bytes[k])
            continue;
        const QString file = QString::fromLatin1(ListFileNames[k]);
        // A file read twice is opened again; what it says then is said the first time.
        const auto reopen = [this, k, &file] {
            LoadReport again;
            return OpenListBytes(filePath(k), file, again);
        };
        m_encodings[k] =
            ReadAttributeFile(catalogue, k, std::move(bytes[k]), reopen, file, report, m_codePage)
                .encoding;
    }

    bool typesInFull = false;
    m_typesEncoding = ListEncoding::CodePage;
    if (typesBytes) {
        const auto reopen = [&] {
            // The file's state is taken from the second reading.
            typesState = FileStateReader();
            typesInFull = false;
            LoadReport said;
            return OpenListBytes(filePath(TypeList), types, said, &typesState);
        };
        const auto read = [&](ListFileTokens& tokens) {
            typesInFull = ReadTypesList(catalogue, tokens, types, report);
        };
        m_typesEncoding = ReadListFile(catalogue, TypeList, std::move(typesBytes), reopen, read,
                                       types, report, m_codePage)
                              .encoding;
        m_encodings[TypeList] = m_typesEncoding;
    }
    // What was not read would be lost by the next save, so that save keeps a copy first. A
    // file that did not exist has nothing to lose.
    const bool typesMissing = report.builtInUsed.contains(types);
    m_backupPending = !typesInFull && !typesMissing;
    // A file not read to its end is Unknown, and the backup keeps it whole.
    m_lastState = typesMissing ? FileState{FileState::Kind::Missing, 0, 0} : typesState.state();
    m_savedBytes.reset();
    m_typesRead.emplace();
    m_typesRead->Lists[TypeList] = catalogue.Lists[TypeList];
    m_typesRead->Weights = catalogue.Weights;
    m_typesRead->Counts[TypeList] = catalogue.Counts[TypeList];
    return report;
}

const std::optional<QByteArray>& ListFolder::savedBytes() const
{
    if (!m_savedBytes && m_typesRead) {
        m_savedBytes = typesFile(*m_typesRead).bytes;
        m_typesRead.reset();
    }
    return m_savedBytes;
}

EncodedTypesFile ListFolder::typesFile(const Catalogue& catalogue) const
{
    const qsizetype count = qBound(0, catalogue.Counts[TypeList], ListCapacity);
    return EncodeTypesFile(std::span(catalogue.Lists[TypeList]).first(std::size_t(count)),
                           std::span(catalogue.Weights).first(std::size_t(count)),
                           m_typesEncoding, m_codePage);
}

bool ListFolder::typesAsSaved(const Catalogue& catalogue) const
{
    return savedBytes() && *savedBytes() == typesFile(catalogue).bytes;
}

SaveResult ListFolder::SaveTypes(const Catalogue& catalogue, WhenChanged whenChanged)
{
    const QString path = filePath(TypeList);
    const EncodedTypesFile encoded = typesFile(catalogue);
    const QByteArray& bytes = encoded.bytes;
    const bool unchanged = savedBytes() == bytes;
    const Expected<QString, SaveRefusal> saved = SaveCheckingReplaced(
        path, bytes, m_backupPending, [&](const FileNow& replaced) {
            return judgeReplaced(replaced, bytes, unchanged, whenChanged);
        });
    if (!saved) {
        const SaveRefusal& refusal = saved.error();
        // Nothing of this run would have been lost: it is no failure.
        if (refusal.fileLeft && unchanged && refusal.reason.isEmpty())
            return TypesSaved{QString(), true, QString()};
        return Unexpected{refusal};
    }
    m_backupPending = false;
    m_lastState = StateOfBytes(bytes);
    m_savedBytes = bytes;
    m_typesRead.reset();
    m_keptCopy.clear();
    QString savedAsUtf8;
    if (encoded.firstUnheld >= 0) {
        // Read back as UTF-8 from now on, so the next save keeps it so without a word.
        savedAsUtf8 = SavedAsUtf8Notice(QString::fromLatin1(ListFileNames[TypeList]),
                                        catalogue.Lists[TypeList][encoded.firstUnheld], m_codePage);
        m_typesEncoding = encoded.encoding;
    }
    return TypesSaved{*saved, false, savedAsUtf8};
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
