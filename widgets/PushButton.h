#pragma once

#include <QPushButton>

namespace vialwright {

// A push button whose focus shows: the style marks a focused button with a faint line along its
// border, easily missed, so a focused one gets the focus frame the window's other controls have
// (DrawFocusMark) inside its border.
class PushButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vialwright
