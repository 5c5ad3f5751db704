#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vialwright {

struct PlannedFile
{
    QString path;
    QByteArray bytes;
};

struct SaveAllFailure
{
    QString path;  // the file that failed
    QString error; // why
    // What could not be put back as it was after the failure; empty when everything was.
    QString notPutBack;
};

// Writes each file through an atomic save, with keepBackups one that keeps the file it
// replaces as path + ".bak". Every target (and backup) is looked at before anything is
// written; when a save fails all the same, the files already written and the backups already
// made are put back as they were, so that the folder holds either all of the new files or none.
Expected<void, SaveAllFailure> SaveAllOrNone(const QList<PlannedFile>& files, bool keepBackups);

} // namespace vialwright
