#pragma once

#include "cli/ProgramOutput.h"
#include "platform/Expected.h"

#include <QString>

#include <functional>

namespace vialwright {

// Writes a workbook at the path it is given.
using WorkbookMaker = std::function<Expected<void>(const QString& path)>;

// A workbook is a zip archive, which its writer seeks back in: it is made in a temporary file
// and then copied to output, which may be a file, a pipe or a device alike. When anything
// failed, output holds none of the workbook or part of it, and is not finished.
Expected<void> WriteWorkbook(ProgramOutput& output, const WorkbookMaker& make);

} // namespace vialwright
