#include "workbook/XlsxWorkbook.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace vialwright {

namespace {

// Set when the workbook could not even be made, for close() to tell.
constexpr int NotMade = -1;

constexpr std::size_t RowFileBufferBytes = std::size_t(1) << 20;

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
    // The rows wait in a temporary file, written and then read back through the C library's
    // buffer: one far larger than its default saves a system call for every few kilobytes.
    if (m_sheet->optimize_tmpfile) {
        m_rowFileBuffer = std::make_unique<char[]>(RowFileBufferBytes);
        (void)std::setvbuf(m_sheet->optimize_tmpfile, m_rowFileBuffer.get(), _IOFBF,
                           RowFileBufferBytes);
    }
    makeStyles();
}

void XlsxWorkbook::makeStyles()
{
    const auto made = [this](Style style) {
        lxw_format*& format = m_styles[std::size_t(style)];
        format = workbook_add_format(m_workbook);
        return format;
    };
    format_set_align(made(Style::Top), LXW_ALIGN_VERTICAL_TOP);
    lxw_format* wrapped = made(Style::Wrapped);
    format_set_text_wrap(wrapped);
    format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);
    format_set_num_format(made(Style::Percent), "0.00%");
    lxw_format* percentTop = made(Style::PercentTop);
    format_set_num_format(percentTop, "0.00%");
    format_set_align(percentTop, LXW_ALIGN_VERTICAL_TOP);
    format_set_bold(made(Style::Title));
    lxw_format* numberTitle = made(Style::NumberTitle);
    format_set_bold(numberTitle);
    format_set_align(numberTitle, LXW_ALIGN_RIGHT);
}

XlsxWorkbook::~XlsxWorkbook()
{
    if (m_workbook)
        (void)workbook_close(m_workbook);
}

void XlsxWorkbook::writeTitles(const std::vector<Column>& columns)
{
    if (m_error != 0)
        return;
    int at = 0;
    for (const Column& column : columns) {
        if (!keep(worksheet_set_column(m_sheet, lxw_col_t(at), lxw_col_t(at), column.width,
                                       nullptr)) ||
            !writeText(0, at, QByteArray(column.title.data(), qsizetype(column.title.size())),
                       column.numbers ? Style::NumberTitle : Style::Title))
            return;
        ++at;
    }
    worksheet_freeze_panes(m_sheet, 1, 0);
    worksheet_set_landscape(m_sheet);
    // Any number of pages down.
    worksheet_fit_to_pages(m_sheet, 1, 0);
    (void)keep(worksheet_repeat_rows(m_sheet, 0, 0));
}

bool XlsxWorkbook::setRowLines(qint64 row, int lines)
{
    return m_error == 0 &&
           keep(worksheet_set_row(m_sheet, lxw_row_t(row), LinePoints * lines, nullptr));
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

bool XlsxWorkbook::refuseTooLongText(const QString& entry)
{
    if (m_error == 0) {
        m_error = LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED;
        m_tooLongEntry = entry;
    }
    return false;
}

bool XlsxWorkbook::close()
{
    if (m_workbook) {
        const lxw_error closed = workbook_close(m_workbook);
        m_workbook = nullptr;
        m_sheet = nullptr;
        if (m_error == 0)
            m_error = closed;
    }
    return m_error == 0;
}

QString XlsxWorkbook::errorString() const
{
    if (m_error == NotMade)
        return QStringLiteral("the workbook could not be made");
    if (m_error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        return QStringLiteral("%1 is longer than the %2 characters a cell holds")
            .arg(m_tooLongEntry.isEmpty() ? QStringLiteral("an entry") : m_tooLongEntry)
            .arg(XlsxCellCharacters);
    return m_error == 0 ? QString() : QString::fromUtf8(lxw_strerror(lxw_error(m_error)));
}

bool XlsxWorkbook::keep(int error)
{
    m_error = error;
    return error == 0;
}

QByteArray CellText(QByteArrayView utf8)
{
    return utf8.toByteArray().replace('\0', "_x0000_");
}

} // namespace vialwright
