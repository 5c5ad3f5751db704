#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
    // A hash of the content, compared only within one run of the program: it tells an edit
    // apart from the file as it was, and need not stand against anyone forging a collision.
    size_t contentHash = 0;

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
    void finish();
    // Known once the file was read to its end, Unknown before.
    [[nodiscard]] FileState state() const;

private:
    void hashBlock(const char* bytes, qsizetype size);

    // Hashed in blocks of a fixed size, so that the state does not depend on how the bytes
    // came in: as a whole, or in pieces of whatever size the reader had.
    QByteArray m_block;
    size_t m_hash = 0;
    qint64 m_size = 0;
    bool m_finished = false;
};

// A file as it is now: its state, and for a Known one its bytes.
struct FileNow
{
    FileState state;
    QByteArray bytes;
    QString error; // why an Unknown one could not be read, e.g. "is not a regular file (a folder)"
};

// Reads a regular file of at most ListFileByteLimit bytes in full; anything else is Unknown,
// or Missing when nothing is there.
[[nodiscard]] FileNow ReadFileNow(const QString& path);

} // namespace vialwright
