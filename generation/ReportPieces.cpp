#include "generation/ReportPieces.h"

#include <algorithm>

namespace vialwright {

namespace {

// Potions composed per call while a piece is gathered, so that a catalogue whose texts hold
// line feeds still ends a piece close to its size.
constexpr qint64 ComposeBatch = 1024;

} // namespace

void ComposePieceOfLines(ReportComposer& composer, QByteArray& bytes, qint64 maxLines)
{
    bytes.resize(0);
    qint64 lineBreaks = 0;
    while (!composer.atEnd() && lineBreaks < maxLines) {
        const qsizetype from = bytes.size();
        if (composer.composeLines(bytes, std::min(ComposeBatch, maxLines - lineBreaks),
                                  MaxPieceBytes) == 0) {
            // The next line passes the cap by itself: alone, it is the piece.
            if (from == 0)
                composer.composeLines(bytes, 1);
            return;
        }
        lineBreaks += std::count(bytes.cbegin() + from, bytes.cend(), '\n');
    }
}

qint64 NextPieceLines(qint64 lines, qint64 tookNs)
{
    const qint64 low = std::max(MinPieceLines, lines / 2);
    const qint64 high = std::min(MaxPieceLines, lines * 2);
    if (tookNs <= 0)
        return high;
    return std::clamp(lines * PieceTargetNs / tookNs, low, high);
}

} // namespace vialwright
