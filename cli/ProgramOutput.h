#pragma once

#include "cli/TerminalFilter.h"
#include "platform/StreamOutput.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <memory>

namespace vialwright {

// Where a program's output goes: standard output or a file, the bytes unchanged when it is not a
// terminal and through TerminalFilter when it is. Writes are gathered into blocks of a good
// size for the system; the first failure stops all further writing and keeps its reason.
class ProgramOutput
{
public:
    // Standard output, which stays open.
    ProgramOutput();
    ~ProgramOutput();
    ProgramOutput(const ProgramOutput&) = delete;
    ProgramOutput& operator=(const ProgramOutput&) = delete;

    // Writes to path instead. A regular file, or nothing at all there, is written through a
    // new file beside it, which takes its place only when finish() succeeds: until then, and
    // whatever fails, the file at path stays as it was. A named pipe, a character device or a
    // terminal is written to as it stands, since a file renamed over it would take its place;
    // a pipe waits here for its reader. Anything else (a folder, a socket, a link to nothing)
    // is refused, with the reason.
    [[nodiscard]] bool writeTo(const QString& path);

    // False once anything could not be written.
    [[nodiscard]] bool write(QByteArrayView utf8);
    // Writes what is still gathered and closes a file; false when anything failed.
    [[nodiscard]] bool finish();
    // Why writing failed, as the system tells it; empty while nothing has failed.
    [[nodiscard]] QString errorString() const;
    // Whether the bytes go to a terminal, and through TerminalFilter.
    [[nodiscard]] bool isTerminal() const { return m_terminal; }

private:
    [[nodiscard]] bool saveTo(const QString& path);
    [[nodiscard]] bool openStream(const QString& path);
    [[nodiscard]] bool refuse(QString reason);
    [[nodiscard]] bool flush();
    [[nodiscard]] bool writeOut(QByteArrayView bytes);

    StreamOutput m_stream;
    bool m_terminal;
    bool m_failed = false;
    QString m_reason; // why it failed
    std::unique_ptr<QSaveFile> m_saveFile;
    TerminalFilter m_filter;
    QByteArray m_filtered;
    QByteArray m_gathered;
};

} // namespace vialwright
