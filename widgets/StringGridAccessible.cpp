/*
 * Presents a grid to assistive technology as a tree: the table, its cells with fixed ones
 * included, and the line editor under the current cell. Qt asks the factory for the table and
 * editor interfaces, while the table makes cell interfaces on demand, keeps their ids and deletes
 * them. Child indexes and gridCell count from the grid's first cell, whereas the table interface
 * counts from the first non-fixed one. Cell text, position and state are read from the grid at
 * each call. The factory must be installed before a grid is first queried, or Qt settles on its
 * built-in interface.
 */
#include "widgets/StringGridAccessible.h"

#include "widgets/StringGrid.h"

#include <QLineEdit>
#include <QPointer>

namespace vialwright {

namespace {

// Walks from editor to viewport to grid, giving null if a step fails. The comparison with
// viewport() rejects a line edit inside some other child widget of a grid.
StringGrid* GridOfEditor(QObject* object)
{
    QObject* viewport = object ? object->parent() : nullptr;
    auto* grid = qobject_cast<StringGrid*>(viewport ? viewport->parent() : nullptr);
    return grid && grid->viewport() == viewport ? grid : nullptr;
}

StringGridAccessible* TableOf(StringGrid* grid)
{
    // The cast gives null when Qt has no interface for the grid or one of another class, so
    // callers test the result.
    return dynamic_cast<StringGridAccessible*>(QAccessible::queryAccessibleInterface(grid));
}

// One cell of the grid, by its column and row; it stays valid while the grid holds that cell.
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    GridCellAccessible(StringGrid* grid, int col, int row) : m_grid(grid), m_col(col), m_row(row) {}

    [[nodiscard]] bool isValid() const override
    {
        // The pointer clears itself when the grid is destroyed. Since the counts are read at each
        // call, a cell dropped by a shrinking grid turns invalid and becomes valid again if the
        // grid grows back.
        return m_grid && m_col < m_grid->colCount() && m_row < m_grid->rowCount();
    }
    // A cell has no QObject behind it, so Qt can find it only by the id it gets on registration in
    // the table's child().
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override
    {
        return m_grid ? m_grid->window()->windowHandle() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* parent() const override
    {
        return m_grid ? QAccessible::queryAccessibleInterface(m_grid) : nullptr;
    }

    // Only the current cell has a child, so the editor changes parent by itself when the current
    // cell moves.
    [[nodiscard]] int childCount() const override { return editorHere() ? 1 : 0; }
    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        return index == 0 && editorHere() ? QAccessible::queryAccessibleInterface(m_grid->editor())
                                          : nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override
    {
        return editorHere() && child && child->object() == m_grid->editor() ? 0 : -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* editor = child(0);
        return editor && editor->rect().contains(x, y) ? editor : nullptr;
    }

    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_grid->cell(m_col, m_row) : QString();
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
        // The row is tested first: with one fixed row and one fixed column, the corner cell is a
        // column header and the cells below it are row headers.
        return m_row < m_grid->fixedRows() ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        QRect shown = m_grid->viewport()->rect();
        shown.moveTopLeft(m_grid->viewport()->mapToGlobal(QPoint(0, 0)));
        // Fixed cells are drawn in the view's headers, outside the viewport, so only the other
        // cells are tested for being scrolled out of view.
        if (!m_grid->isVisible() || (!isTitle() && !shown.intersects(rect())))
            state.invisible = true;
        if (isTitle())
            return state;
        state.focusable = true;
        state.selectable = true;
        if (isCurrent()) {
            state.selected = true;
            // The current cell stays selected when the focus goes to another control, but is then
            // no longer focused.
            state.focused = m_grid->hasFocus();
        }
        return state;
    }

    [[nodiscard]] void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    [[nodiscard]] bool isSelected() const override { return isValid() && isCurrent(); }
    [[nodiscard]] QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        return headers(m_col, 0);
    }
    [[nodiscard]] QList<QAccessibleInterface*> rowHeaderCells() const override
    {
        return headers(0, m_row);
    }
    // With one fixed column, grid column 3 is reported as 2; cellAt adds the same offset back.
    [[nodiscard]] int columnIndex() const override { return m_col - m_grid->fixedCols(); }
    [[nodiscard]] int rowIndex() const override { return m_row - m_grid->fixedRows(); }
    [[nodiscard]] int columnExtent() const override { return 1; }
    [[nodiscard]] int rowExtent() const override { return 1; }
    [[nodiscard]] QAccessibleInterface* table() const override { return parent(); }

private:
    [[nodiscard]] bool isTitle() const
    {
        return m_col < m_grid->fixedCols() || m_row < m_grid->fixedRows();
    }
    [[nodiscard]] bool isCurrent() const
    {
        return m_col == m_grid->col() && m_row == m_grid->row();
    }
    [[nodiscard]] bool editorHere() const
    {
        // Validity comes first because the tests after it dereference the grid pointer.
        return isValid() && !isTitle() && isCurrent() && m_grid->editor()->isVisible();
    }
    [[nodiscard]] QList<QAccessibleInterface*> headers(int col, int row) const
    {
        // Titles are looked up through the table, so the interface already registered for that
        // cell is reused.
        const StringGridAccessible* table = isValid() ? TableOf(m_grid) : nullptr;
        QAccessibleInterface* title = table ? table->gridCell(col, row) : nullptr;
        return title ? QList<QAccessibleInterface*>{title} : QList<QAccessibleInterface*>{};
    }

    QPointer<StringGrid> m_grid;
    int m_col;
    int m_row;
};

// Qt calls this with the object's class name and then those of its base classes, so subclasses
// match too. Null lets Qt go on to other factories or its own interfaces.
QAccessibleInterface* MakeGridAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(StringGrid::staticMetaObject.className()))
        return new StringGridAccessible(static_cast<StringGrid*>(object));
    if (className != QLatin1String("QLineEdit"))
        return nullptr;
    StringGrid* grid = GridOfEditor(object);
    return grid ? new StringGridEditorAccessible(static_cast<QLineEdit*>(object), grid) : nullptr;
}

} // namespace

StringGridAccessible::StringGridAccessible(StringGrid* grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{
}

StringGridAccessible::~StringGridAccessible()
{
    // No QObject's destruction would release the cells, so they are deleted here by id, which also
    // removes them from Qt's registry.
    for (const QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
}

StringGrid* StringGridAccessible::grid() const
{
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
    return grid()->colCount() * grid()->rowCount();
}

QAccessibleInterface* StringGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // A stored id may no longer resolve if Qt has dropped the interface; a new cell then takes
    // over the entry.
    if (const auto known = m_cells.constFind(index); known != m_cells.cend()) {
        if (QAccessibleInterface* cell = QAccessible::accessibleInterface(*known))
            return cell;
    }
    const int cols = grid()->colCount();
    // Inverse of indexOfCell: with 3 columns, index 7 is column 1, row 2, and 2 * 3 + 1 gives 7
    // again.
    auto* cell = new GridCellAccessible(grid(), index % cols, index / cols);
    m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int StringGridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        // An entry left from a larger grid can lie past the present child count and is then
        // reported as not found.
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
    // The view's indexes leave out the fixed cells, hence cellAt, which adds them, and not
    // gridCell.
    return cellAt(index.row(), index.column());
}

QAccessibleInterface* StringGridAccessible::focusChild() const
{
    if (!grid()->hasFocus())
        return nullptr;
    // The editor is returned and not the cell; its parent() leads back to the current cell.
    return QAccessible::queryAccessibleInterface(grid()->editor());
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
    return row * grid()->colCount() + col;
}

QAccessibleInterface* StringGridAccessible::cellAt(int row, int column) const
{
    // The order of arguments changes here: with one fixed row and column, row 2, column 0 becomes
    // gridCell(1, 3).
    return gridCell(column + grid()->fixedCols(), row + grid()->fixedRows());
}

int StringGridAccessible::selectedCellCount() const
{
    return int(selectedCells().size());
}

QList<QAccessibleInterface*> StringGridAccessible::selectedCells() const
{
    // The current cell is the whole selection, so the list holds one cell or none.
    QAccessibleInterface* current = gridCell(grid()->col(), grid()->row());
    return current ? QList<QAccessibleInterface*>{current} : QList<QAccessibleInterface*>{};
}

QString StringGridAccessible::columnDescription(int column) const
{
    return grid()->cell(column + grid()->fixedCols(), 0);
}

QString StringGridAccessible::rowDescription(int row) const
{
    return grid()->cell(0, row + grid()->fixedRows());
}

int StringGridAccessible::columnCount() const
{
    return grid()->colCount() - grid()->fixedCols();
}

int StringGridAccessible::rowCount() const
{
    return grid()->rowCount() - grid()->fixedRows();
}

StringGridEditorAccessible::StringGridEditorAccessible(QLineEdit* editor, StringGrid* grid)
    : LineEditAccessible(editor, QAccessible::EditableText), m_grid(grid)
{
}

// Worked out at each call, so it follows the current cell and agrees with that cell's child().
// Without a table or cell, the grid itself is the parent.
QAccessibleInterface* StringGridEditorAccessible::parent() const
{
    const StringGridAccessible* table = TableOf(m_grid);
    QAccessibleInterface* cell = table ? table->gridCell(m_grid->col(), m_grid->row()) : nullptr;
    return cell ? cell : QAccessible::queryAccessibleInterface(m_grid);
}

void StringGridEditorAccessible::selection(int selectionIndex, int* startOffset,
                                           int* endOffset) const
{
    // setCell leaves the new text selected even when the focus is elsewhere; that selection is
    // reported as empty until the editor has the focus. selectionCount applies the same test so
    // that both agree.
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

// May be called repeatedly, since the static's initialiser runs on the first call only.
void InstallStringGridAccessible()
{
    // Qt keeps a list, not a set, of factories: one entry is enough.
    static const bool installed = [] {
        QAccessible::installFactory(MakeGridAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace vialwright
