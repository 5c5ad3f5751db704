// The focus as it is seen in the window: Tab walks the controls as a user does, and each one's
// picture with the focus is compared with its picture once the focus has moved on. A focus mark
// counts when it is seen all round: as many pixels as the control's width and height together
// change by a clear step in lightness.

#include "support/FakeDialogs.h"
#include "support/MainWindowProbe.h"
#include "widgets/ReportView.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <memory>

using namespace vialwright;

namespace {

// A step in lightness that an eye sees at once (of 255).
constexpr int ClearStep = 60;

int ClearlyChanged(const QImage& a, const QImage& b)
{
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (std::abs(QColor(a.pixel(x, y)).lightness() - QColor(b.pixel(x, y)).lightness()) >=
                ClearStep)
                ++changed;
        }
    }
    return changed;
}

// The widget whose picture shows the control's focus: for the grid, its current cell.
QWidget* Pictured(MainWindow& mainWindow, const QString& control)
{
    MainWindowProbe parts = Parts(mainWindow);
    if (control == QLatin1String("Generate"))
        return parts.generateButton;
    if (control == QLatin1String("count field"))
        return parts.countField;
    if (control == QLatin1String("grid"))
        return parts.typeGrid->editor();
    if (control == QLatin1String("check box"))
        return parts.editListCheck;
    return parts.reportBox;
}

} // namespace

class FocusTest : public QObject
{
    Q_OBJECT

private slots:
    void tabShowsTheFocus_data();
    void tabShowsTheFocus();
};

void FocusTest::tabShowsTheFocus_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("tabs"); // from Generate, where the focus starts
    QTest::newRow("Generate") << "Generate" << 0;
    QTest::newRow("count field") << "count field" << 1;
    QTest::newRow("grid's current cell") << "grid" << 2;
    QTest::newRow("Edit Potion List") << "check box" << 3;
    QTest::newRow("report box") << "report box" << 4;
}

void FocusTest::tabShowsTheFocus()
{
    QFETCH(QString, control);
    QFETCH(int, tabs);
    QTemporaryDir folder;
    FakeDialogs dialogs;
    MainWindow mainWindow(WindowOptions{folder.path(), 1234u, &dialogs});
    mainWindow.show();
    mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    QWidget* pictured = Pictured(mainWindow, control);
    QTRY_VERIFY(QApplication::focusWidget());
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(pictured->hasFocus());
    const QImage with = pictured->grab().toImage();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(!pictured->hasFocus());
    const QImage without = pictured->grab().toImage();
    QCOMPARE(with.size(), without.size());
    const int changed = ClearlyChanged(with, without);
    QVERIFY2(changed >= with.width() + with.height(),
             qPrintable(QStringLiteral("%1 pixels clearly changed of %2x%3")
                            .arg(changed)
                            .arg(with.width())
                            .arg(with.height())));
}

QTEST_MAIN(FocusTest)
#include "tst_main_window_focus.moc"
