#include "cli/Output.h"

#include "catalogue/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vialwright {

namespace {

constexpr char Replacement[] = "\xEF\xBF\xBD"; // U+FFFD
constexpr char C1Lead = '\xC2';                // U+0080..U+009F are C2 80 to C2 9F

// A block this large costs one system call for many lines; a larger one writes no faster.
constexpr qsizetype BlockBytes = qsizetype(64) << 10;

bool IsC0OrDel(unsigned char byte)
{
    return (byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F;
}

bool IsC1Second(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F;
}

} // namespace

void TerminalFilter::append(QByteArray& out, QByteArrayView utf8)
{
    out.reserve(out.size() + utf8.size() + 4);
    qsizetype at = 0;
    if (!utf8.isEmpty()) {
        const auto first = static_cast<unsigned char>(utf8.front());
        switch (std::exchange(m_pending, Pending::None)) {
        case Pending::None:
            break;
        case Pending::Lead:
            if (IsC1Second(first)) {
                out.append(Replacement);
                at = 1;
            } else {
                out.append(C1Lead);
            }
            break;
        case Pending::CarriageReturn:
            out.append(first == '\n' ? QByteArrayView("\r") : QByteArrayView(Replacement));
            break;
        }
    }
    for (; at < utf8.size(); ++at) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        const bool last = at + 1 == utf8.size();
        if (byte == '\r') {
            if (last)
                m_pending = Pending::CarriageReturn;
            else
                out.append(utf8[at + 1] == '\n' ? QByteArrayView("\r")
                                                : QByteArrayView(Replacement));
        } else if (IsC0OrDel(byte)) {
            out.append(Replacement);
        } else if (utf8[at] == C1Lead) {
            if (last) {
                m_pending = Pending::Lead;
            } else if (IsC1Second(static_cast<unsigned char>(utf8[at + 1]))) {
                out.append(Replacement);
                ++at;
            } else {
                out.append(C1Lead);
            }
        } else {
            out.append(char(byte));
        }
    }
}

void TerminalFilter::finish(QByteArray& out)
{
    switch (std::exchange(m_pending, Pending::None)) {
    case Pending::None:
        break;
    case Pending::Lead:
        out.append(C1Lead);
        break;
    case Pending::CarriageReturn:
        out.append(Replacement);
        break;
    }
}

QByteArray ShownOnTerminal(QByteArrayView utf8)
{
    TerminalFilter filter;
    QByteArray shown;
    filter.append(shown, utf8);
    filter.finish(shown);
    return shown;
}

ReportOutput::ReportOutput() : m_fd(STDOUT_FILENO), m_terminal(::isatty(STDOUT_FILENO) == 1) {}

ReportOutput::~ReportOutput()
{
    if (m_ownsFile)
        ::close(m_fd);
}

bool ReportOutput::writeTo(const QString& path)
{
    const FileCheck target = CheckFile(path);
    switch (target.kind) {
    case FileCheck::Kind::Regular:
    case FileCheck::Kind::Missing:
        return saveTo(path);
    case FileCheck::Kind::NotRegular:
        return openStream(path, target.detail);
    case FileCheck::Kind::Unreadable:
        // A link to nothing would have its target created, somewhere the user did not name.
        return refuse(target.detail);
    }
    return refuse(QString());
}

bool ReportOutput::saveTo(const QString& path)
{
    // Unbuffered, so that every write reaches the file here and a short one is seen: a
    // buffered write fails only inside commit(), whose flush error this Qt does not check,
    // and the cut-off file would replace the whole one.
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return refuse(file->errorString());
    m_saveFile = std::move(file);
    m_terminal = false;
    return true;
}

bool ReportOutput::openStream(const QString& path, const QString& kind)
{
    // A folder, a socket or a block device is no place for a report. What the open reached
    // is checked again, since the path may have changed since.
    const auto isStream = [](const struct stat& info) {
        return S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode);
    };
    const QByteArray native = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(native.constData(), &info) == 0 && !isStream(info))
        return refuse(QStringLiteral("it is %1").arg(kind));
    // Neither created nor emptied: only what is already there is written to. A named pipe
    // blocks here until a reader opens it, as one piping through it expects.
    int fd = -1;
    do {
        fd = ::open(native.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    if (::fstat(fd, &info) != 0 || !isStream(info)) {
        ::close(fd);
        return refuse(QStringLiteral("it changed while it was opened"));
    }
    m_fd = fd;
    m_ownsFile = true;
    m_terminal = ::isatty(fd) == 1;
    return true;
}

bool ReportOutput::refuse(QString reason)
{
    m_reason = std::move(reason);
    m_error = -1;
    return false;
}

bool ReportOutput::write(QByteArrayView utf8)
{
    if (m_error != 0)
        return false;
    if (m_terminal) {
        m_filtered.resize(0);
        m_filter.append(m_filtered, utf8);
        utf8 = m_filtered;
    }
    if (m_gathered.size() + utf8.size() > BlockBytes && !flush())
        return false;
    // A write of half a block or more is worth a system call of its own, without a copy.
    if (m_gathered.isEmpty() && utf8.size() >= BlockBytes / 2)
        return writeOut(utf8);
    m_gathered.append(utf8);
    return true;
}

bool ReportOutput::finish()
{
    if (m_terminal && m_error == 0) {
        m_filtered.resize(0);
        m_filter.finish(m_filtered);
        m_gathered.append(m_filtered);
    }
    bool good = m_error == 0 && flush();
    if (m_saveFile) {
        // Without the commit the new file is removed and the old one stays.
        if (good && !m_saveFile->commit()) {
            m_reason = m_saveFile->errorString();
            m_error = -1;
            good = false;
        }
        m_saveFile.reset();
    }
    if (m_ownsFile) {
        if (::close(m_fd) != 0 && good) {
            m_error = errno;
            good = false;
        }
        m_ownsFile = false;
        m_fd = -1;
    }
    return good;
}

QString ReportOutput::errorString() const
{
    if (m_error == -1)
        return m_reason;
    return m_error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(m_error));
}

bool ReportOutput::flush()
{
    const bool written = writeOut(m_gathered);
    m_gathered.resize(0);
    return written;
}

bool ReportOutput::writeOut(QByteArrayView bytes)
{
    if (m_error != 0)
        return false;
    if (m_saveFile) {
        // A short write says nothing about why (past the file size limit, the system writes
        // what fits); writing the rest again fails with the reason.
        for (qsizetype done = 0; done < bytes.size();) {
            const qint64 written = m_saveFile->write(bytes.data() + done, bytes.size() - done);
            if (written <= 0) {
                m_reason = m_saveFile->errorString();
                m_error = -1;
                return false;
            }
            done += qsizetype(written);
        }
        return true;
    }
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, p, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            return false;
        }
        p += written;
        left -= written;
    }
    return true;
}

} // namespace vialwright
