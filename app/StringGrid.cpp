/*
 * Answers each grid query with zero or an empty string, and the setters discard their arguments,
 * so a value set here cannot be read back.
 */
#include "StringGrid.h"

namespace vialwright {

StringGrid::StringGrid(QWidget* parent) : QTableView(parent) {}
StringGrid::~StringGrid() = default;
int StringGrid::colCount() const { return 0; }
void StringGrid::setColCount(int) {}
int StringGrid::rowCount() const { return 0; }
void StringGrid::setRowCount(int) {}
int StringGrid::fixedRows() const { return 0; }
void StringGrid::setFixedRows(int) {}
int StringGrid::fixedCols() const { return 0; }
void StringGrid::setFixedCols(int) {}
int StringGrid::col() const { return 0; }
int StringGrid::row() const { return 0; }
void StringGrid::setCurrentCell(int, int) {}
// A null QString whatever the column and row; isEmpty() is true for it.
QString StringGrid::cell(int, int) const { return {}; }
void StringGrid::setCell(int, int, const QString&) {}
void StringGrid::setDefaultRowHeight(int) {}
void StringGrid::setColWidth(int, int) {}

} // namespace vialwright
