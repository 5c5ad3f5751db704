#include "report/WorkbookOutput.h"

#include "workbook/XlsxCheck.h"

#include <QDir>
#include <QTemporaryFile>

namespace vialwright {

namespace {

// The copy goes out in blocks of this many bytes.
constexpr qint64 CopyBytes = qint64(256) << 10;

} // namespace

Expected<void> WriteWorkbook(ProgramOutput& output, const WorkbookMaker& make)
{
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("vialwright-XXXXXX.xlsx")));
    if (!file.open())
        return Unexpected{
            QStringLiteral("cannot make a temporary file: %1").arg(file.errorString())};
    // The writer opens the file by its name, which some systems refuse while it is open here.
    file.close();
    if (Expected<void> made = make(file.fileName()); !made)
        return made;
    if (Expected<void> whole = CheckWorkbookSheet(file.fileName()); !whole)
        return whole;
    const auto cannotRead = [&file] {
        return Unexpected{
            QStringLiteral("cannot read the temporary file: %1").arg(file.errorString())};
    };
    if (!file.open())
        return cannotRead();
    QByteArray block(CopyBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), CopyBytes);
        if (got < 0)
            return cannotRead();
        if (got == 0)
            return {};
        if (!output.write(QByteArrayView(block.constData(), got)))
            return Unexpected{output.errorString()};
    }
}

} // namespace vialwright
