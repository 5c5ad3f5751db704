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
    QString staged;
    QString aside;
    bool replaced = false;
};

[[nodiscard]] QString ReadOld(Step& step)
{
    const WholeFile file = ReadWholeFile(step.path);
    if (file.missing)
        return QString();
    if (!file.read())
        return QStringLiteral("%1 %2").arg(QFileInfo(step.path).fileName(), file.error);
    step.old = file.bytes;
    return QString();
}

// The files and their backups, in the order they are replaced, with what stood there.
[[nodiscard]] QString PlanSteps(const QList<PlannedFile>& files, bool keepBackups,
                                QList<Step>& steps, QString& failedPath)
{
    for (const PlannedFile& file : files) {
        failedPath = file.path;
        Step step{FileToReplace(file.path), file.bytes, std::nullopt, QString(), QString(), false};
        if (QString error = ReadOld(step); !error.isEmpty())
            return error;
        if (keepBackups && step.old) {
            Step backup{FileToReplace(BackupPath(file.path)), *step.old, std::nullopt, QString(),
                        QString(), false};
            if (QString error = ReadOld(backup); !error.isEmpty())
                return error;
            steps.append(backup);
        }
        steps.append(step);
    }
    return QString();
}

[[nodiscard]] QString StageSteps(QList<Step>& steps, QString& failedPath)
{
    for (Step& step : steps) {
        const Expected<QString> staged = StageBytes(step.path, step.bytes);
        if (!staged) {
            failedPath = step.path;
            return staged.error();
        }
        step.staged = *staged;
        step.aside = TemporaryPath(step.path, QStringLiteral("old"));
    }
    return QString();
}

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
[[nodiscard]] QString PutBack(const Step& step)
{
    const QString name = QFileInfo(step.path).fileName();
    if (!step.old) {
        if (QFile::remove(step.path))
            return QString();
        return QStringLiteral("%1 could not be removed again").arg(name);
    }
    for (const QString& from : {step.staged, step.aside}) {
        const WholeFile file = ReadWholeFile(from);
        if (!file.read() || file.bytes != *step.old)
            continue;
        const Expected<Replacement> back =
            SwapIn(from, step.path, from == step.staged ? step.aside : step.staged);
        if (back && (back->outcome == Replacement::Outcome::Swapped ||
                     back->outcome == Replacement::Outcome::Created))
            return QString();
        if (back && back->outcome == Replacement::Outcome::Unsupported &&
            RenameOver(from, step.path))
            return QString();
        break;
    }
    const Expected<void> restored = SaveAtomically(step.path, *step.old, false);
    if (restored)
        return QString();
    return QStringLiteral("%1 could not be put back (%2)").arg(name, restored.error());
}

[[nodiscard]] QString PutAllBack(const QString& folder, QList<Step>& steps, bool withJournal)
{
    if (withJournal) {
        // Undone by the journal, so that a kill while putting back is undone by the next run.
        const ImportJournal journal = JournalOf(folder, steps, false);
        if (WriteImportJournal(folder, journal).isEmpty()) {
            const QString problem = FinishImportJournal(folder, journal);
            if (problem.isEmpty())
                return QString();
            return problem;
        }
    }
    QStringList failures;
    for (qsizetype i = steps.size() - 1; i >= 0; --i) {
        if (!steps[i].replaced)
            continue;
        if (const QString failed = PutBack(steps[i]); !failed.isEmpty())
            failures.append(failed);
    }
    RemoveStaged(steps);
    if (withJournal)
        (void)QFile::remove(QDir(folder).filePath(QLatin1String(ImportJournalName)));
    return failures.join(QStringLiteral(", "));
}

// Replaces one file by its staged version; what came out stays beside it until the end.
[[nodiscard]] QString ReplaceStep(Step& step)
{
    AtReplacement(ReplacementMoment::Before);
    const Expected<Replacement> swapped = SwapIn(step.staged, step.path, step.aside);
    AtReplacement(ReplacementMoment::After);
    if (!swapped)
        return swapped.error();
    switch (swapped->outcome) {
    case Replacement::Outcome::Swapped:
    case Replacement::Outcome::Created:
        step.replaced = true;
        return QString();
    case Replacement::Outcome::Unsupported:
        if (step.old) {
            // Without a swap the old version is kept beside it by a copy first.
            if (!QFile::copy(step.path, step.aside))
                return QStringLiteral("the old version could not be kept beside it");
        }
        if (const Expected<void> renamed = RenameOver(step.staged, step.path); !renamed)
            return renamed.error();
        step.replaced = true;
        return QString();
    }
    Q_UNREACHABLE();
    return QString();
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
    const QString folder = QFileInfo(files.first().path).absolutePath();
    QList<Step> steps;
    QString failedPath;
    QString error = PlanSteps(files, keepBackups, steps, failedPath);
    if (error.isEmpty())
        error = StageSteps(steps, failedPath);
    if (!error.isEmpty() || stop()) {
        RemoveStaged(steps);
        return failure(failedPath, error, QString(), error.isEmpty());
    }
    if (withJournal) {
        if (error = WriteImportJournal(folder, JournalOf(folder, steps, true)); !error.isEmpty()) {
            RemoveStaged(steps);
            return failure(folder, error, QString(), false);
        }
    }
    for (Step& step : steps) {
        error = ReplaceStep(step);
        if (!error.isEmpty() || stop())
            return failure(step.path, error, PutAllBack(folder, steps, withJournal),
                           error.isEmpty());
    }
    // Done: from here on a stop has nothing to undo.
    if (withJournal)
        (void)QFile::remove(QDir(folder).filePath(QLatin1String(ImportJournalName)));
    RemoveStaged(steps);
    return {};
}

} // namespace vialwright
