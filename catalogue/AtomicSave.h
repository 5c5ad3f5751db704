#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

class QSaveFile;

namespace vialwright {

// "<path>.bak": where a save that keeps the old file puts it.
[[nodiscard]] QString BackupPath(const QString& path);

// Replaces the file at path with the bytes so that it is either its old self or all of the new
// bytes. Anything but a regular file (or a link to one) in its place is refused and left as it
// is. With keepBackup the file as it is now is first kept as path + ".bak", replacing an older
// copy; when that copy cannot be made, nothing is written. Whole new files that an earlier
// save left beside the file when it was killed at the last moment are removed.
Expected<void> SaveAtomically(const QString& path, const QByteArray& bytes, bool keepBackup);

// Hands over the bytes of a file one piece at a time: false when there are no more, with the
// reason set when that is because reading them failed.
using ChunkSource = std::function<bool(QByteArrayView& chunk, QString& error)>;

// Writes what the source hands over so that the file at path is either its old self or all of
// it: a source that fails leaves the old file, with the source's reason.
Expected<void> WriteAtomically(const QString& path, const ChunkSource& source);

// Opens a save file for writing, unbuffered: every write then reaches the file at once and a
// short one is seen. A buffered write fails only inside commit(), whose flush error this Qt does
// not check, and the cut-off file would replace the whole one.
[[nodiscard]] bool OpenSaveFile(QSaveFile& file);

// Why a QSaveFile call failed, in the system's words where QSaveFile has its own: it refuses
// an existing target that cannot be written with "Existing file ... is not writable", which
// hides whether the file is read-only, on a read-only file system or locked.
[[nodiscard]] QString SaveFileError(const QSaveFile& file);

} // namespace vialwright
