#include "cli/ProgramRun.h"

namespace vialwright {

std::optional<CodePage> ChosenCodePage(const std::optional<CodePage>& named,
                                       const ProgramMessages& messages)
{
    if (named)
        return named;
    const CodePageChoice chosen = ListCodePage();
    if (!chosen.codePage) {
        messages.complain(chosen.problem);
        return std::nullopt;
    }
    if (!chosen.problem.isEmpty())
        messages.complain(QStringLiteral("warning: ") + chosen.problem);
    return chosen.codePage;
}

} // namespace vialwright
