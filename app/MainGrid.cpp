#include "app/Main.h"

#include "app/Errors.h"
#include "app/TypeEdits.h"
#include "catalogue/Ansi.h"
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

void TForm1::setUpTypeGrid()
{
    TypeGrid->setColCount(2);
    TypeGrid->setRowCount(2);
    TypeGrid->setFixedRows(1);
    TypeGrid->setFixedCols(1);
    TypeGrid->setDefaultRowHeight(18);
    TypeGrid->setColWidth(NameCol, 98);
    TypeGrid->setColWidth(WeightCol, 56);
    TypeGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TypeGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TypeGrid->setShowGrid(true);
    // A table takes neither its label's text nor its hint by itself.
    TypeGrid->setAccessibleName(Label1->text());
    TypeGrid->setAccessibleDescription(TypeGrid->toolTip());

    connect(TypeGrid, &StringGrid::cellTextEdited, this,
            [this] { RunHandler(*m_dialogs, [this] { TypeGridSetEditText(); }); });
    // clicked follows the mouse and the keyboard (and click() in code), never setChecked.
    connect(EditCheck, &QCheckBox::clicked, this,
            [this] { RunHandler(*m_dialogs, [this] { EditCheckClick(); }); });
}

void TForm1::FillTypeGrid()
{
    m_catalogue.Populating = true;
    const auto done = qScopeGuard([this] { m_catalogue.Populating = false; });
    const int count = m_catalogue.Counts[TypeList];
    for (int i = 0; i < count; ++i) {
        TypeGrid->setCell(NameCol, i + 1, DecodeAnsi(m_catalogue.Lists[TypeList][i]));
        TypeGrid->setCell(WeightCol, i + 1, DecodeAnsi(IntegerToText(m_catalogue.Weights[i])));
    }
    // A row more per type and one less at the end, as a single change: the grid keeps the texts
    // of rows it does not show yet, and lays itself out once rather than once per type.
    TypeGrid->setRowCount(TypeGrid->rowCount() + count - 1);
}

void TForm1::EditCheckClick()
{
    if (EditCheck->isChecked()) {
        TypeGrid->setRowCount(TypeGrid->rowCount() + 1);
        TypeGrid->setFixedCols(0);
    } else {
        TypeGrid->setRowCount(TypeGrid->rowCount() - 1);
        TypeGrid->setFixedCols(1);
    }
}

void TForm1::TypeGridSetEditText()
{
    const int col = TypeGrid->col();
    const int row = TypeGrid->row();
    const QString typed = TypeGrid->cell(col, row);
    const Text bytes = EncodeAnsi(typed);

    const TypeEditResult result =
        ApplyTypeEdit(m_catalogue, EditCheck->isChecked(), col, row, bytes);
    if (result.conversionError)
        RaiseConvertError(typed);

    // A name is kept in Windows-1252: a character it lacks was stored as '?', and the cell
    // shows what was stored.
    if (result.nameStored) {
        const QString stored = DecodeAnsi(bytes);
        if (stored != typed)
            TypeGrid->replaceCurrentText(stored);
    }
    if (result.write)
        TypeGrid->setCell(result.write->col, result.write->row, DecodeAnsi(result.write->text));
    if (result.addRow)
        TypeGrid->setRowCount(TypeGrid->rowCount() + 1);
    if (result.listFull && !m_listFullTold) {
        m_listFullTold = true;
        m_dialogs->showInformation(ListFullNotice());
    }
}

} // namespace vialwright
