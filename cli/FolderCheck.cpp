/*
 * Turns the outcome of a file check into one line saying why a folder cannot be used, or an empty
 * text when it can.
 */
#include "cli/FolderCheck.h"

#include "platform/RegularFile.h"

#include <QFileInfo>

namespace vialwright {

QString FolderProblem(const QString& folder, bool mayBeMissing)
{
    const FileCheck check = CheckFile(folder);
    switch (check.kind) {
    case FileCheck::Kind::Missing:
        if (mayBeMissing)
            return QString();
        return QStringLiteral("folder '%1' does not exist").arg(folder);
    case FileCheck::Kind::Unreadable:
        return QStringLiteral("folder '%1' cannot be read: %2").arg(folder, check.detail);
    // Neither kind tells whether the path is a folder, so both go on to isDir.
    case FileCheck::Kind::Regular:
    case FileCheck::Kind::NotRegular:
        break;
    }
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("'%1' is not a folder").arg(folder);
    return QString();
}

} // namespace vialwright
