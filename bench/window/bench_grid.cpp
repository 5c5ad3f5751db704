// The first fill of the type grid with 100 types, as the first activation makes it, against a
// QTableWidget filled with the same 100 x 2 texts: the floor. Both are shown; each run times the
// fill and the event processing that lays out and paints the result, in a fresh window. Runs
// offscreen unless a platform is named.

#include "BenchFigures.h"
#include "support/MainWindowProbe.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

using namespace vialwright;
using namespace benchfigures;

namespace {

constexpr int Types = 100;
constexpr int Runs = 15;

struct Names
{
    const char* label;
    qsizetype length; // 0: short names
};

constexpr Names Cases[] = {{"100 short names", 0}, {"100 names of 20 kB", 20'000}};

// Notes when a widget has been painted.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    bool painted = false;

    // Processes events until the widget has been painted, as the user would see the fill.
    void waitForPaint()
    {
        QElapsedTimer waited;
        waited.start();
        while (!painted && waited.elapsed() < 5000)
            QCoreApplication::processEvents();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

QByteArray Name(int i, qsizetype length)
{
    QByteArray name = "Potion " + QByteArray::number(i);
    if (length > name.size())
        name += QByteArray(length - name.size(), char('a' + i % 26));
    return name;
}

// A window as it stands before its first activation's fill: titles written, one empty row.
double TimeGridFill(const QString& folder, qsizetype length)
{
    MainWindow mainWindow(WindowOptions{folder, 1, nullptr});
    Parts(mainWindow).catalogue().FirstActivation = false;
    Parts(mainWindow).typeGrid->setCell(0, 0, QStringLiteral("Name"));
    Parts(mainWindow).typeGrid->setCell(1, 0, QStringLiteral("Weight"));
    mainWindow.show();
    (void)QTest::qWaitForWindowExposed(&mainWindow);
    QCoreApplication::processEvents();

    Catalogue& catalogue = Parts(mainWindow).catalogue();
    for (int i = 0; i < Types; ++i) {
        catalogue.Lists[TypeList][i] = Name(i, length);
        catalogue.Weights[i] = i + 1;
    }
    catalogue.Counts[TypeList] = Types;

    PaintWatch watch(Parts(mainWindow).typeGrid->viewport());
    QElapsedTimer clock;
    clock.start();
    Parts(mainWindow).fillTypeGrid();
    watch.waitForPaint();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return Parts(mainWindow).typeGrid->rowCount() == Types + 1 ? ms : -1;
}

double TimeTableWidgetFill(qsizetype length)
{
    QWidget window;
    auto* table = new QTableWidget(0, 2, &window);
    table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Weight")});
    table->setColumnWidth(0, 98);
    table->setColumnWidth(1, 56);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(table);
    window.resize(177, 500);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QCoreApplication::processEvents();

    QStringList names;
    for (int i = 0; i < Types; ++i)
        names.append(QString::fromLatin1(Name(i, length)));

    PaintWatch watch(table->viewport());
    QElapsedTimer clock;
    clock.start();
    table->setRowCount(Types);
    for (int i = 0; i < Types; ++i) {
        table->setItem(i, 0, new QTableWidgetItem(names[i]));
        table->setItem(i, 1, new QTableWidgetItem(QString::number(i + 1)));
    }
    watch.waitForPaint();
    return double(clock.nsecsElapsed()) / 1e6;
}

QtMessageHandler StandardHandler = nullptr;

// The offscreen platform says for every window it shows that it cannot pass size hints on,
// which would break up the table.
void QuietAboutSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(u"propagateSizeHints"))
        StandardHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    StandardHandler = qInstallMessageHandler(QuietAboutSizeHints);
    QApplication app(argc, argv);
    QTemporaryDir empty; // no list files: the window never reads them here

    std::printf("First fill of the type grid, laid out and painted, in ms (fastest / median of "
                "%d fresh windows); floor: a QTableWidget, %d x 2 cells\n",
                Runs, Types);
    PrintHeader("names");
    for (const Names& names : Cases) {
        std::vector<double> grid;
        std::vector<double> floor;
        // Alternated, so that other work on the machine slows both alike.
        for (int run = 0; run < Runs; ++run) {
            const double ms = TimeGridFill(empty.path(), names.length);
            if (ms < 0) {
                std::fprintf(stderr, "the grid does not hold the types\n");
                return 1;
            }
            grid.push_back(ms);
            floor.push_back(TimeTableWidgetFill(names.length));
        }
        PrintRow(names.label, grid, floor);
    }
    std::printf("goal: within 3x the floor\n");
    return 0;
}
