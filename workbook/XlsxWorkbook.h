#pragma once

#include <QByteArray>
#include <QString>

#include <array>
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
    enum class Style
    {
        Plain,
        Wrapped, // a text whose line breaks show as such
        Percent, // a fraction of 1 shown as a percentage
        Title,   // the header row
        Count,
    };

    XlsxWorkbook(const QString& path, const char* sheetName);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // Row 0, in bold, staying in view while the rest scrolls.
    void writeTitles(const std::vector<std::string_view>& titles);
    void setColumnWidth(int column, double characters);

    // False once anything has failed. text is UTF-8, without NUL bytes; an empty one leaves
    // the cell empty.
    bool writeNumber(qint64 row, int column, double value, Style style = Style::Plain);
    bool writeText(qint64 row, int column, const QByteArray& text, Style style = Style::Plain);
    // Fails the workbook as a text longer than XlsxCellCharacters does; always false.
    bool refuseTooLongText();

    // Finishes the file; the reason when anything failed, else nothing.
    [[nodiscard]] QString close();

private:
    bool keep(int error);

    QByteArray m_temporaryFolder; // kept for the writer, which holds on to it
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    std::array<lxw_format*, std::size_t(Style::Count)> m_styles{};
    int m_error = 0;
};

// A catalogue text from Windows-1252 as a cell takes it: UTF-8, with a NUL, which no cell
// can hold as it is, written as the spreadsheet's own escape of it.
[[nodiscard]] QByteArray CellText(QByteArrayView ansi);

} // namespace vialwright
