#include "widgets/PushButton.h"

#include "widgets/FocusMark.h"

#include <QPainter>

namespace vialwright {

void PushButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    // Inside the border the style draws, which stays as it is.
    DrawFocusMark(this, painter, rect().adjusted(1, 1, -1, -1));
}

} // namespace vialwright
