/*
 * Looks a format up in ReportFormats, which must hold an entry for each one.
 */
#include "generation/ReportFormat.h"

namespace vialwright {

const ReportFormatName& NameOf(ReportFormat format)
{
    for (const ReportFormatName& named : ReportFormats) {
        if (named.format == format)
            return named;
    }
    Q_UNREACHABLE();
    return ReportFormats[0];
}

} // namespace vialwright
