#pragma once

#include <QtGlobal>

namespace vialwright {

// Feedback for a long run: shown only once the run has taken a while.
class Progress
{
public:
    virtual ~Progress() = default;
    virtual void setValue(qint64 done) = 0;
    // Also lets the dialog's Cancel button be pressed.
    [[nodiscard]] virtual bool cancelled() = 0;
};

} // namespace vialwright
