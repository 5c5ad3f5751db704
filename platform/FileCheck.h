#pragma once

#include <QString>

#include <utility>

namespace vialwright {

// What stands at a path, and the words for it; a caller adds only what follows for it
// ("; its list stays empty", ", so it was not written").
struct FileCheck
{
    enum class Kind
    {
        Missing, // nothing at all at the path: no file, no link
        Regular,
        Folder,
        NamedPipe,
        CharacterDevice,
        BlockDevice,
        Socket,
        Other, // something the system has no common name for
        Unreadable,
    };
    Kind kind = Kind::Missing;
    QString reason;  // Unreadable only: the system's reason
    qint64 size = 0; // Regular only

    // What cannot be looked at or read, for the system's reason.
    [[nodiscard]] static FileCheck unreadable(QString why)
    {
        return {Kind::Unreadable, std::move(why), 0};
    }

    [[nodiscard]] bool isRegular() const { return kind == Kind::Regular; }
    [[nodiscard]] bool isMissing() const { return kind == Kind::Missing; }
    [[nodiscard]] bool isUnreadable() const { return kind == Kind::Unreadable; }
    // Something is there, and it is no regular file.
    [[nodiscard]] bool isNotRegular() const
    {
        return !isRegular() && !isMissing() && !isUnreadable();
    }
    // "is not a regular file (a named pipe)", "cannot be read (Permission denied)",
    // "is a regular file" or "does not exist": the path's name goes before it.
    [[nodiscard]] QString description() const;
};

// "a named pipe", "a folder", "a regular file"; "not a file" for Other.
[[nodiscard]] QString KindName(FileCheck::Kind kind);

// Looks at the path without reading it. A symbolic link (on Windows, any reparse point) is
// followed; one that leads nowhere or in a circle is Unreadable, never Missing. A device (a
// terminal, a named pipe, "NUL" or "CON" on Windows) and a folder are not regular.
[[nodiscard]] FileCheck CheckFile(const QString& path);

} // namespace vialwright
