#pragma once

#include "platform/Expected.h"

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
};

// The file, or why it could not be read.
Expected<WholeFile> ReadWholeFile(const QString& path);

} // namespace vialwright
