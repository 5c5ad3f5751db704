#pragma once

namespace vialwright {

// Whether a window can be expected to open: on Linux a display server named by DISPLAY or
// WAYLAND_DISPLAY, or a platform chosen with QT_QPA_PLATFORM or -platform; on Windows always.
[[nodiscard]] bool DisplayMayOpen(int argc, const char* const* argv);

} // namespace vialwright
