#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vialwright {

// The file beside the list files that tells of an import under way: which files it replaces,
// where the new and the old version of each are, and which of them the folder must end with.
// It is written (whole, under a temporary name first) only once every new file is complete on
// the disk, so that an import a kill cut short can always be finished from it.
inline constexpr const char* ImportJournalName = "vialwright-import.journal";

// A version of a file, told apart by its size and a digest of its bytes; none: no file.
struct FileVersion
{
    qint64 size = 0;
    QByteArray digest;
    [[nodiscard]] bool operator==(const FileVersion&) const = default;
};
[[nodiscard]] FileVersion VersionOfBytes(const QByteArray& bytes);

struct JournalEntry
{
    QString target; // file names in the journal's folder
    QString staged; // the new version before the replacement
    QString aside;  // where the replaced version may go
    std::optional<FileVersion> newVersion;
    std::optional<FileVersion> oldVersion;
};

struct ImportJournal
{
    QString program;
    qint64 process = 0;
    bool forward = true; // the new versions are wanted; false once the import is being undone
    QList<JournalEntry> entries;
};

// Writes the journal into the folder, replacing an older one whole, or gives the reason it
// cannot.
Expected<void> WriteImportJournal(const QString& folder, const ImportJournal& journal);

// Brings every file of the journal to the version it wants (swapping in the one beside it),
// then removes the versions not wanted and the journal, or tells what could not be done; the
// journal then stays, for the next run to try again.
Expected<void> FinishImportJournal(const QString& folder, const ImportJournal& journal);

// What a run found of an import that another left unfinished in the folder.
struct UnfinishedImport
{
    bool found = false;
    QString message; // what was done, or why nothing was
};

// Finishes (or completes undoing) an import whose process is gone; one whose process still
// runs is left to it. Then, with no journal left, removes the leftovers that saves of the
// named files (and their ".bak") left when their process was killed.
[[nodiscard]] UnfinishedImport FinishUnfinishedImport(const QString& folder,
                                                      const QStringList& names);

} // namespace vialwright
