#include "workbook/XlsxReport.h"

#include "generation/Draws.h"
#include "generation/PotionFields.h"
#include "workbook/XlsxWorkbook.h"

#include <array>
#include <vector>

namespace vialwright {

namespace {

using Style = XlsxWorkbook::Style;

constexpr char SheetName[] = "Potions";

// Widths in characters that show a typical entry of each column whole.
constexpr std::array<double, ListCount + 1> PotionWidths = {8, 24, 16, 18, 20, 16};

struct Cell
{
    QByteArray text;
    Style style = Style::Plain;
    bool tooLong = false; // not converted: no cell could take it
};

[[nodiscard]] Cell CellOf(QByteArrayView ansi)
{
    // A Windows-1252 byte is one character.
    if (ansi.size() > XlsxCellCharacters)
        return {QByteArray(), Style::Plain, true};
    QByteArray text = CellText(ansi);
    const Style style = text.contains('\n') ? Style::Wrapped : Style::Plain;
    return {std::move(text), style, false};
}

bool WriteCell(XlsxWorkbook& workbook, qint64 row, int column, const Cell& cell)
{
    if (cell.tooLong)
        return workbook.refuseTooLongText();
    return workbook.writeText(row, column, cell.text, cell.style);
}

// Every entry of a list as its cell, converted once for the whole batch; the type list has the
// empty cell of a walk that picks none at NoTypeIndex.
using CellTable = std::array<Cell, ListCapacity + 1>;

[[nodiscard]] std::array<CellTable, ListCount> CellTables(const Catalogue& catalogue)
{
    std::array<CellTable, ListCount> tables;
    for (int list = 0; list < ListCount; ++list) {
        for (int i = 0; i < ListCapacity; ++i)
            tables[std::size_t(list)][std::size_t(i)] = CellOf(catalogue.Lists[list][i]);
    }
    return tables;
}

} // namespace

QString WriteXlsxPotions(const QString& path, const Catalogue& catalogue, RandomState& state,
                         qint32 count)
{
    if (count > XlsxRowsUnderHeader)
        return QStringLiteral("%1 potions are more than a sheet holds (%2)")
            .arg(count)
            .arg(XlsxRowsUnderHeader);
    XlsxWorkbook workbook(path, SheetName);
    std::vector<std::string_view> titles{NumberTitle};
    for (const PotionField& field : PotionFields)
        titles.push_back(field.title);
    workbook.writeTitles(titles);
    for (int column = 0; column <= ListCount; ++column)
        workbook.setColumnWidth(column, PotionWidths[std::size_t(column)]);

    const std::array<CellTable, ListCount> tables = CellTables(catalogue);
    const DrawSource source(catalogue);
    for (qint64 number = 1; number <= count; ++number) {
        const PotionIndices index = DrawPotionIndices(source, state);
        bool written = workbook.writeNumber(number, 0, double(number));
        for (int column = 1; written && column <= ListCount; ++column) {
            const int list = PotionFields[std::size_t(column - 1)].list;
            const Cell& cell = tables[std::size_t(list)][std::size_t(index[std::size_t(list)])];
            written = WriteCell(workbook, number, column, cell);
        }
        if (!written)
            break;
    }
    return workbook.close();
}

QString WriteXlsxOdds(const QString& path, const Catalogue& catalogue, const Odds& odds)
{
    XlsxWorkbook workbook(path, SheetName);
    std::vector<std::string_view> titles;
    for (const OddsColumn& column : OddsColumns)
        titles.push_back(column.title);
    workbook.writeTitles(titles);
    workbook.setColumnWidth(0, 30);
    workbook.setColumnWidth(1, 12);
    workbook.setColumnWidth(2, 12);

    qint64 row = 1;
    for (qsizetype i = 0; i < odds.typeDraws.size(); ++i, ++row) {
        const Cell name = CellOf(catalogue.Lists[TypeList][i]);
        if (!WriteCell(workbook, row, 0, name) ||
            !workbook.writeNumber(row, 1, catalogue.Weights[i]) ||
            !workbook.writeNumber(row, 2, Chance(odds.typeDraws[i]), Style::Percent))
            return workbook.close();
    }
    (void)(workbook.writeText(row, 0, QByteArray(NoTypeName.data(), qsizetype(NoTypeName.size()))) &&
           workbook.writeNumber(row, 2, Chance(odds.noneDraws), Style::Percent));
    return workbook.close();
}

} // namespace vialwright
