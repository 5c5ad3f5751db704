/*
 * Writes raw bytes to a descriptor that is either borrowed from the process or opened here, with
 * m_owned telling the two apart. The constructor borrows a standard stream, open() replaces it
 * with a pipe or character device, and write() sends to whichever m_handle names at the time.
 * close() and the destructor leave a borrowed descriptor alone. Failures go through fail(), which
 * keeps the reason for errorString().
 */
#include "platform/StreamOutput.h"

#include "platform/FileKind_unix_p.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vialwright {

namespace {

[[nodiscard]] int Descriptor(StandardStream stream)
{
    return stream == StandardStream::Error   ? STDERR_FILENO
           : stream == StandardStream::Input ? STDIN_FILENO
                                             : STDOUT_FILENO;
}

[[nodiscard]] bool IsStream(FileCheck::Kind kind)
{
    return kind == FileCheck::Kind::NamedPipe || kind == FileCheck::Kind::CharacterDevice;
}

[[nodiscard]] QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// Bytes go out as they are: nothing to keep.
struct StreamOutput::SystemState
{
};

bool IsTerminal(StandardStream stream)
{
    return ::isatty(Descriptor(stream)) == 1;
}

StreamOutput::StreamOutput(StandardStream stream)
    : m_handle(Descriptor(stream)), m_terminal(IsTerminal(stream))
{
}

StreamOutput::~StreamOutput()
{
    if (m_owned)
        ::close(int(m_handle));
}

bool StreamOutput::open(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // What cannot be looked at is left for the open to name the reason.
    if (const FileCheck target = CheckFile(path);
        !target.isMissing() && !target.isUnreadable() && !IsStream(target.kind))
        return fail(QStringLiteral("it is %1").arg(KindName(target.kind)));
    int fd = -1;
    // Opening a pipe waits for a reader, and a signal handled meanwhile can end that wait with
    // EINTR; the open is then begun again.
    do {
        fd = ::open(native.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(SystemReason(errno));
    // What the open reached is checked again, since the path may have changed since.
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !IsStream(KindOf(info.st_mode))) {
        ::close(fd);
        return fail(QStringLiteral("it changed while it was opened"));
    }
    // The former descriptor is given up after the new one has passed its checks, so a failed
    // open() leaves the current stream as it was.
    if (m_owned)
        ::close(int(m_handle));
    m_handle = fd;
    m_owned = true;
    m_terminal = ::isatty(fd) == 1;
    return true;
}

bool StreamOutput::write(QByteArrayView bytes)
{
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    // The kernel may take part of the data: if 4 of 10 bytes go out, p moves on 4 and the next
    // round offers the other 6.
    while (left > 0) {
        const ssize_t written = ::write(int(m_handle), p, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(SystemReason(errno));
        }
        p += written;
        left -= written;
    }
    return true;
}

bool StreamOutput::close()
{
    if (!m_owned)
        return true;
    // Ownership goes before the close, so that even after a failed one the destructor does not
    // close a number that may by then belong to another file.
    m_owned = false;
    const int fd = int(std::exchange(m_handle, -1));
    return ::close(fd) == 0 || fail(SystemReason(errno));
}

} // namespace vialwright
