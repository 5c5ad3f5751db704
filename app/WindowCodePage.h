#pragma once

#include "catalogue/LoadReport.h"
#include "platform/CodePage.h"

#include <optional>

namespace vialwright {

// The code page the window reads 8-bit lists in. One that VIALWRIGHT_CODEPAGE names wrongly
// gives the system's, and the finding that tells so, shown with those of the files.
struct WindowCodePage
{
    CodePage codePage;
    std::optional<LoadFinding> finding;
};

[[nodiscard]] WindowCodePage ChooseWindowCodePage();

} // namespace vialwright
