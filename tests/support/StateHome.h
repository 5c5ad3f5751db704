#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testfiles {

// The files right inside folder, hidden ones too, as full paths.
inline QStringList FilesIn(const QString& folder)
{
    QStringList paths;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        paths << dir.filePath(name);
    return paths;
}

// A state folder of the tests' own, given to the program through XDG_STATE_HOME (on Windows
// LOCALAPPDATA), so that the recovery copies of failed saves land there and not in the user's.
class StateHome
{
public:
    [[nodiscard]] bool install() const
    {
        const QByteArray path = QFile::encodeName(m_home.path());
        return m_home.isValid() && qputenv("XDG_STATE_HOME", path) && qputenv("LOCALAPPDATA", path);
    }

    // Removes the copies an earlier test kept.
    [[nodiscard]] bool clear() const { return QDir(recoveryFolder()).removeRecursively(); }

    [[nodiscard]] QString recoveryFolder() const
    {
        return m_home.filePath(QStringLiteral("vialwright"));
    }
    [[nodiscard]] QStringList recoveryFiles() const { return FilesIn(recoveryFolder()); }

private:
    QTemporaryDir m_home;
};

} // namespace testfiles
