#include "report/WorkbookOutput.h"

#include "workbook/XlsxCheck.h"

#include <QDir>
#include <QTemporaryFile>

namespace vialwright {

namespace {

// The copy goes out in blocks of this many bytes.
constexpr qint64 CopyBytes = qint64(256) << 10;

} // namespace

QString WriteWorkbook(ProgramOutput& output, const WorkbookMaker& make)
{
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("vialwright-XXXXXX.xlsx")));
    if (!file.open())
        return QStringLiteral("cannot make a temporary file: %1").arg(file.errorString());
    // The writer opens the file by its name, which some systems refuse while it is open here.
    file.close();
    if (QString problem = make(file.fileName()); !problem.isEmpty())
        return problem;
    if (QString problem = CheckWorkbookSheet(file.fileName()); !problem.isEmpty())
        return problem;
    if (!file.open())
        return QStringLiteral("cannot read the temporary file: %1").arg(file.errorString());
    QByteArray block(CopyBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), CopyBytes);
        if (got < 0)
            return QStringLiteral("cannot read the temporary file: %1").arg(file.errorString());
        if (got == 0)
            return QString();
        if (!output.write(QByteArrayView(block.constData(), got)))
            return output.errorString();
    }
}

} // namespace vialwright
