// Ends the Windows session for one window as the system does at logoff: WM_QUERYENDSESSION, then
// WM_ENDSESSION. Exits 0 when the window was found and agreed to end, 1 when it refused, 2 when
// no window of that title came within a minute.
//   end_session TITLE
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 2)
        return 2;
    HWND window = nullptr;
    for (int tries = 0; tries < 600 && !window; ++tries) {
        window = ::FindWindowW(nullptr, argv[1]);
        if (!window)
            ::Sleep(100);
    }
    if (!window)
        return 2;
    DWORD_PTR agreed = 0;
    if (!::SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL,
                               60'000, &agreed) ||
        !agreed)
        return 1;
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 60'000,
                          &ignored);
    return 0;
}
