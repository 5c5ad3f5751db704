/*
 * Works out the window's top-left corner, each axis on its own.
 */
#include "app/WindowPlacement.h"

#include <algorithm>

namespace vialwright {

QPoint DesktopCentre(const QRect& desktop, const QSize& outer)
{
    const int x = desktop.x() + (desktop.width() - outer.width()) / 2;
    const int y = desktop.y() + (desktop.height() - outer.height()) / 2;
    // A 1000-wide window on an 800-wide desktop at x 0 gives -100, raised to 0.
    return {std::max(x, desktop.x()), std::max(y, desktop.y())};
}

} // namespace vialwright
