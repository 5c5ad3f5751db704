/*
 * Replaces a set of files so that either all get their new bytes or those already replaced are put
 * back, with a report of what could not be. SaveAllOrNone checks the paths, plans a Step for each
 * file and backup, stages the new bytes in temporary files, writes a journal if asked, and then
 * swaps the staged files in one by one. The list of steps carries the state throughout: old bytes,
 * temporary paths and whether the replacement happened, which the undo needs. Temporary files go
 * last, since they may hold the old versions.
 */
#include "catalogue/SaveAllOrNone.h"

#include "catalogue/AtomicSave.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ImportJournal.h"
#include "catalogue/ReplacementHook.h"
#include "catalogue/SaveNames.h"
#include "catalogue/WholeFile.h"
#include "platform/RegularFile.h"
#include "platform/ReplaceFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace vialwright {

namespace {

Expected<void> Usable(const QString& path)
{
    const FileCheck check = CheckFile(path);
    const QString name = QFileInfo(path).fileName();
    if (check.isMissing() || (check.isRegular() && check.size <= ListFileByteLimit))
        return {};
    if (check.isRegular())
        return Unexpected{QStringLiteral("%1 is larger than %2 MiB: move it away first")
                              .arg(name)
                              .arg(ListFileByteLimit / (1024 * 1024))};
    return Unexpected{QStringLiteral("%1 %2").arg(name, check.description())};
}

// One file to replace: where, with what, and what stood there before.
struct Step
{
    QString path;
    QByteArray bytes;
    std::optional<QByteArray> old; // none: nothing stood there
    // Holds the new bytes before the swap; afterwards the old version may be here or in aside, so
    // PutBack looks in both.
    QString staged;
    QString aside;
    bool replaced = false;
};

Expected<void> ReadOld(Step& step)
{
    const Expected<WholeFile> file = ReadWholeFile(step.path);
    if (!file)
        return Unexpected{
            QStringLiteral("%1 %2").arg(QFileInfo(step.path).fileName(), file.error())};
    if (file->missing)
        return {};
    // An empty file gives an empty array here, unlike a missing one, which leaves old unset and is
    // undone by removal.
    step.old = file->bytes;
    return {};
}

// The files and their backups, in the order they are replaced, with what stood there.
Expected<void> PlanSteps(const QList<PlannedFile>& files, bool keepBackups, QList<Step>& steps,
                         QString& failedPath)
{
    for (const PlannedFile& file : files) {
        // Set before the reads, so that a failure on the backup also names the file the caller
        // passed.
        failedPath = file.path;
        Step step{FileToReplace(file.path), file.bytes, std::nullopt, QString(), QString(), false};
        if (Expected<void> read = ReadOld(step); !read)
            return read;
        // The backup step comes before its file: with A and B both present the order is A's
        // backup, A, B's backup, B. A new file has nothing to back up. The backup's own old bytes
        // are read too, so that an undo can restore the earlier backup.
        if (keepBackups && step.old) {
            Step backup{FileToReplace(BackupPath(file.path)), *step.old, std::nullopt, QString(),
                        QString(), false};
            if (Expected<void> read = ReadOld(backup); !read)
                return read;
            steps.append(backup);
        }
        steps.append(step);
    }
    return {};
}

// Writes every new version to its own temporary file before the first swap, so that a failed write
// leaves all targets untouched.
Expected<void> StageSteps(QList<Step>& steps, QString& failedPath)
{
    for (Step& step : steps) {
        const Expected<QString> staged = StageBytes(step.path, step.bytes);
        if (!staged) {
            failedPath = step.path;
            return Unexpected{staged.error()};
        }
        step.staged = *staged;
        step.aside = TemporaryPath(step.path, QStringLiteral("old"));
    }
    return {};
}

// Call it only when no undo is needed any more: after a swap these files may be the old versions.
void RemoveStaged(const QList<Step>& steps)
{
    for (const Step& step : steps) {
        if (!step.staged.isEmpty())
            (void)QFile::remove(step.staged);
        (void)QFile::remove(step.aside);
    }
}

// A file of the journal: by its name when it is in the journal's folder, else (a list file
// that is a link to another folder) by its whole path.
[[nodiscard]] QString JournalName(const QString& folder, const QString& path)
{
    const QFileInfo info(path);
    return info.absolutePath() == folder ? info.fileName() : info.absoluteFilePath();
}

[[nodiscard]] ImportJournal JournalOf(const QString& folder, const QList<Step>& steps,
                                      bool forward)
{
    // A true forward goes with the journal written before replacing, false with the one for
    // undoing; a file that did not exist has no old version.
    ImportJournal journal{SavingProgramName(), QCoreApplication::applicationPid(), forward, {}};
    for (const Step& step : steps) {
        const auto version = [](const std::optional<QByteArray>& bytes) {
            return bytes ? std::optional<FileVersion>(VersionOfBytes(*bytes)) : std::nullopt;
        };
        journal.entries.append({JournalName(folder, step.path), JournalName(folder, step.staged),
                                JournalName(folder, step.aside), version(step.bytes),
                                version(step.old)});
    }
    return journal;
}

// Puts one replaced file back as it was: its old version stands beside it.
Expected<void> PutBack(const Step& step)
{
    const QString name = QFileInfo(step.path).fileName();
    if (!step.old) {
        if (QFile::remove(step.path))
            return {};
        return Unexpected{QStringLiteral("%1 could not be removed again").arg(name)};
    }
    for (const QString& from : {step.staged, step.aside}) {
        const Expected<WholeFile> file = ReadWholeFile(from);
        // The bytes decide, since either name may hold the new version or nothing.
        if (!file || file->missing || file->bytes != *step.old)
            continue;
        const Expected<Replacement> back =
            SwapIn(from, step.path, from == step.staged ? step.aside : step.staged);
        if (back && (back->outcome == Replacement::Outcome::Swapped ||
                     back->outcome == Replacement::Outcome::Created))
            return {};
        if (back && back->outcome == Replacement::Outcome::Unsupported &&
            RenameOver(from, step.path))
            return {};
        // The right bytes were found but could not be moved back, so the other name is not tried
        // and the copy in memory is written instead.
        break;
    }
    const Expected<void> restored = SaveAtomically(step.path, *step.old, false);
    if (restored)
        return {};
    return Unexpected{QStringLiteral("%1 could not be put back (%2)").arg(name, restored.error())};
}

// Tells what could not be put back as it was.
Expected<void> PutAllBack(const QString& folder, QList<Step>& steps, bool withJournal)
{
    if (withJournal) {
        // Undone by the journal, so that a kill while putting back is undone by the next run.
        const ImportJournal journal = JournalOf(folder, steps, false);
        // If this journal cannot be written, the steps are undone directly below, from the state
        // kept in them.
        if (WriteImportJournal(folder, journal))
            return FinishImportJournal(folder, journal);
    }
    QStringList failures;
    // Backwards, so that a file returns before its backup does; a failure is noted and the rest
    // are still tried.
    for (qsizetype i = steps.size() - 1; i >= 0; --i) {
        if (!steps[i].replaced)
            continue;
        if (const Expected<void> back = PutBack(steps[i]); !back)
            failures.append(back.error());
    }
    RemoveStaged(steps);
    if (withJournal)
        (void)QFile::remove(QDir(folder).filePath(QLatin1String(ImportJournalName)));
    if (!failures.isEmpty())
        return Unexpected{failures.join(QStringLiteral(", "))};
    return {};
}

// Replaces one file by its staged version; what came out stays beside it until the end.
Expected<void> ReplaceStep(Step& step)
{
    AtReplacement(ReplacementMoment::Before);
    const Expected<Replacement> swapped = SwapIn(step.staged, step.path, step.aside);
    AtReplacement(ReplacementMoment::After);
    if (!swapped)
        return Unexpected{swapped.error()};
    switch (swapped->outcome) {
    case Replacement::Outcome::Swapped:
    case Replacement::Outcome::Created:
        step.replaced = true;
        return {};
    case Replacement::Outcome::Unsupported:
        // The flag replaced turns true only after the rename, so a failed copy or rename makes the
        // direct undo skip this step.
        if (step.old) {
            // Without a swap the old version is kept beside it by a copy first.
            if (!QFile::copy(step.path, step.aside))
                return Unexpected{QStringLiteral("the old version could not be kept beside it")};
        }
        if (Expected<void> renamed = RenameOver(step.staged, step.path); !renamed)
            return renamed;
        step.replaced = true;
        return {};
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace

Expected<void, SaveAllFailure> SaveAllOrNone(const QList<PlannedFile>& files, bool keepBackups,
                                             bool withJournal, const StopRequested& stopRequested)
{
    const auto stop = [&stopRequested] { return stopRequested && stopRequested(); };
    const auto failure = [](QString path, QString error, QString notPutBack, bool stopped) {
        return Unexpected{
            SaveAllFailure{std::move(path), std::move(error), std::move(notPutBack), stopped}};
    };
    // All paths are checked before anything is written, so one unusable file or backup refuses the
    // whole set.
    for (const PlannedFile& file : files) {
        QStringList paths(file.path);
        if (keepBackups)
            paths.append(BackupPath(file.path));
        for (const QString& path : paths) {
            if (const Expected<void> usable = Usable(path); !usable)
                return failure(file.path, usable.error(), QString(), false);
        }
    }
    if (files.isEmpty())
        return {};
    // The journal lies in the first file's folder; files elsewhere are entered by whole path.
    const QString folder = QFileInfo(files.first().path).absolutePath();
    QList<Step> steps;
    QString failedPath;
    Expected<void> prepared = PlanSteps(files, keepBackups, steps, failedPath);
    if (prepared)
        prepared = StageSteps(steps, failedPath);
    if (!prepared || stop()) {
        RemoveStaged(steps);
        return failure(failedPath, prepared.error(), QString(), prepared.has_value());
    }
    if (withJournal) {
        // The journal must be written before the first swap, so that a kill between two swaps
        // leaves a record of the set.
        if (const Expected<void> journal =
                WriteImportJournal(folder, JournalOf(folder, steps, true));
            !journal) {
            RemoveStaged(steps);
            return failure(folder, journal.error(), QString(), false);
        }
    }
    for (Step& step : steps) {
        // A stop is looked for after each successful replacement, the last one too, and undoes
        // everything replaced so far.
        const Expected<void> replaced = ReplaceStep(step);
        if (!replaced || stop())
            return failure(step.path, replaced.error(),
                           PutAllBack(folder, steps, withJournal).error(), replaced.has_value());
    }
    // Done: from here on a stop has nothing to undo.
    if (withJournal)
        (void)QFile::remove(QDir(folder).filePath(QLatin1String(ImportJournalName)));
    // The journal is removed ahead of the files it names; from here the old versions are given up.
    RemoveStaged(steps);
    return {};
}

} // namespace vialwright
