#include "widgets/StringGridModel.h"

namespace vialwright {

namespace {

constexpr Qt::Alignment CellAlignment = Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

StringGridModel::StringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void StringGridModel::setCols(int cols)
{
    if (cols > m_cols) {
        beginInsertColumns(QModelIndex(), m_cols - m_fixedCols, cols - m_fixedCols - 1);
        m_cols = cols;
        endInsertColumns();
    } else if (cols < m_cols) {
        beginRemoveColumns(QModelIndex(), cols - m_fixedCols, m_cols - m_fixedCols - 1);
        m_cols = cols;
        endRemoveColumns();
    }
}

void StringGridModel::setRows(int rows)
{
    if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows - m_fixedRows, rows - m_fixedRows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows - m_fixedRows, m_rows - m_fixedRows - 1);
        m_rows = rows;
        endRemoveRows();
    }
}

void StringGridModel::setFixed(int fixedCols, int fixedRows)
{
    if (fixedCols == m_fixedCols && fixedRows == m_fixedRows)
        return;
    // Every model index moves, so the views start afresh.
    beginResetModel();
    m_fixedCols = fixedCols;
    m_fixedRows = fixedRows;
    endResetModel();
}

QString StringGridModel::text(int col, int row) const
{
    if (row < 0 || row >= m_texts.size() || col < 0 || col >= m_texts[row].size())
        return QString();
    return m_texts[row][col];
}

void StringGridModel::setText(int col, int row, const QString& text)
{
    if (col < 0 || row < 0)
        return;
    if (row >= m_texts.size())
        m_texts.resize(row + 1);
    QStringList& line = m_texts[row];
    if (col >= line.size())
        line.resize(col + 1);
    if (line[col] == text)
        return;
    line[col] = text;

    if (row >= m_rows || col >= m_cols)
        return; // not shown now; it shows when the grid grows back
    const bool fixedRow = row < m_fixedRows;
    const bool fixedCol = col < m_fixedCols;
    if (fixedRow && fixedCol)
        emit cornerTextChanged();
    else if (fixedRow)
        emit headerDataChanged(Qt::Horizontal, col - m_fixedCols, col - m_fixedCols);
    else if (fixedCol)
        emit headerDataChanged(Qt::Vertical, row - m_fixedRows, row - m_fixedRows);
    else
        emit dataChanged(cellIndex(col, row), cellIndex(col, row), {Qt::DisplayRole});
}

QModelIndex StringGridModel::cellIndex(int col, int row) const
{
    if (col < m_fixedCols || col >= m_cols || row < m_fixedRows || row >= m_rows)
        return QModelIndex();
    return index(row - m_fixedRows, col - m_fixedCols);
}

int StringGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows - m_fixedRows;
}

int StringGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols - m_fixedCols;
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(colOf(index), rowOf(index));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(CellAlignment);
    default:
        return QVariant();
    }
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(CellAlignment);
    // A screen reader names each row by its first cell and each column by the cell of the first
    // row, fixed or not: in a grid without a fixed column the rows still have their titles.
    if (role == Qt::AccessibleTextRole) {
        if (orientation == Qt::Horizontal)
            return text(section + m_fixedCols, 0);
        return text(0, section + m_fixedRows);
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    // The headers show the last fixed row and column; an empty text rather than none keeps
    // the base class from numbering the sections.
    if (orientation == Qt::Horizontal)
        return m_fixedRows > 0 ? text(section + m_fixedCols, m_fixedRows - 1) : QString();
    return m_fixedCols > 0 ? text(m_fixedCols - 1, section + m_fixedRows) : QString();
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace vialwright
