#pragma once

#include "app/Dialogs.h"

#include <QIcon>

#include <functional>
#include <memory>

namespace vialwright {

class MainWindow;

using WindowFactory = std::function<std::unique_ptr<MainWindow>()>;

// The program's icon, in the sizes a desktop asks for.
[[nodiscard]] QIcon ApplicationIcon();

// The exit code of a program whose last save of the types at the end failed.
inline constexpr int ExitTypesUnsaved = 1;

// Makes the main window, shows it and runs the event loop until the window closes,
// the session ends or a termination signal arrives. An error while the window is being made is
// shown in the error display, and the program ends without a window. Returns the exit code:
// ExitTypesUnsaved when the types could not be saved to "Types.pot" at the end, else 0. Needs
// the QApplication.
[[nodiscard]] int RunProgram(const WindowFactory& makeWindow, Dialogs& errorDisplay);
// The same with the window and boxes of the real program.
[[nodiscard]] int RunProgram();

// What the program says on the terminal where it finds no display.
[[nodiscard]] const char* NoDisplayMessage();

} // namespace vialwright
