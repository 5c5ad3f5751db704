#pragma once

#include "platform/Expected.h"

#include <QString>

namespace vialwright {

// Reads the sheet of a finished workbook back to its end. The writer does not check its writes
// to the temporary files a sheet is gathered in, so a full disk or a file size limit cuts the
// sheet off and still gives a workbook that looks made; what it cut off shows here, as the
// reason the sheet is not whole. Memory stays at a few blocks.
Expected<void> CheckWorkbookSheet(const QString& path);

} // namespace vialwright
