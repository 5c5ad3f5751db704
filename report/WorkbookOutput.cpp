/*
 * Has the workbook made in a temporary file, then copies it to the output block by block, leaving
 * the finishing to the caller.
 */
#include "report/WorkbookOutput.h"

namespace vialwright {

Expected<void> WriteWorkbook(ProgramOutput& output, const WorkbookMaker& make)
{
    TemporaryWorkbook workbook;
    if (!workbook.make(make))
        return Unexpected{workbook.errorString()};
    QByteArray block;
    for (;;) {
        if (!workbook.read(block))
            return Unexpected{workbook.errorString()};
        // An empty block after a successful read marks the end.
        if (block.isEmpty())
            return {};
        if (!output.write(block))
            return Unexpected{output.errorString()};
    }
}

} // namespace vialwright
