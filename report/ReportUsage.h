#pragma once

#include <QString>

namespace vialwright {

// The help of vialwright-report, its examples written by the writers themselves.
[[nodiscard]] QString ReportUsage();

// "vialwright-report" and the version of the build.
[[nodiscard]] QString ReportVersion();

} // namespace vialwright
