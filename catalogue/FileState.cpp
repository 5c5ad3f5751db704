#include "catalogue/FileState.h"

#include "catalogue/Catalogue.h"
#include "platform/RegularFile.h"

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
    RegularFile file(path);
    const FileCheck& check = file.check();
    switch (check.kind) {
    case FileCheck::Kind::Missing:
        return {{FileState::Kind::Missing, 0, 0}, QByteArray(), QString()};
    case FileCheck::Kind::NotRegular:
    case FileCheck::Kind::Unreadable:
        return {{}, QByteArray(), check.detail};
    case FileCheck::Kind::Regular:
        break;
    }
    if (check.size > ListFileByteLimit)
        return {{},
                QByteArray(),
                QStringLiteral("it is larger than %1 MiB").arg(ListFileByteLimit / (1024 * 1024))};
    // Read to the end rather than to the size: the file may grow meanwhile, within the limit.
    QByteArray bytes;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got < 0)
            return {{}, QByteArray(), file.errorString()};
        if (got == 0)
            break;
        bytes.append(buffer.constData(), qsizetype(got));
        if (bytes.size() > ListFileByteLimit)
            return {
                {},
                QByteArray(),
                QStringLiteral("it is larger than %1 MiB").arg(ListFileByteLimit / (1024 * 1024))};
    }
    FileState state = StateOfBytes(bytes);
    return {std::move(state), std::move(bytes), QString()};
}

} // namespace vialwright
