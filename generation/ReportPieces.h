#pragma once

#include "generation/Report.h"

namespace vialwright {

// A report goes into the box a piece at a time, each piece in one operation. Every piece costs
// the box a little work of its own, so pieces are large; but Cancel is answered only between
// pieces, so each should take about 40 ms, well within the tenth of a second Cancel may take.
// The size adapts to the machine and the catalogue from the time the pieces so far took.
inline constexpr qint64 FirstPieceLines = 8192;
inline constexpr qint64 MinPieceLines = 256;
inline constexpr qint64 MaxPieceLines = 65536;
inline constexpr qint64 PieceTargetNs = 40'000'000;
// Bounds the piece's own bytes and text when lines are long.
inline constexpr qsizetype MaxPieceBytes = qsizetype(4) << 20;

// Gathers the next piece of the report into bytes, replacing what they held: up to maxLines
// lines as the box counts them (by their line breaks, so texts holding line feeds count too),
// and whole potions of at most MaxPieceBytes together; a potion longer than that is a piece of
// its own.
void ComposePieceOfLines(ReportComposer& composer, QByteArray& bytes, qint64 maxLines);

// Scales the piece towards the target time, at most doubling or halving it at once.
[[nodiscard]] qint64 NextPieceLines(qint64 lines, qint64 tookNs);

} // namespace vialwright
