// The report view's keys and input methods: editing as a text box edits.

#include "widgets/ReportView.h"

#include "widgets/FocusMark.h"
#include "widgets/ReportWords.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextLayout>

namespace vialwright {

namespace {

// What a text box takes as typing rather than as a shortcut.
bool IsTyping(const QKeyEvent* e)
{
    // A key that gives no text, such as a lone modifier or an arrow, can't be typing.
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    // Format characters such as the zero-width joiner pass before the modifier test, so one that a
    // layout gives with Control held is still typed.
    if (c.category() == QChar::Other_Format)
        return true;
    // The comparison is exact: Control alone or with Shift marks a command, while Control with the
    // keypad modifier goes on to the tests below.
    if (e->modifiers() == Qt::ControlModifier ||
        e->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse)
        return true;
    // A character beyond the basic plane comes as two code units, and neither half counts as
    // printable alone, so the whole pair is looked for.
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

} // namespace

bool ReportView::event(QEvent* e)
{
    // Accepting a ShortcutOverride makes Qt send the key on as an ordinary key press instead of
    // firing a window shortcut bound to it, so keyPressEvent gets to see it.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (isOurShortcut(key)) {
            key->accept();
            return true;
        }
    }
    const bool handled = QAbstractScrollArea::event(e);
    if (e->type() == QEvent::Show)
        adjustScrollBars();
    // The box's own paint event draws its frame; the viewport's paints go elsewhere.
    if (e->type() == QEvent::Paint && m_focusMarked && hasFocus()) {
        // The base class has painted by now, so the mark lies on top of the frame.
        QPainter painter(this);
        DrawFocusMark(this, painter, rect());
    }
    return handled;
}

// Returning false tells Qt that the focus did not move, and the Tab then goes on to keyPressEvent,
// where editByKey types it.
bool ReportView::focusNextPrevChild(bool next)
{
    // A box that takes Tab as typing keeps the focus.
    if (!m_tabChangesFocus && !m_readOnly)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

bool ReportView::isOurShortcut(QKeyEvent* e) const
{
    // A read-only box claims no key early, so window shortcuts win over it; keyPressEvent still
    // handles copying and moving for keys that no shortcut took.
    if (m_readOnly)
        return false;
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods == Qt::NoModifier || mods == Qt::ShiftModifier || mods == Qt::KeypadModifier) {
        // Key codes below Key_Escape are the character keys. Claiming them keeps a single-letter
        // shortcut of the window from firing while the user types that letter.
        if (e->key() < Qt::Key_Escape)
            return true;
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Backspace:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Tab:
            return true;
        default:
            return false;
        }
    }
    using K = QKeySequence;
    // With other modifiers only the standard editing combinations are claimed; the rest stay free
    // for the window's shortcuts.
    for (const K::StandardKey key :
         {K::Copy, K::Paste, K::Cut, K::Redo, K::Undo, K::MoveToNextWord, K::MoveToPreviousWord,
          K::MoveToStartOfDocument, K::MoveToEndOfDocument, K::SelectNextWord,
          K::SelectPreviousWord, K::SelectStartOfLine, K::SelectEndOfLine, K::SelectStartOfBlock,
          K::SelectEndOfBlock, K::SelectStartOfDocument, K::SelectEndOfDocument, K::SelectAll}) {
        if (e->matches(key))
            return true;
    }
    return false;
}

void ReportView::keyPressEvent(QKeyEvent* e)
{
    using K = QKeySequence;
    // An Alt or Meta combination is a command, never text: one that no shortcut took is left to
    // the window rather than typed.
    if (e->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) {
        e->ignore();
        return;
    }
    // The event is accepted up front because the branches below return early; only a key that
    // nothing took is ignored again at the end.
    e->accept();
    if (e->matches(K::SelectAll)) {
        selectAll();
        return;
    }
    if (e->matches(K::Copy)) {
        copy();
        return;
    }
    if (e->matches(K::MoveToNextPage) || e->matches(K::SelectNextPage)) {
        // The second argument tells whether the page move extends the selection, since both key
        // bindings share this branch.
        pageMove(1, e->matches(K::SelectNextPage));
        return;
    }
    if (e->matches(K::MoveToPreviousPage) || e->matches(K::SelectPreviousPage)) {
        pageMove(-1, e->matches(K::SelectPreviousPage));
        return;
    }
    // The report's way of moving is tried first, so when it is on it replaces the ordinary
    // handling of the line and word keys it takes.
    if ((m_readAsReport && moveAsReport(e)) || moveByKey(e))
        return;
    // Moving has been dealt with by now, so a read-only box loses only the editing keys, which go
    // back to the window.
    if (m_readOnly || !editByKey(e)) {
        e->ignore();
        return;
    }
    restartBlink();
    ensureCaretVisible();
}

bool ReportView::moveAsReport(QKeyEvent* e)
{
    // The keypad modifier is dropped so that arrows on the keypad move like the others.
    const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    const int key = e->key();
    const bool lineKey = (key == Qt::Key_Down || key == Qt::Key_Up) && !control;
    const bool wordKey = (key == Qt::Key_Left || key == Qt::Key_Right) && control;
    if ((modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)) || !(lineKey || wordKey))
        return false;
    qint64 target = m_caret;
    if (lineKey) {
        const qint64 paragraph = m_document.paragraphAt(m_caret);
        const qint64 to = key == Qt::Key_Down ? paragraph + 1 : paragraph - 1;
        // At the first or last paragraph the target stays the caret's own position, and the key
        // still counts as handled.
        if (to >= 0 && to < m_document.paragraphCount()) {
            // The column is taken afresh from the caret at each step. From column 8 a paragraph of
            // length 5 gives column 5, and a longer one after it is then entered at 5, not 8.
            const qint64 column = m_caret - m_document.paragraphStart(paragraph);
            target =
                m_document.paragraphStart(to) + std::min(column, m_document.paragraphLength(to));
        }
    } else {
        target = reportWordStep(m_caret, key == Qt::Key_Right);
    }
    moveCaret(target, shift);
    m_verticalX = -1;
    ensureCaretVisible();
    e->accept();
    return true;
}

// Going on, the end of the word the position is in or the next one's; going back, the start of
// the word before: the caret passes exactly one word, which is what a screen reader then reads.
qint64 ReportView::reportWordStep(qint64 position, bool forward) const
{
    const qint64 paragraph = m_document.paragraphAt(position);
    const qint64 start = m_document.paragraphStart(paragraph);
    const qint64 local = position - start;
    const QList<std::pair<int, int>> words = ReportWords(m_document.paragraphText(paragraph));
    if (forward) {
        // Word bounds count from the paragraph's start. In "red fox" the words are [0,3) and
        // [4,7): from 1 the step ends at 3, and from 3 it ends at 7, because an end equal to the
        // position is passed over.
        for (const auto& [wordStart, wordEnd] : words) {
            if (wordEnd > local)
                return start + wordEnd;
        }
        // With no word left, the step crosses the paragraph break, which takes one position, to
        // the next paragraph's start; in the last paragraph it stops at the end.
        const qint64 end = start + m_document.paragraphLength(paragraph);
        return paragraph + 1 < m_document.paragraphCount() ? end + 1 : end;
    }
    // Searching from the back finds the nearest start strictly before the position: in "red fox",
    // 6 gives 4 and 4 gives 0.
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        if (words[i].first < local)
            return start + words[i].first;
    }
    // Leading spaces or punctuation take a step of their own to the paragraph's start; only from
    // there does the next step enter the paragraph before.
    if (local > 0 || paragraph == 0)
        return start;
    const qint64 previous = m_document.paragraphStart(paragraph - 1);
    const QList<std::pair<int, int>> before = ReportWords(m_document.paragraphText(paragraph - 1));
    return previous + (before.isEmpty() ? 0 : before.last().first);
}

bool ReportView::editByKey(QKeyEvent* e)
{
    using K = QKeySequence;
    // One character with nothing selected is typing; a selection or a word is a step of its own.
    const auto removeTo = [this](qint64 to, bool character = false) {
        // This must be read before the anchor moves, because moving it makes a selection and
        // hasSelection() would then answer differently.
        const bool typed = character && !hasSelection();
        if (!hasSelection())
            m_anchor = to;
        removeSelection(typed);
    };
    if (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier)) {
        // One character back, both halves of a surrogate pair.
        qint64 to = m_caret - 1;
        // The test on `to` comes first so that at(to - 1) is never asked for a negative position.
        if (to > 0 && m_document.at(to).isLowSurrogate() && m_document.at(to - 1).isHighSurrogate())
            --to;
        // At the very start with nothing selected there is nothing to remove, but the key is still
        // taken.
        if (hasSelection() || m_caret > 0)
            removeTo(std::max<qint64>(to, 0), true);
    } else if (e->matches(K::InsertParagraphSeparator)) {
        insertText(QStringLiteral("\n"));
    } else if (e->matches(K::InsertLineSeparator)) {
        typeText(QString(QChar::LineSeparator));
    } else if (e->matches(K::Undo)) {
        undo();
    } else if (e->matches(K::Redo)) {
        redo();
    } else if (e->matches(K::Cut)) {
        cut();
    } else if (e->matches(K::Paste)) {
        // Control+Shift+Insert pastes the mouse selection's clipboard on platforms that have one;
        // any other paste key uses the ordinary clipboard.
        const bool fromSelection = QApplication::clipboard()->supportsSelection() &&
                                   e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                                   e->key() == Qt::Key_Insert;
        const QMimeData* data = QApplication::clipboard()->mimeData(
            fromSelection ? QClipboard::Selection : QClipboard::Clipboard);
        if (data && data->hasText())
            insertText(data->text());
    } else if (e->matches(K::Delete)) {
        removeTo(nextPosition(m_caret, false), true);
    } else if (e->matches(K::Backspace)) {
        removeTo(std::max<qint64>(m_caret - 1, 0), true);
    } else if (e->matches(K::DeleteEndOfWord)) {
        removeTo(nextPosition(m_caret, true));
    } else if (e->matches(K::DeleteStartOfWord)) {
        removeTo(previousPosition(m_caret, true));
    } else if (e->matches(K::DeleteEndOfLine)) {
        const qint64 paragraph = m_document.paragraphAt(m_caret);
        // paragraphLength leaves out the paragraph break, so this end lies just before it.
        const qint64 end =
            m_document.paragraphStart(paragraph) + m_document.paragraphLength(paragraph);
        // With exactly one position left before the end, nextPosition chooses the target instead.
        removeTo(m_caret + 1 == end ? nextPosition(m_caret, false) : end);
    } else if (IsTyping(e) || (!m_tabChangesFocus && e->text() == u"\t")) {
        // A tab is a control character that IsTyping refuses, so it needs a test of its own, and
        // it is typed only where Tab does not move the focus.
        typeText(e->text());
    } else {
        return false;
    }
    m_verticalX = -1;
    return true;
}

void ReportView::inputMethodEvent(QInputMethodEvent* e)
{
    if (m_readOnly) {
        e->ignore();
        return;
    }
    // An empty commit string with a replacement length is still a commit: it removes text without
    // putting any in.
    const bool commits = !e->commitString().isEmpty() || e->replacementLength() > 0;
    if (commits) {
        if (e->replacementLength() > 0 && !hasSelection()) {
            // The replacement is given relative to the caret: at 10, a start of -3 and length 3
            // select 7 to 10, which insertText then works on. A selection already there is used
            // instead.
            const qint64 from = std::max<qint64>(m_caret + e->replacementStart(), 0);
            setSelection(from, from + e->replacementLength());
        }
        insertText(e->commitString());
    }
    for (const QInputMethodEvent::Attribute& a : e->attributes()) {
        if (a.type == QInputMethodEvent::Selection) {
            // Selection attributes count from the start of the caret's paragraph, so this runs
            // after the commit, which may have moved the caret.
            const qint64 start = m_document.paragraphStart(m_document.paragraphAt(m_caret));
            setSelection(start + a.start, start + a.start + a.length);
        }
    }
    // The composing text is kept out of the document and handed to the layout alone; an empty
    // string clears the last one.
    m_preedit = e->preeditString();
    // The composing caret stands at the end unless a Cursor attribute below places it.
    m_preeditCaret = int(m_preedit.size());
    for (const QInputMethodEvent::Attribute& a : e->attributes()) {
        if (a.type == QInputMethodEvent::Cursor)
            m_preeditCaret = a.start;
    }
    const qint64 paragraph = m_document.paragraphAt(m_caret);
    m_layout.setPreedit(paragraph, int(m_caret - m_document.paragraphStart(paragraph)), m_preedit);
    adjustScrollBars();
    viewport()->update();
    e->accept();
}

QVariant ReportView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The input method is shown the caret's paragraph as its surrounding text, so cursor and
    // anchor positions are given relative to that paragraph's start.
    const qint64 paragraph = m_document.paragraphAt(m_caret);
    const qint64 start = m_document.paragraphStart(paragraph);
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly;
    case Qt::ImHints:
        return QVariant(int(inputMethodHints()));
    case Qt::ImCursorRectangle:
        // In the view's coordinates, as a plain text box gives it.
        return caretRectF(m_caret);
    case Qt::ImAnchorRectangle:
        return caretRectF(m_anchor);
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_caret - start);
    case Qt::ImAnchorPosition:
        // The anchor may lie in another paragraph. For a paragraph at 100 of length 20, an anchor
        // at 50 gives 0 and one at 130 gives 20.
        return int(std::clamp<qint64>(m_anchor - start, 0, m_document.paragraphLength(paragraph)));
    case Qt::ImSurroundingText:
        return m_document.paragraphText(paragraph);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImMaximumTextLength:
        // An invalid value means that there is no length limit.
        return QVariant();
    case Qt::ImAbsolutePosition:
        return QVariant(m_caret);
    case Qt::ImTextBeforeCursor:
        return m_document.text(start, m_caret);
    case Qt::ImTextAfterCursor:
        return m_document.text(m_caret, start + m_document.paragraphLength(paragraph));
    case Qt::ImReadOnly:
        return m_readOnly;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace vialwright
