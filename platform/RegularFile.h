#pragma once

#include <QFile>
#include <QString>

namespace vialwright {

// What stands at a path, as far as reading it as a list file goes.
struct FileCheck
{
    enum class Kind
    {
        Regular,
        Missing, // nothing at all at the path: no file, no link
        NotRegular,
        Unreadable,
    };
    Kind kind = Kind::Missing;
    // NotRegular: what stands there instead ("a named pipe"); Unreadable: the system's reason.
    QString detail;
    qint64 size = 0; // Regular only
};

// Looks at the path without reading it. A symbolic link (on Windows, any reparse point) is
// followed; one that leads nowhere or in a circle is Unreadable, never Missing. A device (a
// terminal, a named pipe, "NUL" or "CON" on Windows) and a folder are NotRegular.
[[nodiscard]] FileCheck CheckFile(const QString& path);

// A regular file opened for reading, never a pipe, device or folder. The path is checked
// before opening, the file is opened so that a pipe cannot block, and the opened file is
// checked again, which catches a swap between the two.
class RegularFile
{
public:
    explicit RegularFile(const QString& path);
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    [[nodiscard]] const FileCheck& check() const { return m_check; }
    [[nodiscard]] bool isOpen() const { return m_check.kind == FileCheck::Kind::Regular; }
    // Reads at most maxBytes; 0 at the end, -1 on an error (see errorString()).
    [[nodiscard]] qint64 read(char* data, qint64 maxBytes) { return m_file.read(data, maxBytes); }
    [[nodiscard]] QString errorString() const { return m_file.errorString(); }

private:
    FileCheck m_check;
    QFile m_file;
};

} // namespace vialwright
