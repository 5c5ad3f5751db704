#pragma once

#include "Dialogs.h"

#include <memory>

class QWidget;

namespace vialwright {

// The progress box of a long generation: modal, with Cancel, shown only once the run has
// lasted a while.
[[nodiscard]] std::unique_ptr<Progress> MakeProgressDialog(QWidget* parent, qint64 total);

} // namespace vialwright
