#pragma once

#include "widgets/Progress.h"

#include <QString>

#include <memory>

class QWidget;

namespace vialwright {

// The progress box of a long run: modal, with Cancel and the given label, shown only once the
// run has lasted a while. Before it shows, setValue and cancelled() cost next to nothing and handle
// no events, so a short run is neither slowed nor interrupted; once it shows, cancelled() handles
// the pending events so that Cancel can be pressed, while the window behind it takes no input.
// The box is made the active window as it shows, and the window it belongs to is made active
// again when it goes, also where no window manager does it.
[[nodiscard]] std::unique_ptr<Progress> MakeProgressDialog(QWidget* parent, qint64 total,
                                                           const QString& label = {});

// How long a run goes on before the box shows, counted from MakeProgressDialog.
inline constexpr int ProgressShowAfterMs = 500;

} // namespace vialwright
