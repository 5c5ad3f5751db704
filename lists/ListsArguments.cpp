/*
 * Turns the command line into a ListsArguments or a one-line refusal. ReadArguments walks the
 * arguments once, left to right, and stops at the first it cannot take; what is no option goes to
 * TakePositional, which fills the command and then the text folder. ParseListsArguments then
 * checks the whole: that a command and a text folder were given, and that the folders can be used.
 */
#include "lists/ListsArguments.h"

#include "cli/FolderCheck.h"

#include <optional>

namespace vialwright {

namespace {

[[nodiscard]] std::optional<ListsCommand> CommandNamed(const QString& name)
{
    if (name == u"export")
        return ListsCommand::Export;
    if (name == u"import")
        return ListsCommand::Import;
    return std::nullopt;
}

// Reads one positional argument: the command, then the text folder.
Expected<void> TakePositional(const QString& argument, ListsArguments& result,
                              bool& textFolderGiven)
{
    // None doubles as "no command yet", so the first positional argument is read as the command,
    // and a folder put before it is refused as an unknown command.
    if (result.command == ListsCommand::None) {
        const std::optional<ListsCommand> command = CommandNamed(argument);
        if (!command)
            return Unexpected{
                QStringLiteral("unknown command '%1': give export or import").arg(argument)};
        result.command = *command;
        return {};
    }
    if (textFolderGiven)
        return Unexpected{QStringLiteral("unexpected argument '%1'").arg(argument)};
    if (argument.isEmpty())
        return Unexpected{QStringLiteral("the folder of the text files needs a name")};
    result.textFolder = argument;
    textFolderGiven = true;
    return {};
}

// Fills result as it goes, so after a refusal it may be half filled and is not to be used. An
// option given twice keeps its last value.
Expected<void> ReadArguments(const QStringList& arguments, ListsArguments& result,
                             bool& folderGiven, bool& textFolderGiven)
{
    bool optionsOver = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" is too short to be an option and counts as positional, as does an empty
        // argument. After "--" everything is positional, so export -- -old names the folder
        // "-old".
        const bool isOption = !optionsOver && argument.startsWith(u'-') && argument.size() > 1;
        if (!isOption) {
            if (Expected<void> taken = TakePositional(argument, result, textFolderGiven); !taken)
                return taken;
        } else if (argument == u"--") {
            optionsOver = true;
        } else if (argument == u"--help" || argument == u"-h") {
            result.help = true;
        } else if (argument == u"--version") {
            result.version = true;
        } else if (argument == u"--dir" || argument.startsWith(u"--dir=")) {
            // The value is a separate argument in this form, so one more must follow; the check
            // keeps ++i below within the list.
            if (argument == u"--dir" && i + 1 == arguments.size())
                return Unexpected{QStringLiteral("missing value after '--dir'")};
            // ++i also steps the loop past the value, which is taken whatever it looks like: --dir
            // --help names a folder "--help". In the joined form, mid(6) drops the six characters
            // of "--dir=".
            result.folder = argument == u"--dir" ? arguments[++i] : argument.mid(6);
            if (result.folder.isEmpty())
                return Unexpected{QStringLiteral("--dir needs a folder name")};
            folderGiven = true;
        } else if (argument == u"--code-page" || argument.startsWith(u"--code-page=")) {
            if (argument == u"--code-page" && i + 1 == arguments.size())
                return Unexpected{QStringLiteral("missing value after '--code-page'")};
            const QString value = argument == u"--code-page" ? arguments[++i] : argument.mid(12);
            const CodePageChoice choice = CodePageNamed(value);
            if (!choice.codePage)
                return Unexpected{QStringLiteral("--code-page ") + choice.problem};
            result.codePage = choice.codePage;
        } else {
            return Unexpected{QStringLiteral("unknown option '%1'").arg(argument)};
        }
    }
    return {};
}

} // namespace

Expected<ListsArguments> ParseListsArguments(const QStringList& arguments)
{
    ListsArguments result;
    bool folderGiven = false;
    bool textFolderGiven = false;
    if (Expected<void> read = ReadArguments(arguments, result, folderGiven, textFolderGiven); !read)
        return Unexpected{read.error()};
    // Help and version need neither a command nor folders, so the checks below are skipped; an
    // unknown option anywhere on the line has been refused by now.
    if (result.help || result.version)
        return result;
    if (result.command == ListsCommand::None)
        return Unexpected{QStringLiteral("no command: give export or import (see --help)")};
    if (!textFolderGiven)
        return Unexpected{QStringLiteral("%1 needs the folder of the text files")
                              .arg(result.command == ListsCommand::Export
                                       ? QStringLiteral("export")
                                       : QStringLiteral("import"))};
    // Without --dir the folder stays empty, which stands for the current folder, and is not
    // checked.
    if (folderGiven) {
        if (Expected<void> usable = FolderUsable(result.folder, false); !usable)
            return Unexpected{usable.error()};
    }
    // The second argument is true for an export alone, whose text folder may still be missing
    // because Export makes it.
    if (Expected<void> usable =
            FolderUsable(result.textFolder, result.command == ListsCommand::Export);
        !usable)
        return Unexpected{usable.error()};
    return result;
}

// Repeats by hand what other code decides: the commands and options read above, the names in
// ListTextNames and the range of a qint32 weight. A change to one of them has to be made here too.
QString ListsUsage()
{
    return QStringLiteral(
        "Usage: vialwright-lists export [--dir FOLDER] [--code-page N] TEXTFOLDER\n"
        "       vialwright-lists import [--dir FOLDER] [--code-page N] TEXTFOLDER\n"
        "Turns the Vialwright list files into UTF-8 text for any text editor, and back.\n"
        "\n"
        "  export        write Colors.txt, Odors.txt, Appearances.txt, Translucencies.txt\n"
        "                and Types.txt into TEXTFOLDER (made when missing): the lists the\n"
        "                window would use, a missing list file giving the built-in list\n"
        "  import        write the list files from the text files in TEXTFOLDER, all of\n"
        "                them or, when one is refused or fails, none; a text file that is\n"
        "                missing leaves its list alone, and a list file replaced is kept\n"
        "                as NAME.pot.bak\n"
        "  --dir FOLDER  folder of the list files (default: the current folder)\n"
        "  --code-page N the Windows code page of 8-bit list files, such as 1250\n"
        "                (default: VIALWRIGHT_CODEPAGE, else the system's)\n"
        "  -h, --help    show this help and exit\n"
        "  --version     show the version and exit\n"
        "\n"
        "The text files hold one entry a line. A \"|\" is a line break inside an entry,\n"
        "and a line holding only \"|\" the empty entry. Each line of Types.txt is a name,\n"
        "a tab and the weight, a whole number from -2147483648 to 2147483647. A list\n"
        "holds at most 100 entries. A list file may be in UTF-8, UTF-16 or 8-bit text in\n"
        "the code page; import writes each in the code page when it holds every entry,\n"
        "else in UTF-8, and says which.\n"
        "Exit status: 0 done, 1 refused or failed, 2 bad arguments.\n");
}

QString ListsVersion()
{
    // The two literals are joined at compile time, so VIALWRIGHT_VERSION has to be a string
    // literal itself.
    return QStringLiteral("vialwright-lists " VIALWRIGHT_VERSION);
}

} // namespace vialwright
