#include "catalogue/ImportJournal.h"

#include "catalogue/AtomicSave.h"
#include "catalogue/ReplacementHook.h"
#include "catalogue/SaveNames.h"
#include "catalogue/WholeFile.h"
#include "platform/FileCheck.h"
#include "platform/ProcessRunning.h"
#include "platform/ReplaceFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace vialwright {

namespace {

constexpr QCryptographicHash::Algorithm DigestKind = QCryptographicHash::Sha256;
const QByteArray Heading = QByteArrayLiteral("vialwright import journal 1");

[[nodiscard]] QByteArray Digest(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, DigestKind).toHex();
}

[[nodiscard]] QByteArray VersionField(const std::optional<FileVersion>& version)
{
    if (!version)
        return QByteArrayLiteral("none");
    return QByteArray::number(version->size) + ' ' + version->digest;
}

[[nodiscard]] std::optional<std::optional<FileVersion>> ParseVersion(const QByteArray& field)
{
    if (field == "none")
        return std::optional<FileVersion>();
    const QList<QByteArray> parts = field.split(' ');
    bool number = false;
    const qint64 size = parts.value(0).toLongLong(&number);
    if (parts.size() != 2 || !number || size < 0 || parts[1].size() != 64)
        return std::nullopt;
    return std::optional<FileVersion>(FileVersion{size, parts[1]});
}

[[nodiscard]] QByteArray JournalBytes(const ImportJournal& journal)
{
    QByteArray body = Heading + '\n';
    body += "program " + journal.program.toUtf8() + '\n';
    body += "process " + QByteArray::number(journal.process) + '\n';
    body += journal.forward ? QByteArrayLiteral("forward\n") : QByteArrayLiteral("back\n");
    for (const JournalEntry& entry : journal.entries)
        body += "file\t" + entry.target.toUtf8() + '\t' + entry.staged.toUtf8() + '\t' +
                entry.aside.toUtf8() + '\t' + VersionField(entry.newVersion) + '\t' +
                VersionField(entry.oldVersion) + '\n';
    return body + "end " + Digest(body) + '\n';
}

// A plain name in the folder, and for the two temporary ones a name of our own pattern, so
// that a journal, whatever it holds, can touch nothing else.
[[nodiscard]] bool GoodNames(const JournalEntry& entry)
{
    // A name in the folder, or the whole path of a list file that a link leads elsewhere.
    const auto plain = [](const QString& name) {
        if (QDir::isAbsolutePath(name))
            return QDir::cleanPath(name) == QDir::fromNativeSeparators(name);
        return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
               name != QLatin1String(".") && name != QLatin1String("..");
    };
    const auto ours = [&](const QString& name) {
        return plain(name) && name.startsWith(entry.target + QStringLiteral(".~")) &&
               name.endsWith(u'~');
    };
    return plain(entry.target) && ours(entry.staged) && ours(entry.aside);
}

[[nodiscard]] std::optional<ImportJournal> ParseJournal(const QByteArray& bytes)
{
    const qsizetype endAt = bytes.lastIndexOf("\nend ");
    if (endAt < 0 || !bytes.endsWith('\n'))
        return std::nullopt;
    const QByteArray body = bytes.left(endAt + 1);
    if (bytes.mid(endAt + 5).trimmed() != Digest(body))
        return std::nullopt;
    QList<QByteArray> lines = body.split('\n');
    lines.removeLast();
    if (lines.size() < 4 || lines[0] != Heading || !lines[1].startsWith("program ") ||
        !lines[2].startsWith("process ") || (lines[3] != "forward" && lines[3] != "back"))
        return std::nullopt;
    ImportJournal journal;
    journal.program = QString::fromUtf8(lines[1].mid(8));
    journal.process = lines[2].mid(8).toLongLong();
    journal.forward = lines[3] == "forward";
    for (qsizetype i = 4; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() != 6 || fields[0] != "file")
            return std::nullopt;
        const auto newVersion = ParseVersion(fields[4]);
        const auto oldVersion = ParseVersion(fields[5]);
        JournalEntry entry{QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2]),
                           QString::fromUtf8(fields[3]), std::nullopt, std::nullopt};
        if (!newVersion || !oldVersion || !GoodNames(entry))
            return std::nullopt;
        entry.newVersion = *newVersion;
        entry.oldVersion = *oldVersion;
        journal.entries.append(entry);
    }
    return journal;
}

// The version at a path; none when nothing is there, an empty digest when it cannot be read.
[[nodiscard]] std::optional<FileVersion> VersionAt(const QString& path)
{
    const Expected<WholeFile> file = ReadWholeFile(path);
    if (!file)
        return FileVersion{-1, QByteArray()};
    if (file->missing)
        return std::nullopt;
    return VersionOfBytes(file->bytes);
}

// Puts the wanted version of one entry at its target, or tells what could not be done.
Expected<void> BringToWanted(const QDir& folder, const JournalEntry& entry, bool forward)
{
    const std::optional<FileVersion>& wanted = forward ? entry.newVersion : entry.oldVersion;
    const QString target = folder.filePath(entry.target);
    const std::optional<FileVersion> now = VersionAt(target);
    if (now == wanted)
        return {};
    if (!wanted) {
        // The import made the file, and it is being undone: it goes, if it is the import's.
        const std::optional<FileVersion>& made = forward ? entry.oldVersion : entry.newVersion;
        if (now == made && QFile::remove(target))
            return {};
        return Unexpected{QStringLiteral("%1 could not be removed again").arg(entry.target)};
    }
    const std::optional<FileVersion>& other = forward ? entry.oldVersion : entry.newVersion;
    if (now && now != other)
        return Unexpected{
            QStringLiteral("%1 was changed by another program meanwhile, so it was left as "
                           "it is")
                .arg(entry.target)};
    const QString names[2] = {entry.staged, entry.aside};
    for (int i = 0; i < 2; ++i) {
        const QString from = folder.filePath(names[i]);
        if (VersionAt(from) != wanted)
            continue;
        AtReplacement(ReplacementMoment::Before);
        const Expected<Replacement> swapped = SwapIn(from, target, folder.filePath(names[1 - i]));
        AtReplacement(ReplacementMoment::After);
        if (!swapped)
            return Unexpected{
                QStringLiteral("%1 could not be replaced (%2)").arg(entry.target, swapped.error())};
        switch (swapped->outcome) {
        case Replacement::Outcome::Swapped:
        case Replacement::Outcome::Created:
            return {};
        case Replacement::Outcome::Unsupported:
            if (const Expected<void> renamed = RenameOver(from, target); !renamed)
                return Unexpected{QStringLiteral("%1 could not be replaced (%2)")
                                      .arg(entry.target, renamed.error())};
            return {};
        }
    }
    return Unexpected{
        QStringLiteral("%1 holds neither version, and the one wanted is gone").arg(entry.target)};
}

} // namespace

FileVersion VersionOfBytes(const QByteArray& bytes)
{
    return {bytes.size(), Digest(bytes)};
}

Expected<void> WriteImportJournal(const QString& folder, const ImportJournal& journal)
{
    const QString path = QDir(folder).filePath(QLatin1String(ImportJournalName));
    const Expected<QString> staged = StageBytes(path, JournalBytes(journal));
    if (!staged)
        return Unexpected{staged.error()};
    if (Expected<void> renamed = RenameOver(*staged, path); !renamed) {
        (void)QFile::remove(*staged);
        return renamed;
    }
    return {};
}

Expected<void> FinishImportJournal(const QString& folder, const ImportJournal& journal)
{
    const QDir dir(folder);
    QStringList problems;
    for (const JournalEntry& entry : journal.entries) {
        if (const Expected<void> brought = BringToWanted(dir, entry, journal.forward); !brought)
            problems.append(brought.error());
    }
    if (!problems.isEmpty())
        return Unexpected{problems.join(QStringLiteral(", "))};
    // The journal goes first: without it, what is left beside the files is only leftovers.
    if (!QFile::remove(dir.filePath(QLatin1String(ImportJournalName))))
        return Unexpected{
            QStringLiteral("%1 could not be removed").arg(QLatin1String(ImportJournalName))};
    for (const JournalEntry& entry : journal.entries) {
        (void)QFile::remove(dir.filePath(entry.staged));
        (void)QFile::remove(dir.filePath(entry.aside));
    }
    return {};
}

namespace {

[[nodiscard]] UnfinishedImport FinishJournalOf(const QString& folder);

} // namespace

UnfinishedImport FinishUnfinishedImport(const QString& folder, const QStringList& names)
{
    UnfinishedImport found = FinishJournalOf(folder);
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    RemoveLeftovers(dir.filePath(QLatin1String(ImportJournalName)));
    for (const QString& name : names) {
        RemoveLeftovers(dir.filePath(name));
        RemoveLeftovers(dir.filePath(name + QStringLiteral(".bak")));
    }
    return found;
}

namespace {

UnfinishedImport FinishJournalOf(const QString& folder)
{
    const QString path = QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
                             .filePath(QLatin1String(ImportJournalName));
    // A folder that cannot be searched hides the journal as it hides the lists, and the load
    // tells of those.
    const FileCheck check = CheckFile(path);
    if (check.isMissing() || check.isUnreadable())
        return {};
    const Expected<WholeFile> file = ReadWholeFile(path);
    const QString name = QLatin1String(ImportJournalName);
    if (!file)
        return {true,
                QStringLiteral("%1 %2, so an import may be unfinished").arg(name, file.error())};
    if (file->missing)
        return {};
    const std::optional<ImportJournal> journal = ParseJournal(file->bytes);
    if (!journal)
        return {true, QStringLiteral("%1 is not a journal this program wrote, so it was left as "
                                     "it is, and an import may be unfinished")
                          .arg(name)};
    const QString who =
        QStringLiteral("%1 (process %2)").arg(journal->program).arg(journal->process);
    if (journal->process != QCoreApplication::applicationPid() &&
        ProcessRunning(journal->process, journal->program))
        return {true, QStringLiteral("an import by %1 is under way in this folder").arg(who)};
    QStringList targets;
    for (const JournalEntry& entry : journal->entries)
        targets.append(entry.target);
    const QString done = journal->forward ? QStringLiteral("finished") : QStringLiteral("undone");
    if (const Expected<void> finished =
            FinishImportJournal(folder.isEmpty() ? QStringLiteral(".") : folder, *journal);
        !finished)
        return {true, QStringLiteral("an import that %1 left unfinished could not be %2: %3")
                          .arg(who, done, finished.error())};
    return {true, QStringLiteral("an import that %1 left unfinished was %2: %3")
                      .arg(who, done, targets.join(QStringLiteral(", ")))};
}

} // namespace

} // namespace vialwright
