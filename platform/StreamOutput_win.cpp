/*
 * Sends bytes to a Windows handle by one of two ways, chosen by m_terminal: a console gets decoded
 * UTF-16 through WriteConsoleW, anything else gets the bytes unchanged through WriteFile. The
 * constructor borrows a standard handle, while open() puts an owned one in its place and sets
 * m_terminal anew. Only an owned handle is closed, by close(), the destructor or a later
 * successful open().
 */
#include "platform/StreamOutput.h"

#include "platform/FileCheck.h"

#include <QDir>
#include <QStringDecoder>

#include <string>

#include <windows.h>

namespace vialwright {

namespace {

[[nodiscard]] HANDLE Handle(StandardStream stream)
{
    return ::GetStdHandle(stream == StandardStream::Error   ? STD_ERROR_HANDLE
                          : stream == StandardStream::Input ? STD_INPUT_HANDLE
                                                            : STD_OUTPUT_HANDLE);
}

[[nodiscard]] bool IsConsole(HANDLE handle)
{
    DWORD mode = 0;
    // GetConsoleMode succeeds for console handles alone, which tells a console from other
    // character devices such as NUL.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

[[nodiscard]] QString SystemReason()
{
    return qt_error_string(int(::GetLastError()));
}

[[nodiscard]] HANDLE AsHandle(qintptr handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

struct StreamOutput::SystemState
{
    // A console takes characters: a UTF-8 sequence split between two writes is held back here.
    QStringDecoder decoder{QStringDecoder::Utf8};
};

bool IsTerminal(StandardStream stream)
{
    return IsConsole(Handle(stream));
}

StreamOutput::StreamOutput(StandardStream stream)
    : m_handle(reinterpret_cast<qintptr>(Handle(stream))), m_terminal(IsTerminal(stream))
{
}

StreamOutput::~StreamOutput()
{
    if (m_owned)
        ::CloseHandle(AsHandle(m_handle));
}

bool StreamOutput::open(const QString& path)
{
    const FileCheck target = CheckFile(path);
    // A missing or unreadable target passes here, so that CreateFileW below gives the system's own
    // reason.
    if (target.kind == FileCheck::Kind::Regular || target.kind == FileCheck::Kind::Folder)
        return fail(QStringLiteral("it is %1").arg(KindName(target.kind)));
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    const HANDLE handle =
        ::CreateFileW(native.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return fail(SystemReason());
    // What the open reached is checked again, since the path may lead elsewhere by now.
    const DWORD type = ::GetFileType(handle);
    if (type != FILE_TYPE_CHAR && type != FILE_TYPE_PIPE) {
        ::CloseHandle(handle);
        return fail(QStringLiteral("it changed while it was opened"));
    }
    // Nothing can fail from here on, so the old handle is let go only once its successor is
    // accepted.
    if (m_owned)
        ::CloseHandle(AsHandle(m_handle));
    m_handle = reinterpret_cast<qintptr>(handle);
    m_owned = true;
    m_terminal = IsConsole(handle);
    return true;
}

bool StreamOutput::write(QByteArrayView bytes)
{
    const HANDLE handle = AsHandle(m_handle);
    // A program without standard streams gets a null handle, and close() leaves -1, which is
    // INVALID_HANDLE_VALUE; both end here.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return fail(QStringLiteral("the stream is closed"));
    if (m_terminal) {
        if (!m_system)
            m_system = std::make_unique<SystemState>();
        // If the two bytes C3 A9 arrive in separate writes, the first decodes to no text and
        // returns true, and the second yields the whole character.
        const QString text = m_system->decoder.decode(bytes);
        // wchar_t is 16 bits wide on Windows, like QString's units, so the text is passed without
        // a copy; p points into text, which must outlive the loop.
        const auto* p = reinterpret_cast<const wchar_t*>(text.utf16());
        for (qsizetype left = text.size(); left > 0;) {
            DWORD written = 0;
            // Each call offers at most 16384 units: 40000 go out as 16384, 16384 and 7232 when
            // every call takes all it is offered.
            if (!::WriteConsoleW(handle, p, DWORD(qMin<qsizetype>(left, 16 << 10)), &written,
                                 nullptr) ||
                written == 0)
                return fail(SystemReason());
            p += written;
            left -= qsizetype(written);
        }
        return true;
    }
    const char* p = bytes.data();
    for (qsizetype left = bytes.size(); left > 0;) {
        DWORD written = 0;
        // The cap keeps the 64-bit length within a DWORD; uncapped, exactly 4 GiB would turn into
        // a length of 0.
        if (!::WriteFile(handle, p, DWORD(qMin<qsizetype>(left, 1 << 30)), &written, nullptr))
            return fail(SystemReason());
        p += written;
        left -= qsizetype(written);
    }
    return true;
}

bool StreamOutput::close()
{
    if (!m_owned)
        return true;
    // Cleared first, so the destructor does not close the handle a second time, whatever
    // CloseHandle reports.
    m_owned = false;
    const HANDLE handle = AsHandle(std::exchange(m_handle, -1));
    return ::CloseHandle(handle) || fail(SystemReason());
}

} // namespace vialwright
