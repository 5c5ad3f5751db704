#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/Display.h"
#include "platform/ProcessStart.h"
#include "platform/StreamOutput.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    vialwright::PrepareProcess();
    // Answered before Qt starts, so that they need no display.
    if (const auto request = vialwright::ReadCommandLine(argc, argv);
        request != vialwright::CommandLineRequest::OpenWindow)
        return vialwright::AnswerCommandLine(request);
    // Without a display Qt would abort with advice about reinstalling; say what helps instead.
    if (!vialwright::DisplayMayOpen(argc, argv)) {
        (void)vialwright::WriteStandardError(vialwright::NoDisplayMessage());
        return 1;
    }
    QApplication app(argc, argv);
    // Lets Wayland docks and task bars tie the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VIALWRIGHT_APP_ID));
    return vialwright::RunProgram();
}
