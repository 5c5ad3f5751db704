// The focus as it is seen: pictures of each control with and without the focus, compared by
// pixels along its edge, where the focus frame is drawn; and the unticked check box's square
// against a dark window.

#include "widgets/CheckBox.h"
#include "widgets/PushButton.h"
#include "widgets/ReportView.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace vialwright;

namespace {

// The pixels of the outermost ring, `width` pixels deep, that differ between two pictures.
int EdgeDifference(const QImage& a, const QImage& b, int width)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const bool edge = x < width || y < width || x >= a.width() - width ||
                              y >= a.height() - width;
            if (edge && a.pixel(x, y) != b.pixel(x, y))
                ++differing;
        }
    }
    return differing;
}

// A window holding the control and a button to take the focus away from it.
struct Scene
{
    QWidget window;
    QWidget* control = nullptr;
    QPushButton* other = nullptr;

    explicit Scene(QWidget* shown)
    {
        auto* layout = new QVBoxLayout(&window);
        control = shown;
        layout->addWidget(shown);
        other = new QPushButton(QStringLiteral("Elsewhere"), &window);
        layout->addWidget(other);
        window.resize(300, 200);
        window.show();
        window.activateWindow();
    }
};

} // namespace

class FocusMarksTest : public QObject
{
    Q_OBJECT

private slots:
    void focusShowsAtTheEdge_data();
    void focusShowsAtTheEdge();
    void untickedSquareShowsOnADarkWindow();
};

void FocusMarksTest::focusShowsAtTheEdge_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("depth"); // how far inside the edge the frame is looked for
    QTest::newRow("report box") << "report" << 2;
    QTest::newRow("grid, on an empty cell") << "grid" << 2;
    // Inside the style's own border.
    QTest::newRow("push button") << "button" << 3;
}

void FocusMarksTest::focusShowsAtTheEdge()
{
    QFETCH(QString, control);
    QFETCH(int, depth);
    QWidget* shown = nullptr;
    QWidget* pictured = nullptr;
    if (control == QLatin1String("report")) {
        auto* box = new ReportView;
        box->setFocusMarked(true);
        box->appendLines(QStringLiteral("1\t: Mending\tred-colored, sweet odor/taste.\n"));
        shown = pictured = box;
    } else if (control == QLatin1String("button")) {
        auto* button = new PushButton(QStringLiteral("Generate"));
        button->setFixedSize(75, 25);
        shown = pictured = button;
    } else {
        auto* grid = new StringGrid;
        grid->setColCount(2);
        grid->setRowCount(2);
        grid->setCell(0, 0, QStringLiteral("Name"));
        grid->setCell(1, 0, QStringLiteral("Weight"));
        shown = grid;
        pictured = grid->editor(); // the current cell, empty
    }
    Scene scene(shown);
    QVERIFY(QTest::qWaitForWindowActive(&scene.window));
    scene.other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(scene.other->hasFocus());
    const QImage without = pictured->grab().toImage();
    shown->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(shown->hasFocus());
    const QImage with = pictured->grab().toImage();
    QCOMPARE(with.size(), without.size());
    // A frame all round: at least as many differing pixels as the edge is long.
    QVERIFY2(EdgeDifference(with, without, depth) >= with.width() + with.height(),
             qPrintable(QStringLiteral("%1 pixels differ at the edge")
                            .arg(EdgeDifference(with, without, depth))));
}

void FocusMarksTest::untickedSquareShowsOnADarkWindow()
{
    // The dark palette a desktop's dark theme gives: dark grey window, darker base.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    auto* box = new CheckBox(QStringLiteral("Edit Potion List"));
    box->setPalette(dark);
    Scene scene(box);
    scene.window.setPalette(dark);
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    const QImage picture = box->grab().toImage();
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    // The square's outline against the window around it: a clear step in lightness.
    const int window = QColor(picture.pixel(square.right() + 2, square.center().y())).lightness();
    int brightest = 0;
    for (int x = square.left(); x <= square.right(); ++x)
        brightest = std::max(brightest, QColor(picture.pixel(x, square.top())).lightness());
    QVERIFY2(brightest - window >= 60,
             qPrintable(QStringLiteral("outline %1, window %2").arg(brightest).arg(window)));
}

QTEST_MAIN(FocusMarksTest)
#include "tst_focus_marks.moc"
