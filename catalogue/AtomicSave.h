#pragma once

#include "catalogue/FileState.h"
#include "platform/Expected.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

class QSaveFile;

namespace vialwright {

// The file a save of path replaces: a link's file, not the link, so that the link stays.
[[nodiscard]] QString FileToReplace(const QString& path);

// "<path>.bak": where a save that keeps the old file puts it.
[[nodiscard]] QString BackupPath(const QString& path);

// What a save does with the version it is replacing, told once it sees that version: at the
// replacement itself where the file system can swap two files, just before it where not.
struct ReplacedVerdict
{
    bool putBack = false; // leave that version in the file; the save fails with the reason
    QString reason;
    QString changedCopy; // where that version was kept, for the caller to tell
};
using ReplacedCheck = std::function<ReplacedVerdict(const FileNow& replaced)>;

// Why a checked save wrote nothing.
struct SaveRefusal
{
    QString reason;
    // The check saw another program's version and had it left (or put back) in the file.
    bool fileLeft = false;
};

// Replaces the file at path with the bytes so that it is either its old self or all of the new
// bytes. Anything but a regular file (or a link to one, whose file is replaced and the link
// kept) in its place is refused and left as it is, and so is a file that cannot be written.
// With keepBackup the file as it is now is first kept as path + ".bak", replacing an older
// copy; when that copy cannot be made, nothing is written. The whole new files that saves of
// processes now gone left beside the file are removed first.
Expected<void> SaveAtomically(const QString& path, const QByteArray& bytes, bool keepBackup);

// The same save, whose check sees the version replaced as it is replaced and may have it put
// back. Gives where the check kept that version, if it kept it.
Expected<QString, SaveRefusal> SaveCheckingReplaced(const QString& path, const QByteArray& bytes,
                                                    bool keepBackup, const ReplacedCheck& check);

// Writing through anything but a regular file would feed a pipe, fill a device or create the
// file a dangling link points to, and a rename over it would put a file where the user keeps
// something else: such a target is refused, with the reason; a regular file or none is fine.
Expected<void> UsableSaveTarget(const QString& path);

// Hands over the bytes of a file one piece at a time: false when there are no more, with the
// reason set when that is because reading them failed.
using ChunkSource = std::function<bool(QByteArrayView& chunk, QString& error)>;

// Writes what the source hands over so that the file at path is either its old self or all of
// it: a source that fails leaves the old file, with the source's reason.
Expected<void> WriteAtomically(const QString& path, const ChunkSource& source);

// Writes a whole new file beside target under a temporary name of ours (see SaveNames.h),
// synced to the disk, with the target's permissions; gives its path.
Expected<QString> StageFile(const QString& target, const ChunkSource& source);
Expected<QString> StageBytes(const QString& target, const QByteArray& bytes);

// Opens a save file for writing, unbuffered: every write then reaches the file at once and a
// short one is seen. A buffered write fails only inside commit(), whose flush error this Qt does
// not check, and the cut-off file would replace the whole one.
[[nodiscard]] bool OpenSaveFile(QSaveFile& file);

// Why a QSaveFile call failed, in the system's words where QSaveFile has its own: it refuses
// an existing target that cannot be written with "Existing file ... is not writable", which
// hides whether the file is read-only, on a read-only file system or locked.
[[nodiscard]] QString SaveFileError(const QSaveFile& file);

} // namespace vialwright
