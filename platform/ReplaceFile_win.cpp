#include "platform/ReplaceFile.h"

#include <QDir>
#include <QFile>

#include <string>

#include <windows.h>

namespace vialwright {

namespace {

[[nodiscard]] std::wstring NativePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

[[nodiscard]] bool NotSupported(DWORD error)
{
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_INVALID_PARAMETER;
}

constexpr int MaxTries = 100;

} // namespace

Expected<Replacement> SwapIn(const QString& newPath, const QString& target,
                             const QString& asidePath)
{
    const std::wstring from = NativePath(newPath);
    const std::wstring to = NativePath(target);
    const std::wstring aside = NativePath(asidePath);
    for (int attempt = 0; attempt < MaxTries; ++attempt) {
        // The file replaced goes to the backup name in the same step, and the new file takes
        // over the target's attributes and security.
        if (::ReplaceFileW(to.c_str(), from.c_str(), aside.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                           nullptr, nullptr))
            return Replacement{Replacement::Outcome::Swapped, asidePath};
        DWORD error = ::GetLastError();
        // The replaced file was moved to the backup name but the new one could not follow:
        // the old one goes back, so that the target is not left empty.
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            ::MoveFileExW(aside.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
            return Unexpected{qt_error_string(int(error))};
        }
        if (error == ERROR_FILE_NOT_FOUND && QFile::exists(newPath)) {
            // Without MOVEFILE_REPLACE_EXISTING a file that appears meanwhile is not replaced.
            if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
                return Replacement{Replacement::Outcome::Created, QString()};
            error = ::GetLastError();
            if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
                continue;
        }
        if (NotSupported(error))
            return Replacement{Replacement::Outcome::Unsupported, QString()};
        return Unexpected{qt_error_string(int(error))};
    }
    return Unexpected{QStringLiteral("another program keeps making and removing the file")};
}

Expected<void> RenameOver(const QString& from, const QString& to)
{
    if (::MoveFileExW(NativePath(from).c_str(), NativePath(to).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return Unexpected{qt_error_string(int(::GetLastError()))};
}

} // namespace vialwright
