#pragma once

#include <QFontMetrics>
#include <QString>

namespace vialwright {

// The start of a left-aligned text drawn clipped to `width` pixels that reaches well past that
// edge, or the whole text when it is shorter. Drawn in its place, it shows the same pixels:
// shaping is local, so the glyphs in view do not depend on characters far beyond the edge. A
// long text (a name of 20 kB) is laid out in full every time it is drawn or measured; its start
// costs what a short name costs.
[[nodiscard]] QString TextReachingPast(const QString& text, const QFontMetrics& metrics, int width);

} // namespace vialwright
