#include "app/MainWindow.h"

#include "app/ErrorDisplay.h"
#include "app/Errors.h"
#include "app/TypeEdits.h"
#include "catalogue/IntegerText.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>

namespace vialwright {

namespace {

[[nodiscard]] QString ListFullNotice()
{
    return QStringLiteral("The potion list is full: it holds %1 potion types, the most it can "
                          "take. Rename a type instead of adding one.")
        .arg(ListCapacity);
}

} // namespace

void MainWindow::setUpTypeGrid()
{
    m_typeGrid->setColCount(2);
    m_typeGrid->setRowCount(2);
    m_typeGrid->setFixedRows(1);
    m_typeGrid->setFixedCols(1);
    m_typeGrid->setDefaultRowHeight(18);
    m_typeGrid->setColWidth(NameCol, 98);
    m_typeGrid->setColWidth(WeightCol, 56);
    m_typeGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_typeGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_typeGrid->setShowGrid(true);
    // A table takes neither its label's text nor its hint by itself.
    m_typeGrid->setAccessibleName(m_typesLabel->text());
    m_typeGrid->setAccessibleDescription(m_typeGrid->toolTip());

    connect(m_typeGrid, &StringGrid::cellTextEdited, this, &MainWindow::onTypeCellEdited);
    // clicked follows the mouse and the keyboard (and click() in code), never setChecked.
    connect(m_editListCheck, &QCheckBox::clicked, this, &MainWindow::onEditListClicked);
}

void MainWindow::fillTypeGrid()
{
    m_catalogue.Populating = true;
    const auto done = qScopeGuard([this] { m_catalogue.Populating = false; });
    const int count = m_catalogue.Counts[TypeList];
    for (int i = 0; i < count; ++i) {
        m_typeGrid->setCell(NameCol, i + 1, QString::fromUtf8(m_catalogue.Lists[TypeList][i]));
        m_typeGrid->setCell(WeightCol, i + 1, QString::fromUtf8(IntegerToText(m_catalogue.Weights[i])));
    }
    // A row more per type and one less at the end, as a single change: the grid keeps the texts
    // of rows it does not show yet, and lays itself out once rather than once per type.
    m_typeGrid->setRowCount(m_typeGrid->rowCount() + count - 1);
}

void MainWindow::onEditListClicked()
{
    RunHandler(*m_dialogs, [this] {
        if (m_editListCheck->isChecked()) {
            m_typeGrid->setRowCount(m_typeGrid->rowCount() + 1);
            m_typeGrid->setFixedCols(0);
        } else {
            m_typeGrid->setRowCount(m_typeGrid->rowCount() - 1);
            m_typeGrid->setFixedCols(1);
        }
    });
}

void MainWindow::onTypeCellEdited()
{
    RunHandler(*m_dialogs, [this] { applyTypeCellEdit(); });
}

void MainWindow::applyTypeCellEdit()
{
    const int col = m_typeGrid->col();
    const int row = m_typeGrid->row();
    const QString typed = m_typeGrid->cell(col, row);
    const TypeEditResult result =
        ApplyTypeEdit(m_catalogue, m_editListCheck->isChecked(), col, row, typed.toUtf8());
    if (result.conversionError)
        RaiseConvertError(typed);

    if (result.write)
        m_typeGrid->setCell(result.write->col, result.write->row,
                            QString::fromUtf8(result.write->text));
    if (result.addRow)
        m_typeGrid->setRowCount(m_typeGrid->rowCount() + 1);
    if (result.listFull && !m_listFullTold) {
        m_listFullTold = true;
        m_dialogs->showInformation(ListFullNotice());
    }
}

} // namespace vialwright
