#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vialwright {

// Where the potion types go when "Types.pot" cannot be written as the program ends: a file of
// their own in the user's state folder, so that the edits are not lost without a trace.
struct RecoveryFailure
{
    QString path;   // the file that could not be written
    QString reason; // the system's
};
// The file written, or why it could not be.
using RecoveryCopy = Expected<QString, RecoveryFailure>;

// The file written, or the one that could not be.
[[nodiscard]] QString PathOf(const RecoveryCopy& copy);

// "<state home>/vialwright": XDG_STATE_HOME when it is an absolute path, else
// "<home>/.local/state", as the freedesktop base directories have it.
[[nodiscard]] QString RecoveryFolder(const QString& stateHome, const QString& home);
// The folder for this user on this system, from the environment: the above on Linux,
// "%LOCALAPPDATA%\vialwright" on Windows.
[[nodiscard]] QString RecoveryFolder();

// "Types-20261222-081502.pot" for the first attempt at that second, "Types-20261222-081502-2.pot"
// for the second, and so on.
[[nodiscard]] QString RecoveryFileName(const QDateTime& when, int attempt = 1);

// Writes the bytes to a new file in the folder, named after the time, creating the folder
// (for the owner only) as needed. An existing file is never written over: a name that is taken
// is passed over for the next. A file that cannot be written in full is removed again.
RecoveryCopy WriteRecoveryFile(const QByteArray& bytes, const QString& folder,
                               const QDateTime& now);

// What the program prints on standard error when no one can be asked: the reason the save
// failed, and where the types are kept or why they could not be.
[[nodiscard]] QString UnsavedTypesMessage(const QString& saveError, const RecoveryCopy& kept);

} // namespace vialwright
