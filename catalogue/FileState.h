#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>

namespace vialwright {

// What a file held when it was last read or written, so that a save can tell whether another
// program has changed it since. Two states are the same file when they have the same size and
// the same content: a file touched, or saved again with the same bytes, loses nothing when it
// is replaced.
struct FileState
{
    enum class Kind
    {
        Missing, // nothing stands at the path
        Known,   // a regular file, read in full
        Unknown, // anything else: not a regular file, unreadable or too large to read
    };
    Kind kind = Kind::Unknown;
    qint64 size = 0;
    QByteArray digest;

    [[nodiscard]] bool operator==(const FileState&) const = default;
};

[[nodiscard]] FileState StateOfBytes(const QByteArray& bytes);

// Takes the state of a file from its bytes as they are read for something else, so that the
// file is read once.
class FileStateReader
{
public:
    void feed(QByteArrayView bytes);
    // The file has given all of its bytes.
    void finish() { m_finished = true; }
    // Known once the file was read to its end, Unknown before.
    [[nodiscard]] FileState state() const;

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_size = 0;
    bool m_finished = false;
};

// A file as it is now: its state, and for a Known one its bytes.
struct FileNow
{
    FileState state;
    QByteArray bytes;
    QString error; // why an Unknown one could not be read
};

// Reads a regular file of at most ListFileByteLimit bytes in full; anything else is Unknown,
// or Missing when nothing is there.
[[nodiscard]] FileNow ReadFileNow(const QString& path);

} // namespace vialwright
