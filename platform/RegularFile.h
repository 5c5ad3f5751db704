#pragma once

#include "platform/FileCheck.h"

#include <QFile>
#include <QString>

namespace vialwright {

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
    [[nodiscard]] bool isOpen() const { return m_check.isRegular(); }
    // Reads at most maxBytes; 0 at the end, -1 on an error (see errorString()).
    [[nodiscard]] qint64 read(char* data, qint64 maxBytes) { return m_file.read(data, maxBytes); }
    [[nodiscard]] QString errorString() const { return m_file.errorString(); }

private:
    FileCheck m_check;
    QFile m_file;
};

} // namespace vialwright
