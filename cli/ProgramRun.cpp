/*
 * Settles the code page and tells of load findings, both through the caller's ProgramMessages.
 */
#include "cli/ProgramRun.h"

#include "catalogue/ListFolder.h"

namespace vialwright {

std::optional<CodePage> ChosenCodePage(const std::optional<CodePage>& named,
                                       const ProgramMessages& messages)
{
    // A named page skips ListCodePage(), and its warnings with it.
    if (named)
        return named;
    const CodePageChoice chosen = ListCodePage();
    if (!chosen.codePage) {
        messages.complain(chosen.problem);
        return std::nullopt;
    }
    // A problem that comes with a code page is only a warning, and the page is still used.
    if (!chosen.problem.isEmpty())
        messages.complain(QStringLiteral("warning: ") + chosen.problem);
    return chosen.codePage;
}

void WarnOfFindings(const LoadReport& load, const QString& folder, const ProgramMessages& messages)
{
    for (const LoadFinding& finding : load.findings)
        messages.complain(
            QStringLiteral("warning: %1: %2")
                .arg(Where(PathInFolder(folder, finding.file), finding.line), finding.problem));
}

} // namespace vialwright
