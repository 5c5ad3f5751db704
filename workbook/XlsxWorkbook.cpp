#include "workbook/XlsxWorkbook.h"

#include "catalogue/Ansi.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

namespace vialwright {

namespace {

// Set when the workbook could not even be made, for close() to tell.
constexpr int NotMade = -1;

} // namespace

XlsxWorkbook::XlsxWorkbook(const QString& path, const char* sheetName)
    : m_temporaryFolder(QFile::encodeName(QDir::tempPath()))
{
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    // Where the rows wait for the sheet to be put together: the temporary folder the user
    // chose rather than the C library's fixed one, which may be a small one.
    options.tmpdir = m_temporaryFolder.data();
    m_workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (m_workbook)
        m_sheet = workbook_add_worksheet(m_workbook, sheetName);
    if (!m_sheet) {
        m_error = NotMade;
        return;
    }
    for (lxw_format*& style : m_styles)
        style = workbook_add_format(m_workbook);
    format_set_text_wrap(m_styles[std::size_t(Style::Wrapped)]);
    format_set_num_format(m_styles[std::size_t(Style::Percent)], "0.00%");
    format_set_bold(m_styles[std::size_t(Style::Title)]);
}

XlsxWorkbook::~XlsxWorkbook()
{
    if (m_workbook)
        (void)workbook_close(m_workbook);
}

void XlsxWorkbook::writeTitles(const std::vector<std::string_view>& titles)
{
    int column = 0;
    for (const std::string_view title : titles)
        writeText(0, column++, QByteArray(title.data(), qsizetype(title.size())), Style::Title);
    if (m_sheet)
        worksheet_freeze_panes(m_sheet, 1, 0);
}

void XlsxWorkbook::setColumnWidth(int column, double characters)
{
    if (m_error == 0)
        keep(worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), characters,
                                  nullptr));
}

bool XlsxWorkbook::writeNumber(qint64 row, int column, double value, Style style)
{
    return m_error == 0 && keep(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column),
                                                       value, m_styles[std::size_t(style)]));
}

bool XlsxWorkbook::writeText(qint64 row, int column, const QByteArray& text, Style style)
{
    if (m_error != 0)
        return false;
    // Never a formula and never a number guessed from the text: a text cell, as it stands.
    return keep(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.constData(),
                                       m_styles[std::size_t(style)]));
}

bool XlsxWorkbook::refuseTooLongText()
{
    if (m_error == 0)
        m_error = LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED;
    return false;
}

QString XlsxWorkbook::close()
{
    if (m_workbook) {
        const lxw_error closed = workbook_close(m_workbook);
        m_workbook = nullptr;
        m_sheet = nullptr;
        if (m_error == 0)
            m_error = closed;
    }
    if (m_error == NotMade)
        return QStringLiteral("the workbook could not be made");
    if (m_error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        return QStringLiteral("an entry is longer than the %1 characters a cell holds")
            .arg(XlsxCellCharacters);
    return m_error == 0 ? QString() : QString::fromUtf8(lxw_strerror(lxw_error(m_error)));
}

bool XlsxWorkbook::keep(int error)
{
    m_error = error;
    return error == 0;
}

QByteArray CellText(QByteArrayView ansi)
{
    QByteArray utf8 = DecodeAnsi(ansi).toUtf8();
    return utf8.replace('\0', "_x0000_");
}

} // namespace vialwright
