#pragma once

namespace vialwright {

// The whole of vialwright-report: arguments, lists, report, exit status.
[[nodiscard]] int RunReportProgram(int argc, char* argv[]);

} // namespace vialwright
