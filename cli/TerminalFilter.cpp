/*
 * Filters a byte stream one byte at a time, holding back a CR or C2 until the next byte settles
 * it. That byte may arrive in a later append, so one filter must serve the whole text, and finish
 * must come last to release what is still held.
 */
#include "cli/TerminalFilter.h"

#include <utility>

namespace vialwright {

namespace {

constexpr char Replacement[] = "\xEF\xBF\xBD"; // U+FFFD
constexpr char C1Lead = '\xC2';                // U+0080..U+009F are C2 80 to C2 9F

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
    // An estimate, not a bound: a replaced control grows from one byte to three.
    out.reserve(out.size() + utf8.size() + 4);
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // The byte held back from before, now that the one after it is known.
        switch (std::exchange(m_pending, Pending::None)) {
        case Pending::None:
            break;
        case Pending::Lead:
            if (IsC1Second(byte)) {
                out.append(Replacement);
                // Both bytes of the control are spent: C2 85 gives one U+FFFD.
                continue;
            }
            // The current byte is still classified below, so C2 C2 85 gives C2, then U+FFFD.
            out.append(C1Lead);
            break;
        case Pending::CarriageReturn:
            // Only the CR is settled here; CR CR LF gives U+FFFD, CR, LF.
            out.append(byte == '\n' ? QByteArrayView("\r") : QByteArrayView(Replacement));
            break;
        }
        if (byte == '\r')
            m_pending = Pending::CarriageReturn;
        else if (c == C1Lead)
            m_pending = Pending::Lead;
        else if (IsC0OrDel(byte))
            out.append(Replacement);
        else
            out.append(c);
    }
}

void TerminalFilter::finish(QByteArray& out)
{
    // Resetting the state leaves the filter ready for another text.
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

} // namespace vialwright
