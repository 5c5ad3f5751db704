#pragma once

#include <QTableView>

class QAbstractButton;
class QLineEdit;

namespace vialwright {

class StringGridModel;

// A grid of text cells addressed by column and row, with fixed (title) rows and columns and an
// editor that is always open in the current cell. Cell writes from code are silent; the user's
// edits raise cellTextEdited.
//
// Behaviours that code using the grid can rely on:
// - cellTextEdited follows every change the user makes in the editor (typing, deleting, paste,
//   cut, undo), when the current cell already holds the editor's text.
// - It follows once more when the editor leaves its cell, naming the cell left: on a mouse
//   press before the current cell moves, on a move by keyboard or wheel (one row per notch)
//   after it. Focus moving to another control raises nothing and leaves the editor shown.
// - setCell never raises cellTextEdited; on the current cell it puts the new text in the editor,
//   all of it selected. Moves made by code (setCurrentCell, setRowCount, setFixedCols) raise
//   nothing either.
// - setRowCount: below 1 becomes 1; a count not above fixedRows first lowers fixedRows to the
//   count minus 1; a current row that no longer exists moves to the last row. Texts of rows a
//   smaller count drops show again when the count grows back. setColCount alike.
// - Setting fixedCols to a new value puts the current cell and the scroll position on the
//   first non-fixed cell.
// - Neither mouse nor keyboard makes a fixed cell current. There is at most one fixed row and
//   one fixed column: they are the view's header sections and stay put while scrolling.
// - A screen reader sees the grid as a table of all its cells (StringGridAccessible) whose header
//   cells are the titles (the first cell of each row and the first row's cell of each column,
//   fixed or not). The current cell stands for the editor, which has the focus while the grid has
//   it: the focus entering the grid and each move are told as the focus on the current cell,
//   described by the grid's hint on entering only, and the editor's edits as the cell's.
class StringGrid : public QTableView
{
    Q_OBJECT

public:
    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    [[nodiscard]] int colCount() const;
    void setColCount(int count);
    [[nodiscard]] int rowCount() const;
    void setRowCount(int count);
    [[nodiscard]] int fixedRows() const;
    void setFixedRows(int count);
    [[nodiscard]] int fixedCols() const;
    void setFixedCols(int count);

    // The current cell.
    [[nodiscard]] int col() const;
    [[nodiscard]] int row() const;
    void setCurrentCell(int col, int row);

    [[nodiscard]] QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // Replaces the current cell's text where the user is typing, as if the editor had changed
    // it in place: the caret stays where it was and nothing gets selected. Raises nothing.
    void replaceCurrentText(const QString& text);

    // Where a cell is on the screen, fixed cells included; empty outside the grid.
    [[nodiscard]] QRect cellScreenRect(int col, int row) const;

    // Heights and widths of the cells' text areas, without the grid line.
    void setDefaultRowHeight(int pixels);
    void setColWidth(int col, int pixels);

    // The in-place editor, always shown over the current cell.
    [[nodiscard]] QLineEdit* editor() const { return m_editor; }

    // For the screen reader's view (StringGridAccessible): whether the editor's changes are the
    // user's, told as the current cell's. They are not while the current cell moves, nor from
    // the focus entering the grid until the focus on the current cell has been told.
    [[nodiscard]] bool editsHeard() const { return !m_cellMoving && m_cellFocusTold; }
    [[nodiscard]] bool cellMoving() const { return m_cellMoving; }
    void setCellFocusTold() { m_cellFocusTold = true; }
    // From the focus entering the grid to the first move after.
    [[nodiscard]] bool focusJustEntered() const { return m_focusJustEntered; }

signals:
    // After each change the user makes in the editor, and once more when the editor leaves
    // its cell. The cell already holds the text.
    void cellTextEdited(int col, int row, const QString& value);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;
    void updateEditorGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Leave
    {
        BeforeMove,
        AfterMove
    };

    [[nodiscard]] bool isMovable(int col, int row) const;
    // A move the user asked for: tells that the editor leaves its cell, at the given moment.
    void moveByUser(int col, int row, Leave when);
    void moveSilently(int col, int row);
    // Handles a key meant for the grid rather than the editor's text; false leaves it alone.
    bool navigate(const QKeyEvent* event);
    void onEditorEdited(const QString& text);
    void showCurrentInEditor();
    void describeCurrentCell();
    void tellCurrentCell();
    // The cells' places among the screen reader's children or their roles changed.
    void tellCellsReplaced();
    void placeEditor();
    void applySizes();
    void paintCorner();

    StringGridModel* m_model = nullptr;
    QLineEdit* m_editor = nullptr;
    QAbstractButton* m_corner = nullptr;
    QList<int> m_colWidths;
    int m_rowHeight = 0;
    int m_col = 0;
    int m_row = 0;
    int m_wheelRemainder = 0;
    bool m_cellMoving = false;
    bool m_focusJustEntered = false;
    bool m_cellFocusTold = false;
};

} // namespace vialwright
