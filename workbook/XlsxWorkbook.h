#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace vialwright {

// The rows a sheet holds under its header row.
inline constexpr qint64 XlsxRowsUnderHeader = 1'048'575;

// The longest text a cell holds, in characters.
inline constexpr qsizetype XlsxCellCharacters = 32'767;

// A workbook of one sheet, written to a file row by row: each row goes to disk once the next
// one begins, so memory stays the same however many rows there are. Rows must come in order.
// The first failure stops all further writing and is kept for close().
class XlsxWorkbook
{
public:
    // A cell's look. Each but Plain is a format of the workbook, found once; a cell of the
    // default look is written without one, which the writer would otherwise look up again for
    // every cell.
    enum class Style
    {
        Plain,
        Top,         // at the top of a row made taller for another cell's lines
        Wrapped,     // a text whose line breaks show as such, at the top of its row
        Percent,     // a fraction of 1 shown as a percentage
        PercentTop,  // the same at the top of a taller row
        Title,       // the header row
        NumberTitle, // the header over a column of numbers, right-aligned as they are
        Count,
    };

    // A column of the sheet: its title, its width in characters, and whether it holds numbers.
    struct Column
    {
        std::string_view title;
        double width = 0;
        bool numbers = false;
    };

    // The height in points of one line of text in the default font.
    static constexpr double LinePoints = 15;

    XlsxWorkbook(const QString& path, const char* sheetName);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // The columns and row 0, their titles in bold, staying in view while the rest scrolls and
    // repeated on every printed page; the sheet prints landscape, all its columns on one page's
    // width.
    void writeTitles(const std::vector<Column>& columns);

    // Makes a row tall enough for this many lines of text; before any cell of the row.
    [[nodiscard]] bool setRowLines(qint64 row, int lines);

    // False once anything has failed. text is UTF-8, without NUL bytes; an empty one leaves
    // the cell empty.
    [[nodiscard]] bool writeNumber(qint64 row, int column, double value,
                                   Style style = Style::Plain);
    [[nodiscard]] bool writeText(qint64 row, int column, const QByteArray& text,
                                 Style style = Style::Plain);
    // Fails the workbook as a text longer than XlsxCellCharacters does, naming the entry
    // ("entry 3 of Colors.pot") in close()'s reason; always false.
    [[nodiscard]] bool refuseTooLongText(const QString& entry);

    // Finishes the file; false when anything failed.
    [[nodiscard]] bool close();
    // Why writing failed; empty while nothing has.
    [[nodiscard]] QString errorString() const;

private:
    void makeStyles();
    bool keep(int error);

    QByteArray m_temporaryFolder;            // kept for the writer, which holds on to it
    std::unique_ptr<char[]> m_rowFileBuffer; // the rows' file's, until the writer closes it
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    std::array<lxw_format*, std::size_t(Style::Count)> m_styles{}; // null for Plain
    int m_error = 0;
    QString m_tooLongEntry;
};

// A catalogue text as a cell takes it: its UTF-8, with a NUL, which no cell can hold as it is,
// written as the spreadsheet's own escape of it.
[[nodiscard]] QByteArray CellText(QByteArrayView utf8);

} // namespace vialwright
