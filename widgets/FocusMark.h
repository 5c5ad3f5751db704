#pragma once

class QPainter;
class QRect;
class QWidget;

namespace vialwright {

// Draws a focus frame along the inside of rect, in the widget's palette: for controls whose own
// look shows no focus (a frameless field, a text box whose frame the style leaves alone).
void DrawFocusMark(const QWidget* widget, QPainter& painter, const QRect& rect);

} // namespace vialwright
