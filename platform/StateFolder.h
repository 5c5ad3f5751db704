#pragma once

#include <QDir>
#include <QString>

namespace vialwright {

// The freedesktop rule for the folder of a user's program state: XDG_STATE_HOME when it is an
// absolute path (a relative one is invalid and ignored), else "<home>/.local/state".
[[nodiscard]] inline QString XdgStateHome(const QString& stateHome, const QString& home)
{
    if (!stateHome.isEmpty() && QDir::isAbsolutePath(stateHome))
        return QDir::cleanPath(stateHome);
    return QDir::cleanPath(home + QStringLiteral("/.local/state"));
}

// Where this system keeps program state of the user's own, which a user does not look after
// and no roaming profile carries: the rule above on Linux, %LOCALAPPDATA% on Windows.
[[nodiscard]] QString StateHome();

} // namespace vialwright
