#pragma once

namespace vialwright {

// The whole of vialwright-lists: arguments, export or import, messages, exit status.
[[nodiscard]] int RunListsProgram(int argc, char* argv[]);

} // namespace vialwright
