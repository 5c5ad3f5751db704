#include "platform/FileIdentity.h"

#include <QDir>

#include <windows.h>

namespace vialwright {

std::optional<FileIdentity> IdentifyFile(const QString& path)
{
    // No access asked for: only the file's information is read, and a file open elsewhere
    // without sharing can still be looked at. Reparse points are followed.
    HANDLE handle = ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool known = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return FileIdentity{quint64(info.dwVolumeSerialNumber),
                        (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

Qt::CaseSensitivity FileNameCase()
{
    return Qt::CaseInsensitive;
}

} // namespace vialwright
