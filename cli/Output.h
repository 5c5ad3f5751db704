#pragma once

#include "platform/StreamOutput.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <memory>

namespace vialwright {

// Makes UTF-8 text safe to show on a terminal: C0 controls other than tab and line feed, DEL
// and the C1 controls U+0080 to U+009F become U+FFFD, so that bytes from a hostile list file
// cannot move the cursor, rewrite the screen or set the title. A carriage return right before
// a line feed passes, so that CSV's line ends look like any other; a lone one, which would
// send the cursor back over the line, does not. Everything else passes as it stands. A C1
// control or a CR LF split between two calls is still told apart.
class TerminalFilter
{
public:
    // Appends the safe form of utf8 to out.
    void append(QByteArray& out, QByteArrayView utf8);
    // Appends what the last call held back, once the text is over.
    void finish(QByteArray& out);

private:
    // The text so far ends with a byte whose fate the next byte decides.
    enum class Pending
    {
        None,
        Lead,           // the first byte of U+0080..U+00BF
        CarriageReturn, // a CR, kept only when a line feed follows
    };
    Pending m_pending = Pending::None;
};

// A whole text through TerminalFilter, for a message that goes out in one piece.
[[nodiscard]] QByteArray ShownOnTerminal(QByteArrayView utf8);

// Where the report goes: standard output or a file, the bytes unchanged when it is not a
// terminal and through TerminalFilter when it is. Writes are gathered into blocks of a good
// size for the system; the first failure stops all further writing and keeps its reason.
class ReportOutput
{
public:
    // Standard output, which stays open.
    ReportOutput();
    ~ReportOutput();
    ReportOutput(const ReportOutput&) = delete;
    ReportOutput& operator=(const ReportOutput&) = delete;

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
    int m_error = 0;  // -1 once anything failed
    QString m_reason; // why it failed
    std::unique_ptr<QSaveFile> m_saveFile;
    TerminalFilter m_filter;
    QByteArray m_filtered;
    QByteArray m_gathered;
};

} // namespace vialwright
