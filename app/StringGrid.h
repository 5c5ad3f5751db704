#pragma once

#include <QTableView>

namespace vialwright {

// A grid of text cells addressed by column and row, with fixed (title) rows and columns and an
// editor that is always open in the current cell. Cell writes from code are silent; the user's
// edits raise setEditText.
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

    void setDefaultRowHeight(int pixels);
    void setColWidth(int col, int pixels);

signals:
    // After each change the user makes in the editor, and once more when the editor leaves
    // its cell. The cell already holds the text.
    void setEditText(int col, int row, const QString& value);
};

} // namespace vialwright
