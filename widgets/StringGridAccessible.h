#pragma once

#include "widgets/LineEditAccessible.h"

#include <QAccessibleWidget>
#include <QHash>

namespace vialwright {

class StringGrid;

// What a screen reader sees of a StringGrid: a table whose children are all its cells, row by
// row, the title row and column among them, so that every child the table lists is one it can
// find again and every cell it hands out is listed. The table's rows are those below the title
// row, and its columns all the grid's, the title column among them, so that a row read whole is
// read with the title it shows; each cell's headers are the titles of its row and column (the first cell
// of its row and the first row's cell of its column, fixed or not). The
// current cell is what the reader follows while the grid has the focus: each move is told as the
// focus on the cell reached, which reads, edits and selects as the editor over it, so that a move
// is heard once as that cell with its new titles, and typing as an edit of the cell.
class StringGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit StringGridAccessible(StringGrid* grid);
    ~StringGridAccessible() override;

    [[nodiscard]] void* interface_cast(QAccessible::InterfaceType t) override;
    // The control's shortcut (SetControlShortcut), as the binding of its first action.
    [[nodiscard]] QStringList keyBindingsForAction(const QString& actionName) const override;
    [[nodiscard]] int childCount() const override;
    [[nodiscard]] QAccessibleInterface* child(int index) const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override;
    [[nodiscard]] QAccessibleInterface* focusChild() const override;

    // The child of a cell given by its column and row in the grid; null outside the grid.
    [[nodiscard]] QAccessibleInterface* gridCell(int col, int row) const;
    // Its index among the children, or -1 outside the grid.
    [[nodiscard]] int indexOfCell(int col, int row) const;

    [[nodiscard]] QAccessibleInterface* caption() const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* summary() const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* cellAt(int row, int column) const override;
    [[nodiscard]] int selectedCellCount() const override;
    [[nodiscard]] QList<QAccessibleInterface*> selectedCells() const override;
    [[nodiscard]] QString columnDescription(int column) const override;
    [[nodiscard]] QString rowDescription(int row) const override;
    [[nodiscard]] int selectedColumnCount() const override { return 0; }
    [[nodiscard]] int selectedRowCount() const override { return 0; }
    [[nodiscard]] int columnCount() const override;
    [[nodiscard]] int rowCount() const override;
    [[nodiscard]] QList<int> selectedColumns() const override { return {}; }
    [[nodiscard]] QList<int> selectedRows() const override { return {}; }
    [[nodiscard]] bool isColumnSelected(int) const override { return false; }
    [[nodiscard]] bool isRowSelected(int) const override { return false; }
    // Only a cell is ever selected, the current one.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // A reset (the grid's columns or titles changed) drops every cell's interface: their places
    // and roles are not what a reader may have kept of them.
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    [[nodiscard]] StringGrid* grid() const;

    mutable QHash<int, QAccessible::Id> m_cells; // by child index
};

// The editor as such: a text field whose parent is the current cell, named by its titles. A reader
// never meets it on the bus, since all it tells is told of the current cell (TellGridEditorEvent);
// it is there for those who ask the widget itself. Its selection is the text that
// typing would replace; while the grid lacks the focus, typing goes elsewhere and none is told,
// so that the grid selecting a new cell's text, on a move made from another control, is not read
// out as a selection in the control the user is at.
class StringGridEditorAccessible : public LineEditAccessible
{
public:
    StringGridEditorAccessible(QLineEdit* editor, StringGrid* grid);

    [[nodiscard]] QAccessibleInterface* parent() const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    [[nodiscard]] int selectionCount() const override;

private:
    StringGrid* m_grid;
};

// The interface of a StringGrid or its editor; null for any other object.
[[nodiscard]] QAccessibleInterface* MakeGridAccessible(const QString& className, QObject* object);

// When the event is about a grid's editor: hands deliver what the event tells, as told of the
// current cell, and returns true. While the current cell moves, or while the grid lacks the
// focus, nothing is handed on: the editor's text is then the grid's doing, not the user's, and
// the focus on the cell reached tells it. False for any other event, left to the caller.
[[nodiscard]] bool TellGridEditorEvent(QAccessibleEvent* event,
                                       void (*deliver)(QAccessibleEvent*));

} // namespace vialwright
