#include "workbook/XlsxReport.h"

#include "catalogue/ListFolder.h"
#include "generation/Draws.h"
#include "generation/PotionFields.h"
#include "workbook/XlsxWorkbook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vialwright {

namespace {

using Style = XlsxWorkbook::Style;
using Column = XlsxWorkbook::Column;

constexpr char SheetName[] = "Potions";

// Widths in characters that show a typical entry of each column whole: the number, then the
// fields in their order.
constexpr std::array<double, ListCount + 1> PotionWidths = {8, 24, 16, 18, 20, 16};
constexpr std::array<double, OddsColumns.size()> OddsWidths = {30, 12, 12};

// Rows no taller than this many lines: a spreadsheet's row stops at 409 points.
constexpr int MostRowLines = 27;

struct Cell
{
    QByteArray text;
    Style style = Style::Plain;
    int lines = 1;        // as a column of the width shows them
    bool tooLong = false; // not converted: no cell could take it
    QString entry;        // which entry it is, "entry 3 of Colors.pot", for a too long one
};

// "entry 3 of Colors.pot": an entry as the user finds it in the list files.
[[nodiscard]] QString EntryName(int list, int index)
{
    return QStringLiteral("entry %1 of %2").arg(index + 1).arg(QLatin1String(ListFileNames[list]));
}

// The lines a wrapped text takes in a column of width characters: each of its lines, and
// those longer than the column once more for every width they run over.
[[nodiscard]] int LinesOf(const QByteArray& utf8, double width)
{
    const int perLine = std::max(1, int(width));
    qint64 lines = 0;
    for (const QByteArray& line : utf8.split('\n')) {
        // Every byte but those continuing a character.
        const auto characters = std::count_if(line.begin(), line.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        lines += std::max<qint64>(1, (characters + perLine - 1) / perLine);
        if (lines >= MostRowLines)
            return MostRowLines;
    }
    return int(lines);
}

// The length of a UTF-8 text in UTF-16 code units, as a cell counts its characters.
[[nodiscard]] qsizetype Utf16Length(QByteArrayView utf8)
{
    qsizetype units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xC0) != 0x80 ? 1 : 0;
        units += byte >= 0xF0 ? 1 : 0; // beyond U+FFFF: a surrogate pair
    }
    return units;
}

[[nodiscard]] Cell CellOf(QByteArrayView utf8, double width)
{
    if (utf8.size() > XlsxCellCharacters && Utf16Length(utf8) > XlsxCellCharacters)
        return {QByteArray(), Style::Plain, 1, true, QString()};
    QByteArray text = CellText(utf8);
    if (!text.contains('\n'))
        return {std::move(text), Style::Plain, 1, false, QString()};
    const int lines = LinesOf(text, width);
    return {std::move(text), Style::Wrapped, lines, false, QString()};
}

// A row taller than one line has every other cell at its top, beside the lines of the tall one.
[[nodiscard]] Style InRow(Style style, int rowLines)
{
    if (rowLines == 1)
        return style;
    switch (style) {
    case Style::Plain:
        return Style::Top;
    case Style::Percent:
        return Style::PercentTop;
    default:
        return style;
    }
}

bool WriteCell(XlsxWorkbook& workbook, qint64 row, int column, const Cell& cell, int rowLines)
{
    if (cell.tooLong)
        return workbook.refuseTooLongText(cell.entry);
    return workbook.writeText(row, column, cell.text, InRow(cell.style, rowLines));
}

// Every entry of a list as its cell, converted once for the whole batch; the type list has the
// empty cell of a walk that picks none at NoTypeIndex.
using CellTable = std::array<Cell, ListCapacity + 1>;

[[nodiscard]] std::array<CellTable, ListCount> CellTables(const Catalogue& catalogue)
{
    std::array<CellTable, ListCount> tables;
    for (std::size_t column = 0; column < PotionFields.size(); ++column) {
        const int list = PotionFields[column].list;
        for (int i = 0; i < ListCapacity; ++i) {
            Cell& cell = tables[std::size_t(list)][std::size_t(i)];
            cell = CellOf(catalogue.Lists[list][i], PotionWidths[column + 1]);
            if (cell.tooLong)
                cell.entry = EntryName(list, i);
        }
    }
    return tables;
}

[[nodiscard]] std::vector<Column> PotionColumns()
{
    std::vector<Column> columns{{NumberTitle, PotionWidths[0], true}};
    for (std::size_t i = 0; i < PotionFields.size(); ++i)
        columns.push_back({PotionFields[i].title, PotionWidths[i + 1], false});
    return columns;
}

// Closes the workbook, with its reason when anything failed.
Expected<void> Finished(XlsxWorkbook& workbook)
{
    if (!workbook.close())
        return Unexpected{workbook.errorString()};
    return {};
}

} // namespace

Expected<void> SheetHoldsPotions(qint64 count)
{
    if (count <= XlsxRowsUnderHeader)
        return {};
    return Unexpected{QStringLiteral("%1 is more potions than a sheet holds (%2)")
                          .arg(count)
                          .arg(XlsxRowsUnderHeader)};
}

Expected<void> WriteXlsxPotions(const QString& path, const Catalogue& catalogue, RandomState& state,
                                qint32 count)
{
    if (Expected<void> holds = SheetHoldsPotions(count); !holds)
        return holds;
    XlsxWorkbook workbook(path, SheetName);
    workbook.writeTitles(PotionColumns());

    const std::array<CellTable, ListCount> tables = CellTables(catalogue);
    const DrawSource source(catalogue);
    std::array<const Cell*, ListCount> cells{};
    for (qint64 number = 1; number <= count; ++number) {
        const PotionIndices index = DrawPotionIndices(source, state);
        int rowLines = 1;
        for (std::size_t field = 0; field < PotionFields.size(); ++field) {
            const auto list = std::size_t(PotionFields[field].list);
            cells[field] = &tables[list][std::size_t(index[list])];
            rowLines = std::max(rowLines, cells[field]->lines);
        }
        bool written =
            (rowLines == 1 || workbook.setRowLines(number, rowLines)) &&
            workbook.writeNumber(number, 0, double(number), InRow(Style::Plain, rowLines));
        for (std::size_t field = 0; written && field < PotionFields.size(); ++field)
            written = WriteCell(workbook, number, int(field) + 1, *cells[field], rowLines);
        if (!written)
            break;
    }
    return Finished(workbook);
}

Expected<void> WriteXlsxOdds(const QString& path, const Catalogue& catalogue, const Odds& odds)
{
    XlsxWorkbook workbook(path, SheetName);
    std::vector<Column> columns;
    for (std::size_t i = 0; i < OddsColumns.size(); ++i)
        columns.push_back({OddsColumns[i].title, OddsWidths[i], i > 0});
    workbook.writeTitles(columns);

    qint64 row = 1;
    for (qsizetype i = 0; i < odds.typeDraws.size(); ++i, ++row) {
        Cell name = CellOf(catalogue.Lists[TypeList][i], OddsWidths[0]);
        if (name.tooLong)
            name.entry = EntryName(TypeList, int(i));
        const int lines = name.lines;
        if (!(lines == 1 || workbook.setRowLines(row, lines)) ||
            !WriteCell(workbook, row, 0, name, lines) ||
            !workbook.writeNumber(row, 1, catalogue.Weights[i], InRow(Style::Plain, lines)) ||
            !workbook.writeNumber(row, 2, Chance(odds.typeDraws[i]), InRow(Style::Percent, lines)))
            return Finished(workbook);
    }
    (void)(workbook.writeText(row, 0, NameBytes(NoTypeName)) &&
           workbook.writeNumber(row, 2, Chance(odds.noneDraws), Style::Percent));
    return Finished(workbook);
}

} // namespace vialwright
