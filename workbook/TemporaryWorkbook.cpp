#include "workbook/TemporaryWorkbook.h"

#include "workbook/XlsxCheck.h"

#include <QDir>

namespace vialwright {

namespace {

// The workbook goes out in blocks of this many bytes.
constexpr qint64 BlockBytes = qint64(256) << 10;

} // namespace

bool TemporaryWorkbook::make(const WorkbookMaker& maker)
{
    m_file.setFileTemplate(QDir::temp().filePath(QStringLiteral("vialwright-XXXXXX.xlsx")));
    if (!m_file.open())
        return fail(QStringLiteral("cannot make a temporary file: %1").arg(m_file.errorString()));
    // The writer opens the file by its name, which some systems refuse while it is open here.
    m_file.close();
    if (const Expected<void> made = maker(m_file.fileName()); !made)
        return fail(made.error());
    if (const Expected<void> whole = CheckWorkbookSheet(m_file.fileName()); !whole)
        return fail(whole.error());
    if (!m_file.open())
        return fail(QStringLiteral("cannot read the temporary file: %1").arg(m_file.errorString()));
    return true;
}

bool TemporaryWorkbook::read(QByteArray& block)
{
    block.resize(BlockBytes);
    const qint64 got = m_file.read(block.data(), BlockBytes);
    if (got < 0) {
        block.clear();
        return fail(QStringLiteral("cannot read the temporary file: %1").arg(m_file.errorString()));
    }
    block.resize(got);
    return true;
}

bool TemporaryWorkbook::fail(const QString& reason)
{
    m_error = reason;
    return false;
}

} // namespace vialwright
