#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace vialwright {

// The texts of a string grid by (column, row), and the grid's size. The model's own rows and
// columns are the grid's non-fixed cells; the fixed row and column are its header sections.
// Texts are kept apart from the size, so rows and columns that a smaller size drops show their
// texts again when the size grows back.
class StringGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit StringGridModel(QObject* parent = nullptr);

    [[nodiscard]] int cols() const { return m_cols; }
    [[nodiscard]] int rows() const { return m_rows; }
    [[nodiscard]] int fixedCols() const { return m_fixedCols; }
    [[nodiscard]] int fixedRows() const { return m_fixedRows; }

    // The caller keeps more cells than fixed ones in each direction.
    void setCols(int cols);
    void setRows(int rows);
    void setFixed(int fixedCols, int fixedRows);

    [[nodiscard]] QString text(int col, int row) const;
    void setText(int col, int row, const QString& text);

    // The model index of a non-fixed cell in range; invalid for any other cell.
    [[nodiscard]] QModelIndex cellIndex(int col, int row) const;
    [[nodiscard]] int colOf(const QModelIndex& index) const { return index.column() + m_fixedCols; }
    [[nodiscard]] int rowOf(const QModelIndex& index) const { return index.row() + m_fixedRows; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The cell where the fixed row meets the fixed column changed its text.
    void cornerTextChanged();

private:
    int m_cols = 0;
    int m_rows = 0;
    int m_fixedCols = 0;
    int m_fixedRows = 0;
    QList<QStringList> m_texts; // by row, then column; grows as cells are written
};

} // namespace vialwright
