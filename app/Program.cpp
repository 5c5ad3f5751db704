#include "app/Program.h"

#include "app/ErrorDisplay.h"
#include "app/MainWindow.h"
#include "app/Shutdown.h"
#include "widgets/FileIcon.h"

#include <QApplication>

namespace vialwright {

QIcon ApplicationIcon()
{
    QList<IconFile> files;
    for (const int size : {VIALWRIGHT_ICON_SIZES})
        files.append({QStringLiteral(":/icons/vialwright-%1.png").arg(size), QSize(size, size)});
    return FileIcon(files);
}

int RunProgram(const WindowFactory& makeWindow, Dialogs& errorDisplay)
{
    int exitCode = 0;
    RunHandler(errorDisplay, [&] {
        const std::unique_ptr<MainWindow> window = makeWindow();
        // A child of the window, so that it goes with it, and tests can find it there.
        new ShutdownWatch(*window, window.get());
        window->show();
        // Without a window manager (a virtual display) nothing else would activate the window,
        // and the lists are loaded at its first activation.
        window->activateWindow();
        QApplication::exec();
        // A script that ended the program by a signal learns from this that the edits are not
        // in "Types.pot".
        if (window->typesUnsaved())
            exitCode = ExitTypesUnsaved;
    });
    return exitCode;
}

int RunProgram()
{
    QApplication::setWindowIcon(ApplicationIcon());
    const std::unique_ptr<Dialogs> errorDisplay = MakeWidgetDialogs(nullptr);
    return RunProgram([] { return std::make_unique<MainWindow>(); }, *errorDisplay);
}

const char* NoDisplayMessage()
{
    return "vialwright: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY "
           "is set).\n"
           "Start it from a desktop session, or on a machine without one under a virtual "
           "display:\n"
           "    xvfb-run vialwright\n"
           "To make potion reports without a window, use vialwright-report.\n";
}

} // namespace vialwright
