// Starts a program on a console of its own and sends it Ctrl+C or Ctrl+Break once it runs, as a
// user at the console would; prints the program's exit code.
//   console_break c|break PROGRAM [ARGUMENTS]
// Exits 0 when the program ended within ten seconds of the event, 2 when nothing could be set up.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// This program shares the console, and so receives the event too: it stays to tell the end.
BOOL WINAPI Stay(DWORD)
{
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 3)
        return 2;
    const bool interrupt = std::wstring(argv[1]) == L"c";
    std::wstring command;
    for (int i = 2; i < argc; ++i)
        command += (i > 2 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
    ::FreeConsole();
    if (!::AllocConsole() || !::SetConsoleCtrlHandler(Stay, TRUE))
        return 2;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // Ctrl+Break goes to a process group; Ctrl+C to everyone on the console.
    const DWORD flags = interrupt ? 0 : CREATE_NEW_PROCESS_GROUP;
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, flags, nullptr,
                          nullptr, &startup, &process))
        return 2;
    ::Sleep(1000);
    if (!::GenerateConsoleCtrlEvent(interrupt ? CTRL_C_EVENT : CTRL_BREAK_EVENT,
                                    interrupt ? 0 : process.dwProcessId)) {
        ::TerminateProcess(process.hProcess, 1);
        return 2;
    }
    if (::WaitForSingleObject(process.hProcess, 10'000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.hProcess, 1);
        std::printf("still running\n");
        return 1;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    std::printf("%lu\n", code);
    return 0;
}
