/*
 * Trims each title the base class has filled in, before it is drawn, to what can reach its
 * section's edge.
 */
#include "widgets/StringGridHeader.h"

#include "widgets/StringGridText.h"

#include <QStyleOptionHeader>

namespace vialwright {

StringGridHeader::StringGridHeader(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
}

QSize StringGridHeader::sizeHint() const
{
    return minimumSize();
}

void StringGridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // Only a text that starts at the left edge shows its start.
    if (!(option->textAlignment & Qt::AlignLeft) || layoutDirection() != Qt::LeftToRight)
        return;
    // A row title runs across the header's whole width; the section size of a vertical header is
    // the row's height.
    const int width = orientation() == Qt::Horizontal ? sectionSize(logicalIndex) : this->width();
    option->text = TextReachingPast(option->text, option->fontMetrics, width);
}

} // namespace vialwright
