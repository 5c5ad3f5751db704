/*
 * Opens the process by id, checks that it has not ended, then compares its image name without
 * regard to case.
 */
#include "platform/ProcessRunning.h"

#include <QFileInfo>

#include <iterator>

#include <windows.h>

namespace vialwright {

bool ProcessRunning(qint64 pid, const QString& program)
{
    if (pid <= 0 || pid > qint64(MAXDWORD))
        return false;
    HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, DWORD(pid));
    // Access denied means a process is there but closed to us, so it counts as running.
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    // An ended process can still be opened while others hold handles to it; its handle is then
    // signalled, and the wait does not time out.
    bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    wchar_t image[MAX_PATH * 2];
    DWORD size = DWORD(std::size(image));
    if (running && ::QueryFullProcessImageNameW(process, 0, image, &size)) {
        const QString name =
            QFileInfo(QString::fromWCharArray(image, int(size))).completeBaseName();
        running = name.compare(program, Qt::CaseInsensitive) == 0;
    }
    ::CloseHandle(process);
    return running;
}

} // namespace vialwright
