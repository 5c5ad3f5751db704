#pragma once

#include "catalogue/AtomicSave.h"
#include "catalogue/Catalogue.h"
#include "catalogue/FileState.h"
#include "catalogue/LoadReport.h"

#include <QString>

#include <optional>

namespace vialwright {

inline constexpr const char* ListFileNames[ListCount] = {
    "Colors.pot", "Odors.pot", "Appearances.pot", "Translucencies.pot", "Types.pot",
};

// How a save of "Types.pot" went.
struct SaveResult
{
    bool ok = false;
    QString error; // the system's reason when ok is false
    // Set when the file replaced was no longer the one last read or written (another program
    // or window changed it): where that version was kept before it was replaced.
    QString changedCopy;
};

// name inside folder; an empty folder means the current working directory, by bare name.
[[nodiscard]] QString PathInFolder(const QString& folder, const QString& name);

// The folder the five list files live in. The program uses the current working directory;
// tests and the command line name another.
class ListFolder
{
public:
    // An empty path means the current working directory, by bare file name.
    explicit ListFolder(QString path = QString());

    [[nodiscard]] QString path() const { return m_path; }
    [[nodiscard]] QString filePath(int list) const;

    // Reads the five files into the catalogue, from each list's current count onward. Only
    // regular files of at most ListFileByteLimit bytes are read; only a file that is not
    // there at all is replaced by its built-in list. Loading shows nothing; what it found
    // wrong comes back as data.
    [[nodiscard]] LoadReport LoadCatalogue(Catalogue& catalogue);

    // Rewrites "Types.pot" atomically (see SaveAtomically). When the last load did not read
    // "Types.pot" in full (or could not read it at all), the first save keeps the old file as
    // "Types.pot.bak" first. When the file is no longer the one last read or written here,
    // that version is first kept in the recovery folder (SaveResult::changedCopy); when that
    // copy cannot be made, nothing is written.
    [[nodiscard]] SaveResult SaveTypes(const Catalogue& catalogue);

private:
    [[nodiscard]] QString keepChangedTypes(const QString& path, const QByteArray& bytes,
                                           QString& copy);

    QString m_path;
    bool m_backupPending = false;
    // Types.pot as last read or written here; none before the first load or save.
    std::optional<FileState> m_lastState;
    // A changed Types.pot already kept, and where, so that a save tried again keeps no second
    // copy of it.
    FileState m_keptState;
    QString m_keptCopy;
};

} // namespace vialwright
