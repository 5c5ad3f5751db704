/*
 * Presents the grid to a screen reader as a table whose children are its cells, numbered row by
 * row with title cells included, and makes the in-place editor speak as the current cell. A
 * factory function creates the table's interface and the editor's; the table creates each cell's
 * interface when it is first asked for and keeps its id for later requests. A cell holds only a
 * column and a row and reads its text and state from the grid on request, but the current cell
 * passes text calls on to the editor's own interface. Events raised by the editor take the
 * opposite path: they are dropped or rebuilt as events of the current cell, depending on flags the
 * grid keeps about moves and focus. Cached cells must be discarded when the numbering or the roles
 * change, which the grid announces with a model reset.
 */
#include "widgets/StringGridAccessible.h"

#include "widgets/ControlShortcut.h"
#include "widgets/StringGrid.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>

namespace vialwright {

namespace {

// Finds the grid by parentage: the editor is a child of the viewport, and the viewport is a child
// of the grid. Returns null for a null object or any other parentage.
StringGrid* GridOfEditor(QObject* object)
{
    QObject* viewport = object ? object->parent() : nullptr;
    auto* grid = qobject_cast<StringGrid*>(viewport ? viewport->parent() : nullptr);
    // A grid has other child widgets too, such as its headers, so the parent must be the viewport
    // itself and not just some child of a grid.
    return grid && grid->viewport() == viewport ? grid : nullptr;
}

// Null when the grid has no interface or has one of another type, so callers check the result
// before using it.
StringGridAccessible* TableOf(StringGrid* grid)
{
    return dynamic_cast<StringGridAccessible*>(QAccessible::queryAccessibleInterface(grid));
}

// One cell of the grid, by its column and row; it stays valid while the grid holds that cell. The
// current cell is what a screen reader follows while the grid has the focus: it reads and edits
// as the editor over it, which is heard through it (TellGridEditorEvent). Any other cell reads as
// its text.
class GridCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    // The column and row are not checked here: child() derives them from an index it has already
    // found to be in range.
    GridCellAccessible(StringGrid* grid, int col, int row) : m_grid(grid), m_col(col), m_row(row) {}

    [[nodiscard]] bool isValid() const override
    {
        // Worked out on every call, so a cell whose row was dropped by a smaller row count turns
        // invalid, and is valid again once the count grows back. The guarded pointer makes it
        // invalid after the grid is gone.
        return m_grid && m_col < m_grid->colCount() && m_row < m_grid->rowCount();
    }
    // A cell is no QObject, so events about it have to be built from this interface and not from
    // an object.
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override
    {
        return m_grid ? m_grid->window()->windowHandle() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* parent() const override
    {
        return m_grid ? QAccessible::queryAccessibleInterface(m_grid) : nullptr;
    }

    // A cell is a leaf: the editor names the current cell as its parent, but the cell does not
    // list the editor as a child.
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    [[nodiscard]] QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        if (t == QAccessible::Name)
            return m_grid->cell(m_col, m_row);
        // The grid's hint once, as the focus comes in, not again at every move.
        if (t == QAccessible::Description && isCurrent() && m_grid->focusJustEntered())
            return m_grid->accessibleDescription();
        return QString();
    }
    // Cells are written by typing into the editor, which the grid's owner checks.
    void setText(QAccessible::Text, const QString&) override {}
    [[nodiscard]] QRect rect() const override
    {
        return isValid() ? m_grid->cellScreenRect(m_col, m_row) : QRect();
    }

    [[nodiscard]] QAccessible::Role role() const override
    {
        if (!isValid() || !isTitle())
            return QAccessible::Cell;
        // Where the fixed row and the fixed column meet, the row test comes first, so that corner
        // cell is a column header.
        return m_row < m_grid->fixedRows() ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // The viewport's rectangle is moved to screen coordinates because rect() gives the cell's
        // place on the screen.
        QRect shown = m_grid->viewport()->rect();
        shown.moveTopLeft(m_grid->viewport()->mapToGlobal(QPoint(0, 0)));
        // Titles lie in the headers, outside the viewport, so the overlap test would call them
        // invisible at all times; for them only the grid's own visibility counts.
        if (!m_grid->isVisible() || (!isTitle() && !shown.intersects(rect())))
            state.invisible = true;
        // Title cells can't become current by mouse or keyboard, so they get none of the focus,
        // selection or text states below.
        if (isTitle())
            return state;
        state.focusable = true;
        state.selectable = true;
        state.selectableText = true;
        if (isCurrent()) {
            state.selected = true;
            // The editor is the grid's focus proxy, and hasFocus() follows the proxy, so this is
            // true while the caret is in the editor.
            state.focused = m_grid->hasFocus();
            state.editable = !m_grid->editor()->isReadOnly();
        }
        return state;
    }

    // Each cast moves the pointer to the right base class before it becomes a void pointer. With
    // several bases, returning plain "this" would give the caller a wrong address.
    [[nodiscard]] void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return nullptr;
    }

    [[nodiscard]] bool isSelected() const override { return isValid() && isCurrent(); }
    [[nodiscard]] QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        // Row 0 holds the column titles even when it is not fixed; its own cells have no column
        // header.
        return m_row == 0 ? QList<QAccessibleInterface*>{} : headers(m_col, 0);
    }
    [[nodiscard]] QList<QAccessibleInterface*> rowHeaderCells() const override
    {
        // A cell of the first column that is no title is the row's name itself, heard as such.
        if (m_col == 0 && !isTitle())
            return {};
        return headers(0, m_row);
    }
    [[nodiscard]] int columnIndex() const override { return m_col; }
    // Table rows are counted without the fixed row, while columns are counted from the grid's
    // first. With one fixed row, grid row 3 is table row 2; the table's cellAt() adds the fixed
    // row back.
    [[nodiscard]] int rowIndex() const override { return m_row - m_grid->fixedRows(); }
    [[nodiscard]] int columnExtent() const override { return 1; }
    [[nodiscard]] int rowExtent() const override { return 1; }
    [[nodiscard]] QAccessibleInterface* table() const override { return parent(); }

    // The text: the editor's while this cell holds it, the cell's own otherwise.
    void selection(int index, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The offsets were set to zero first, so a cell without the editor reports an empty
        // selection instead of leaving the caller's variables unset.
        if (QAccessibleTextInterface* editor = editorText())
            editor->selection(index, startOffset, endOffset);
    }
    [[nodiscard]] int selectionCount() const override
    {
        QAccessibleTextInterface* editor = editorText();
        return editor ? editor->selectionCount() : 0;
    }
    void addSelection(int startOffset, int endOffset) override
    {
        if (QAccessibleTextInterface* editor = editorText())
            editor->addSelection(startOffset, endOffset);
    }
    void removeSelection(int index) override
    {
        if (QAccessibleTextInterface* editor = editorText())
            editor->removeSelection(index);
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        if (QAccessibleTextInterface* editor = editorText())
            editor->setSelection(index, startOffset, endOffset);
    }
    [[nodiscard]] int cursorPosition() const override
    {
        QAccessibleTextInterface* editor = editorText();
        return editor ? editor->cursorPosition() : 0;
    }
    void setCursorPosition(int position) override
    {
        if (QAccessibleTextInterface* editor = editorText())
            editor->setCursorPosition(position);
    }
    [[nodiscard]] QString text(int startOffset, int endOffset) const override
    {
        if (QAccessibleTextInterface* editor = editorText())
            return editor->text(startOffset, endOffset);
        // endOffset is exclusive: for "Total", offsets 1 and 3 give "ot". Offsets in reverse order
        // give an empty string, since a negative length would make mid() return the rest of the
        // text.
        if (!isValid() || startOffset > endOffset)
            return QString();
        return m_grid->cell(m_col, m_row).mid(startOffset, endOffset - startOffset);
    }
    [[nodiscard]] int characterCount() const override
    {
        if (QAccessibleTextInterface* editor = editorText())
            return editor->characterCount();
        return isValid() ? int(m_grid->cell(m_col, m_row).size()) : 0;
    }
    [[nodiscard]] QRect characterRect(int offset) const override
    {
        QAccessibleTextInterface* editor = editorText();
        return editor ? editor->characterRect(offset) : QRect();
    }
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override
    {
        QAccessibleTextInterface* editor = editorText();
        return editor ? editor->offsetAtPoint(point) : -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        if (QAccessibleTextInterface* editor = editorText())
            editor->scrollToSubstring(startIndex, endIndex);
    }
    // The whole text is one run without attributes. An offset equal to the length is accepted,
    // being the caret's place after the last character: for five characters, offset 5 gives the
    // range 0 to 5, and offset 6 gives 0 to 0.
    [[nodiscard]] QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        if (offset < 0 || offset > *endOffset)
            *startOffset = *endOffset = 0;
        return QString();
    }

    // This and the two methods after it change text through the editor only; on a cell without the
    // editor they do nothing.
    void deleteText(int startOffset, int endOffset) override
    {
        if (QAccessibleEditableTextInterface* editor = editorEditing())
            editor->deleteText(startOffset, endOffset);
    }
    void insertText(int offset, const QString& text) override
    {
        if (QAccessibleEditableTextInterface* editor = editorEditing())
            editor->insertText(offset, text);
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (QAccessibleEditableTextInterface* editor = editorEditing())
            editor->replaceText(startOffset, endOffset, text);
    }

private:
    // Reads the grid without checking that it still exists, as isCurrent() does too, so test
    // isValid() first.
    [[nodiscard]] bool isTitle() const
    {
        return m_col < m_grid->fixedCols() || m_row < m_grid->fixedRows();
    }
    [[nodiscard]] bool isCurrent() const
    {
        return m_col == m_grid->col() && m_row == m_grid->row();
    }
    // The one place that decides whether this cell speaks for the editor; the text and editing
    // methods all go through it. It is asked anew on each call, because a move hands the editor to
    // another cell. While the editor is hidden, the cell falls back to its own text.
    [[nodiscard]] QAccessibleInterface* editor() const
    {
        if (!isValid() || isTitle() || !isCurrent() || !m_grid->editor()->isVisible())
            return nullptr;
        return QAccessible::queryAccessibleInterface(m_grid->editor());
    }
    [[nodiscard]] QAccessibleTextInterface* editorText() const
    {
        QAccessibleInterface* iface = editor();
        return iface ? iface->textInterface() : nullptr;
    }
    [[nodiscard]] QAccessibleEditableTextInterface* editorEditing() const
    {
        QAccessibleInterface* iface = editor();
        return iface ? iface->editableTextInterface() : nullptr;
    }
    // Takes the title from the table instead of creating a new cell, so that a reader gets the
    // same interface here as among the table's children. The list is empty when this cell is
    // invalid or the title lies outside the grid.
    [[nodiscard]] QList<QAccessibleInterface*> headers(int col, int row) const
    {
        const StringGridAccessible* table = isValid() ? TableOf(m_grid) : nullptr;
        QAccessibleInterface* title = table ? table->gridCell(col, row) : nullptr;
        return title ? QList<QAccessibleInterface*>{title} : QList<QAccessibleInterface*>{};
    }

    QPointer<StringGrid> m_grid;
    int m_col;
    int m_row;
};

// The event, told of the grid's current cell instead of its editor; null for one not told.
std::unique_ptr<QAccessibleEvent> AsCellEvent(QAccessibleEvent* event, QAccessibleInterface* cell)
{
    // An event's target is set when it is built, so a new event of the same class is made for the
    // cell. The casts rely on the type matching the event's class.
    switch (event->type()) {
    case QAccessible::Focus:
        return std::make_unique<QAccessibleEvent>(cell, QAccessible::Focus);
    case QAccessible::StateChanged:
        return std::make_unique<QAccessibleStateChangeEvent>(
            cell, static_cast<QAccessibleStateChangeEvent*>(event)->changedStates());
    case QAccessible::TextCaretMoved:
        return std::make_unique<QAccessibleTextCursorEvent>(
            cell, static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
    case QAccessible::TextSelectionChanged: {
        const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        return std::make_unique<QAccessibleTextSelectionEvent>(cell, selection->selectionStart(),
                                                               selection->selectionEnd());
    }
    case QAccessible::TextInserted: {
        const auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
        auto told = std::make_unique<QAccessibleTextInsertEvent>(cell, insert->changePosition(),
                                                                 insert->textInserted());
        // The constructor assumes a caret just after the inserted text, for example 5 for two
        // characters inserted at 3. The caret the editor reported replaces that guess; the removal
        // and update cases do the same.
        told->setCursorPosition(insert->cursorPosition());
        return told;
    }
    case QAccessible::TextRemoved: {
        const auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
        auto told = std::make_unique<QAccessibleTextRemoveEvent>(cell, remove->changePosition(),
                                                                 remove->textRemoved());
        told->setCursorPosition(remove->cursorPosition());
        return told;
    }
    case QAccessible::TextUpdated: {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        auto told = std::make_unique<QAccessibleTextUpdateEvent>(
            cell, update->changePosition(), update->textRemoved(), update->textInserted());
        told->setCursorPosition(update->cursorPosition());
        return told;
    }
    default:
        // Its name, place and the like are the editor's own, which a reader never meets.
        return nullptr;
    }
}

} // namespace

// Returns null for objects it does not handle, line edits outside a grid among them, so that their
// usual interface can be made elsewhere.
QAccessibleInterface* MakeGridAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(StringGrid::staticMetaObject.className()))
        return new StringGridAccessible(static_cast<StringGrid*>(object));
    // The grid's editor class declares no meta-object of its own, so it is known by the name of
    // its base, QLineEdit. Ordinary line edits share that name, which is why the parentage is
    // checked next.
    if (className != QLatin1String("QLineEdit"))
        return nullptr;
    StringGrid* grid = GridOfEditor(object);
    return grid ? new StringGridEditorAccessible(static_cast<QLineEdit*>(object), grid) : nullptr;
}

// Returns false when the event does not come from a grid's editor. Otherwise it returns true,
// whether the event was passed on as the cell's or dropped.
bool TellGridEditorEvent(QAccessibleEvent* event, void (*deliver)(QAccessibleEvent*))
{
    QObject* object = event->object();
    StringGrid* grid = object ? GridOfEditor(object) : nullptr;
    // Another child of the viewport would pass the parentage test as well; only the grid's own
    // editor stands for the current cell.
    if (!grid || object != grid->editor())
        return false;
    // The editor's changes while the current cell moves, as the focus comes in, or while another
    // control has the focus are no edit of the user's: the cell reached is told once, whole, by
    // its focus.
    const bool focus = event->type() == QAccessible::Focus;
    // A focus event is dropped only during a move, since the grid tells the focus on the new cell
    // itself once the move is done. Other events need all three: no move under way, the cell's
    // focus already told, and the focus in the grid.
    if (focus ? grid->cellMoving() : !grid->editsHeard() || !grid->hasFocus())
        return true;
    const StringGridAccessible* table = TableOf(grid);
    QAccessibleInterface* cell = table ? table->gridCell(grid->col(), grid->row()) : nullptr;
    // Returning here leaves the cell's focus marked as not told, so the editor's changes stay
    // unheard until a focus on the cell does get through.
    if (!cell)
        return true;
    // The rebuilt event is destroyed right after this call, so deliver must not keep the pointer.
    if (const std::unique_ptr<QAccessibleEvent> told = AsCellEvent(event, cell))
        deliver(told.get());
    // Marked only after delivery: the grid clears this flag when the focus enters the editor, and
    // from here on the user's typing is heard.
    if (focus)
        grid->setCellFocusTold();
    return true;
}

StringGridAccessible::StringGridAccessible(StringGrid* grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{
}

// Cells belong to no QObject whose end would remove them, so the table deletes those it
// registered.
StringGridAccessible::~StringGridAccessible()
{
    for (const QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
}

StringGrid* StringGridAccessible::grid() const
{
    // The cast holds because the constructor accepts nothing but a StringGrid.
    return static_cast<StringGrid*>(widget());
}

void* StringGridAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

int StringGridAccessible::childCount() const
{
    // Counts the cells of the whole grid, the fixed ones too, in place of the child widgets the
    // base class would list. A grid of 5 by 5 with one fixed row has 25 children, though
    // rowCount() gives 4.
    return grid()->colCount() * grid()->rowCount();
}

QAccessibleInterface* StringGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // An id is kept rather than a pointer, so a cell that was deleted meanwhile is noticed: the
    // lookup then gives null, and a new cell is made and its id replaces the old one.
    if (const auto known = m_cells.constFind(index); known != m_cells.cend()) {
        if (QAccessibleInterface* cell = QAccessible::accessibleInterface(*known))
            return cell;
    }
    const int cols = grid()->colCount();
    // Reverses indexOfCell(): with 5 columns, index 17 is column 2 (17 % 5) of row 3 (17 / 5).
    auto* cell = new GridCellAccessible(grid(), index % cols, index / cols);
    m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

// Qt calls this when a table model change is announced for the grid. Deleting the cells makes
// child() build them again with their new column and row.
void StringGridAccessible::modelChange(QAccessibleTableModelChangeEvent* event)
{
    // Added or removed rows need no reset: with row-by-row numbering they leave the index of every
    // other cell as it was. A new column count shifts the numbers, and a change of the fixed cells
    // alters roles, so for those the grid sends a reset.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::ModelReset)
        return;
    for (const QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
    m_cells.clear();
}

int StringGridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        // Cells of dropped rows stay in the cache, so the key is checked against the present
        // count. After 5 rows of 5 become 4, a cell kept under 22 is no longer among the 20
        // children and gives -1.
        if (it.value() == id)
            return it.key() < childCount() ? it.key() : -1;
    }
    return -1;
}

QAccessibleInterface* StringGridAccessible::childAt(int x, int y) const
{
    const QPoint local = grid()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = grid()->indexAt(local);
    if (!index.isValid())
        return nullptr;
    return cellAt(index.row(), index.column());
}

QAccessibleInterface* StringGridAccessible::focusChild() const
{
    // The focus widget is really the editor; the current cell is named in its place, and nothing
    // when the focus is in another control.
    if (!grid()->hasFocus())
        return nullptr;
    return gridCell(grid()->col(), grid()->row());
}

QAccessibleInterface* StringGridAccessible::gridCell(int col, int row) const
{
    const int index = indexOfCell(col, row);
    return index < 0 ? nullptr : child(index);
}

int StringGridAccessible::indexOfCell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= grid()->colCount() || row >= grid()->rowCount())
        return -1;
    // Numbers cells row by row, so column 2 of row 3 in a grid of 5 columns is 17. The grid uses
    // the same number to name the child in its focus event, so this and child() must change
    // together.
    return row * grid()->colCount() + col;
}

QAccessibleInterface* StringGridAccessible::cellAt(int row, int column) const
{
    // Takes the row first and counts it below the fixed row, whereas gridCell() takes the column
    // first and counts from the grid's top. With one fixed row, table row 0 is grid row 1.
    return gridCell(column, row + grid()->fixedRows());
}

int StringGridAccessible::selectedCellCount() const
{
    return int(selectedCells().size());
}

QList<QAccessibleInterface*> StringGridAccessible::selectedCells() const
{
    // The current cell is the whole selection, as the grid allows a single selected cell, so the
    // list holds one cell or none.
    QAccessibleInterface* current = gridCell(grid()->col(), grid()->row());
    return current ? QList<QAccessibleInterface*>{current} : QList<QAccessibleInterface*>{};
}

QString StringGridAccessible::columnDescription(int column) const
{
    // The first row gives the titles whether it is fixed or not, and a fixed first column counts
    // as a column here, so the number needs no shift.
    return grid()->cell(column, 0);
}

QString StringGridAccessible::rowDescription(int row) const
{
    return grid()->cell(0, row + grid()->fixedRows());
}

int StringGridAccessible::columnCount() const
{
    return grid()->colCount();
}

int StringGridAccessible::rowCount() const
{
    // The fixed row serves as the column headers and is left out, while columnCount() keeps the
    // fixed column. rowIndex(), cellAt() and rowDescription() rely on the same count.
    return grid()->rowCount() - grid()->fixedRows();
}

StringGridEditorAccessible::StringGridEditorAccessible(QLineEdit* editor, StringGrid* grid)
    : LineEditAccessible(editor, QAccessible::EditableText), m_grid(grid)
{
}

// Looked up on each call, so the parent follows the current cell as it moves. The grid itself is
// the fallback when there is no such cell.
QAccessibleInterface* StringGridEditorAccessible::parent() const
{
    const StringGridAccessible* table = TableOf(m_grid);
    QAccessibleInterface* cell = table ? table->gridCell(m_grid->col(), m_grid->row()) : nullptr;
    return cell ? cell : QAccessible::queryAccessibleInterface(m_grid);
}

void StringGridEditorAccessible::selection(int selectionIndex, int* startOffset,
                                           int* endOffset) const
{
    // The grid selects the whole text whenever it fills the editor, even while the focus is
    // elsewhere. Without the focus that is reported as no selection; selectionCount() must agree
    // with this.
    if (!field()->hasFocus()) {
        *startOffset = *endOffset = 0;
        return;
    }
    LineEditAccessible::selection(selectionIndex, startOffset, endOffset);
}

int StringGridEditorAccessible::selectionCount() const
{
    return field()->hasFocus() ? LineEditAccessible::selectionCount() : 0;
}

QStringList StringGridAccessible::keyBindingsForAction(const QString& actionName) const
{
    // Only the first action is answered with the control's own shortcut; the others are left to
    // the base class.
    if (actionName == actionNames().value(0))
        return ControlKeyBindings(widget());
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

} // namespace vialwright
