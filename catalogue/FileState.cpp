/*
 * Reduces a file's content to a size and a chained hash. Bytes pass through feed() in pieces,
 * finish() hashes the remainder, and only then does state() give a Known result; ReadFileNow does
 * this for a whole file at once.
 */
#include "catalogue/FileState.h"

#include "catalogue/WholeFile.h"

#include <QHashFunctions>

#include <algorithm>

namespace vialwright {

namespace {

constexpr qsizetype HashBlockBytes = 64 * 1024;

} // namespace

FileState StateOfBytes(const QByteArray& bytes)
{
    FileStateReader reader;
    reader.feed(bytes);
    reader.finish();
    return reader.state();
}

void FileStateReader::hashBlock(const char* bytes, qsizetype size)
{
    m_hash = qHashBits(bytes, size_t(size), m_hash);
}

void FileStateReader::feed(QByteArrayView bytes)
{
    m_size += bytes.size();
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    // Between calls m_block holds less than one block, and it must be filled first to keep the
    // block boundaries. Pieces of 100 and 40 KiB hash as 64, 64 and 12, just as 140 KiB at once
    // does.
    if (!m_block.isEmpty()) {
        const qsizetype taken = std::min(left, HashBlockBytes - m_block.size());
        m_block.append(p, taken);
        p += taken;
        left -= taken;
        if (m_block.size() < HashBlockBytes)
            return;
        hashBlock(m_block.constData(), m_block.size());
        m_block.resize(0);
    }
    for (; left >= HashBlockBytes; p += HashBlockBytes, left -= HashBlockBytes)
        hashBlock(p, HashBlockBytes);
    m_block.append(p, left);
}

void FileStateReader::finish()
{
    if (m_finished)
        return;
    // The short last block; an empty file has none and keeps hash 0.
    if (!m_block.isEmpty())
        hashBlock(m_block.constData(), m_block.size());
    m_block.clear();
    m_finished = true;
}

FileState FileStateReader::state() const
{
    if (!m_finished)
        return {};
    return {FileState::Kind::Known, m_size, m_hash};
}

FileNow ReadFileNow(const QString& path)
{
    Expected<WholeFile> whole = ReadWholeFile(path);
    if (!whole)
        return {{}, QByteArray(), whole.error()};
    if (whole->missing)
        return {{FileState::Kind::Missing, 0, 0}, QByteArray(), QString()};
    // Taken before the next line moves the bytes out.
    FileState state = StateOfBytes(whole->bytes);
    return {std::move(state), std::move(whole.value().bytes), QString()};
}

} // namespace vialwright
