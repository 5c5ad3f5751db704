// The report view's geometry: where paragraphs, the caret and points lie, the scroll bars as a
// plain text box sets them, and the painting of the lines in view.

#include "widgets/ReportView.h"

#include "widgets/FocusMark.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

#include <algorithm>

namespace vialwright {

namespace {

// Measures every place from the top of the view, held as a paragraph, a line in it and a fraction
// of a pixel, so no height of the whole text is needed. topOffset turns that into a viewport
// coordinate, and placeOf, the caret rectangles, positionAt and paintEvent walk on from it
// paragraph by paragraph. The vertical bar counts visual lines: scrollContentsBy turns its value
// into a top line, adjustScrollBars sets it from one, and both end in placeTop. m_adjusting keeps
// the bar's own changes from coming back as scrolls.
constexpr qreal Margin = ReportLayout::Margin;

} // namespace

void ReportView::updateTextWidth()
{
    m_layout.setTextWidth(viewport()->width());
    // A new width wraps the top paragraph into a different number of lines, so the top line may no
    // longer exist and is pulled back to the last one.
    const int lines = layoutOf(m_topParagraph)->lineCount();
    m_topLine = std::clamp(m_topLine, 0, std::max(lines - 1, 0));
}

QTextLayout* ReportView::layoutOf(qint64 paragraph) const
{
    return m_layout.layout(paragraph);
}

// The distance from the paragraph's top to the top of the line, read as the bottom of the line
// before it. The document's first line gives -Margin, which leaves the margin visible above the
// text when scrolled fully up.
qreal ReportView::lineOffset(qint64 paragraph, int line) const
{
    qreal offset = 0;
    if (line > 0) {
        const QTextLayout* layout = layoutOf(paragraph);
        if (line <= layout->lineCount())
            offset = layout->lineAt(line - 1).naturalTextRect().bottom();
    }
    return paragraph == 0 && line == 0 ? offset - Margin : offset;
}

// The viewport y of the top paragraph's top: with two lines of 16 scrolled off and no fraction,
// -32. It is positive at the document's start, where the margin shows.
qreal ReportView::topOffset() const
{
    return -(lineOffset(m_topParagraph, m_topLine) + m_topFraction);
}

void ReportView::placeTop(qint64 paragraph, int line)
{
    paragraph = std::clamp<qint64>(paragraph, 0, m_document.paragraphCount() - 1);
    line = std::clamp(line, 0, std::max(layoutOf(paragraph)->lineCount() - 1, 0));
    // Nothing to move, and the present fraction is kept. This also ends the round between
    // adjustScrollBars and placeTop.
    if (paragraph == m_topParagraph && line == m_topLine)
        return;
    // A shown view moves its page by whole pixels, as a text box scrolls it, and keeps the rest
    // of the move: the lines stay where a text box draws them.
    // The bars follow the paragraphs laid out on the way once the top is in place.
    qreal fraction = 0;
    if (viewport()->updatesEnabled() && viewport()->isVisible()) {
        m_placing = true;
        // placeOf already counts from the view, so topOffset is taken out again to leave the plain
        // distance between the two paragraphs.
        const qreal paragraphTop = placeOf(paragraph).top - topOffset();
        const qreal move = -paragraphTop - topOffset() - lineOffset(paragraph, line);
        m_placing = false;
        fraction = move - qreal(int(move));
        if (int(move) == 0)
            fraction = 0;
    }
    m_topParagraph = paragraph;
    m_topLine = line;
    m_topFraction = fraction;
    viewport()->update();
    if (m_geometryWaiting) {
        // Cleared before the call, because adjustScrollBars comes back into placeTop.
        m_geometryWaiting = false;
        adjustScrollBars();
    }
}

// The pixels of text hidden on the left. A right-to-left bar starts at the right end, so with a
// maximum of 300 its value 0 means 300 hidden.
int ReportView::horizontalOffset() const
{
    const QScrollBar* bar = horizontalScrollBar();
    return isRightToLeft() ? bar->maximum() - bar->value() : bar->value();
}

ReportView::Placed ReportView::placeOf(qint64 paragraph) const
{
    // Walked from the top paragraph, within two pages of it as a text box walks: a paragraph
    // farther off is placed right after the last one reached, and only it is laid out.
    paragraph = std::clamp<qint64>(paragraph, 0, m_document.paragraphCount() - 1);
    const int page = viewport()->height();
    qint64 at = m_topParagraph;
    qreal offset = 0;
    qreal height = m_layout.paragraphHeight(at);
    // The top paragraph may be partly scrolled off, so its height is added to the limits. With a
    // page of 400 and a top paragraph of 50, the walk goes down while offset is at most 850 and up
    // while it is at least -450; what lies past that is out of view, where an exact place is not
    // needed.
    const int reach = int(height);
    while (at < paragraph && offset - reach <= 2 * page) {
        offset += height;
        ++at;
        height = m_layout.paragraphHeight(at);
    }
    while (at > paragraph && offset + reach >= -page) {
        --at;
        height = m_layout.paragraphHeight(at);
        offset -= height;
    }
    // The walk up stopped early: the paragraph is put directly above the last one reached, by its
    // own height.
    if (at != paragraph && at > paragraph)
        offset -= m_layout.paragraphHeight(paragraph);
    return {paragraph, offset + topOffset()};
}

QTextLine ReportView::lineAtPosition(qint64 position) const
{
    const qint64 paragraph = m_document.paragraphAt(position);
    const QTextLayout* layout = layoutOf(paragraph);
    return layout->lineForTextPosition(int(position - m_document.paragraphStart(paragraph)));
}

QRect ReportView::caretRect(qint64 position) const
{
    // Rounded where the paragraphs lie, then moved by the whole pixels of the scroll, as a text
    // box rounds it: the caret is then kept in view at the same positions.
    const qreal offset = -topOffset();
    const QRect r = caretRectF(position).translated(horizontalOffset(), offset).toRect();
    // With topOffset at -32.4 and the caret at 10.3, the place in the text is 42.7, rounded to 43;
    // less the 32 whole pixels that is 11, where rounding 10.3 directly would give 10.
    return r.translated(-horizontalOffset(), -int(offset));
}

QRectF ReportView::caretRectF(qint64 position) const
{
    position = std::clamp<qint64>(position, 0, m_document.characterCount());
    const qint64 paragraph = m_document.paragraphAt(position);
    const Placed placed = placeOf(paragraph);
    QTextLayout* layout = layoutOf(paragraph);
    int relative = int(position - m_document.paragraphStart(paragraph));
    // The layout holds the input method's unfinished text, which the document does not, so later
    // offsets shift. With 3 characters of it at 4 and its own caret at 2, offset 3 stays, 4
    // becomes 6 and 5 becomes 8.
    if (!m_preedit.isEmpty() && paragraph == m_layout.preeditParagraph()) {
        const int preeditAt = layout->preeditAreaPosition();
        if (relative == preeditAt)
            relative += m_preeditCaret;
        else if (relative > preeditAt)
            relative += int(m_preedit.size());
    }
    const QTextLine line = layout->lineForTextPosition(relative);
    // Used when the paragraph has no valid line: a small upright bar at its top left, so callers
    // still get a rectangle.
    QRectF r(-horizontalOffset(), placed.top, 1, 10);
    if (line.isValid())
        r = QRectF(line.cursorToX(relative) - horizontalOffset(), placed.top + line.y(), 1,
                   line.height());
    return r;
}

// Takes points outside the view too: the walk goes down or up from the top paragraph, and a point
// beyond the text ends in the first or last paragraph.
qint64 ReportView::positionAt(const QPointF& point) const
{
    const qint64 last = m_document.paragraphCount() - 1;
    qint64 paragraph = m_topParagraph;
    qreal top = topOffset();
    qreal height = m_layout.paragraphHeight(paragraph);
    while (paragraph < last && top + height <= point.y()) {
        top += height;
        ++paragraph;
        height = m_layout.paragraphHeight(paragraph);
    }
    while (paragraph > 0 && top > point.y()) {
        --paragraph;
        height = m_layout.paragraphHeight(paragraph);
        top -= height;
    }
    const QTextLayout* layout = layoutOf(paragraph);
    const QPointF inside(point.x() + horizontalOffset(), point.y() - top);
    // A point between or below lines gets the end of the last line above it: under two lines
    // holding 6 and 5 characters that is 11. On a line, xToCursor picks the gap between characters
    // nearest to the point.
    int offset = 0;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const QRectF lr = line.naturalTextRect();
        if (lr.top() > inside.y()) {
            offset = std::min(offset, line.textStart());
        } else if (lr.bottom() <= inside.y()) {
            offset = std::max(offset, line.textStart() + line.textLength());
        } else {
            offset = line.xToCursor(inside.x(), QTextLine::CursorBetweenCharacters);
            break;
        }
    }
    return std::min(m_document.paragraphStart(paragraph) + offset, m_document.characterCount());
}

void ReportView::adjustScrollBars()
{
    if (m_adjusting)
        return;
    // setValue calls scrollContentsBy, which just repaints while this is set; a nested call of
    // this method returns at once.
    m_adjusting = true;
    m_adjustPending = false;
    const qint64 last = m_document.paragraphCount() - 1;
    qint64 vmax = 0;
    int page = 0;
    if (isVisible()) {
        const qreal visible = viewport()->rect().height() - Margin - 1;
        qreal y = 0;
        qint64 fromBottom = 0;
        // Counts from the end how many visual lines fill the last page, so that the bar's maximum
        // shows the last line at the bottom. With 100 lines of which 20 fit, the range is 0 to 80
        // and the page step 20.
        for (qint64 p = last; p >= 0; --p) {
            const QTextLayout* layout = layoutOf(p);
            y += m_layout.paragraphHeight(p) + (p == last ? Margin : 0);
            const int lines = layout->lineCount();
            if (y > visible) {
                int line = 0;
                // The paragraph cut by the page's top adds just the lines that start at or below
                // the cut.
                while (line < lines && layout->lineAt(line).naturalTextRect().top() < y - visible)
                    ++line;
                fromBottom += lines - line;
                break;
            }
            fromBottom += lines;
        }
        vmax = std::max<qint64>(0, m_layout.visualLineCount() - fromBottom);
        page = int(fromBottom);
    } else {
        // A hidden view has no settled size to fill, so the range runs to the last line and the
        // page is estimated from the font's line spacing, guarded against a spacing of 0.
        vmax = std::max<qint64>(0, m_layout.visualLineCount() - 1);
        const int lineSpacing = fontMetrics().lineSpacing();
        page = lineSpacing != 0 ? viewport()->height() / lineSpacing : 0;
    }
    QScrollBar* vbar = verticalScrollBar();
    vbar->setRange(0, int(vmax));
    vbar->setPageStep(page);
    vbar->setValue(int(m_layout.firstVisualLine(m_topParagraph) + m_topLine));
    QScrollBar* hbar = horizontalScrollBar();
    // Text narrower than the view gives a negative maximum, which the scroll bar raises to its
    // minimum, 0.
    hbar->setRange(0, int(m_layout.maximumWidth()) - viewport()->width());
    hbar->setPageStep(viewport()->width());
    // Cleared before placeTop, which may call this method again for waiting geometry and would
    // otherwise get nothing done.
    m_adjusting = false;
    // The range may have moved the top back.
    int line = 0;
    const qint64 top = m_layout.paragraphOfVisualLine(vbar->value(), &line);
    placeTop(top, line);
}

void ReportView::setTop(qint64 paragraph, int line)
{
    // The top goes first, since adjustScrollBars sets the bar's value from it; the other way round
    // the bar would keep the old line.
    placeTop(paragraph, line);
    adjustScrollBars();
    viewport()->update();
}

void ReportView::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dx);
    // A sideways scroll needs no new top, as painting reads horizontalOffset afresh; a change made
    // by adjustScrollBars is placed there.
    if (m_adjusting || dy == 0) {
        viewport()->update();
        return;
    }
    int line = 0;
    // The new top is read from the bar's value and not from dy, which counts lines and not pixels
    // here.
    const qint64 top = m_layout.paragraphOfVisualLine(verticalScrollBar()->value(), &line);
    placeTop(top, line);
}

void ReportView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The text is wrapped to the new width before the bars are set, because they count wrapped
    // lines.
    updateTextWidth();
    adjustScrollBars();
}

void ReportView::changeEvent(QEvent* e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        m_layout.setFont(font());
        setTabStopsInPoints(m_tabPoints);
        adjustScrollBars();
    }
    if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange ||
        e->type() == QEvent::StyleChange || e->type() == QEvent::EnabledChange)
        viewport()->update();
}

void ReportView::paintEvent(QPaintEvent* e)
{
    // Done before anything is drawn, as it may move the top and the horizontal offset.
    if (m_adjustPending)
        adjustScrollBars();
    QPainter painter(viewport());
    QPointF offset(-horizontalOffset(), topOffset());
    QRect er = e->rect();
    const QRect viewportRect = viewport()->rect();
    painter.setBrushOrigin(offset);
    // The right margin stays clear of selections, as in a text box.
    const int maxX = int(
        offset.x() + std::max(qreal(viewportRect.width()), m_layout.maximumWidth()) - Margin + 1);
    er.setRight(std::min(er.right(), maxX));
    painter.setClipRect(er);
    painter.setPen(palette().text().color());

    QTextLayout::FormatRange selection;
    if (hasSelection()) {
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        selection.format.setBackground(palette().brush(group, QPalette::Highlight));
        selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        QStyleOption option;
        option.initFrom(this);
        if (style()->styleHint(QStyle::SH_RichText_FullWidthSelection, &option, this))
            selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    }
    const bool showCaret = m_caretOn && isEnabled();
    // While something is dragged over the view, the place it would drop takes the caret's stead,
    // and it is drawn whatever the blink or focus.
    const qint64 caret = m_dropCaret >= 0 ? m_dropCaret : m_caret;
    const qint64 paragraphs = m_document.paragraphCount();
    for (qint64 p = m_topParagraph; p < paragraphs; ++p) {
        QTextLayout* layout = layoutOf(p);
        const qreal height = m_layout.paragraphHeight(p);
        if (offset.y() + height >= er.top() && offset.y() <= er.bottom()) {
            const qint64 start = m_document.paragraphStart(p);
            // One more than the text, for the break after it: a paragraph at 10 with 5 characters
            // covers 10 to 15, so a caret at its end is drawn here and not in the next one.
            const qint64 length = m_document.paragraphLength(p) + 1;
            QList<QTextLayout::FormatRange> selections;
            if (hasSelection() && selectionStart() - start < length && selectionEnd() - start > 0) {
                // Relative to this paragraph, so it is negative when the selection began earlier:
                // 12 to 30 seen from a paragraph at 16 gives start -4 and length 18. The layout
                // draws the part that falls on its own text.
                selection.start = int(selectionStart() - start);
                selection.length = int(selectionEnd() - selectionStart());
                selections.append(selection);
            }
            layout->draw(&painter, offset, selections, er);
            if ((showCaret || m_dropCaret >= 0) && caret >= start && caret < start + length) {
                int at = int(caret - start);
                // During input the caret stands inside the unfinished text, at the place the input
                // method gave.
                if (!m_preedit.isEmpty() && p == m_layout.preeditParagraph())
                    at = layout->preeditAreaPosition() + m_preeditCaret;
                layout->drawCursor(&painter, offset, at, 1);
            }
        }
        offset.ry() += height;
        if (offset.y() > viewportRect.height())
            break;
    }
    // The frame is thinner than the mark: the viewport's edge takes the rest of it.
    if (m_focusMarked && hasFocus()) {
        // The clip covers just the area being repainted and stops short of the right margin, which
        // would cut the mark.
        painter.setClipping(false);
        DrawFocusMark(this, painter, viewport()->rect().adjusted(-1, -1, 1, 1));
    }
}

} // namespace vialwright
