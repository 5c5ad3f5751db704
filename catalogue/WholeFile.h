#pragma once

#include <QByteArray>
#include <QString>

namespace vialwright {

// A file read whole: the converter's text files and the list files it may have to put back,
// and a Types.pot to compare before a save. Only a regular file of at most ListFileByteLimit
// bytes is read.
struct WholeFile
{
    bool missing = false; // nothing at all at the path
    QByteArray bytes;
    QString error; // why the file could not be read; empty when it was, or is missing
    [[nodiscard]] bool read() const { return !missing && error.isEmpty(); }
};

[[nodiscard]] WholeFile ReadWholeFile(const QString& path);

} // namespace vialwright
