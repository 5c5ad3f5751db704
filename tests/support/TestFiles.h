#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// Files for the tests: the default lists of the source tree, and whole-file reads and writes.
namespace testfiles {

inline const QStringList ListFiles = {"Colors.pot", "Odors.pot", "Appearances.pot",
                                      "Translucencies.pot", "Types.pot"};

inline const QByteArray TypesHeader = QByteArrayLiteral("Name\xB7\tWeight\xB7\r\n");

// One entry of a list file as the program writes it: spaces as middle dots, a closing middle
// dot and a line end. Spelled out here rather than taken from the codec the tests check.
inline QByteArray ListEntry(QByteArray text)
{
    return text.replace(' ', '\xB7') + "\xB7\r\n";
}

// "Types.pot" as it must be written: the header, then each name encoded with a closing middle
// dot, a tab, the weight and a line end.
inline QByteArray TypesFile(const QByteArrayList& names, const QList<qint32>& weights)
{
    QByteArray bytes = TypesHeader;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QByteArray name = names[i];
        bytes += name.replace(' ', '\xB7') + "\xB7\t" + QByteArray::number(weights[i]) + "\r\n";
    }
    return bytes;
}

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

// The names of the files right inside folder, hidden ones too.
[[nodiscard]] inline QStringList FileNamesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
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
