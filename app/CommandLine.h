#pragma once

#include <QString>

namespace vialwright {

// What the window program's command line asks for. Only --help and --version mean anything to
// the program itself; every other argument is left to Qt (-platform and the like) and otherwise
// ignored.
enum class CommandLineRequest
{
    OpenWindow,
    Help,
    Version
};

// The first of --help and --version among the arguments after the program's name.
[[nodiscard]] CommandLineRequest ReadCommandLine(int argc, const char* const* argv);

[[nodiscard]] QString WindowUsage();
// "vialwright" and the project's version.
[[nodiscard]] QString WindowVersion();

// Prints the help or the version on standard output, with no window and no display. Returns the
// exit code: 0, or 1 when standard output is closed or does not take the text, which standard
// error then says.
[[nodiscard]] int AnswerCommandLine(CommandLineRequest request);

} // namespace vialwright
