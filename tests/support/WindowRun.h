#pragma once

#include "app/MainWindow.h"
#include "app/Program.h"
#include "support/FakeDialogs.h"

#include <memory>

namespace testfiles {

// The program on a window over folder with seed 1, its boxes faked; made is the window while
// it lives.
inline int RunWindowIn(const QString& folder, FakeDialogs& dialogs, FakeDialogs& errorDisplay,
                       vialwright::MainWindow*& made)
{
    using namespace vialwright;
    return RunProgram(
        [&] {
            auto window = std::make_unique<MainWindow>(WindowOptions{folder, 1u, &dialogs});
            made = window.get();
            return window;
        },
        errorDisplay);
}

} // namespace testfiles
