/*
 * Answers --help and --version on the console, without the window. ReadCommandLine turns the
 * arguments into a request; AnswerCommandLine prints the matching text and returns the exit code.
 * Failures of standard output go through Complain, which reports them on standard error.
 */
#include "app/CommandLine.h"

#include "platform/ProcessStart.h"
#include "platform/StreamOutput.h"

#include <QByteArrayView>

namespace vialwright {

namespace {

constexpr int AnswerFailed = 1;

[[nodiscard]] int Complain(const QString& what, const QString& reason)
{
    // If standard error fails as well, the exit code alone still tells the caller.
    [[maybe_unused]] const bool told = WriteStandardError(
        QStringLiteral("vialwright: cannot write the %1: %2\n").arg(what, reason).toUtf8());
    return AnswerFailed;
}

} // namespace

CommandLineRequest ReadCommandLine(int argc, const char* const* argv)
{
    // Starts at 1 to skip the program's name. The first match wins, so "--version --help" gives
    // Version; the comparison is exact, so "--help=1" is passed over.
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == "--help")
            return CommandLineRequest::Help;
        if (argument == "--version")
            return CommandLineRequest::Version;
    }
    return CommandLineRequest::OpenWindow;
}

QString WindowUsage()
{
    return QStringLiteral(
        "Usage: vialwright [--help | --version]\n"
        "Opens the Vialwright window, which makes up potion descriptions from the list files\n"
        "in the current folder: Colors.pot, Odors.pot, Appearances.pot, Translucencies.pot\n"
        "and Types.pot. A list file that is missing is replaced by the built-in list, and\n"
        "every close of the window writes the potion types back to Types.pot. Other\n"
        "arguments are ignored.\n"
        "\n"
        "  --help     show this help\n"
        "  --version  print the version\n"
        "\n"
        "On the command line, vialwright-report prints potions from the same lists, and\n"
        "vialwright-lists turns the list files into UTF-8 text and back.\n");
}

QString WindowVersion()
{
    // VIALWRIGHT_VERSION must expand to a string literal, as it is joined to the text before it at
    // compile time.
    return QStringLiteral("vialwright " VIALWRIGHT_VERSION);
}

int AnswerCommandLine(CommandLineRequest request)
{
    // Every request but Help is answered with the version, so OpenWindow must be handled before
    // this call.
    const bool help = request == CommandLineRequest::Help;
    const QString what = help ? QStringLiteral("help") : QStringLiteral("version");
    if (const Expected<void> usable = StandardOutputUsable(); !usable)
        return Complain(what, usable.error());
    const QString text = help ? WindowUsage() : WindowVersion() + QLatin1Char('\n');
    StreamOutput output(StandardStream::Output);
    if (!output.write(text.toUtf8()))
        return Complain(what, output.errorString());
    return 0;
}

} // namespace vialwright
