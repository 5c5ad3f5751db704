#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

class QSaveFile;

namespace vialwright {

struct SaveResult
{
    bool ok = false;
    QString error; // the system's reason when ok is false
    // Set when the file replaced was no longer the one last read or written (another program
    // or window changed it): where that version was kept before it was replaced.
    QString changedCopy;
};

// Replaces the file at path with the bytes so that it is either its old self or all of the new
// bytes. Anything but a regular file (or a link to one) in its place is refused and left as it
// is. With keepBackup the file as it is now is first kept as path + ".bak", replacing an older
// copy; when that copy cannot be made, nothing is written. Whole new files that an earlier
// save left beside the file when it was killed at the last moment are removed.
[[nodiscard]] SaveResult SaveAtomically(const QString& path, const QByteArray& bytes,
                                        bool keepBackup);

// Hands over the bytes of a file one piece at a time: false when there are no more, with the
// reason set when that is because reading them failed.
using ChunkSource = std::function<bool(QByteArrayView& chunk, QString& error)>;

// Writes what the source hands over so that the file at path is either its old self or all of
// it: a source that fails leaves the old file, with the source's reason.
[[nodiscard]] SaveResult WriteAtomically(const QString& path, const ChunkSource& source);

// Why a QSaveFile call failed, in the system's words where QSaveFile has its own: it refuses
// an existing target that cannot be written with "Existing file ... is not writable", which
// hides whether the file is read-only, on a read-only file system or locked.
[[nodiscard]] QString SaveFileError(const QSaveFile& file);

} // namespace vialwright
