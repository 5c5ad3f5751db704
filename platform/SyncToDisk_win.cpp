#include "platform/SyncToDisk.h"

#include <QDir>

#include <io.h>
#include <windows.h>

#include <string>

namespace vialwright {

Expected<void> SyncToDisk(QFileDevice& file)
{
    // A file opened by name has no C runtime descriptor; it is then opened once more, and the
    // system flushes what any handle of it has written.
    const int fd = file.handle();
    HANDLE handle = fd >= 0 ? reinterpret_cast<HANDLE>(_get_osfhandle(fd)) : INVALID_HANDLE_VALUE;
    bool own = false;
    if (handle == INVALID_HANDLE_VALUE) {
        const std::wstring native = QDir::toNativeSeparators(file.fileName()).toStdWString();
        handle = ::CreateFileW(native.c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return Unexpected{qt_error_string(int(::GetLastError()))};
        own = true;
    }
    const bool flushed = ::FlushFileBuffers(handle);
    const DWORD error = ::GetLastError();
    if (own)
        ::CloseHandle(handle);
    if (!flushed)
        return Unexpected{qt_error_string(int(error))};
    return {};
}

} // namespace vialwright
