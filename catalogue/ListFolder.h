#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/TextStreams.h"

#include <QList>
#include <QString>

namespace vialwright {

inline constexpr const char* ListFileNames[ListCount] = {
    "Colors.pot", "Odors.pot", "Appearances.pot", "Translucencies.pot", "Types.pot",
};

// Something a load found wrong, for the window or the terminal to tell the user.
struct LoadFinding
{
    QString file; // bare file name, e.g. "Types.pot"
    // 1-based line in the file, counted by line feeds (carriage returns do not count); 0 when
    // the problem is not on one line.
    int line = 0;
    QString problem;
};

struct LoadReport
{
    QList<LoadFinding> findings;
    // Names of the files that did not exist, whose built-in list was used instead.
    QStringList builtInUsed;
    [[nodiscard]] bool clean() const { return findings.isEmpty(); }
};

struct SaveResult
{
    bool ok = false;
    QString error; // the system's reason when ok is false
    // Set when the file replaced was no longer the one last read or written (another program
    // or window changed it): where that version was kept before it was replaced.
    QString changedCopy;
};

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

    // Rewrites "Types.pot" atomically: the old file stays whole unless every byte of the new
    // one was written. Anything but a regular file (or a link to one) in its place is refused
    // and left as it is. When the last load did not read "Types.pot" in full (or could not read
    // it at all), the first save keeps the old file as "Types.pot.bak" first, replacing an
    // older copy; when that copy cannot be made, nothing is written and the reason returned.
    [[nodiscard]] SaveResult SaveTypes(const Catalogue& catalogue);

private:
    QString m_path;
    bool m_backupPending = false;
};

// Reads one attribute list from a stream into list k, as LoadCatalogue does for a file.
// A stream that fails with a readError() leaves the list as it was, and that reason is then
// the one finding about the file; the same holds for ReadTypesList. Exposed for the fuzzer
// and tests.
void ReadAttributeList(Catalogue& catalogue, int list, TextInStream& stream, const QString& file,
                       LoadReport& report);
// Reads "Types.pot" from a stream into list 4 and Weights. Returns whether the file was read
// in full (a true header, nothing left out, no bad or missing weight, no early end).
[[nodiscard]] bool ReadTypesList(Catalogue& catalogue, TextInStream& stream, const QString& file,
                                 LoadReport& report);
// The exact bytes SaveTypes writes.
[[nodiscard]] QByteArray TypesFileBytes(const Catalogue& catalogue);

} // namespace vialwright
