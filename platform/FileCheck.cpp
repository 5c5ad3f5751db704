/*
 * Turns the outcome of a file check into words for messages. FileCheck::description words the
 * missing, unreadable and regular cases itself and takes the name of the kind from KindName for
 * the rest.
 */
#include "platform/FileCheck.h"

namespace vialwright {

// What both systems' checks share.

QString KindName(FileCheck::Kind kind)
{
    // There is no default label, so a compiler that warns about unhandled enumerators will point
    // here when a kind is added.
    switch (kind) {
    case FileCheck::Kind::Regular:
        return QStringLiteral("a regular file");
    case FileCheck::Kind::Folder:
        return QStringLiteral("a folder");
    case FileCheck::Kind::NamedPipe:
        return QStringLiteral("a named pipe");
    case FileCheck::Kind::CharacterDevice:
        return QStringLiteral("a character device");
    case FileCheck::Kind::BlockDevice:
        return QStringLiteral("a block device");
    case FileCheck::Kind::Socket:
        return QStringLiteral("a socket");
    case FileCheck::Kind::Missing:
    case FileCheck::Kind::Other:
    case FileCheck::Kind::Unreadable:
        // Missing and Unreadable are answered earlier in description, so of these three only Other
        // reaches this point from there.
        break;
    }
    return QStringLiteral("not a file");
}

QString FileCheck::description() const
{
    if (isMissing())
        return QStringLiteral("does not exist");
    if (isUnreadable())
        return QStringLiteral("cannot be read (%1)").arg(reason);
    if (isRegular())
        return QStringLiteral("is a regular file");
    return QStringLiteral("is not a regular file (%1)").arg(KindName(kind));
}

} // namespace vialwright
