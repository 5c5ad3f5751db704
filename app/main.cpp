#include "app/Program.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
#ifdef SIGXFSZ
    // Past the file size limit (ulimit -f), a write fails with a reason the save can tell,
    // instead of the signal ending the program with the edits unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Without a display Qt would abort with advice about reinstalling; say what helps instead.
    if (!vialwright::DisplayExpected(argc, argv)) {
        std::fputs(vialwright::NoDisplayMessage(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // Lets Wayland docks and task bars tie the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VIALWRIGHT_APP_ID));
    return vialwright::RunProgram();
}
