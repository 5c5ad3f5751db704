/*
 * Answers a screen reader's questions about a one-line field straight from the QLineEdit and turns
 * its requests into calls on that field, keeping no copy of the text or caret. Offsets count the
 * characters of displayText, and a range to select is first clamped to that length. Edits of a
 * range share one path: deleteText and insertText call replaceText, which selects the range
 * through setSelection and inserts over it. A read-only field ignores edits but can still be read
 * and selected in.
 */
#include "widgets/LineEditAccessible.h"

#include "widgets/ControlShortcut.h"

#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>

namespace vialwright {

LineEditAccessible::LineEditAccessible(QLineEdit* field, QAccessible::Role role)
    : QAccessibleWidget(field, role)
{
}

QLineEdit* LineEditAccessible::field() const
{
    return static_cast<QLineEdit*>(widget());
}

QString LineEditAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return field()->displayText();
    return QAccessibleWidget::text(t);
}

void LineEditAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // As typed: the field's own checks and its change notification apply.
    if (!field()->isReadOnly()) {
        // With the whole text selected, the insert replaces it instead of adding at the caret.
        field()->selectAll();
        field()->insert(text);
    }
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (field()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.selectableText = true;
    if (field()->echoMode() != QLineEdit::Normal)
        state.passwordEdit = true;
    return state;
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Each interface is a base class at its own address within the object, so the pointer is cast
    // to that base before it becomes a void*; a plain this would point at the wrong one.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // The field has at most one selection, index 0; without it the offsets stay 0 and 0.
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = field()->selectionEnd();
}

int LineEditAccessible::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int size = characterCount();
    // With 5 characters shown, 3 to 9 becomes 3 to 5, a length of 2. Equal offsets give a length
    // of 0, which drops any selection and puts the caret there; insertText depends on that.
    startOffset = std::clamp(startOffset, 0, size);
    endOffset = std::clamp(endOffset, 0, size);
    field()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const
{
    return field()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset)
        return QString();
    // A password is never read out, only its mask.
    return field()->displayText().mid(startOffset, endOffset - startOffset);
}

int LineEditAccessible::characterCount() const
{
    return int(field()->displayText().size());
}

QRect LineEditAccessible::characterRect(int offset) const
{
    const QString shown = field()->displayText();
    if (offset < 0 || offset >= shown.size())
        return QRect();
    // Measured from the text's start: close enough for a reader to point at, though a field
    // scrolled along a long text is off by its scroll.
    const QFontMetrics metrics(field()->font());
    const QRect area = field()->contentsRect().marginsRemoved(field()->textMargins());
    // With the area starting at 2 and 24 pixels of text before the character, left is 26; a font
    // 14 high in an area 20 high starts 3 below its top.
    const int left = area.left() + metrics.horizontalAdvance(shown.left(offset));
    const int width = metrics.horizontalAdvance(shown.at(offset));
    const int top = area.top() + (area.height() - metrics.height()) / 2;
    return QRect(field()->mapToGlobal(QPoint(left, top)), QSize(width, metrics.height()));
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = field()->mapFromGlobal(point);
    if (!field()->rect().contains(local))
        return -1;
    // This is a caret position, so a point to the right of 5 shown characters gives 5.
    return field()->cursorPositionAt(local);
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Q_UNUSED(endIndex);
    // The field scrolls to keep its caret in view, so the caret moves to the start of the range as
    // well.
    field()->setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One run of plain text: the field has no formatting.
    *startOffset = 0;
    *endOffset = characterCount();
    // The offset just past the last character is accepted, since the caret can stand there.
    if (offset < 0 || offset > *endOffset)
        *startOffset = *endOffset = 0;
    return QString();
}

void LineEditAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (field()->isReadOnly())
        return;
    // Through the selection, as an edit by hand: the field's checks and notifications apply.
    setSelection(0, startOffset, endOffset);
    // Replacing 0 to 3 of "potion" with an empty text leaves "ion".
    field()->insert(text);
}

QStringList LineEditAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == actionNames().value(0))
        return ControlKeyBindings(widget());
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

} // namespace vialwright
