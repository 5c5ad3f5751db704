// The report view's caret: where each key takes it, and keeping it in view, as a text box does.

#include "widgets/ReportView.h"

#include "widgets/ReportWords.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>

#include <algorithm>

namespace vialwright {

// Turns keys, page moves and outright selections into new values of m_caret and m_anchor. A key
// goes to moveByKey, which asks the position helpers for a target, hands it to moveCaret and then
// scrolls with ensureCaretVisible; pageMove scrolls first and steps the caret after. setSelection
// and moveCaret both clamp to the document and finish in selectionMoved, which restarts the blink,
// repaints and tells listeners. Two values last between moves: m_verticalX, the column that
// vertical moves aim for (-1 for none), and m_pageY, the row that page moves return to.
void ReportView::setSelection(qint64 anchor, qint64 caret)
{
    const qint64 end = m_document.characterCount();
    const qint64 oldCaret = m_caret;
    const qint64 oldAnchor = m_anchor;
    m_anchor = std::clamp<qint64>(anchor, 0, end);
    m_caret = std::clamp<qint64>(caret, 0, end);
    m_verticalX = -1;
    selectionMoved(oldCaret, oldAnchor);
}

// Leaves m_verticalX as it stands, unlike setSelection, so moveByKey and pageMove set it
// themselves after the call. With keepAnchor the selection stretches from the old anchor to the
// new caret; without it the selection is dropped.
void ReportView::moveCaret(qint64 position, bool keepAnchor)
{
    const qint64 oldCaret = m_caret;
    const qint64 oldAnchor = m_anchor;
    m_caret = std::clamp<qint64>(position, 0, m_document.characterCount());
    if (!keepAnchor)
        m_anchor = m_caret;
    selectionMoved(oldCaret, oldAnchor);
}

// Called once the members hold their new values, with the old ones passed in for comparison. The
// signals come after the state they report is in place, so a slot reads the new caret and
// selection.
void ReportView::selectionMoved(qint64 oldCaret, qint64 oldAnchor)
{
    const bool caretMoved = oldCaret != m_caret;
    const bool hadSelection = oldCaret != oldAnchor;
    // The ends are compared in order, not anchor with anchor: going from anchor 3, caret 7 to
    // anchor 7, caret 3 moves the caret but leaves the selection 3 to 7, so selectionChanged is
    // not emitted. A bare caret moving with nothing selected before or after does not count
    // either.
    const bool selectionMovedToo =
        (hadSelection || hasSelection()) && (std::min(oldCaret, oldAnchor) != selectionStart() ||
                                             std::max(oldCaret, oldAnchor) != selectionEnd());
    restartBlink();
    viewport()->update();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    if (caretMoved) {
        // Any caret move forgets the row page moves aim for. pageMove therefore sets the flag
        // again after its own moveCaret.
        m_pageYValid = false;
        tellCaret();
        emit cursorPositionChanged();
    }
    if (selectionMovedToo) {
        tellSelection();
        emit selectionChanged();
    }
}

// Shows the caret at once and starts a fresh interval, so it stays visible while it is being
// moved. Without focus it is hidden and the timer rests.
void ReportView::restartBlink()
{
    if (!hasFocus()) {
        m_caretOn = false;
        m_blinkTimer.stop();
        return;
    }
    m_caretOn = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers one on and one off phase, so the timer runs at half of it: 1000 ms
    // gives a toggle every 500. Below 2 the half would be 0, and the caret stays lit instead.
    if (flash >= 2)
        m_blinkTimer.start(flash / 2, this);
    else
        m_blinkTimer.stop();
}

void ReportView::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    restartBlink();
    // Both are repainted because focus changes both: update() covers the widget's own frame, the
    // viewport's update covers the selection colours, the caret and the focus mark.
    update();
    viewport()->update();
}

void ReportView::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    restartBlink();
    update();
    viewport()->update();
}

void ReportView::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_blinkTimer.timerId()) {
        m_caretOn = !m_caretOn;
        // Repaints just the caret's strip, two pixels wider on each side, instead of the whole
        // text at each blink.
        viewport()->update(caretRect().adjusted(-2, 0, 2, 0));
    } else if (e->timerId() == m_autoScrollTimer.timerId()) {
        autoScroll();
    } else if (e->timerId() == m_tripleClickTimer.timerId()) {
        // The timer would go on firing until stopped; stopping it at its first event makes it a
        // single wait.
        m_tripleClickTimer.stop();
    } else {
        QAbstractScrollArea::timerEvent(e);
    }
}

// The x is measured inside the paragraph's layout, without the horizontal scroll, so it can be
// kept in m_verticalX and given to xToCursor on another line.
qreal ReportView::caretX(qint64 position) const
{
    const qint64 paragraph = m_document.paragraphAt(position);
    const int relative = int(position - m_document.paragraphStart(paragraph));
    const QTextLine line = layoutOf(paragraph)->lineForTextPosition(relative);
    return line.isValid() ? line.cursorToX(relative) : 0;
}

// A layout knows just its own paragraph, so the step over the break between paragraphs is made
// here. With a paragraph starting at 10 and 5 long, position 15 is its end and the next is 16, the
// start of the following one. The end of the document returns itself.
qint64 ReportView::nextPosition(qint64 position, bool words) const
{
    if (position >= m_document.characterCount())
        return position;
    const qint64 paragraph = m_document.paragraphAt(position);
    const qint64 start = m_document.paragraphStart(paragraph);
    if (position == start + m_document.paragraphLength(paragraph))
        return position + 1;
    const QTextLayout* layout = layoutOf(paragraph);
    return start +
           layout->nextCursorPosition(int(position - start),
                                      words ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
}

// The mirror of nextPosition: from a paragraph's start one step back is the end of the paragraph
// before, as from 16 to 15, for word moves too. Position 0 stays.
qint64 ReportView::previousPosition(qint64 position, bool words) const
{
    if (position <= 0)
        return 0;
    const qint64 paragraph = m_document.paragraphAt(position);
    const qint64 start = m_document.paragraphStart(paragraph);
    if (position == start)
        return position - 1;
    const QTextLayout* layout = layoutOf(paragraph);
    return start + layout->previousCursorPosition(int(position - start),
                                                  words ? QTextLayout::SkipWords
                                                        : QTextLayout::SkipCharacters);
}

// One visual line up (lines < 0) or down, at the column Up and Down aim for; -1 at the edge.
qint64 ReportView::verticalMove(qint64 position, int lines) const
{
    qint64 paragraph = m_document.paragraphAt(position);
    const QTextLayout* layout = layoutOf(paragraph);
    const int relative = int(position - m_document.paragraphStart(paragraph));
    const QTextLine line = layout->lineForTextPosition(relative);
    int target = (line.isValid() ? line.lineNumber() : 0) + lines;
    if (target < 0) {
        if (paragraph == 0)
            return -1;
        --paragraph;
        layout = layoutOf(paragraph);
        target = layout->lineCount() - 1;
    } else if (target >= layout->lineCount()) {
        if (paragraph + 1 >= m_document.paragraphCount())
            return -1;
        ++paragraph;
        layout = layoutOf(paragraph);
        target = 0;
    }
    const qint64 start = m_document.paragraphStart(paragraph);
    if (layout->lineCount() == 0)
        return start;
    // The remembered column wins over the caret's own x, so passing through a short line does not
    // pull later moves to the left.
    const qreal x = m_verticalX >= 0 ? m_verticalX : caretX(position);
    return start + layout->lineAt(target).xToCursor(x);
}

// Works on the visual line, so in a wrapped paragraph this is the start of the wrapped piece, not
// of the paragraph.
qint64 ReportView::lineStartOf(qint64 position) const
{
    const qint64 paragraph = m_document.paragraphAt(position);
    const qint64 start = m_document.paragraphStart(paragraph);
    const QTextLine line = layoutOf(paragraph)->lineForTextPosition(int(position - start));
    return line.isValid() ? start + line.textStart() : start;
}

qint64 ReportView::lineEndOf(qint64 position) const
{
    const qint64 paragraph = m_document.paragraphAt(position);
    const qint64 start = m_document.paragraphStart(paragraph);
    const QTextLayout* layout = layoutOf(paragraph);
    const QTextLine line = layout->lineForTextPosition(int(position - start));
    if (!line.isValid())
        return start + m_document.paragraphLength(paragraph);
    // The line's length counts the space it was broken at. For a paragraph at 100 whose first line
    // is six characters with a space last, end is 106, which already belongs to the next line;
    // stepping back to 105 keeps the caret on this one.
    qint64 end = start + line.textStart() + line.textLength();
    end = std::min(end, m_document.characterCount());
    // A wrapped line ends before the space it was broken at.
    if (line.lineNumber() < layout->lineCount() - 1 && end > start &&
        m_document.at(end - 1).isSpace())
        --end;
    return end;
}

// Gives the start of the word around position, staying inside the paragraph. At the paragraph's
// end, after a space or separator, there is no word to go back to and position is returned.
qint64 ReportView::startOfWord(qint64 position) const
{
    const qint64 paragraph = m_document.paragraphAt(position);
    const qint64 start = m_document.paragraphStart(paragraph);
    const qint64 length = m_document.paragraphLength(paragraph);
    const qint64 relative = position - start;
    if (relative == 0)
        return position;
    const QChar before = m_document.at(position - 1);
    if (relative == length && (before.isSpace() || IsWordSeparator(before)))
        return position;
    // Looking back from one further keeps a position already at a word's start where it is: in
    // "one two", 4 is searched from 5 and gives 4, while from 4 itself the search would give 0.
    return previousPosition(relative < length ? position + 1 : position, true);
}

// A run of separators counts as a unit of its own, and a word ends at a space, a separator or the
// paragraph's end. On a space that is no separator, position comes back unchanged.
qint64 ReportView::endOfWord(qint64 position) const
{
    const qint64 paragraph = m_document.paragraphAt(position);
    const qint64 end = m_document.paragraphStart(paragraph) + m_document.paragraphLength(paragraph);
    if (position >= end)
        return position;
    if (IsWordSeparator(m_document.at(position))) {
        ++position;
        while (position < end && IsWordSeparator(m_document.at(position)))
            ++position;
        return position;
    }
    while (position < end && !m_document.at(position).isSpace() &&
           !IsWordSeparator(m_document.at(position)))
        ++position;
    return position;
}

// Returns false, with the event left unaccepted, for a key that is no caret move, so the caller
// can go on with it. A recognised key is accepted even when the caret has nowhere to go.
bool ReportView::moveByKey(QKeyEvent* e)
{
    using K = QKeySequence;
    const qint64 last = m_document.characterCount();
    // Set for the selecting form of each move; it decides whether the anchor stays behind.
    const bool keep = e->matches(K::SelectNextChar) || e->matches(K::SelectPreviousChar) ||
                      e->matches(K::SelectNextWord) || e->matches(K::SelectPreviousWord) ||
                      e->matches(K::SelectStartOfLine) || e->matches(K::SelectEndOfLine) ||
                      e->matches(K::SelectStartOfBlock) || e->matches(K::SelectEndOfBlock) ||
                      e->matches(K::SelectStartOfDocument) || e->matches(K::SelectEndOfDocument) ||
                      e->matches(K::SelectPreviousLine) || e->matches(K::SelectNextLine);
    const auto paragraphStart = [this](qint64 p) {
        return m_document.paragraphStart(m_document.paragraphAt(p));
    };
    const auto paragraphEnd = [this](qint64 p) {
        const qint64 paragraph = m_document.paragraphAt(p);
        return m_document.paragraphStart(paragraph) + m_document.paragraphLength(paragraph);
    };
    // A target of -1 means no move. It survives to the end only for a plain Up or Down at the
    // document's edge, which leaves caret and selection alone.
    qint64 target = -1;
    bool vertical = false;
    // Without Shift, a selection collapses to the end it was moved towards.
    if (e->matches(K::MoveToNextChar) && hasSelection())
        target = selectionEnd();
    else if (e->matches(K::MoveToPreviousChar) && hasSelection())
        target = selectionStart();
    else if (e->matches(K::MoveToNextChar) || e->matches(K::SelectNextChar))
        target = nextPosition(m_caret, false);
    else if (e->matches(K::MoveToPreviousChar) || e->matches(K::SelectPreviousChar))
        target = previousPosition(m_caret, false);
    else if (e->matches(K::MoveToNextWord) || e->matches(K::SelectNextWord))
        target = nextPosition(m_caret, true);
    else if (e->matches(K::MoveToPreviousWord) || e->matches(K::SelectPreviousWord))
        target = previousPosition(m_caret, true);
    else if (e->matches(K::MoveToStartOfLine) || e->matches(K::SelectStartOfLine))
        target = lineStartOf(m_caret);
    else if (e->matches(K::MoveToEndOfLine) || e->matches(K::SelectEndOfLine))
        target = lineEndOf(m_caret);
    else if (e->matches(K::MoveToStartOfBlock) || e->matches(K::SelectStartOfBlock))
        target = paragraphStart(m_caret);
    else if (e->matches(K::MoveToEndOfBlock) || e->matches(K::SelectEndOfBlock))
        target = paragraphEnd(m_caret);
    else if (e->matches(K::MoveToStartOfDocument) || e->matches(K::SelectStartOfDocument))
        target = 0;
    else if (e->matches(K::MoveToEndOfDocument) || e->matches(K::SelectEndOfDocument))
        target = last;
    else if (e->matches(K::MoveToPreviousLine) || e->matches(K::SelectPreviousLine)) {
        vertical = true;
        target = verticalMove(m_caret, -1);
        // Shift+Up on the first line selects to the start.
        if (target < 0 && keep)
            target = 0;
    } else if (e->matches(K::MoveToNextLine) || e->matches(K::SelectNextLine)) {
        vertical = true;
        target = verticalMove(m_caret, 1);
        if (target < 0 && keep)
            target = last;
    } else {
        return false;
    }
    e->accept();
    if (target >= 0) {
        // Taken before moveCaret, while m_caret is still the old position. The first Up or Down
        // records the caret's x, say 120, and the following ones keep 120 even after a line only
        // 40 wide; a horizontal move stores -1 and ends the run.
        const qreal x = vertical ? (m_verticalX >= 0 ? m_verticalX : caretX(m_caret)) : -1;
        moveCaret(target, keep);
        m_verticalX = x;
    }
    // Runs even when nothing moved, so a key pressed with the caret scrolled out of sight brings
    // it back.
    ensureCaretVisible();
    return true;
}

// Scrolls by about a page, then walks the caret line by line in the same direction until it is
// back at the height it had in the view.
void ReportView::pageMove(int direction, bool keepAnchor)
{
    ensureCaretVisible();
    // The row is measured for the first page move of a run and reused by the next ones, so landing
    // between rows does not add up to a drift.
    if (!m_pageYValid)
        m_pageY = caretRectF(m_caret).top();
    const qreal lastYBefore = m_pageY;
    const qreal x = m_verticalX >= 0 ? m_verticalX : caretX(m_caret);
    const qint64 last = m_document.paragraphCount() - 1;
    const qreal height = viewport()->rect().height();
    qreal lastY = lastYBefore;
    if (direction > 0) {
        // Content coordinates from the top paragraph's top: the view shows top to bottom.
        const qreal bottom = height - topOffset();
        qint64 p = m_topParagraph;
        qreal h = 0;
        bool atEnd = false;
        while (h + m_layout.paragraphHeight(p) <= bottom) {
            // The last paragraph already fits, so the view stays where it is; lastY at the view's
            // height lets the caret run down to the last line.
            if (p == last) {
                atEnd = true;
                lastY = height;
                break;
            }
            h += m_layout.paragraphHeight(p);
            ++p;
        }
        if (!atEnd) {
            const QTextLayout* layout = layoutOf(p);
            const qreal diff = bottom - h;
            int line = 0;
            while (line < layout->lineCount() - 1 &&
                   layout->lineAt(line).naturalTextRect().bottom() <= diff)
                ++line;
            setTop(p, line);
        }
    } else {
        // The height one page above the view's top, measured from the top paragraph: with 30
        // pixels of it scrolled off and a view of 400, this is -370. The walk goes back until a
        // paragraph starts above that.
        const qreal top = -topOffset() - height;
        qint64 p = m_topParagraph;
        qreal h = 0;
        while (h >= top) {
            if (p == 0) {
                // Already at the very top, so the caret is sent on to the first line instead of
                // back to its old row.
                if (m_topParagraph == 0 && m_topLine == 0)
                    lastY = 0;
                break;
            }
            --p;
            h -= m_layout.paragraphHeight(p);
        }
        const QTextLayout* layout = layoutOf(p);
        const qreal diff = top - h;
        int line = 0;
        while (line < layout->lineCount() && layout->lineAt(line).naturalTextRect().top() < diff)
            ++line;
        if (line == layout->lineCount()) {
            // No line of p starts low enough, so the next paragraph would be the top. If that is
            // the present top paragraph, the last line of p is taken instead, so that the view
            // still moves up.
            if (p < last && p + 1 != m_topParagraph) {
                ++p;
                line = 0;
            } else {
                line = std::max(line - 1, 0);
            }
        }
        setTop(p, line);
    }
    qint64 position = m_caret;
    // verticalMove reads the column from here while the caret is stepped below.
    m_verticalX = x;
    bool moved = false;
    for (;;) {
        const qint64 next = verticalMove(position, direction);
        if (next < 0)
            break;
        moved = true;
        position = next;
        const qreal y = caretRectF(position).top();
        if (direction > 0 ? y >= lastY : y <= lastY)
            break;
    }
    // A caret that cannot move keeps its selection, as in a text box.
    if (moved)
        moveCaret(position, keepAnchor);
    // Set again after moveCaret, since a slot that calls setSelection would have cleared the
    // column, and selectionMoved clears m_pageYValid on a caret move.
    m_verticalX = x;
    m_pageYValid = true;
    viewport()->update();
}

// Scrolls only as far as needed: a caret above the view gets its line at the top, one below gets
// it at the bottom.
void ReportView::ensureCaretVisible()
{
    const QRect visible = viewport()->rect();
    const QRect caret = caretRect();
    if (caret.top() < visible.top() || caret.bottom() > visible.bottom()) {
        const qint64 paragraph = m_document.paragraphAt(m_caret);
        const int relative = int(m_caret - m_document.paragraphStart(paragraph));
        const QTextLine line = layoutOf(paragraph)->lineForTextPosition(relative);
        const int lineNumber = line.isValid() ? line.lineNumber() : 0;
        const qreal lineBottom = line.isValid() ? line.naturalTextRect().bottom() : 0;
        if (caret.bottom() > visible.bottom()) {
            // The caret's line at the bottom: as many lines above it as fill the view.
            const qreal viewHeight = visible.height();
            // h is the distance from the top of paragraph p to the bottom of the caret's line, and
            // grows as p goes up until it fills the view or the document starts.
            qreal h = lineBottom;
            qint64 p = paragraph;
            qint64 below = paragraph;
            while (h < viewHeight && p > 0) {
                below = p;
                --p;
                h += m_layout.paragraphHeight(p);
            }
            const QTextLayout* layout = layoutOf(p);
            const int lines = layout->lineCount();
            const qreal voffset = lines ? layout->lineAt(0).naturalTextRect().top() : 0;
            int l = 0;
            while (l < lines &&
                   h - voffset - layout->lineAt(l).naturalTextRect().top() > viewHeight)
                ++l;
            // Not even the last line of p leaves room, so the view starts at the paragraph under
            // it.
            if (l >= lines) {
                p = below;
                l = 0;
            }
            setTop(p, l);
        } else {
            setTop(paragraph, lineNumber);
        }
    }
    // Measured again, as setTop may have moved the view.
    const QRect now = caretRect();
    if (now.left() < visible.left() || now.right() > visible.right()) {
        // Centres the caret: at 500 in a view 400 wide scrolled by 100, the new offset is 400 and
        // the caret lands at 200. A right-to-left bar counts from the other end, as
        // horizontalOffset reads it.
        const int x = now.center().x() + horizontalOffset() - visible.width() / 2;
        horizontalScrollBar()->setValue(isRightToLeft() ? horizontalScrollBar()->maximum() - x : x);
    }
}

} // namespace vialwright
