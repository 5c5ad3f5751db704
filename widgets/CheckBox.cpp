/*
 * Lets the style paint the whole control first, then lays an outline over the square's edge and,
 * with the focus, a frame round the caption.
 */
#include "widgets/CheckBox.h"

#include "widgets/FocusMark.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace vialwright {

namespace {

QColor Blend(const QColor& a, const QColor& b)
{
    // Averaged channel by channel in whole numbers: 255 and 48 give 151.
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

void CheckBox::paintEvent(QPaintEvent* event)
{
    QCheckBox::paintEvent(event);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect square = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    QPainter painter(this);
    painter.setPen(Blend(palette().color(QPalette::WindowText), palette().color(QPalette::Window)));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel past the rectangle's width and height, hence the -1.
    painter.drawRect(square.adjusted(0, 0, -1, -1));
    // The style's own focus mark round the caption is a pale line, easily missed.
    if (hasFocus())
        DrawFocusMark(this, painter,
                      style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, this));
}

} // namespace vialwright
