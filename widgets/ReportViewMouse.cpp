// The report view's mouse: selecting by characters, words and lines, dragging the selection
// out, dropping text in, and the context menu, as a text box has them.

#include "widgets/ReportView.h"

#include "widgets/ReportWords.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>

namespace vialwright {

namespace {

QString WithShortcut(const char* text, QKeySequence::StandardKey key)
{
    // The text is looked up in Qt's own translation context, so the entries read as they do in
    // Qt's text boxes wherever Qt's translations are loaded.
    QString label = QCoreApplication::translate("QWidgetTextControl", text);
    if (!QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus) &&
        QGuiApplication::styleHints()->showShortcutsInContextMenus())
        label += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    return label;
}

QAction* AddAction(QMenu* menu, const QString& text, const char* name, bool enabled)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setEnabled(enabled);
    // One name serves as both object name and theme icon name; a theme without that icon leaves
    // the entry with text alone.
    const QIcon icon = QIcon::fromTheme(QLatin1String(name));
    if (!icon.isNull())
        action->setIcon(icon);
    return action;
}

} // namespace

void ReportView::mousePressEvent(QMouseEvent* e)
{
    // Text an input method is composing is taken as it stands before the caret moves.
    if (!m_preedit.isEmpty())
        QGuiApplication::inputMethod()->commit();
    const QPointF point = e->position();
    // Kept because autoScroll goes on extending the selection toward this point while the mouse
    // stands still.
    m_lastMousePoint = point;
    if (e->button() == Qt::MiddleButton) {
        const QClipboard* clipboard = QApplication::clipboard();
        if (!m_readOnly && clipboard->supportsSelection()) {
            const QMimeData* data = clipboard->mimeData(QClipboard::Selection);
            if (data && data->hasText()) {
                // The caret goes to the click first, so the text lands there and not where the
                // caret was.
                moveCaret(positionAt(point), false);
                insertText(data->text());
            }
        }
        e->accept();
        return;
    }
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_mousePressed = true;
    m_pressPoint = point;
    // Qt has no triple-click event, so a press soon after a double click and near it counts as
    // one. The timer is stopped so that a fourth press starts afresh.
    if (m_tripleClickTimer.isActive() &&
        (point - m_tripleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        m_tripleClickTimer.stop();
        const qint64 paragraph = m_document.paragraphAt(positionAt(point));
        m_mouseUnit = Unit::Paragraph;
        m_unitStart = m_document.paragraphStart(paragraph);
        // The paragraph's break is selected with it: start 10 and length 5 give 10 to 16. The cap
        // keeps the last paragraph within the document.
        m_unitEnd = std::min(m_unitStart + m_document.paragraphLength(paragraph) + 1,
                             m_document.characterCount());
        setSelection(m_unitStart, m_unitEnd);
        e->accept();
        return;
    }
    const qint64 position = positionAt(point);
    if (e->modifiers() == Qt::ShiftModifier) {
        // The unit of the last press still holds here, so Shift+click after a double click extends
        // by whole words.
        extendMouseSelection(point);
    } else if (!m_readOnly && hasSelection() && position >= selectionStart() &&
               position <= selectionEnd() && overSelectedText(point)) {
        // A press on selected text may begin a drag or be a plain click, so the selection is left
        // alone until the mouse moves far enough or the button is released.
        m_mightDrag = true;
    } else {
        m_mouseUnit = Unit::Character;
        moveCaret(position, false);
    }
    e->accept();
}

bool ReportView::overSelectedText(const QPointF& point) const
{
    const qint64 position = positionAt(point);
    const QRect at = caretRect(position);
    // A point above or below the text can still map to a selected position, so its height is
    // checked against the caret's line too. QRect::bottom() is one less than the true lower edge,
    // hence the added 1.
    return point.y() >= at.top() && point.y() <= at.bottom() + 1;
}

void ReportView::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF point = e->position();
    m_lastMousePoint = point;
    if (!(e->buttons() & Qt::LeftButton) || !m_mousePressed)
        return;
    if (m_mightDrag) {
        if ((point - m_pressPoint).manhattanLength() > QApplication::startDragDistance()) {
            // Both flags are cleared before startDrag, which blocks until the drag ends; the mouse
            // release that ends it belongs to the drag and can't be relied on to clear them.
            m_mightDrag = false;
            m_mousePressed = false;
            startDrag();
        }
        return;
    }
    // Only a real mouse starts scrolling by leaving the viewport; moves made from touch still
    // extend the selection.
    if (e->source() == Qt::MouseEventNotSynthesized) {
        if (viewport()->rect().contains(point.toPoint()))
            m_autoScrollTimer.stop();
        else if (!m_autoScrollTimer.isActive())
            m_autoScrollTimer.start(100, this);
    }
    extendMouseSelection(point);
}

void ReportView::extendMouseSelection(const QPointF& point)
{
    const qint64 position = positionAt(point);
    switch (m_mouseUnit) {
    case Unit::Character:
        moveCaret(position, true);
        break;
    case Unit::Word:
        // The horizontal offset turns the viewport's x into the x of the text layout, which
        // extendByWords compares against.
        extendByWords(position, point.x() + horizontalOffset());
        break;
    case Unit::Paragraph: {
        if (position >= m_unitStart && position <= m_unitEnd) {
            setSelection(m_unitStart, m_unitEnd);
            break;
        }
        const qint64 paragraph = m_document.paragraphAt(position);
        const qint64 start = m_document.paragraphStart(paragraph);
        const qint64 end = std::min(start + m_document.paragraphLength(paragraph) + 1,
                                    m_document.characterCount());
        // Positions inside the first paragraph were handled above, so this means before it. The
        // anchor then sits at the far edge, keeping the first paragraph selected: with 10 to 16
        // first and the mouse in 0 to 10, the selection runs from 16 to 0.
        if (position < m_unitEnd)
            setSelection(m_unitEnd, start);
        else
            setSelection(m_unitStart, end);
        break;
    }
    }
}

// Past the word first selected, the selection ends at the start or the end of the word under
// the mouse, whichever is nearer, and only while the mouse is over that word.
void ReportView::extendByWords(qint64 position, qreal x)
{
    if (position >= m_unitStart && position <= m_unitEnd) {
        setSelection(m_unitStart, m_unitEnd);
        return;
    }
    const qint64 paragraph = m_document.paragraphAt(position);
    const qint64 start = m_document.paragraphStart(paragraph);
    const qint64 length = m_document.paragraphLength(paragraph);
    const QChar before = m_document.at(position - 1);
    // At the end of a paragraph that closes with a space or separator there is no word under the
    // mouse, so the selection stays as it is.
    if (position - start == length && position > start &&
        (before.isSpace() || IsWordSeparator(before)))
        return;
    const qint64 wordStart = startOfWord(position);
    if (wordStart - start >= length)
        return;
    const qint64 wordEnd = endOfWord(wordStart);
    const QTextLayout* layout = layoutOf(paragraph);
    // Layout positions count from the paragraph's start, hence the subtraction.
    const QTextLine line = layout->lineForTextPosition(int(wordStart - start));
    const QTextLine endLine = layout->lineForTextPosition(int(wordEnd - start));
    // The comparison of x below makes sense only when the word starts and ends on the same visual
    // line, so a wrapped word changes nothing.
    if (!line.isValid() || !endLine.isValid() || endLine.textStart() != line.textStart() ||
        wordEnd == wordStart)
        return;
    const qreal startX = line.cursorToX(int(wordStart - start));
    const qreal endX = line.cursorToX(int(wordEnd - start));
    if (x < startX || x > endX)
        return;
    // The anchor is the edge of the first word farther from the mouse, so that word stays selected
    // whichever way the mouse goes.
    const qint64 anchor = position < m_unitEnd ? m_unitEnd : m_unitStart;
    // With the word drawn from x 40 to 80, an x of 55 is nearer the start and picks wordStart,
    // while 65 picks wordEnd.
    setSelection(anchor, x - startX < endX - x ? wordStart : wordEnd);
}

void ReportView::autoScroll()
{
    const QRect visible = viewport()->rect();
    const QPoint at = m_lastMousePoint.toPoint();
    extendMouseSelection(m_lastMousePoint);
    // This gives how far the point lies outside, and is negative inside. For a viewport of height
    // 100 with its top at 0, y 130 gives 30, y -20 gives 19 and y 50 gives -50.
    const int deltaY =
        std::max(at.y() - visible.top(), visible.bottom() - at.y()) - visible.height();
    const int deltaX =
        std::max(at.x() - visible.left(), visible.right() - at.x()) - visible.width();
    int delta = std::max(deltaX, deltaY);
    if (delta < 0) {
        m_autoScrollTimer.stop();
        return;
    }
    // The floor of 7 caps the wait at 4900 / 49 = 100 ms. Farther out it shortens with the square
    // of the distance: 30 gives 5 ms, and above 70 the division gives 0. It also rules out
    // dividing by zero.
    delta = std::max(delta, 7);
    m_autoScrollTimer.start(4900 / (delta * delta), this);
    if (deltaY > 0)
        verticalScrollBar()->triggerAction(at.y() < visible.center().y()
                                               ? QAbstractSlider::SliderSingleStepSub
                                               : QAbstractSlider::SliderSingleStepAdd);
    if (deltaX > 0)
        horizontalScrollBar()->triggerAction(at.x() < visible.center().x()
                                                 ? QAbstractSlider::SliderSingleStepSub
                                                 : QAbstractSlider::SliderSingleStepAdd);
    // The same point lies over other text after the scroll, so the selection is extended again.
    extendMouseSelection(m_lastMousePoint);
}

void ReportView::mouseReleaseEvent(QMouseEvent* e)
{
    m_autoScrollTimer.stop();
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // The press on selected text never became a drag, so it is finished as a plain click and the
    // caret moves now.
    if (m_mightDrag) {
        m_mightDrag = false;
        moveCaret(positionAt(e->position()), false);
    }
    m_mousePressed = false;
    // The selection clipboard is set once at release, not on each move of the mouse.
    setClipboardSelection();
    e->accept();
}

void ReportView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    const QPointF point = e->position();
    m_mightDrag = false;
    m_mousePressed = true;
    const qint64 position = positionAt(point);
    moveCaret(position, false);
    const QTextLine line = lineAtPosition(position);
    if (line.isValid() && line.textLength() > 0) {
        m_unitStart = startOfWord(position);
        m_unitEnd = endOfWord(m_unitStart);
        setSelection(m_unitStart, m_unitEnd);
    } else {
        // An empty line has no word, so the unit is empty and a drag from here grows from this
        // position.
        m_unitStart = m_unitEnd = position;
    }
    m_mouseUnit = Unit::Word;
    // These two let mousePressEvent recognise a third click.
    m_tripleClickPoint = point;
    m_tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    e->accept();
}

void ReportView::setClipboardSelection()
{
    QClipboard* clipboard = QApplication::clipboard();
    // With nothing selected the selection clipboard keeps what it held, so a plain click does not
    // empty it.
    if (!hasSelection() || !clipboard->supportsSelection())
        return;
    clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
}

void ReportView::startDrag()
{
    // The viewport is the drag's source, which is what dropEvent compares against to know its own
    // text.
    auto* drag = new QDrag(viewport());
    drag->setMimeData(createMimeDataFromSelection());
    const Qt::DropActions actions = m_readOnly ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
    const qint64 start = selectionStart();
    const qint64 length = selectionEnd() - start;
    // Events are still handled while exec runs, so the document can change; the bounds taken above
    // hold only if the revision is the same afterwards. A drop in this same viewport is left out
    // because dropText has already moved the text.
    const quint64 revision = m_document.revision();
    const Qt::DropAction action = drag->exec(actions, Qt::MoveAction);
    // Moved elsewhere: the text leaves the box, unless the box has changed meanwhile.
    if (action == Qt::MoveAction && drag->target() != viewport() &&
        m_document.revision() == revision) {
        replaceText(start, length, {}, true);
        moveCaret(start, false);
    }
}

void ReportView::dragEnterEvent(QDragEnterEvent* e)
{
    if (m_readOnly || !e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
}

void ReportView::dragMoveEvent(QDragMoveEvent* e)
{
    if (m_readOnly || !e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    m_dropCaret = positionAt(e->position());
    viewport()->update();
    e->acceptProposedAction();
}

void ReportView::dragLeaveEvent(QDragLeaveEvent* e)
{
    m_dropCaret = -1;
    viewport()->update();
    e->accept();
}

void ReportView::dropEvent(QDropEvent* e)
{
    // The drop caret is cleared before anything can return, so a refused drop leaves no mark
    // behind; -1 stands for none.
    m_dropCaret = -1;
    if (m_readOnly || !e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    const bool fromHere = e->source() == viewport();
    const bool move = fromHere && e->dropAction() == Qt::MoveAction;
    dropText(e->mimeData(), e->position(), move, fromHere);
    e->acceptProposedAction();
}

void ReportView::dropText(const QMimeData* data, const QPointF& point, bool move, bool fromHere)
{
    qint64 at = positionAt(point);
    // Text dropped within its own selection would change nothing useful, so the drop is left
    // without effect.
    if (fromHere && at >= selectionStart() && at <= selectionEnd())
        return;
    if (move) {
        const qint64 start = selectionStart();
        const qint64 length = selectionEnd() - start;
        replaceText(start, length, {}, true);
        // Removing the text shifts what follows it: with 5 to 9 selected, a drop at 12 becomes 8,
        // while a drop at 2 stays.
        if (at > start)
            at -= length;
    }
    // The selection is collapsed first, so that copied text goes in beside the text still selected
    // elsewhere.
    setSelection(at, at);
    insertText(data->text());
}

void ReportView::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu(this);
    // popup returns at once, so the menu can't be deleted here and deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    for (QAction* action : std::as_const(m_menuActions)) {
        if (action)
            menu->addAction(action);
    }
    menu->popup(e->globalPos());
}

QMenu* ReportView::createStandardContextMenu(const QPoint& position)
{
    Q_UNUSED(position);
    // The menu has no parent on this path, so the caller has to delete it.
    return createStandardContextMenu(nullptr);
}

QMenu* ReportView::createStandardContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    const bool editable = !m_readOnly;
    if (editable) {
        connect(AddAction(menu, WithShortcut("&Undo", QKeySequence::Undo), "edit-undo",
                          isUndoAvailable()),
                &QAction::triggered, this, &ReportView::undo);
        connect(AddAction(menu, WithShortcut("&Redo", QKeySequence::Redo), "edit-redo",
                          isRedoAvailable()),
                &QAction::triggered, this, &ReportView::redo);
        menu->addSeparator();
        connect(
            AddAction(menu, WithShortcut("Cu&t", QKeySequence::Cut), "edit-cut", hasSelection()),
            &QAction::triggered, this, &ReportView::cut);
    }
    connect(AddAction(menu, WithShortcut("&Copy", QKeySequence::Copy), "edit-copy", hasSelection()),
            &QAction::triggered, this, &ReportView::copy);
    if (editable) {
        // Whether Paste is enabled is settled as the menu is built and does not follow later
        // clipboard changes.
        const QMimeData* data = QApplication::clipboard()->mimeData();
        connect(AddAction(menu, WithShortcut("&Paste", QKeySequence::Paste), "edit-paste",
                          data && data->hasText()),
                &QAction::triggered, this, &ReportView::paste);
        connect(AddAction(menu, QCoreApplication::translate("QWidgetTextControl", "Delete"),
                          "edit-delete", hasSelection()),
                &QAction::triggered, this, &ReportView::deleteSelection);
    }
    menu->addSeparator();
    connect(AddAction(menu, WithShortcut("Select All", QKeySequence::SelectAll), "select-all",
                      !m_document.isEmpty()),
            &QAction::triggered, this, &ReportView::selectAll);
    return menu;
}

} // namespace vialwright
