// One window on a folder, as a user leaves it at a logout: loaded, with a potion type of its
// own added, waiting for the end. For the test of two windows ended together.
//   window_helper FOLDER NAME WEIGHT
// Prints "ready" once the type is added; a termination signal then saves and ends it.
#include "app/MainWindow.h"
#include "app/Shutdown.h"
#include "support/FakeDialogs.h"
#include "support/MainWindowProbe.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

using namespace vialwright;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 4)
        return 2;
    FakeDialogs dialogs;
    MainWindow window(WindowOptions{QString::fromLocal8Bit(argv[1]), 1u, &dialogs});
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return 3;
    Catalogue& catalogue = Parts(window).catalogue();
    const qint32 at = catalogue.Counts[TypeList]++;
    catalogue.Lists[TypeList][at] = QByteArray(argv[2]);
    catalogue.Weights[at] = QByteArray(argv[3]).toInt();
    ShutdownWatch watch(window);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    const int status = application.exec();
    return status != 0 ? status : window.typesUnsaved() ? 1 : 0;
}
