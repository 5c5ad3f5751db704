#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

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
    // A request to stop came, and the files were put back as they were.
    bool stopped = false;
};

// Asked between the steps: true when the program has been asked to end.
using StopRequested = std::function<bool()>;

// Writes the files, all in one folder, with keepBackups keeping each file replaced as
// path + ".bak". Every target (and backup) is looked at before anything is written, and every
// new file is complete on the disk before the first is replaced. When a replacement fails, or
// a stop is requested before the last is done, the files already replaced and the backups
// already made are put back as they were, so that the folder holds either all of the new
// files or none. With a journal, a run killed on the way leaves the journal of
// ImportJournal.h, from which the next run finishes it.
Expected<void, SaveAllFailure> SaveAllOrNone(const QList<PlannedFile>& files, bool keepBackups,
                                             bool withJournal = false,
                                             const StopRequested& stopRequested = {});

} // namespace vialwright
