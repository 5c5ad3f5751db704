#pragma once

class QString;
class QWidget;

namespace vialwright {

// Has a screen reader say a short notice about what just happened (a run's result) without moving
// the focus: the notice is told as the description of the control that has the focus, which a
// screen reader speaks as it changes, and that control gets its own description back, untold,
// once the focus leaves it. A window that is not active (a progress box still over it) is told
// once it is active again, after the focus it gives back.
void TellSpokenNotice(QWidget* window, const QString& notice);

} // namespace vialwright
