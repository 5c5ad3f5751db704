#pragma once

#include "cli/ProgramOutput.h"
#include "platform/Expected.h"
#include "workbook/TemporaryWorkbook.h"

namespace vialwright {

// Makes the workbook in a temporary file and copies it to output, which may be a file, a pipe
// or a device alike. When anything failed, output holds none of the workbook or part of it,
// and is not finished.
Expected<void> WriteWorkbook(ProgramOutput& output, const WorkbookMaker& make);

} // namespace vialwright
