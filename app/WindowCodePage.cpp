/*
 * Settles the code page for the lists, falling back from the chosen one to the system's and then
 * to a default CodePage, and turns a problem with the choice into a finding.
 */
#include "app/WindowCodePage.h"

namespace vialwright {

WindowCodePage ChooseWindowCodePage()
{
    const CodePageChoice chosen = ListCodePage();
    WindowCodePage result{chosen.codePage.value_or(SystemCodePage().codePage.value_or(CodePage())),
                          std::nullopt};
    if (chosen.problem.isEmpty())
        return result;
    const QString variable = QStringLiteral("VIALWRIGHT_CODEPAGE");
    QString problem = chosen.problem;
    if (!chosen.codePage)
        problem += QStringLiteral("; the lists are read in %1").arg(result.codePage.name());
    // A problem that opens with the variable's name is split there: "VIALWRIGHT_CODEPAGE is
    // unknown" would give the name and "is unknown", the + 1 dropping the space.
    if (problem.startsWith(variable + u' '))
        result.finding = LoadFinding{variable, 0, problem.mid(variable.size() + 1)};
    else
        result.finding = LoadFinding{QStringLiteral("Code page"), 0, problem};
    return result;
}

} // namespace vialwright
