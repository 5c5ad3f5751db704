// Starts a program on a console of its own, waits for it, and prints what the console then shows
// as UTF-8, a line for each line of the console with the spaces after it cut off.
//   console_capture PROGRAM [ARGUMENTS]
// Exits with the program's exit code, or 200 when no console could be had.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int NoConsole = 200;

// So wide that no message of a test wraps.
constexpr SHORT Columns = 1000;
constexpr SHORT Rows = 50;

[[nodiscard]] std::string Utf8(const std::wstring& text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), utf8.data(), size, nullptr,
                          nullptr);
    return utf8;
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 2)
        return NoConsole;
    std::wstring command;
    for (int i = 1; i < argc; ++i)
        command += (i > 1 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
    // What this program prints goes where it was started from, not to the new console.
    const HANDLE report = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::FreeConsole();
    if (!::AllocConsole())
        return NoConsole;
    const HANDLE screen =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    if (screen == INVALID_HANDLE_VALUE || !::GetConsoleMode(screen, &mode) ||
        !::SetConsoleScreenBufferSize(screen, COORD{Columns, Rows}))
        return NoConsole;
    // The program's standard streams are this console's, as for one started at a prompt.
    ::SetStdHandle(STD_OUTPUT_HANDLE, screen);
    ::SetStdHandle(STD_ERROR_HANDLE, screen);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
        return NoConsole;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);

    std::string shown;
    std::vector<wchar_t> row(static_cast<size_t>(Columns));
    for (SHORT y = 0; y < Rows; ++y) {
        DWORD read = 0;
        if (!::ReadConsoleOutputCharacterW(screen, row.data(), DWORD(Columns), COORD{0, y}, &read))
            return NoConsole;
        std::wstring line(row.data(), read);
        line.erase(line.find_last_not_of(L' ') + 1);
        if (!line.empty())
            shown += Utf8(line) + '\n';
    }
    DWORD written = 0;
    ::WriteFile(report, shown.data(), DWORD(shown.size()), &written, nullptr);
    return int(code);
}
