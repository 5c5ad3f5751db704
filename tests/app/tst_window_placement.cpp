/*
 * Checks where DesktopCentre puts a window of 800 by 604 on a desktop rectangle. The data rows
 * pair each desktop with the top-left corner expected, and the test function runs once per row.
 */
#include "app/WindowPlacement.h"

#include <QtTest>

using namespace vialwright;

class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void desktopCentre_data();
    void desktopCentre();
};

void WindowPlacementTest::desktopCentre_data()
{
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QPoint>("corner");

    QTest::newRow("one full-HD screen") << QRect(0, 0, 1920, 1080) << QPoint(560, 238);
    QTest::newRow("odd space rounds down") << QRect(0, 0, 1025, 769) << QPoint(112, 82);
    QTest::newRow("two screens side by side") << QRect(0, 0, 3840, 1080) << QPoint(1520, 238);
    QTest::newRow("screen left of the primary") << QRect(-1920, 0, 3840, 1080) << QPoint(-400, 238);
    // Plain centring would give (640 - 800) / 2 = -80 and push the window's top left out of sight;
    // the corner expected is the desktop's own.
    QTest::newRow("desktop smaller than the window") << QRect(0, 0, 640, 480) << QPoint(0, 0);
    QTest::newRow("too small, offset desktop") << QRect(-100, -50, 700, 500) << QPoint(-100, -50);
}

void WindowPlacementTest::desktopCentre()
{
    QFETCH(QRect, desktop);
    QFETCH(QPoint, corner);
    QCOMPARE(DesktopCentre(desktop, QSize(800, 604)), corner);
}

QTEST_MAIN(WindowPlacementTest)
#include "tst_window_placement.moc"
