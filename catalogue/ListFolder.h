#pragma once

#include "catalogue/AtomicSave.h"
#include "catalogue/Catalogue.h"
#include "catalogue/FileState.h"
#include "catalogue/LoadReport.h"
#include "catalogue/TypesEncoding.h"
#include "platform/CodePage.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vialwright {

inline constexpr const char* ListFileNames[ListCount] = {
    "Colors.pot", "Odors.pot", "Appearances.pot", "Translucencies.pot", "Types.pot",
};

// How a save of "Types.pot" that did not fail went.
struct TypesSaved
{
    // Set when the file replaced was no longer the one last read or written (another program
    // or window changed it): where that version was kept when it was replaced.
    QString changedCopy;
    // The file held another program's version, and was left as it was, because the types were
    // still those read or written here.
    bool fileLeft = false;
    // Set when the file was written in UTF-8 because its code page cannot hold a name: what
    // to tell the user, once (SavedAsUtf8Notice).
    QString savedAsUtf8;
};
// How a save of "Types.pot" went, or why it failed. A refusal with fileLeft and no reason is a
// save told to refuse (WhenChanged::Refuse) that found another program's version.
using SaveResult = Expected<TypesSaved, SaveRefusal>;

// The five names, in the order above.
[[nodiscard]] QStringList ListFileNameList();

// name inside folder; an empty folder means the current working directory, by bare name.
[[nodiscard]] QString PathInFolder(const QString& folder, const QString& name);

// The folder the five list files live in. The program uses the current working directory;
// tests and the command line name another.
class ListFolder
{
public:
    // An empty path means the current working directory, by bare file name. 8-bit list files
    // are read, and a new "Types.pot" written, in codePage.
    explicit ListFolder(QString path = QString(), CodePage codePage = CodePage());

    [[nodiscard]] QString path() const { return m_path; }
    [[nodiscard]] QString filePath(int list) const;
    [[nodiscard]] const CodePage& codePage() const { return m_codePage; }
    // The encoding "Types.pot" was read in, which the save writes it in; the code page for a
    // file that was not there.
    [[nodiscard]] ListEncoding typesEncoding() const { return m_typesEncoding; }
    // The encoding list k was read in by the last load; the code page for a file not read.
    [[nodiscard]] ListEncoding encodingRead(int list) const { return m_encodings[list]; }
    // The bytes SaveTypes would write for the catalogue's types, in typesEncoding() when it
    // holds every name.
    [[nodiscard]] EncodedTypesFile typesFile(const Catalogue& catalogue) const;

    // Reads the five files into the catalogue, from each list's current count onward. Only
    // regular files of at most ListFileByteLimit bytes are read; only a file that is not
    // there at all is replaced by its built-in list. Loading shows nothing; what it found
    // wrong comes back as data.
    [[nodiscard]] LoadReport LoadCatalogue(Catalogue& catalogue);

    // What a save does with a "Types.pot" that another program changed since it was read
    // here, while the catalogue's types changed too.
    enum class WhenChanged
    {
        KeepItAndReplace, // keep that version in the recovery folder, then replace it
        Refuse,           // write nothing: SaveRefusal::fileLeft, for the caller to ask
    };

    // Rewrites "Types.pot" atomically (see SaveAtomically). When the last load did not read
    // "Types.pot" in full (or could not read it at all), the first save keeps the old file as
    // "Types.pot.bak" first. The version replaced is looked at as it is replaced: when it is
    // no longer the one last read or written here, a catalogue whose types are still those
    // read or written here leaves it as it is (TypesSaved::fileLeft: nothing of this run is
    // lost); otherwise whenChanged says what happens. A version kept goes to the recovery
    // folder (TypesSaved::changedCopy); when that copy cannot be made, the file is left as it
    // was.
    [[nodiscard]] SaveResult SaveTypes(const Catalogue& catalogue,
                                       WhenChanged whenChanged = WhenChanged::KeepItAndReplace);

    // Whether the catalogue's types are still those last read or written here.
    [[nodiscard]] bool typesAsSaved(const Catalogue& catalogue) const;

private:
    [[nodiscard]] ReplacedVerdict judgeReplaced(const FileNow& replaced, const QByteArray& bytes,
                                                bool typesUnchanged, WhenChanged whenChanged);


    QString m_path;
    CodePage m_codePage;
    ListEncoding m_typesEncoding = ListEncoding::CodePage;
    std::array<ListEncoding, ListCount> m_encodings{};
    bool m_backupPending = false;
    // Types.pot as last read or written here; none before the first load or save.
    std::optional<FileState> m_lastState;
    // The bytes of the types as last read or written here, made from the types read only when
    // first asked for: a program that never saves spares encoding them.
    [[nodiscard]] const std::optional<QByteArray>& savedBytes() const;
    mutable std::optional<QByteArray> m_savedBytes;
    mutable std::optional<Catalogue> m_typesRead;
    // A changed Types.pot already kept, and where, so that a save tried again keeps no second
    // copy of it.
    FileState m_keptState;
    QString m_keptCopy;
};

} // namespace vialwright
