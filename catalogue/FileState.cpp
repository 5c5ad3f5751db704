#include "catalogue/FileState.h"

#include "platform/RegularFile.h"

namespace vialwright {

FileState StateOfBytes(const QByteArray& bytes)
{
    return {FileState::Kind::Known, bytes.size(),
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

void FileStateReader::feed(QByteArrayView bytes)
{
    m_hash.addData(bytes);
    m_size += bytes.size();
}

FileState FileStateReader::state() const
{
    if (!m_finished)
        return {};
    return {FileState::Kind::Known, m_size, m_hash.result()};
}

FileNow ReadFileNow(const QString& path)
{
    RegularFile file(path);
    const FileCheck& check = file.check();
    switch (check.kind) {
    case FileCheck::Kind::Missing:
        return {{FileState::Kind::Missing, 0, QByteArray()}, QByteArray(), QString()};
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
