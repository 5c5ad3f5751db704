#include "platform/RegularFile.h"

#include <QDir>

#include <string>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace vialwright {

namespace {

using Kind = FileCheck::Kind;

[[nodiscard]] std::wstring NativePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// What the handle leads to, once every reparse point on the way has been followed.
[[nodiscard]] FileCheck FromHandle(HANDLE handle)
{
    switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_CHAR:
        return {Kind::CharacterDevice, QString(), 0};
    case FILE_TYPE_PIPE:
        return {Kind::NamedPipe, QString(), 0};
    default:
        return {Kind::Other, QString(), 0};
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(handle, &info))
        return FileCheck::unreadable(qt_error_string(int(::GetLastError())));
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return {Kind::Folder, QString(), 0};
    const qint64 size = (qint64(info.nFileSizeHigh) << 32) | qint64(info.nFileSizeLow);
    return {Kind::Regular, QString(), size};
}

// Opens what stands at the path, following reparse points; a folder is opened too, so that it
// can be told apart. Nothing is created, and no access beyond `access` is asked for.
[[nodiscard]] HANDLE OpenExisting(const std::wstring& native, DWORD access)
{
    return ::CreateFileW(native.c_str(), access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

[[nodiscard]] bool IsNotFound(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Why nothing could be opened at the path, or nothing at all when nothing is there. A reparse
// point that leads nowhere is no first start: a save would create its target somewhere else.
[[nodiscard]] FileCheck NotOpened(const std::wstring& native, DWORD error)
{
    if (!IsNotFound(error))
        return FileCheck::unreadable(qt_error_string(int(error)));
    // A directory search finds the name itself, not where a reparse point leads.
    WIN32_FIND_DATAW found = {};
    const HANDLE search = ::FindFirstFileExW(native.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return {};
    ::FindClose(search);
    return FileCheck::unreadable(
        QStringLiteral("a symbolic link to nothing: %1").arg(qt_error_string(int(error))));
}

} // namespace

FileCheck CheckFile(const QString& path)
{
    const std::wstring native = NativePath(path);
    const HANDLE handle = OpenExisting(native, 0);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // Some devices ("CON") cannot be opened without asking for reading or writing.
        if (error == ERROR_INVALID_PARAMETER || error == ERROR_ACCESS_DENIED) {
            const HANDLE device = OpenExisting(native, GENERIC_READ);
            if (device != INVALID_HANDLE_VALUE) {
                const FileCheck check = FromHandle(device);
                ::CloseHandle(device);
                return check;
            }
        }
        return NotOpened(native, error);
    }
    const FileCheck check = FromHandle(handle);
    ::CloseHandle(handle);
    return check;
}

RegularFile::RegularFile(const QString& path)
{
    m_check = CheckFile(path);
    if (!m_check.isRegular())
        return;
    // The opened file is checked again, since the path may lead elsewhere by now.
    const std::wstring native = NativePath(path);
    const HANDLE handle = OpenExisting(native, GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE) {
        m_check = NotOpened(native, ::GetLastError());
        if (m_check.isMissing())
            m_check = FileCheck::unreadable(qt_error_string(ERROR_FILE_NOT_FOUND));
        return;
    }
    m_check = FromHandle(handle);
    if (!m_check.isRegular()) {
        ::CloseHandle(handle);
        return;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        m_check = FileCheck::unreadable(qt_error_string(int(::GetLastError())));
        ::CloseHandle(handle);
        return;
    }
    if (!m_file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle)) {
        m_check = FileCheck::unreadable(m_file.errorString());
        _close(fd);
    }
}

} // namespace vialwright
