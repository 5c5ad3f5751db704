#include "app/ApplicationTitle.h"

#include <QCoreApplication>

#include <algorithm>

namespace vialwright {

QString ApplicationTitle(const QString& executablePath)
{
    // Both separators count, so that a title is the same whichever system named the path.
    const qsizetype slash = std::max(executablePath.lastIndexOf(QLatin1Char('/')),
                                     executablePath.lastIndexOf(QLatin1Char('\\')));
    QString name = executablePath.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString ApplicationTitle()
{
    return ApplicationTitle(QCoreApplication::applicationFilePath());
}

} // namespace vialwright
