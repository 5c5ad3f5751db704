#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace vialwright {

// The window is laid out for a sizeable frame 4 pixels wide under a 23-pixel caption. Qt sizes
// a window by its client area and learns the real frame only once the window is shown, so the
// client sizes of the window's layout are chosen to give the intended outer sizes with that
// frame, and the window is placed by the outer size this frame gives it.
inline constexpr QMargins AssumedFrame{4, 23, 4, 4};

// Top-left corner of a window of the given outer size centred on the desktop (the area spanning
// all screens), moved right or down where it would start beyond the desktop's left or top edge.
[[nodiscard]] QPoint DesktopCentre(const QRect& desktop, const QSize& outer);

} // namespace vialwright
