// Feeds arbitrary bytes, cut into arbitrary writes, to the filter that makes text safe for a
// terminal, and checks it against a plain reading of its rule that sees the whole text at once:
// where the writes are cut must not matter, and no control but tab, line feed and the carriage
// return of a CR LF may come out.
#include "cli/TerminalFilter.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace vialwright;

namespace {

const QByteArray Replacement = QByteArrayLiteral("\xEF\xBF\xBD");

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

[[nodiscard]] bool IsControl(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

[[nodiscard]] bool IsC1(QByteArrayView text, qsizetype at)
{
    return text[at] == '\xC2' && at + 1 < text.size() &&
           static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

// The rule, byte by byte over the whole text.
[[nodiscard]] QByteArray Expected(QByteArrayView text)
{
    QByteArray out;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const bool lineEnd = byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
        if (IsC1(text, at)) {
            out += Replacement;
            ++at;
        } else if (IsControl(byte) && byte != '\t' && byte != '\n' && !lineEnd) {
            out += Replacement;
        } else {
            out += char(byte);
        }
    }
    return out;
}

// Nothing that can move the cursor or start an escape is left.
void CheckSafe(QByteArrayView shown)
{
    for (qsizetype at = 0; at < shown.size(); ++at) {
        const auto byte = static_cast<unsigned char>(shown[at]);
        if (byte == '\r')
            Check(at + 1 < shown.size() && shown[at + 1] == '\n');
        else
            Check(!IsControl(byte) || byte == '\t' || byte == '\n');
        Check(!IsC1(shown, at));
    }
}

} // namespace

// The first byte says into how many writes the rest is cut, the next ones where.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t cuts = std::min<std::size_t>(data[0] % 8, size - 1);
    const QByteArrayView text(reinterpret_cast<const char*>(data) + 1 + cuts,
                              qsizetype(size - 1 - cuts));
    std::vector<qsizetype> at;
    for (std::size_t i = 0; i < cuts; ++i)
        at.push_back(text.isEmpty() ? 0 : qsizetype(data[1 + i]) % (text.size() + 1));
    at.push_back(text.size());
    std::sort(at.begin(), at.end());

    TerminalFilter filter;
    QByteArray shown;
    qsizetype from = 0;
    for (const qsizetype to : at) {
        filter.append(shown, text.sliced(from, to - from));
        from = to;
    }
    filter.finish(shown);

    Check(shown == Expected(text));
    CheckSafe(shown);
    Check(shown == ShownOnTerminal(text));
    return 0;
}
