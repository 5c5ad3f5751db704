#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// Files for the tests: the default lists of the source tree, and whole-file reads and writes.
namespace testfiles {

inline const QStringList ListFiles = {"Colors.pot", "Odors.pot", "Appearances.pot",
                                      "Translucencies.pot", "Types.pot"};

inline QString DataFile(const QString& name)
{
    return QStringLiteral(VIALWRIGHT_DATA_DIR "/") + name;
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

[[nodiscard]] inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

[[nodiscard]] inline bool CopyDefaultLists(const QString& folder)
{
    for (const QString& name : ListFiles) {
        if (!QFile::copy(DataFile(name), folder + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

} // namespace testfiles
