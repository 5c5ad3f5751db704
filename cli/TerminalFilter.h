#pragma once

#include <QByteArray>
#include <QByteArrayView>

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

} // namespace vialwright
