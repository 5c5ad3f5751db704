#pragma once

#include "platform/StandardStream.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace vialwright {

// Whether the stream is a terminal (on Windows, a console) that a person reads.
[[nodiscard]] bool IsTerminal(StandardStream stream);

// Bytes written to a stream as it stands: standard output or standard error, a named pipe or a
// character device (a terminal; on Windows "NUL", "CON" or a console). UTF-8 written to a
// console is shown as the characters it encodes, whatever the console's code page; everywhere
// else the bytes go out unchanged, no line end is rewritten.
class StreamOutput
{
public:
    // Standard output or standard error, which stay open.
    explicit StreamOutput(StandardStream stream = StandardStream::Output);
    ~StreamOutput();
    StreamOutput(const StreamOutput&) = delete;
    StreamOutput& operator=(const StreamOutput&) = delete;

    // Writes to the pipe or device at path instead, neither created nor emptied: a named pipe
    // waits here for its reader. Anything else (a folder, a regular file, a socket) is refused.
    [[nodiscard]] bool open(const QString& path);

    [[nodiscard]] bool isTerminal() const { return m_terminal; }
    // All of the bytes, going on after a partial write; false at the first failure.
    [[nodiscard]] bool write(QByteArrayView bytes);
    // Closes what open() opened; false when the close reports a failed write.
    [[nodiscard]] bool close();
    // Why the last call failed, as the system tells it.
    [[nodiscard]] QString errorString() const { return m_error; }

private:
    [[nodiscard]] bool fail(QString reason);

    qintptr m_handle = -1;
    bool m_owned = false;
    bool m_terminal = false;
    QString m_error;
    // What one system's half keeps besides (on Windows, the console's decoder).
    struct SystemState;
    std::unique_ptr<SystemState> m_system;
};

// A whole message to standard error as StreamOutput writes it; false when it was not written.
[[nodiscard]] bool WriteStandardError(QByteArrayView utf8);

} // namespace vialwright
