#include "widgets/FocusMark.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

namespace vialwright {

void DrawFocusMark(const QWidget* widget, QPainter& painter, const QRect& rect)
{
    // Two pixels in the palette's highlight, the colour the platform marks the focus with: the
    // style's own focus rectangle is a faint line that is easily missed.
    constexpr int Width = 2;
    painter.save();
    painter.setPen(QPen(widget->palette().color(QPalette::Highlight), Width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(Width / 2, Width / 2, -Width / 2, -Width / 2));
    painter.restore();
}

} // namespace vialwright
