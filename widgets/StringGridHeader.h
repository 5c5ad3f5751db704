#pragma once

#include <QHeaderView>

namespace vialwright {

// A string grid's fixed row or column. The grid gives it a fixed size, so its size hint is that
// size: measuring the titles for a hint would lay out every title in full, however long, only to
// be overruled, and anew after every change of the row count. A title is drawn clipped to its
// section, and only the part that can reach into view is laid out.
class StringGridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit StringGridHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};

} // namespace vialwright
