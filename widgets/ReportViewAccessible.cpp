/*
 * Answers a screen reader's questions about a ReportView and carries the view's own news back to
 * it. Nothing of the text, caret or selection is kept here: each answer is read from the view when
 * it is asked for. Questions about pieces of text go through boundaries, which picks the report's
 * own lines and words or those of a plain text box, and the range it finds is then cut out of the
 * document. Edits run the other way, as a selection followed by the view's insertText, so they
 * take the path of the user's own typing. The tell functions at the end belong to the view and do
 * nothing while accessibility is inactive.
 */
#include "widgets/ReportViewAccessible.h"

#include "widgets/ControlShortcut.h"
#include "widgets/ReportView.h"
#include "widgets/ReportWords.h"

#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace vialwright {

// Qt offers each class name of an object's inheritance chain to the factory in turn, so a class
// derived from ReportView is served too. The match on the name is what makes the static_cast
// valid, and null leaves the object to other factories. Qt's accessibility cache owns the
// interface returned.
QAccessibleInterface* MakeReportViewAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(ReportView::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new ReportViewAccessible(static_cast<ReportView*>(object));
    return nullptr;
}

ReportViewAccessible::ReportViewAccessible(ReportView* view)
    : QAccessibleWidget(view, QAccessible::EditableText)
{
}

ReportView* ReportViewAccessible::view() const
{
    return static_cast<ReportView*>(widget());
}

QString ReportViewAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return view()->toPlainText();
    return QAccessibleWidget::text(t);
}

QAccessible::State ReportViewAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.selectableText = true;
    s.multiLine = true;
    s.readOnly = view()->isReadOnly();
    s.editable = !view()->isReadOnly();
    return s;
}

void* ReportViewAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast to the exact interface comes before the conversion to void*: with several base
    // classes each one lies at its own address, and the caller casts the pointer straight back to
    // the interface it asked for.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QStringList ReportViewAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == actionNames().value(0))
        return ControlKeyBindings(widget());
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

void ReportViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // The offsets are already 0 here, so an unknown index or an empty selection answers with an
    // empty range. A selection made backwards is still told with its start first.
    if (selectionIndex != 0 || !view()->hasSelection())
        return;
    *startOffset = int(view()->selectionStart());
    *endOffset = int(view()->selectionEnd());
}

int ReportViewAccessible::selectionCount() const
{
    return view()->hasSelection() ? 1 : 0;
}

// The box has one selection, so adding one replaces whatever was selected before.
void ReportViewAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void ReportViewAccessible::removeSelection(int selectionIndex)
{
    // Setting the caret where it already stands brings the anchor to it, which drops the selection
    // and leaves the text alone.
    if (selectionIndex == 0)
        view()->setCaretPosition(view()->caretPosition());
}

void ReportViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The start becomes the anchor and the end the caret, so the order of the two offsets decides
    // which side the caret is on.
    if (selectionIndex == 0)
        view()->setSelection(startOffset, endOffset);
}

int ReportViewAccessible::cursorPosition() const
{
    return int(view()->caretPosition());
}

void ReportViewAccessible::setCursorPosition(int position)
{
    view()->setCaretPosition(position);
    view()->ensureCaretVisible();
}

QString ReportViewAccessible::text(int startOffset, int endOffset) const
{
    return view()->document().text(startOffset, endOffset);
}

// A word runs to the start of the next one, as AT-SPI counts words: the gap after it is read
// with it, and the gap before a line's first word is a piece of its own. A line, a sentence and
// a paragraph are the report's line with its line break: one potion, wrapped or not.
std::pair<qint64, qint64>
ReportViewAccessible::reportPieceAt(qint64 offset, QAccessible::TextBoundaryType type) const
{
    const ReportDocument& document = view()->document();
    const qint64 size = document.characterCount();
    offset = std::clamp<qint64>(offset, 0, size);
    const qint64 paragraph = document.paragraphAt(offset);
    const qint64 start = document.paragraphStart(paragraph);
    // The 1 takes in the line break, which the last paragraph lacks, hence the cap at size. In
    // "ab\ncd", of size 5, the first line gives 0 + 2 + 1 = 3 and the second min(3 + 2 + 1, 5) =
    // 5.
    const qint64 withBreak = std::min(start + document.paragraphLength(paragraph) + 1, size);
    switch (type) {
    case QAccessible::CharBoundary:
        return {offset, std::min(offset + 1, size)};
    case QAccessible::WordBoundary: {
        const QList<std::pair<int, int>> words = ReportWords(document.paragraphText(paragraph));
        const qint64 local = offset - start;
        // Searching from the back finds the last word that starts at or before the offset. For a
        // line at 10, of length 7, with words starting at 2 and 5, offset 13 is 3 within the line
        // and gives 12 to 15; offset 16 gives 15 to 18, line break included.
        for (qsizetype i = words.size() - 1; i >= 0; --i) {
            if (words[i].first <= local) {
                const qint64 end = i + 1 < words.size() ? start + words[i + 1].first : withBreak;
                return {start + words[i].first, std::min(end, size)};
            }
        }
        // The offset lies before the first word, so the piece is the gap that leads up to it, or
        // the whole line when it has no words.
        return {start, words.isEmpty() ? withBreak : start + words.first().first};
    }
    case QAccessible::NoBoundary:
        return {0, size};
    default:
        return {start, withBreak};
    }
}

std::pair<qint64, qint64> ReportViewAccessible::boundaries(qint64 offset,
                                                           QAccessible::TextBoundaryType type) const
{
    if (view()->readAsReport())
        return reportPieceAt(offset, type);
    const ReportView& v = *view();
    const ReportDocument& document = v.document();
    offset = std::clamp<qint64>(offset, 0, document.characterCount());
    const qint64 paragraph = document.paragraphAt(offset);
    const qint64 start = document.paragraphStart(paragraph);
    // Unlike the report's pieces, a plain paragraph ends before its line break.
    const qint64 end = start + document.paragraphLength(paragraph);
    switch (type) {
    case QAccessible::CharBoundary:
        return {offset, v.nextPosition(offset, false)};
    case QAccessible::WordBoundary: {
        const qint64 wordStart = v.startOfWord(offset);
        // The end is sought from the word's start rather than from the offset, so the pair
        // describes a whole word wherever in it the offset falls.
        return {wordStart, v.endOfWord(wordStart)};
    }
    case QAccessible::SentenceBoundary: {
        const QString text = document.paragraphText(paragraph);
        const auto within = int(offset - start);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
        finder.setPosition(within);
        int previous = within;
        // Stepping back from an offset that already starts a sentence would land in the one
        // before. In "One. Two." offset 7 steps back to 5, offset 5 stays, and both then run on to
        // 9.
        if (!(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
            previous = int(finder.toPreviousBoundary());
        const int next = int(finder.toNextBoundary());
        // The finder gives -1 when there is no boundary; the paragraph's own start or end then
        // stands in.
        return {previous >= 0 ? start + previous : start, next >= 0 ? start + next : end};
    }
    case QAccessible::LineBoundary:
        return {v.lineStartOf(offset), v.lineEndOf(offset)};
    case QAccessible::ParagraphBoundary:
        return {start, end};
    case QAccessible::NoBoundary:
        break;
    }
    return {0, document.characterCount()};
}

QString ReportViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const
{
    const auto [from, to] = boundaries(offset, boundaryType);
    *startOffset = int(from);
    *endOffset = int(to);
    return text(*startOffset, *endOffset);
}

QString ReportViewAccessible::textBeforeOffset(int offset,
                                               QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const
{
    const auto here = boundaries(offset, boundaryType);
    if (view()->readAsReport()) {
        // Report pieces join without gaps, so the offset just before this one belongs to the piece
        // before it, and one step is enough.
        if (here.first > 0)
            return textAtOffset(int(here.first - 1), boundaryType, startOffset, endOffset);
        *startOffset = *endOffset = 0;
        return {};
    }
    // A plain box's piece may hold the offset before it too (a line end): the search goes on
    // back to the first piece that differs.
    auto before = here;
    for (qint64 at = here.first - 1; at >= 0 && before == here; --at)
        before = boundaries(at, boundaryType);
    if (before == here) {
        *startOffset = *endOffset = 0;
        return {};
    }
    *startOffset = int(before.first);
    *endOffset = int(before.second);
    return text(*startOffset, *endOffset);
}

QString ReportViewAccessible::textAfterOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const
{
    const qint64 count = view()->document().characterCount();
    const auto here = boundaries(offset, boundaryType);
    if (view()->readAsReport()) {
        // The end of a report piece is the first offset of the next. A piece that reaches the end
        // of the text has nothing after it, and the answer is an empty range there.
        if (here.second < count)
            return textAtOffset(int(here.second), boundaryType, startOffset, endOffset);
        *startOffset = *endOffset = int(count);
        return {};
    }
    auto after = here;
    // A plain piece may still hold its own end offset: in "ab\ncd" the paragraph 0 to 2 is found
    // again at 2, and only 3 gives 3 to 5. The end of the text is tried as well, since an empty
    // last line can lie there.
    for (qint64 at = here.second; at <= count && after == here; ++at)
        after = boundaries(at, boundaryType);
    if (after == here) {
        *startOffset = *endOffset = int(count);
        return {};
    }
    *startOffset = int(after.first);
    *endOffset = int(after.second);
    return text(*startOffset, *endOffset);
}

int ReportViewAccessible::characterCount() const
{
    return int(view()->document().characterCount());
}

QRect ReportViewAccessible::characterRect(int offset) const
{
    const ReportView& v = *view();
    const qint64 count = v.document().characterCount();
    if (offset < 0 || offset > count)
        return {};
    QRect at = v.caretRect(offset);
    const QRect next = v.caretRect(std::min<qint64>(offset + 1, count));
    // A character is as wide as the distance to the next caret position on the same line: carets
    // at 40 and 47 give 7. The width falls back to 1 when the next position is on another line, at
    // the end of the text, or where the next caret lies to the left.
    at.setWidth(next.top() == at.top() ? std::max(next.left() - at.left(), 1) : 1);
    at.moveTopLeft(v.viewport()->mapToGlobal(at.topLeft()));
    return at;
}

int ReportViewAccessible::offsetAtPoint(const QPoint& point) const
{
    const ReportView& v = *view();
    const QPoint inView = v.viewport()->mapFromGlobal(point);
    // positionAt gives the nearest position for a point, so a point outside the viewport has to be
    // turned away first.
    if (!v.viewport()->rect().contains(inView))
        return -1;
    return int(v.positionAt(inView));
}

void ReportViewAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Q_UNUSED(endIndex);
    ReportView& v = *view();
    const QRect at = v.caretRect(startIndex);
    // Only the start of the range counts: if its caret rectangle is wholly in view, nothing
    // scrolls.
    if (v.viewport()->rect().contains(at))
        return;
    const qint64 paragraph = v.document().paragraphAt(startIndex);
    const int relative = int(startIndex - v.document().paragraphStart(paragraph));
    // The layout counts from the start of its paragraph, so the offset is made relative first. The
    // wrapped line that holds it then becomes the top of the view, or the paragraph's first line
    // if none is found.
    const QTextLine line = v.layoutOf(paragraph)->lineForTextPosition(relative);
    v.setTop(paragraph, line.isValid() ? line.lineNumber() : 0);
}

// The text is plain, so whatever the offset, the answer is one run over the whole text with no
// attributes.
QString ReportViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// Deleting is replacing with nothing, and inserting is replacing an empty range, so both share
// replaceText's checks.
void ReportViewAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, {});
}

void ReportViewAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void ReportViewAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    ReportView& v = *view();
    // A read-only box and a reversed range are left as they are, selection included. Otherwise the
    // range is selected first because insertText types over the selection, which makes the change
    // one edit the user can undo.
    if (v.isReadOnly() || endOffset < startOffset)
        return;
    v.setSelection(startOffset, endOffset);
    v.insertText(text);
}

// ---- What the view tells a screen reader ----

void ReportView::tellCaret() const
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent event(const_cast<ReportView*>(this), int(m_caret));
    QAccessible::updateAccessibility(&event);
}

void ReportView::tellSelection() const
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextSelectionEvent event(const_cast<ReportView*>(this), int(selectionStart()),
                                        int(selectionEnd()));
    // The event takes the selection's end as the caret, which is wrong for one made backwards:
    // with the anchor at 9 and the caret at 4 the range is 4 to 9, but the caret must be told as
    // 4.
    event.setCursorPosition(int(m_caret));
    QAccessible::updateAccessibility(&event);
}

void ReportView::tellTextChange(qint64 position, const QString& removed,
                                const QString& inserted) const
{
    if (!QAccessible::isActive() || (removed.isEmpty() && inserted.isEmpty()))
        return;
    auto* self = const_cast<ReportView*>(this);
    // Each change is told as a single event: putting "c" in place of "ab" at 10 is one update at
    // 10, not a removal and an insertion. A change with nothing removed and nothing inserted is
    // not told.
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(self, int(position), inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(self, int(position), removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(self, int(position), removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace vialwright
