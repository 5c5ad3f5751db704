#pragma once

#include "catalogue/LoadReport.h"
#include "cli/OutOfMemory.h"
#include "cli/ProgramMessages.h"
#include "platform/CodePage.h"
#include "platform/Expected.h"

#include <QCoreApplication>
#include <QStringList>

#include <optional>

namespace vialwright {

// What every command-line program does first: Qt's application object, the arguments parsed,
// a refusal with the parser's reason, else body with the arguments. Running out of memory on
// the way is told in one line.
template <typename Arguments, typename Body>
[[nodiscard]] int RunProgram(int argc, char* argv[], const ProgramMessages& messages,
                             Expected<Arguments> (*parse)(const QStringList&), Body body)
{
    return RunTellingOutOfMemory(messages.program(), [&] {
        const QCoreApplication application(argc, argv);
        const Expected<Arguments> parsed = parse(QCoreApplication::arguments().mid(1));
        if (!parsed)
            return messages.badArguments(parsed.error());
        return body(*parsed);
    });
}

// The code page the 8-bit list files are read in: the one named on the command line, else
// the system's (or VIALWRIGHT_CODEPAGE's). What is doubtful about it is told as a warning; an
// unknown one is told and gives none.
[[nodiscard]] std::optional<CodePage> ChosenCodePage(const std::optional<CodePage>& named,
                                                     const ProgramMessages& messages);

// What the load of the list files in folder found, each a warning naming the file and line.
void WarnOfFindings(const LoadReport& load, const QString& folder, const ProgramMessages& messages);

} // namespace vialwright
