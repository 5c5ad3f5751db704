/*
 * Runs vialwright-lists from the arguments to the exit status. Run parses the command line and
 * goes on to Export, which loads the lists and writes them as text, or to Import, which reads the
 * text files and writes list files. Both first gather paths and finished bytes in a plan and then
 * hand it to SaveAllOrNone, so the content is complete before the first file is written. Problems
 * are told on standard error through Complain, while standard output carries only the help and
 * version texts.
 */
#include "cli/ListsProgram.h"

#include "catalogue/Catalogue.h"
#include "catalogue/ListFolder.h"
#include "catalogue/WholeFile.h"
#include "cli/ListsArguments.h"
#include "cli/ListsSave.h"
#include "cli/ListsText.h"
#include "cli/OutOfMemory.h"
#include "cli/Output.h"
#include "platform/ProcessStart.h"
#include "platform/StreamOutput.h"

#include <QCoreApplication>
#include <QDir>


namespace vialwright {

namespace {

// The usage text promises these exit statuses, so the two must change together.
constexpr int BadArguments = 2;
constexpr int Failed = 1;

// Messages quote entries, which may hold escape sequences: on a terminal they are shown as
// vialwright-report shows them.
void Complain(const QString& message)
{
    const QByteArray line = "vialwright-lists: " + message.toUtf8() + '\n';
    (void)WriteStandardError(IsTerminal(StandardStream::Error) ? ShownOnTerminal(line) : line);
}

// A closed standard output was opened on the null device at start, which would take the text
// without a word.
int WriteOut(const QString& text)
{
    StreamOutput output(StandardStream::Output);
    if (!ClosedAtStart(StandardStream::Output) && output.write(text.toUtf8()))
        return 0;
    Complain(QStringLiteral("cannot write to standard output"));
    return Failed;
}

[[nodiscard]] QString InFolder(const QString& folder, const QString& name)
{
    // A bare name is looked up in the current folder, and messages then show it without a path.
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

[[nodiscard]] QString TextPath(const ListsArguments& arguments, int list)
{
    // The index is not checked: list must run from 0 to ListCount - 1, as it does in the loops
    // below.
    return InFolder(arguments.textFolder, QString::fromLatin1(ListTextNames[list]));
}

[[nodiscard]] QString Where(const QString& path, int line, int column = 0)
{
    QString where = path;
    if (line > 0)
        where += u':' + QString::number(line);
    if (column > 0)
        where += u':' + QString::number(column);
    return where;
}

[[nodiscard]] QString AfterFailure(const SaveAllResult& saved, const QString& kind)
{
    // An empty notPutBack means that the undo restored everything, so the message may say that
    // nothing changed.
    if (saved.notPutBack.isEmpty())
        return QStringLiteral("no %1 file was changed").arg(kind);
    return QStringLiteral("and after that %1").arg(saved.notPutBack);
}

int Export(const ListsArguments& arguments)
{
    Catalogue catalogue;
    ListFolder folder(arguments.folder);
    const LoadReport load = folder.LoadCatalogue(catalogue);
    // Findings are only warnings: the catalogue as loaded is still exported.
    for (const LoadFinding& finding : load.findings)
        Complain(QStringLiteral("warning: %1: %2")
                     .arg(Where(InFolder(arguments.folder, finding.file), finding.line),
                          finding.problem));

    // mkpath makes missing parent folders too, and succeeds when the folder is already there.
    if (!QDir().mkpath(arguments.textFolder)) {
        Complain(QStringLiteral("cannot make the folder '%1'").arg(arguments.textFolder));
        return Failed;
    }
    QList<PlannedFile> texts;
    for (int k = 0; k < ListCount; ++k)
        texts.append({TextPath(arguments, k), ListTextBytes(catalogue, k)});
    // No backups here: a text file from an earlier export is replaced without a copy.
    const SaveAllResult saved = SaveAllOrNone(texts, false);
    if (!saved.ok) {
        Complain(QStringLiteral("cannot write %1: %2; %3")
                     .arg(saved.path, saved.error, AfterFailure(saved, QStringLiteral("text"))));
        return Failed;
    }
    return 0;
}

// Reads and checks every text file there is; what is refused is told, file by file.
[[nodiscard]] bool PlanImport(const ListsArguments& arguments, QList<PlannedFile>& planned)
{
    const ListFolder folder(arguments.folder);
    bool good = true;
    for (int k = 0; k < ListCount; ++k) {
        const QString path = TextPath(arguments, k);
        const WholeFile text = ReadWholeFile(path);
        // A missing text file is no fault. Its list is left out of the plan, so the list file
        // stays as it is.
        if (text.missing)
            continue;
        if (!text.read()) {
            Complain(QStringLiteral("%1 %2").arg(path, text.error));
            // The loop goes on after a refusal, so that one run reports on each text file, but a
            // single refusal keeps Import from writing.
            good = false;
            continue;
        }
        Catalogue catalogue;
        if (const auto problem = ReadListText(text.bytes, k, catalogue)) {
            Complain(QStringLiteral("%1: %2")
                         .arg(Where(path, problem->line, problem->column), problem->problem));
            good = false;
            continue;
        }
        planned.append({folder.filePath(k), ListFileBytes(catalogue, k)});
    }
    return good;
}

int Import(const ListsArguments& arguments)
{
    QList<PlannedFile> planned;
    if (!PlanImport(arguments, planned)) {
        Complain(QStringLiteral("nothing was written"));
        return Failed;
    }
    // A refused file has already returned above, so an empty plan means that each text file was
    // missing.
    if (planned.isEmpty()) {
        QStringList names;
        for (const char* name : ListTextNames)
            names.append(QString::fromLatin1(name));
        Complain(QStringLiteral("'%1' holds none of %2: nothing was written")
                     .arg(arguments.textFolder, names.join(QStringLiteral(", "))));
        return Failed;
    }
    const SaveAllResult saved = SaveAllOrNone(planned, true);
    if (!saved.ok) {
        Complain(QStringLiteral("cannot write %1: %2; %3")
                     .arg(saved.path, saved.error, AfterFailure(saved, QStringLiteral("list"))));
        return Failed;
    }
    return 0;
}

int Run(int argc, char* argv[])
{
    // The application object must exist before arguments() is called; mid(1) then drops the
    // program name.
    const QCoreApplication application(argc, argv);
    const ParsedListsArguments parsed = ParseListsArguments(QCoreApplication::arguments().mid(1));
    if (!parsed.error.isEmpty()) {
        Complain(parsed.error);
        return BadArguments;
    }
    const ListsArguments& arguments = parsed.arguments;
    if (arguments.help)
        return WriteOut(ListsUsage());
    if (arguments.version)
        return WriteOut(ListsVersion() + u'\n');
    // The parser lets None through only together with help or version, both handled above, so what
    // is not Export is Import.
    return arguments.command == ListsCommand::Export ? Export(arguments) : Import(arguments);
}

} // namespace

int RunListsProgram(int argc, char* argv[])
{
    // Even the application object is made inside the lambda, so no part of the run lies outside
    // the wrapper.
    return RunTellingOutOfMemory("vialwright-lists", [&] { return Run(argc, argv); });
}

} // namespace vialwright
