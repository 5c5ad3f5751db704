#include "app/LoadWarning.h"

#include <QStringList>

namespace vialwright {

QString LoadWarningText(const QList<LoadFinding>& findings)
{
    QStringList lines{QStringLiteral("Some of the potion lists were not read in full:")};
    for (const LoadFinding& finding : findings) {
        // One arg() call for all parts, so that a "%1" inside a problem stays as it is.
        lines << (finding.line > 0
                      ? QStringLiteral("%1, line %2: %3")
                            .arg(finding.file, QString::number(finding.line), finding.problem)
                      : QStringLiteral("%1: %2").arg(finding.file, finding.problem));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace vialwright
