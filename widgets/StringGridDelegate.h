#pragma once

#include <QStyledItemDelegate>

namespace vialwright {

// Paints a string grid's cells as plain text cells: the whole text, left aligned, clipped at
// the cell's edge rather than shortened with an ellipsis, and no focus frame (the grid's own
// editor covers the current cell). The grid edits through that editor, never through this
// delegate.
class StringGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const override;
};

} // namespace vialwright
