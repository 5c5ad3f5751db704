/*
 * Runs the program's entry function with windows built for the test and looks at what is left
 * afterwards. RunProgram gets a factory that throws, and must turn the exception into one message
 * on the dialogs passed to it. RunWindowIn blocks until a timer closes the window from inside the
 * event loop. Both runs must return 0, and the lists folder is cleared before each test.
 */
#include "app/Errors.h"
#include "app/Program.h"
#include "support/FakeDialogs.h"
#include "support/MainWindowProbe.h"
#include "support/StateHome.h"
#include "support/TestFiles.h"
#include "support/WindowRun.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace vialwright;
using namespace testfiles;

class ProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void icon();
    void errorWhileMakingTheWindow();
    void runsUntilTheWindowCloses();

private:
    StateHome m_stateHome;
};

void ProgramTest::initTestCase()
{
    QVERIFY(m_stateHome.install());
}

void ProgramTest::init()
{
    QVERIFY(m_stateHome.clear());
}

void ProgramTest::icon()
{
    const QIcon icon = ApplicationIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 32, 48, 256})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    const QImage image = icon.pixmap(QSize(32, 32)).toImage();
    QCOMPARE(image.size(), QSize(32, 32));
    // Opaque, a white ground in the corner.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(image.pixelColor(16, 28).alpha(), 255);
}

void ProgramTest::errorWhileMakingTheWindow()
{
    FakeDialogs errorDisplay;
    const int exitCode = RunProgram(
        []() -> std::unique_ptr<MainWindow> {
            // The window exists when the exception leaves the factory, so unwinding destroys it
            // before RunProgram can receive it.
            auto mainWindow = std::make_unique<MainWindow>(WindowOptions{QString(), 1u, nullptr});
            throw EOutOfResources(QStringLiteral("Out of system resources"));
        },
        errorDisplay);
    QCOMPARE(exitCode, 0);
    // The exception text has no full stop, yet the message shown ends in one.
    QCOMPARE(errorDisplay.errors, QStringList{QStringLiteral("Out of system resources.")});
    for (const QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!widget->isVisible());
}

void ProgramTest::runsUntilTheWindowCloses()
{
    QTemporaryDir folder;
    FakeDialogs dialogs;
    FakeDialogs errorDisplay;
    // The timer reads this through a reference, so ticks that come while it is still null do
    // nothing.
    MainWindow* made = nullptr;

    // Closes the window once it has loaded, as the user would.
    QTimer closer;
    closer.setInterval(5);
    connect(&closer, &QTimer::timeout, this, [&] {
        if (made && !Parts(*made).catalogue().FirstActivation) {
            closer.stop();
            made->close();
        }
    });
    closer.start();

    const int exitCode = RunWindowIn(folder.path(), dialogs, errorDisplay, made);
    QCOMPARE(exitCode, 0);
    QVERIFY(errorDisplay.errors.isEmpty());
    // The folder began empty, so this Types.pot was written during the run, with the same bytes as
    // the data file.
    QCOMPARE(ReadAll(folder.filePath("Types.pot")), ReadAll(DataFile("Types.pot")));
}

QTEST_MAIN(ProgramTest)
#include "tst_program.moc"
