/*
 * Draws each cell through the current style, handing it only as much of a long text as can reach
 * the cell's edge.
 */
#include "widgets/StringGridDelegate.h"

#include "widgets/StringGridText.h"

#include <QApplication>
#include <QStyle>

namespace vialwright {

void StringGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    // This fills in the text from the index, so the cut below must come after it.
    initStyleOption(&cell, index);
    cell.state &= ~QStyle::State_HasFocus;
    cell.textElideMode = Qt::ElideNone;
    if ((cell.displayAlignment & Qt::AlignLeft) && cell.direction == Qt::LeftToRight)
        cell.text = TextReachingPast(cell.text, cell.fontMetrics, cell.rect.width());
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
}

QWidget* StringGridDelegate::createEditor(QWidget*, const QStyleOptionViewItem&,
                                          const QModelIndex&) const
{
    // Given no editor, the view starts no editing of its own.
    return nullptr;
}

} // namespace vialwright
