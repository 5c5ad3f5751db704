#include "widgets/StringGridText.h"

#include <algorithm>

namespace vialwright {

namespace {

// A U+009C separates the variants of a multi-length text; the painter picks among them.
constexpr QChar VariantSeparator(0x9C);

} // namespace

QString TextReachingPast(const QString& text, const QFontMetrics& metrics, int width)
{
    if (text.contains(VariantSeparator))
        return text;
    // Some glyphs beyond the edge, so that the last one in view is shaped with its neighbours.
    const int reach = std::max(width, 0) + 4 * metrics.height();
    // Most characters advance a pixel or more; zero-width ones make the start grow again.
    qsizetype length = std::max(reach, 16);
    while (length < text.size()) {
        if (text[length - 1].isHighSurrogate())
            ++length;
        const QString start = text.first(length);
        if (metrics.horizontalAdvance(start) > reach)
            return start;
        length *= 2;
    }
    return text;
}

} // namespace vialwright
