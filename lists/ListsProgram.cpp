/*
 * Carries out the parsed command line: Run answers help and version, settles the code page, then
 * calls Export or Import. Both prepare the bytes of all their files in memory first, hand them to
 * SaveAll in one go, and print the report gathered on the way once the save has succeeded. One
 * index, k, picks the same list in the catalogue, among the list files and in ListTextNames.
 * Import alone watches for a request to end, through an InterruptFlag that lives across planning
 * and saving.
 */
#include "lists/ListsProgram.h"

#include "catalogue/Catalogue.h"
#include "catalogue/ImportJournal.h"
#include "catalogue/ListEncoding.h"
#include "catalogue/ListFileBytes.h"
#include "catalogue/ListFolder.h"
#include "catalogue/SaveAllOrNone.h"
#include "catalogue/WholeFile.h"
#include "cli/ProgramMessages.h"
#include "cli/ProgramRun.h"
#include "lists/ListsArguments.h"
#include "lists/ListsText.h"
#include "platform/InterruptFlag.h"
#include "platform/ProcessStart.h"
#include "platform/StreamOutput.h"

#include <QCoreApplication>
#include <QDir>

namespace vialwright {

namespace {

const ProgramMessages Messages("vialwright-lists");

// The help or the version on standard output; what could not be written is named.
int WriteOut(const QString& what, const QString& text)
{
    if (Messages.standardOutputClosed(what))
        return ExitStatus::Failed;
    StreamOutput output(StandardStream::Output);
    if (!output.write(text.toUtf8()))
        return Messages.failed(
            QStringLiteral("cannot write the %1: %2").arg(what, output.errorString()));
    return ExitStatus::Success;
}

[[nodiscard]] QString TextPath(const ListsArguments& arguments, int list)
{
    return PathInFolder(arguments.textFolder, QString::fromLatin1(ListTextNames[list]));
}

// Writes the files all or none (see SaveAllOrNone); says what failed, and which kind of file
// ("text", "list") is as it was. With an interrupt flag the save keeps a journal and stops at a
// request to end, putting every file back first.
[[nodiscard]] int SaveAll(const QList<PlannedFile>& files, bool keepBackups, const QString& kind,
                          InterruptFlag* interrupt = nullptr)
{
    const bool journal = interrupt != nullptr;
    // An export passes no flag, so its save keeps no journal and the callback never asks it to
    // stop.
    const auto saved = SaveAllOrNone(files, keepBackups, journal,
                                     [interrupt] { return interrupt && interrupt->raised(); });
    if (saved) {
        if (interrupt)
            interrupt->holdUntilExit();
        return ExitStatus::Success;
    }
    const SaveAllFailure& failure = saved.error();
    if (failure.stopped && interrupt) {
        Messages.complain(
            failure.notPutBack.isEmpty()
                ? QStringLiteral("stopped: every %1 file was put back as it was").arg(kind)
                : QStringLiteral("stopped, and %1").arg(failure.notPutBack));
        interrupt->endAsRequested();
    }
    // Completes the message below: a failed export may end in "; no text file was changed", while
    // a notPutBack that is not empty takes the place of that statement.
    const QString after = failure.notPutBack.isEmpty()
                              ? QStringLiteral("no %1 file was changed").arg(kind)
                              : QStringLiteral("and after that %1").arg(failure.notPutBack);
    return Messages.failed(QStringLiteral("cannot write %1: %2; %3")
                               .arg(ShownPath(failure.path), failure.error, after));
}

// How a list file was written: which encoding, and why when it is not the code page.
[[nodiscard]] QString WrittenIn(const QString& path, const EncodedTypesFile& file,
                                const Catalogue& catalogue, int list, const CodePage& codePage)
{
    // Negative means the code page holds every entry; otherwise this is the index of an entry it
    // cannot hold, quoted below as the reason for UTF-8.
    if (file.firstUnheld < 0)
        return QStringLiteral("%1: written in %2").arg(ShownPath(path), codePage.name());
    return QStringLiteral("%1: written in UTF-8, as %2 cannot hold \"%3\"")
        .arg(ShownPath(path), codePage.name(),
             QString::fromUtf8(catalogue.Lists[list][file.firstUnheld]));
}

// Findings of the load are warned of and do not stop the export.
int Export(const ListsArguments& arguments, const CodePage& codePage)
{
    Catalogue catalogue;
    ListFolder folder(arguments.folder, codePage);
    // Has to come before the loop, which asks folder how each file was read and load which lists
    // are the built-in ones.
    const LoadReport load = folder.LoadCatalogue(catalogue);
    WarnOfFindings(load, arguments.folder, Messages);

    // mkpath also makes missing parent folders and succeeds when the folder is there already, so a
    // second export to the same folder gets past this step.
    if (!QDir().mkpath(arguments.textFolder)) {
        Messages.complain(
            QStringLiteral("cannot make the folder '%1'").arg(ShownPath(arguments.textFolder)));
        return ExitStatus::Failed;
    }
    QList<PlannedFile> texts;
    QStringList said;
    for (int k = 0; k < ListCount; ++k) {
        texts.append({TextPath(arguments, k), ListTextBytes(catalogue, k)});
        const QString name = QString::fromLatin1(ListFileNames[k]);
        const QString path = ShownPath(PathInFolder(arguments.folder, name));
        said.append(load.builtInUsed.contains(name)
                        ? QStringLiteral("%1: missing, the built-in list").arg(path)
                        : QStringLiteral("%1: read as %2")
                              .arg(path, ListEncodingName(folder.encodingRead(k), codePage)));
    }
    // No backups are kept here: an export replaces earlier text files of the same names.
    const int saved = SaveAll(texts, false, QStringLiteral("text"));
    if (saved != ExitStatus::Success)
        return saved;
    return WriteOut(QStringLiteral("list of files read"), said.join(u'\n') + u'\n');
}

// Reads and checks every text file there is; what is refused is told, file by file.
[[nodiscard]] bool PlanImport(const ListsArguments& arguments, const CodePage& codePage,
                              QList<PlannedFile>& planned, QStringList& said)
{
    const ListFolder folder(arguments.folder, codePage);
    bool good = true;
    for (int k = 0; k < ListCount; ++k) {
        const QString path = TextPath(arguments, k);
        const Expected<WholeFile> text = ReadWholeFile(path);
        if (!text) {
            Messages.complain(QStringLiteral("%1 %2").arg(ShownPath(path), text.error()));
            good = false;
            // Going on after a refusal lets one run tell the problems of all the text files, at
            // most one for each.
            continue;
        }
        // Not an error: good stays as it is, and the list file is left out of the plan.
        if (text->missing)
            continue;
        // A fresh catalogue for each file, since ReadListText expects the list it fills to be
        // empty; the other lists in it are not used.
        Catalogue catalogue;
        if (const auto read = ReadListText(text->bytes, k, catalogue); !read) {
            const TextProblem& problem = read.error();
            Messages.complain(QStringLiteral("%1: %2").arg(
                Where(path, problem.line, problem.column), problem.problem));
            good = false;
            continue;
        }
        const EncodedTypesFile file = EncodeListFile(catalogue, k, codePage);
        planned.append({folder.filePath(k), file.bytes});
        said.append(WrittenIn(folder.filePath(k), file, catalogue, k, codePage));
    }
    // planned may hold the files that passed even when another was refused, so the caller must
    // check this result before it saves.
    return good;
}

// An import that an earlier run left unfinished is finished before this one looks at the files.
void FinishEarlierImport(const ListsArguments& arguments)
{
    const UnfinishedImport unfinished =
        FinishUnfinishedImport(arguments.folder, ListFileNameList());
    if (unfinished.found)
        Messages.complain(QStringLiteral("%1: %2").arg(
            ShownPath(PathInFolder(arguments.folder, QString::fromLatin1(ImportJournalName))),
            unfinished.message));
}

int Import(const ListsArguments& arguments, const CodePage& codePage)
{
    // Watched from before the first file is read, so that a request to end the program waits
    // for the files to be put back.
    InterruptFlag interrupt;
    FinishEarlierImport(arguments);
    QList<PlannedFile> planned;
    QStringList said;
    const bool planGood = PlanImport(arguments, codePage, planned, said);
    // Checked before planGood, so a request that comes while the files are read is answered first.
    // During the save, the callback in SaveAll looks at the flag.
    if (interrupt.raised()) {
        Messages.complain(QStringLiteral("stopped: nothing was written"));
        interrupt.endAsRequested();
    }
    if (!planGood) {
        Messages.complain(QStringLiteral("nothing was written"));
        return ExitStatus::Failed;
    }
    // An empty plan with planGood true means that every text file was missing. That counts as a
    // failure, so a mistyped folder is not taken for an import that worked.
    if (planned.isEmpty()) {
        QStringList names;
        for (const char* name : ListTextNames)
            names.append(QString::fromLatin1(name));
        Messages.complain(
            QStringLiteral("'%1' holds none of %2: nothing was written")
                .arg(ShownPath(arguments.textFolder), names.join(QStringLiteral(", "))));
        return ExitStatus::Failed;
    }
    // Backups are kept, and passing the flag makes SaveAll keep a journal, from which
    // FinishEarlierImport can complete the work in a later run if this one is cut short.
    const int saved = SaveAll(planned, true, QStringLiteral("list"), &interrupt);
    if (saved != ExitStatus::Success)
        return saved;
    return WriteOut(QStringLiteral("list of files written"), said.join(u'\n') + u'\n');
}

// Help comes first when the version is asked for as well. Neither needs a code page, so both are
// answered before one is chosen.
int Run(const ListsArguments& arguments)
{
    if (arguments.help)
        return WriteOut(QStringLiteral("help"), ListsUsage());
    if (arguments.version)
        return WriteOut(QStringLiteral("version"), ListsVersion() + u'\n');
    const std::optional<CodePage> codePage = ChosenCodePage(arguments.codePage, Messages);
    if (!codePage)
        return ExitStatus::Failed;
    // ParseListsArguments has refused a missing command, so what is not Export is Import.
    return arguments.command == ListsCommand::Export ? Export(arguments, *codePage)
                                                     : Import(arguments, *codePage);
}

} // namespace

int RunListsProgram(int argc, char* argv[])
{
    return RunProgram(argc, argv, Messages, ParseListsArguments, Run);
}

} // namespace vialwright
