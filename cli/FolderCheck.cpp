/*
 * Turns what CheckFile() finds at a path into success or a one-line reason for the user.
 */
#include "cli/FolderCheck.h"

#include "cli/ProgramMessages.h"
#include "platform/FileCheck.h"

namespace vialwright {

Expected<void> FolderUsable(const QString& folder, bool mayBeMissing)
{
    const FileCheck check = CheckFile(folder);
    // mayBeMissing excuses absence alone: whatever else is no folder is still refused below.
    if (check.kind == FileCheck::Kind::Folder || (check.isMissing() && mayBeMissing))
        return {};
    if (check.isMissing() || check.isUnreadable())
        return Unexpected{
            QStringLiteral("folder '%1' %2").arg(ShownPath(folder), check.description())};
    return Unexpected{QStringLiteral("'%1' is not a folder").arg(ShownPath(folder))};
}

} // namespace vialwright
