#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <functional>

namespace vialwright {

// Writes a workbook at the path it is given.
using WorkbookMaker = std::function<Expected<void>(const QString& path)>;

// A workbook is a zip archive, which its writer seeks back in: it is made in a temporary file
// and its sheet checked there, and then read out in blocks to wherever it goes (a file, a pipe,
// a device). The temporary file goes with the object.
class TemporaryWorkbook
{
public:
    // Makes the workbook and checks its sheet; false, with the reason, when either failed.
    [[nodiscard]] bool make(const WorkbookMaker& maker);

    // The next block of the workbook into block, empty after the last; false, with the reason,
    // when it could not be read.
    [[nodiscard]] bool read(QByteArray& block);

    [[nodiscard]] QString errorString() const { return m_error; }

private:
    bool fail(const QString& reason);

    QTemporaryFile m_file;
    QString m_error;
};

} // namespace vialwright
