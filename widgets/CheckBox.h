#pragma once

#include <QCheckBox>

namespace vialwright {

// A check box whose unticked square stays visible on any palette: the style draws the square in
// the base colour with an outline a shade darker than the window, which under a dark palette is a
// dark square on dark grey. An outline in the text colour, half blended into the window, shows
// it on light and dark alike. A focused box gets the focus frame of the window's other controls
// round its caption.
class CheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vialwright
