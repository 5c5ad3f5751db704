#pragma once

#include "platform/CodePage.h"
#include "platform/Expected.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vialwright {

enum class ListsCommand
{
    None, // only --help or --version
    Export,
    Import,
};

// What the command line of vialwright-lists asked for.
struct ListsArguments
{
    bool help = false;
    bool version = false;
    ListsCommand command = ListsCommand::None;
    QString folder;     // the list files; empty: the current folder
    QString textFolder; // the text files
    // The code page of 8-bit list files, by --code-page; empty: ListCodePage().
    std::optional<CodePage> codePage;
};

// Parses the arguments after the program name; a refusal is one line naming the problem. The
// list folder must exist, and so must the text folder of an import; the text folder of an
// export may be missing but must not be anything else than a folder.
Expected<ListsArguments> ParseListsArguments(const QStringList& arguments);

[[nodiscard]] QString ListsUsage();

// "vialwright-lists" and the version of the build.
[[nodiscard]] QString ListsVersion();

} // namespace vialwright
