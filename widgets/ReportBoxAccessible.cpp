/*
 * Presents a plain text edit to assistive tools as text with offsets: reading, caret moves,
 * selection and edits all act on the box's own document and cursor, and no copy of either is kept
 * here. The calls that read at, before and after an offset rest on pieceAt, which turns an offset
 * and a boundary kind into a half-open range, with wordAt for words; text then fetches the
 * characters. Offsets run from 0 to characterCount, a line break counting as one character. Edits
 * go through replaceText, which selects the range and inserts over it.
 */
#include "widgets/ReportBoxAccessible.h"

#include "widgets/ControlShortcut.h"
#include "widgets/ReportWords.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace vialwright {

ReportBoxAccessible::ReportBoxAccessible(QPlainTextEdit* box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{
}

QPlainTextEdit* ReportBoxAccessible::box() const
{
    // The constructor takes nothing but a QPlainTextEdit, so the cast down from QWidget holds.
    return static_cast<QPlainTextEdit*>(widget());
}

QAccessible::State ReportBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.selectableText = true;
    if (box()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    return state;
}

void* ReportBoxAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The caller gets a bare void pointer, so each cast must name the interface asked for: the
    // base classes lie at different addresses within the object.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

// The offsets come in ascending order, also when the caret stands before the anchor. Without a
// selection, or for an index other than 0, both are 0.
void ReportBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    const QTextCursor caret = box()->textCursor();
    if (selectionIndex != 0 || !caret.hasSelection())
        return;
    *startOffset = caret.selectionStart();
    *endOffset = caret.selectionEnd();
}

int ReportBoxAccessible::selectionCount() const
{
    return box()->textCursor().hasSelection() ? 1 : 0;
}

// The box's cursor holds a single selection, so an added one takes the place of the present one.
void ReportBoxAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void ReportBoxAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    QTextCursor caret = box()->textCursor();
    // The anchor joins the caret, which itself stays where it was.
    caret.clearSelection();
    box()->setTextCursor(caret);
}

// The caret ends up at endOffset, so a start beyond the end selects backwards. Both are clamped to
// the text: with 5 characters, 2 to 9 selects 2 to 5.
void ReportBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int size = characterCount();
    QTextCursor caret(box()->document());
    caret.setPosition(std::clamp(startOffset, 0, size));
    caret.setPosition(std::clamp(endOffset, 0, size), QTextCursor::KeepAnchor);
    box()->setTextCursor(caret);
}

int ReportBoxAccessible::cursorPosition() const
{
    return box()->textCursor().position();
}

void ReportBoxAccessible::setCursorPosition(int position)
{
    // A fresh cursor has no selection, so moving the caret this way also drops the one the box
    // had.
    QTextCursor caret(box()->document());
    caret.setPosition(std::clamp(position, 0, characterCount()));
    box()->setTextCursor(caret);
}

QString ReportBoxAccessible::text(int startOffset, int endOffset) const
{
    const int size = characterCount();
    // A negative or too large end stands for the end of the text. A start beyond the end is
    // brought back to it, which gives an empty string.
    if (endOffset < 0 || endOffset > size)
        endOffset = size;
    startOffset = std::clamp(startOffset, 0, endOffset);
    QTextCursor range(box()->document());
    range.setPosition(startOffset);
    range.setPosition(endOffset, QTextCursor::KeepAnchor);
    QString text = range.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

std::pair<int, int> ReportBoxAccessible::wordAt(const QTextBlock& block, int offset) const
{
    // A word runs to the start of the next one, as AT-SPI counts words: the gap after it is
    // read with it. The gap before a line's first word is a piece of its own.
    const int base = block.position();
    const QList<std::pair<int, int>> words = ReportWords(block.text());
    const int local = offset - base;
    // Going backwards finds the last word that starts at or before the offset. In "red, blue" the
    // words are 0 to 3 and 5 to 9: offset 4 belongs to the first, whose piece runs to 5, while the
    // piece of the second runs to 10 and takes the line break with it.
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        if (words[i].first <= local) {
            const int end = i + 1 < words.size() ? words[i + 1].first : block.length();
            return {base + words[i].first, base + end};
        }
    }
    // The offset lies before the first word, or the line has no word and is one piece with its
    // break.
    return {base, base + (words.isEmpty() ? block.length() : words.first().first)};
}

std::pair<int, int> ReportBoxAccessible::pieceAt(int offset,
                                                 QAccessible::TextBoundaryType boundary) const
{
    const int size = characterCount();
    offset = std::clamp(offset, 0, size);
    const QTextBlock block = box()->document()->findBlock(offset);
    // The last line's length counts the document's closing separator, which is no character.
    const int blockEnd = std::min(block.position() + block.length(), size);
    switch (boundary) {
    case QAccessible::CharBoundary:
        // At the very end of the text this is an empty range.
        return {offset, std::min(offset + 1, size)};
    case QAccessible::WordBoundary: {
        const auto [start, end] = wordAt(block, offset);
        // In the last line the word's end may count the closing separator, hence the cut to size.
        return {start, std::min(end, size)};
    }
    case QAccessible::NoBoundary:
        return {0, size};
    default:
        // A line, a sentence and a paragraph are the report's line: one potion, wrapped or not.
        return {block.position(), blockEnd};
    }
}

QString ReportBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                          int* startOffset, int* endOffset) const
{
    const auto [start, end] = pieceAt(offset, boundary);
    *startOffset = start;
    *endOffset = end;
    return text(start, end);
}

QString ReportBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                              int* startOffset, int* endOffset) const
{
    // The character just before this piece belongs to the previous one. By lines in "ab\ncd",
    // offset 4 lies in the piece that starts at 3, and offset 2 then leads to "ab\n".
    const int start = pieceAt(offset, boundary).first;
    if (start <= 0) {
        *startOffset = *endOffset = 0;
        return QString();
    }
    return textAtOffset(start - 1, boundary, startOffset, endOffset);
}

QString ReportBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                             int* startOffset, int* endOffset) const
{
    // Ranges are half-open, so the end of this piece is the first offset of the next.
    const int end = pieceAt(offset, boundary).second;
    if (end >= characterCount()) {
        *startOffset = *endOffset = characterCount();
        return QString();
    }
    return textAtOffset(end, boundary, startOffset, endOffset);
}

int ReportBoxAccessible::characterCount() const
{
    // The document counts one paragraph separator more than the text has.
    return box()->document()->characterCount() - 1;
}

QRect ReportBoxAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset >= characterCount())
        return QRect();
    QTextCursor at(box()->document());
    at.setPosition(offset);
    const QRect caret = box()->cursorRect(at);
    // The caret's rectangle gives place and height only; the width is that of the character in the
    // box's font.
    const int width = box()->fontMetrics().horizontalAdvance(text(offset, offset + 1));
    return QRect(box()->viewport()->mapToGlobal(caret.topLeft()), QSize(width, caret.height()));
}

int ReportBoxAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = box()->viewport()->mapFromGlobal(point);
    if (!box()->viewport()->rect().contains(local))
        return -1;
    return box()->cursorForPosition(local).position();
}

void ReportBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Q_UNUSED(endIndex);
    QTextCursor at(box()->document());
    at.setPosition(std::clamp(startIndex, 0, characterCount()));
    // ensureCursorVisible works on the box's own caret, which is therefore lent to the start of
    // the range. The copy holds anchor and position, so a selection comes back too.
    const QTextCursor kept = box()->textCursor();
    box()->setTextCursor(at);
    box()->ensureCursorVisible();
    box()->setTextCursor(kept);
}

QString ReportBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One run of plain text: the box has one font and no formatting.
    *startOffset = 0;
    *endOffset = characterCount();
    if (offset < 0 || offset > *endOffset)
        *startOffset = *endOffset = 0;
    return QString();
}

void ReportBoxAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void ReportBoxAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void ReportBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (box()->isReadOnly())
        return;
    // Through the box's own caret, as an edit by hand: its undo and notifications apply.
    setSelection(0, startOffset, endOffset);
    // The text takes the place of the selection: an empty text deletes the range, and an empty
    // range makes it a plain insertion.
    box()->insertPlainText(text);
}

QStringList ReportBoxAccessible::keyBindingsForAction(const QString& actionName) const
{
    // value(0) gives an empty string when there is no action, where indexing would be out of
    // range.
    if (actionName == actionNames().value(0))
        return ControlKeyBindings(widget());
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

} // namespace vialwright
