/*
 * Tests the main window as a whole, each time on a temporary folder of lists: its controls and
 * layout, the load at the first activation, and the saving at a close, a termination signal or a
 * session's end. Window joins a real MainWindow to a FakeDialogs, which records the questions and
 * gives prepared answers, so nothing waits for a person. Parts() reaches the controls and the
 * catalogue inside. The load hangs on the activation, so a test that needs lists calls
 * showActive() first. Copies kept aside are found through m_stateHome, which is emptied before
 * each run.
 */
#include "app/SaveNotices.h"
#include "app/WindowPlacement.h"
#include "support/FakeDialogs.h"
#include "support/MainWindowProbe.h"
#include "support/StateHome.h"
#include "support/TestFiles.h"
#include "support/WindowHints.h"
#include "widgets/ReportView.h"
#include "widgets/StringGrid.h"
#include "widgets/UpDown.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vialwright;
using namespace testfiles;

namespace {

// Counts line ends and takes off the header's: a header and three types make four line ends, so 3.
// This needs "\r\n" after every line of the file, the last one included.
int DefaultTypeCount()
{
    // One line per type after the header line.
    return int(ReadAll(DataFile("Types.pot")).count("\r\n")) - 1;
}

// A control by its object name. Windows' UI Automation makes a control's id of the object names
// of it and its parents, and scripts find the controls by those ids: the names stay.
QWidget* Control(MainWindow& mainWindow, const QString& name)
{
    // Pairs each name with the control that Parts() gives, not with the result of a search by
    // name. That lets controls() check the names against something independent.
    const QList<std::pair<const char*, QWidget*>> controls = {
        {"Panel2", Parts(mainWindow).controlPanel},
        {"TypeGrid", Parts(mainWindow).typeGrid},
        {"GenerateBtn", Parts(mainWindow).generateButton},
        {"Label1", Parts(mainWindow).typesLabel},
        {"NumGenerateEdit", Parts(mainWindow).countField},
        {"Label2", Parts(mainWindow).countLabel},
        {"UpDown1", Parts(mainWindow).countStepper},
        {"EditCheck", Parts(mainWindow).editListCheck},
        {"Panel1", Parts(mainWindow).reportPanel},
        {"RichEdit1", Parts(mainWindow).reportBox},
    };
    for (const auto& [controlName, widget] : controls) {
        if (name == QLatin1String(controlName))
            return widget;
    }
    return nullptr;
}

// The control that holds the focus, or holds the widget that does (a grid's editor).
QString ControlWithFocus(MainWindow& mainWindow)
{
    // Climbs from the focused widget to the first one that is a known control. While a cell is
    // being edited, the focus is in an editor inside the grid, and the answer is still "TypeGrid".
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        // Reached when the window itself has the focus, or a widget in it that lies in none of the
        // known controls.
        if (w == &mainWindow)
            return QStringLiteral("Form1");
        // Compares the widget and not only its name. An inner widget without a name gets null from
        // Control(), which never equals w, so the climb goes on.
        if (Control(mainWindow, w->objectName()) == w)
            return w->objectName();
    }
    return QStringLiteral("nothing");
}

// The check box counts as a button here. Panels, the grid and the stepper have no text of their
// own and give a null string, which compares equal to the "" in the rows.
QString TextOf(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* box = qobject_cast<ReportView*>(widget))
        return box->toPlainText();
    return {};
}

// The client area at the window's smallest outer size, 800 x 600.
const QSize MinimumClient(792, 573);

// %1 takes the path of the copy with the platform's own separators, so the tests pass it through
// toNativeSeparators() first.
const QString KeptInBox = QStringLiteral(
    "The potion types were not saved to \"Types.pot\". A copy of them is kept in %1.");

// A window on its own folder of lists, with the boxes recorded instead of shown.
struct Window
{
    explicit Window(const QString& folder)
        : mainWindow(std::make_unique<MainWindow>(WindowOptions{folder, 1234u, &dialogs}))
    {
    }
    // False if the window does not become active in time. Callers must check it, since without the
    // activation no lists are loaded and later comparisons would mean nothing.
    [[nodiscard]] bool showActive()
    {
        mainWindow->show();
        mainWindow->activateWindow();
        return QTest::qWaitForWindowActive(mainWindow.get());
    }
    // Must stay declared before mainWindow, which holds a pointer to it: members are built in this
    // order and destroyed in reverse, so the dialogs outlive the window.
    FakeDialogs dialogs;
    std::unique_ptr<MainWindow> mainWindow;
};

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void controls_data();
    void controls();
    void window();
    void geometry_data();
    void geometry();
    void tabOrder();
    void firstActivationLoadsOnce();
    void loadFindingsShownOnce();
    void listCodePageFromTheEnvironment();
    void closeWritesTheTypes();
    void closeBeforeTheLoadWritesNothing();
    void saveFailure_data();
    void saveFailure();
    void shutdownSavesOnce_data();
    void shutdownSavesOnce();
    void shutdownSavesOnceTheFolderIsMended_data();
    void shutdownSavesOnceTheFolderIsMended();
    void editsAfterTheSessionsCommitAreSavedAtTheClose();
    void changedTypesFileIsKept_data();
    void changedTypesFileIsKept();
    void changedTypesFileIsToldOnceThroughRetries();
    void errorInAHandlerKeepsTheProgramRunning();

private:
    // Shared by all tests of the class; recoveryFiles() lists the copies of the types that a
    // window has kept aside.
    StateHome m_stateHome;
};

void MainWindowTest::initTestCase()
{
    // Done once, before the first window exists, so that no window looks for its state anywhere
    // else.
    QVERIFY(m_stateHome.install());
}

void MainWindowTest::init()
{
    // Qt Test calls init() before every data row too, so a copy left by one row is not counted in
    // the next.
    QVERIFY(m_stateHome.clear());
}

void MainWindowTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("Panel2") << "Panel2"
                            << "Form1"
                            << ""
                            << "";
    QTest::newRow("GenerateBtn") << "GenerateBtn"
                                 << "Panel2"
                                 << "Generate"
                                 << "Push to generate potions.";
    // The label, the field and the stepper belong together and share one hint.
    QTest::newRow("Label2") << "Label2"
                            << "Panel2"
                            << "Number to generate:" << NumberHint;
    QTest::newRow("NumGenerateEdit") << "NumGenerateEdit"
                                     << "Panel2"
                                     << "10" << NumberHint;
    QTest::newRow("UpDown1") << "UpDown1"
                             << "Panel2"
                             << "" << NumberHint;
    QTest::newRow("Label1") << "Label1"
                            << "Panel2"
                            << "Potion Types avaliable"
                            << "";
    QTest::newRow("TypeGrid") << "TypeGrid"
                              << "Panel2"
                              << "" << GridHint;
    QTest::newRow("EditCheck") << "EditCheck"
                               << "Panel2"
                               << "Edit Potion List"
                               << "";
    QTest::newRow("Panel1") << "Panel1"
                            << "Form1"
                            << ""
                            << "";
    QTest::newRow("RichEdit1") << "RichEdit1"
                               << "Panel1"
                               << ""
                               << "";
}

void MainWindowTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);

    QTemporaryDir folder;
    Window window(folder.path());
    QWidget* control = Control(*window.mainWindow, name);
    QVERIFY(control);
    QCOMPARE(control->objectName(), name);
    // A search by name must lead to the very widget that Parts() knows, since scripts depend on
    // that name.
    QCOMPARE(window.mainWindow->findChild<QWidget*>(name), control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(TextOf(control), text);
    QCOMPARE(control->toolTip(), toolTip);
    QVERIFY(control->isEnabled());
}

void MainWindowTest::window()
{
    QTemporaryDir folder;
    Window window(folder.path());
    MainWindow& mainWindow = *window.mainWindow;

    QCOMPARE(mainWindow.objectName(), QStringLiteral("Form1"));
    QCOMPARE(mainWindow.windowTitle(), QStringLiteral("Vialwright 1.2"));
    QVERIFY(mainWindow.toolTip().isEmpty());
    // 800 x 604 outside and at least 800 x 600, less the frame the layout assumes.
    QCOMPARE(mainWindow.size(), QSize(792, 577));
    // The assumed frame takes 8 from the width and 27 from the height: 800 - 8 = 792, 604 - 27 =
    // 577 and 600 - 27 = 573.
    QCOMPARE(mainWindow.minimumSize(), MinimumClient);
    QCOMPARE(mainWindow.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // Centred by the outer size, 800 x 604, over the whole virtual desktop, which can span several
    // screens.
    QCOMPARE(mainWindow.pos(),
             DesktopCentre(QGuiApplication::primaryScreen()->virtualGeometry(), QSize(800, 604)));
    // This is the family asked for, not the one the system finds for it, so the check holds where
    // that font is not installed.
    QCOMPARE(mainWindow.font().families().value(0), QStringLiteral("MS Sans Serif"));
    QCOMPARE(mainWindow.font().pointSize(), 8);
    QCOMPARE(Parts(mainWindow).generateButton->font().pointSize(), 8);
    // The report box keeps a font of its own.
    QCOMPARE(Parts(mainWindow).reportBox->font().pointSize(), 10);
    QVERIFY(!Parts(mainWindow).editListCheck->isChecked());
    QVERIFY(Parts(mainWindow).reportBox->tabChangesFocus());
    QVERIFY(!Parts(mainWindow).reportBox->isReadOnly());

    // The catalogue as construction leaves it.
    const Catalogue& catalogue = Parts(mainWindow).catalogue();
    // The window has not been shown yet, so nothing is loaded: the first activation is still to
    // come and the lists are empty.
    QVERIFY(catalogue.FirstActivation);
    QVERIFY(!catalogue.Populating);
    QCOMPARE(catalogue.GenerateCount, 10);
    for (const qint32 count : catalogue.Counts)
        QCOMPARE(count, 0);
}

void MainWindowTest::geometry_data()
{
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("client");

    QTest::newRow("at start") << QSize(792, 577) << QSize(792, 577);
    QTest::newRow("larger") << QSize(1200, 900) << QSize(1200, 900);
    QTest::newRow("only wider") << QSize(1600, 577) << QSize(1600, 577);
    // Both sides are below the limit, so each is raised to its minimum: 300 to 792 and 200 to 573.
    QTest::newRow("below the minimum") << QSize(300, 200) << MinimumClient;
}

void MainWindowTest::geometry()
{
    QFETCH(QSize, requested);
    QFETCH(QSize, client);

    QTemporaryDir folder;
    Window window(folder.path());
    MainWindow& mainWindow = *window.mainWindow;
    QVERIFY(window.showActive());
    mainWindow.resize(requested);
    // A window manager may apply the new size some time after resize() returns, hence the waiting
    // comparison.
    QTRY_COMPARE(mainWindow.size(), client);
    const int w = client.width();
    const int h = client.height();
    // The control panel takes 177 of the width and the margins 8 + 7 = 15; above and below, 4 + 8
    // = 12 go. At 792 x 577 that leaves 600 x 565. Waiting for this size lets the layout settle,
    // so the loop below can compare each control just once.
    QTRY_COMPARE(Parts(mainWindow).reportBox->size(), QSize(w - 177 - 15, h - 12));

    // Fixed sizes where the text cannot outgrow them; labels and the check box may widen for
    // a font whose text runs wider than the one the window was laid out with.
    struct Expected
    {
        QWidget* control;
        QRect geometry;
        bool widthMayGrow;
    };
    // Positions are relative to each control's parent. At a height of 577 the grid runs from 120
    // for 577 - 148 = 429 pixels and ends at 549, and the check box starts at 577 - 23 = 554. The
    // two therefore keep a gap of 5 at any height.
    const QList<Expected> expected = {
        {Parts(mainWindow).controlPanel, {0, 0, 177, h}, false},
        {Parts(mainWindow).generateButton, {46, 14, 75, 25}, false},
        {Parts(mainWindow).countLabel, {32, 56, 97, 13}, true},
        {Parts(mainWindow).countField, {48, 72, 49, 21}, false},
        {Parts(mainWindow).countStepper, {97, 72, 15, 21}, false},
        {Parts(mainWindow).typesLabel, {8, 104, 107, 13}, true},
        {Parts(mainWindow).typeGrid, {8, 120, 161, h - 120 - 28}, false},
        {Parts(mainWindow).editListCheck, {40, h - 6 - 17, 97, 17}, true},
        {Parts(mainWindow).reportPanel, {177, 0, w - 177, h}, false},
        {Parts(mainWindow).reportBox, {8, 4, w - 177 - 8 - 7, h - 4 - 8}, false},
    };
    for (const Expected& e : expected) {
        const QRect actual = e.control->geometry();
        const QString what = e.control->objectName();
        QVERIFY2(actual.topLeft() == e.geometry.topLeft(), qPrintable(what));
        QVERIFY2(actual.height() == e.geometry.height(), qPrintable(what));
        if (e.widthMayGrow) {
            QVERIFY2(actual.width() >= e.geometry.width(), qPrintable(what));
            // However wide its text makes it, the control must end inside the panel, which is 177
            // wide.
            QVERIFY2(actual.right() < 177, qPrintable(what));
        } else {
            QVERIFY2(actual.width() == e.geometry.width(), qPrintable(what));
        }
    }
    // At the smallest width the report box is exactly as narrow as it may be.
    if (client == MinimumClient)
        QCOMPARE(Parts(mainWindow).reportBox->width(), Parts(mainWindow).reportBox->minimumWidth());
}

void MainWindowTest::tabOrder()
{
    QTemporaryDir folder;
    Window window(folder.path());
    MainWindow& mainWindow = *window.mainWindow;
    QVERIFY(window.showActive());
    QTRY_COMPARE(ControlWithFocus(mainWindow), QStringLiteral("GenerateBtn"));

    // The list goes past one full round: after the report box Tab comes back to the button and
    // then to the field, so the order is a closed circle. The stepper is not in it.
    const QStringList order = {"NumGenerateEdit", "TypeGrid",    "EditCheck",
                               "RichEdit1",       "GenerateBtn", "NumGenerateEdit"};
    QStringList visited;
    for (qsizetype i = 0; i < order.size(); ++i) {
        // Looked up anew each time, because the key has to go to the widget that has the focus
        // now, which may be an editor inside the grid.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
        visited << ControlWithFocus(mainWindow);
    }
    QCOMPARE(visited, order);
    // Tab must move on from the report box and not be typed into it as a character.
    QVERIFY(Parts(mainWindow).reportBox->toPlainText().isEmpty());
}

void MainWindowTest::firstActivationLoadsOnce()
{
    QTemporaryDir folder;
    QVERIFY(CopyDefaultLists(folder.path()));
    Window window(folder.path());
    MainWindow& mainWindow = *window.mainWindow;
    QVERIFY(window.showActive());

    const Catalogue& catalogue = Parts(mainWindow).catalogue();
    QVERIFY(!catalogue.FirstActivation);
    QVERIFY(!catalogue.Populating);
    // cell() takes the column first and the row second. Row 0 holds the titles, so the grid has
    // one row more than there are types.
    QCOMPARE(Parts(mainWindow).typeGrid->cell(0, 0), QStringLiteral("Name"));
    QCOMPARE(Parts(mainWindow).typeGrid->cell(1, 0), QStringLiteral("Weight"));
    QCOMPARE(catalogue.Counts[TypeList], DefaultTypeCount());
    QCOMPARE(Parts(mainWindow).typeGrid->rowCount(), DefaultTypeCount() + 1);
    // Relies on the list constants from ColorList to TranslucencyList being consecutive.
    for (int list = ColorList; list <= TranslucencyList; ++list)
        QVERIFY(catalogue.Counts[list] > 0);
    QVERIFY(Parts(mainWindow).loadReport().clean());

    // Another window takes the activation, then this one gets it back; neither that nor a
    // bare activation event loads or writes the titles again.
    const auto countsAfterLoad = catalogue.Counts;
    // Two marks that a second load would wipe out: one in the grid's title row, one in the
    // catalogue's first type name.
    Parts(mainWindow).typeGrid->setCell(0, 0, QStringLiteral("Changed"));
    Parts(mainWindow).catalogue().Lists[TypeList][0] = "Edited";
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    // Sent straight to the window, without a real change of activation; processEvents() then runs
    // whatever the event may have queued.
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&mainWindow, &activation);
    QCoreApplication::processEvents();

    QCOMPARE(catalogue.Counts, countsAfterLoad);
    QCOMPARE(Parts(mainWindow).typeGrid->cell(0, 0), QStringLiteral("Changed"));
    QCOMPARE(catalogue.Lists[TypeList][0], QByteArray("Edited"));
    QVERIFY(window.dialogs.loadWarnings.isEmpty());
    QVERIFY(window.dialogs.errors.isEmpty());
}

void MainWindowTest::loadFindingsShownOnce()
{
    QTemporaryDir folder;
    QVERIFY(CopyDefaultLists(folder.path()));
    // One colour too many, and a folder where the odours should be.
    QByteArray colors;
    // One entry more than a list can hold: the load must keep ListCapacity of them and tell about
    // the rest.
    for (int i = 1; i <= ListCapacity + 1; ++i)
        colors += ListEntry("Colour" + QByteArray::number(i));
    QVERIFY(WriteAll(folder.filePath("Colors.pot"), colors));
    QVERIFY(QFile::remove(folder.filePath("Odors.pot")));
    // A folder under the file's name is there but cannot be read as a list. A file that is merely
    // missing would not do, since then the built-in list is used without a warning.
    QVERIFY(QDir(folder.path()).mkdir("Odors.pot"));

    Window window(folder.path());
    QVERIFY(window.showActive());
    // One box for the whole load, not one for each file, and it names only the files with a
    // finding. It may come after the activation, so the test waits for it.
    QTRY_COMPARE(window.dialogs.loadWarnings.size(), 1);
    const QString& text = window.dialogs.loadWarnings.first();
    QVERIFY2(text.contains(QStringLiteral("Colors.pot")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Odors.pot")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Types.pot")), qPrintable(text));
    QCOMPARE(Parts(*window.mainWindow).catalogue().Counts[ColorList], ListCapacity);

    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window.mainWindow.get(), &activation);
    QCoreApplication::processEvents();
    QCOMPARE(window.dialogs.loadWarnings.size(), 1);
}

// VIALWRIGHT_CODEPAGE names the code page of 8-bit lists; an unknown one is told with the
// load's findings, and the lists are read in the system's.
void MainWindowTest::listCodePageFromTheEnvironment()
{
    // Asked separately, because qgetenv() gives an empty value both for an unset variable and for
    // one set to nothing.
    const bool wasSet = qEnvironmentVariableIsSet("VIALWRIGHT_CODEPAGE");
    const QByteArray before = qgetenv("VIALWRIGHT_CODEPAGE");
    // Runs however the test ends, also when a failed QVERIFY returns early, so the variable does
    // not leak into later tests.
    const auto restore = qScopeGuard([&] {
        if (wasSet)
            qputenv("VIALWRIGHT_CODEPAGE", before);
        else
            qunsetenv("VIALWRIGHT_CODEPAGE");
    });
    QTemporaryDir folder;
    QVERIFY(CopyDefaultLists(folder.path()));
    // "Łąka" in Windows-1250.
    QVERIFY(WriteAll(folder.filePath("Types.pot"), TypesHeader + "\xA3\xB9ka\xB7\t5\r\n"));

    // Set before the window is made, as the environment would be at a real start.
    qputenv("VIALWRIGHT_CODEPAGE", "1250");
    {
        Window window(folder.path());
        QVERIFY(window.showActive());
        QCOMPARE(Parts(*window.mainWindow).typeGrid->cell(0, 1), QStringLiteral("\u0141\u0105ka"));
        // Gives a late warning the chance to appear; without this the check for none could pass
        // too early.
        QCoreApplication::processEvents();
        QVERIFY(window.dialogs.loadWarnings.isEmpty());
    }
    qputenv("VIALWRIGHT_CODEPAGE", "cp437");
    Window window(folder.path());
    QVERIFY(window.showActive());
    QTRY_COMPARE(window.dialogs.loadWarnings.size(), 1);
    const QString& text = window.dialogs.loadWarnings.first();
    QVERIFY2(text.contains(QStringLiteral("VIALWRIGHT_CODEPAGE: names \"cp437\", which is not a "
                                          "code page lists can be in")) &&
                 text.contains(QStringLiteral("the lists are read in Windows-1252")),
             qPrintable(text));
    // The same bytes read in Windows-1252: 0xA3 is the pound sign and 0xB9 the superscript one,
    // where Windows-1250 has the two Polish letters.
    QCOMPARE(Parts(*window.mainWindow).typeGrid->cell(0, 1), QStringLiteral("\u00A3\u00B9ka"));
}

void MainWindowTest::closeWritesTheTypes()
{
    // No list files: the built-in lists are used, and the first close writes them out.
    QTemporaryDir folder;
    Window window(folder.path());
    QVERIFY(window.showActive());
    QVERIFY(window.mainWindow->close());
    QCOMPARE(ReadAll(folder.filePath("Types.pot")), ReadAll(DataFile("Types.pot")));
    QVERIFY(window.dialogs.saveFailedReasons.isEmpty());
    QVERIFY(window.dialogs.errors.isEmpty());
    QVERIFY(m_stateHome.recoveryFiles().isEmpty());
    QVERIFY(!window.mainWindow->typesUnsaved());

    // The close saved; a termination signal arriving after it saves nothing more.
    QVERIFY(QFile::remove(folder.filePath("Types.pot")));
    // With the file removed, a second save would give itself away by writing it again.
    window.mainWindow->saveForShutdown();
    QVERIFY(!QFile::exists(folder.filePath("Types.pot")));
}

void MainWindowTest::closeBeforeTheLoadWritesNothing()
{
    QTemporaryDir folder;
    QVERIFY(CopyDefaultLists(folder.path()));
    // Ends its lines in "\n", while the window writes "\r\n", so even the same type written back
    // would change these bytes.
    const QByteArray before = "Name\xb7\tWeight\xb7\nOnly\xb7\t7\n";
    QVERIFY(WriteAll(folder.filePath("Types.pot"), before));

    // Not shown, so never activated and never loaded. Its catalogue is still empty, and saving
    // that would wipe out the user's types.
    Window window(folder.path());
    // Tries both ways to save, the one at a close and the one at a shutdown; each has to notice
    // that nothing was loaded.
    Parts(*window.mainWindow).saveAtClose();
    window.mainWindow->saveForShutdown();
    QCOMPARE(ReadAll(folder.filePath("Types.pot")), before);
}

namespace {
enum class Breakage
{
    // A folder named "Types.pot" is in the way, so no file can be put there.
    DirectoryInPlace,
    // The folder of lists itself is gone, so there is nowhere to write.
    FolderRemoved
};
// How the window's types come to be saved at the end.
enum class End
{
    // Through close(), where the user can be asked.
    Close,
    // Through saveForShutdown(false): nobody can be asked.
    Signal,
    // Through saveForShutdown(true): the session allows questions.
    SessionEnd
};
} // namespace
Q_DECLARE_METATYPE(Breakage)
Q_DECLARE_METATYPE(End)
Q_DECLARE_METATYPE(Dialogs::SaveFailedChoice)

void MainWindowTest::saveFailure_data()
{
    QTest::addColumn<Breakage>("breakage");
    QTest::addColumn<QList<Dialogs::SaveFailedChoice>>("answers");
    QTest::addColumn<bool>("repairOnFirstAsk");
    // How often the user is asked, which is once for each failed attempt.
    QTest::addColumn<int>("asks");

    using Choices = QList<Dialogs::SaveFailedChoice>;
    constexpr auto Retry = Dialogs::SaveFailedChoice::Retry;
    constexpr auto Close = Dialogs::SaveFailedChoice::CloseWithoutSaving;
    QTest::newRow("folder in the file's place, close without saving")
        << Breakage::DirectoryInPlace << Choices{Close} << false << 1;
    // The first attempt and both retries fail, so there are three questions, and the third answer
    // ends it.
    QTest::newRow("folder in the file's place, retries fail again")
        << Breakage::DirectoryInPlace << Choices{Retry, Retry, Close} << false << 3;
    QTest::newRow("folder in the file's place, retry once it is gone")
        << Breakage::DirectoryInPlace << Choices{Retry} << true << 1;
    QTest::newRow("folder removed, close without saving")
        << Breakage::FolderRemoved << Choices{Close} << false << 1;
    QTest::newRow("folder removed, retry once it is back")
        << Breakage::FolderRemoved << Choices{Retry} << true << 1;
}

void MainWindowTest::saveFailure()
{
    QFETCH(Breakage, breakage);
    QFETCH(QList<Dialogs::SaveFailedChoice>, answers);
    QFETCH(bool, repairOnFirstAsk);
    QFETCH(int, asks);

    QTemporaryDir root;
    // A folder inside the temporary one, so that a row can remove it and make it again while the
    // root stays for the cleanup.
    const QString folder = root.filePath("lists");
    QVERIFY(QDir().mkdir(folder));
    Window window(folder);
    QVERIFY(window.showActive());

    const QString target = folder + QStringLiteral("/Types.pot");
    // Broken only now, after the load, so that it is the save and nothing else that meets the
    // trouble.
    if (breakage == Breakage::DirectoryInPlace)
        QVERIFY(QDir().mkdir(target));
    else
        QVERIFY(QDir(folder).removeRecursively());
    window.dialogs.saveFailedAnswers = answers;
    window.dialogs.onSaveFailed = [&] {
        // The question being asked is already in the list when this runs, so a size of 1 means the
        // first. The repair is thus in place before the Retry is acted on.
        if (!repairOnFirstAsk || window.dialogs.saveFailedReasons.size() != 1)
            return;
        if (breakage == Breakage::DirectoryInPlace)
            QDir().rmdir(target);
        else
            QDir().mkdir(folder);
    };

    // The window closes in every row: a failed save delays the close but does not prevent it.
    QVERIFY(window.mainWindow->close());
    QVERIFY(!window.mainWindow->isVisible());
    QCOMPARE(window.dialogs.saveFailedReasons.size(), asks);
    for (const QString& reason : window.dialogs.saveFailedReasons)
        QVERIFY(!reason.isEmpty());
    QVERIFY(window.dialogs.errors.isEmpty());
    // Only the rows with a repair get the types into the file; in the others they stay unsaved,
    // even though a copy is kept aside.
    QCOMPARE(window.mainWindow->typesUnsaved(), !repairOnFirstAsk);
    if (repairOnFirstAsk) {
        QCOMPARE(ReadAll(target), ReadAll(DataFile("Types.pot")));
        QVERIFY(m_stateHome.recoveryFiles().isEmpty());
        QVERIFY(window.dialogs.informations.isEmpty());
        return;
    }
    // Closed without saving: the types are kept aside, and the user is told where.
    QVERIFY(!QFileInfo(target).isFile());
    const QStringList kept = m_stateHome.recoveryFiles();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(ReadAll(kept.first()), ReadAll(DataFile("Types.pot")));
    QCOMPARE(window.dialogs.informations,
             QStringList{KeptInBox.arg(QDir::toNativeSeparators(kept.first()))});
}

void MainWindowTest::shutdownSavesOnce_data()
{
    QTest::addColumn<bool>("interactionAllowed");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<int>("asks");

    QTest::newRow("signal") << false << false << 0;
    QTest::newRow("signal, save fails: nobody to ask") << false << true << 0;
    QTest::newRow("session end with interaction") << true << false << 0;
    // No answer is prepared here, so the fake gives its own, and the single question shows that it
    // does not ask for a retry.
    QTest::newRow("session end with interaction, save fails") << true << true << 1;
}

void MainWindowTest::shutdownSavesOnce()
{
    QFETCH(bool, interactionAllowed);
    QFETCH(bool, broken);
    QFETCH(int, asks);

    QTemporaryDir folder;
    Window window(folder.path());
    QVERIFY(window.showActive());
    const QString target = folder.filePath("Types.pot");
    if (broken)
        QVERIFY(QDir().mkdir(target));

    // With interaction allowed, a failed save may ask the user; without it, the copy is kept and
    // no box appears.
    window.mainWindow->saveForShutdown(interactionAllowed);
    QCOMPARE(window.dialogs.saveFailedReasons.size(), asks);
    QCOMPARE(window.mainWindow->typesUnsaved(), broken);
    const QStringList kept = m_stateHome.recoveryFiles();
    if (broken) {
        QVERIFY(!QFileInfo(target).isFile());
        // Asked or not, the types are kept aside; only a box tells where, the terminal
        // message is the program's test.
        QCOMPARE(kept.size(), 1);
        QCOMPARE(ReadAll(kept.first()), ReadAll(DataFile("Types.pot")));
        const QStringList told =
            asks > 0 ? QStringList{KeptInBox.arg(QDir::toNativeSeparators(kept.first()))}
                     : QStringList();
        QCOMPARE(window.dialogs.informations, told);
    } else {
        QCOMPARE(ReadAll(target), ReadAll(DataFile("Types.pot")));
        // Removed so that a second save would show by bringing the file back. In the broken rows
        // the folder stays in the way instead.
        QVERIFY(QFile::remove(target));
        QVERIFY(kept.isEmpty());
        QVERIFY(window.dialogs.informations.isEmpty());
    }

    // Once only: neither a second request nor the close that may follow saves again, asks
    // again or keeps a second copy; a save that still fails stays as unsaved as it was.
    const QStringList told = window.dialogs.informations;
    window.mainWindow->saveForShutdown(interactionAllowed);
    window.mainWindow->close();
    // Fits both cases: after a good save nothing is there, and after a failed one it is still a
    // folder.
    QVERIFY(!QFileInfo(target).isFile());
    QCOMPARE(window.dialogs.saveFailedReasons.size(), asks);
    QCOMPARE(m_stateHome.recoveryFiles(), kept);
    QCOMPARE(window.dialogs.informations, told);
    QCOMPARE(window.mainWindow->typesUnsaved(), broken);
}

void MainWindowTest::shutdownSavesOnceTheFolderIsMended_data()
{
    QTest::addColumn<bool>("interactionAllowed");
    QTest::addColumn<bool>("laterEndIsAClose");

    QTest::newRow("signal, then the close") << false << true;
    QTest::newRow("signal, then a second signal") << false << false;
    QTest::newRow("session end, close without saving, then the close") << true << true;
}

void MainWindowTest::shutdownSavesOnceTheFolderIsMended()
{
    QFETCH(bool, interactionAllowed);
    QFETCH(bool, laterEndIsAClose);

    QTemporaryDir folder;
    Window window(folder.path());
    QVERIFY(window.showActive());
    const QString target = folder.filePath("Types.pot");
    QVERIFY(QDir().mkdir(target));
    // Used only by the row that allows interaction; the signal rows never ask, and their count of
    // questions stays 0.
    window.dialogs.saveFailedAnswers = {Dialogs::SaveFailedChoice::CloseWithoutSaving};
    window.mainWindow->saveForShutdown(interactionAllowed);
    QVERIFY(window.mainWindow->typesUnsaved());
    const QStringList kept = m_stateHome.recoveryFiles();
    QCOMPARE(kept.size(), 1);
    const int asks = int(window.dialogs.saveFailedReasons.size());
    QCOMPARE(asks, interactionAllowed ? 1 : 0);
    const QStringList told = window.dialogs.informations;

    // The disk is freed before the end: the unchanged types reach "Types.pot" after all,
    // without a box and without a second copy.
    QVERIFY(QDir().rmdir(target));
    if (laterEndIsAClose)
        QVERIFY(window.mainWindow->close());
    else
        window.mainWindow->saveForShutdown(interactionAllowed);
    QCOMPARE(ReadAll(target), ReadAll(DataFile("Types.pot")));
    QVERIFY(!window.mainWindow->typesUnsaved());
    QCOMPARE(window.dialogs.saveFailedReasons.size(), asks);
    QCOMPARE(window.dialogs.informations, told);
    // The copy kept earlier stays where it is, although the types have now been saved.
    QCOMPARE(m_stateHome.recoveryFiles(), kept);
    QVERIFY(window.dialogs.errors.isEmpty());
}

void MainWindowTest::editsAfterTheSessionsCommitAreSavedAtTheClose()
{
    // Another program cancelled the logout, and the user goes on working.
    QTemporaryDir folder;
    Window window(folder.path());
    QVERIFY(window.showActive());
    window.mainWindow->saveForShutdown();
    const QString target = folder.filePath("Types.pot");
    QCOMPARE(ReadAll(target), ReadAll(DataFile("Types.pot")));

    // The first type is Mending, with a weight of 120, so its line is the only one that may differ
    // in the file. The earlier save must not keep this edit from being written.
    Parts(*window.mainWindow).catalogue().Weights[0] = 7;
    QVERIFY(window.mainWindow->close());
    QByteArray expected = ReadAll(DataFile("Types.pot"));
    // replace() does nothing when it finds no match, so this makes sure that the line is there to
    // be changed.
    QVERIFY(expected.contains("\r\nMending\xB7\t120\r\n"));
    expected.replace("\r\nMending\xB7\t120\r\n", "\r\nMending\xB7\t7\r\n");
    QCOMPARE(ReadAll(target), expected);
    QVERIFY(m_stateHome.recoveryFiles().isEmpty());
}

void MainWindowTest::changedTypesFileIsKept_data()
{
    QTest::addColumn<End>("end");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("keepFile"); // the answer at a close
    // Standard error tells it then, which the program's test reads.
    QTest::newRow("close, both changed: asked, replaced") << End::Close << true << false;
    QTest::newRow("close, both changed: asked, file kept") << End::Close << true << true;
    // Nobody can be asked, so the window's types go into the file and the other program's version
    // is kept aside.
    QTest::newRow("signal, both changed: no box") << End::Signal << true << false;
    QTest::newRow("session end, even with interaction: no box")
        << End::SessionEnd << true << false;
    // Nothing of the window's would be lost, so nothing of the other program's is replaced.
    QTest::newRow("close, window unchanged: file left") << End::Close << false << false;
    QTest::newRow("signal, window unchanged: file left") << End::Signal << false << false;
}

void MainWindowTest::changedTypesFileIsKept()
{
    QFETCH(End, end);
    QFETCH(bool, edited);
    QFETCH(bool, keepFile);

    // Another program adds a type while the window is open.
    QTemporaryDir folder;
    QVERIFY(CopyDefaultLists(folder.path()));
    Window window(folder.path());
    QVERIFY(window.showActive());
    const QString target = folder.filePath("Types.pot");
    // Written after the load, so the file no longer matches what the window read from it.
    const QByteArray changed = ReadAll(target) + "Handmade\xB7\t3\r\n";
    QVERIFY(WriteAll(target, changed));
    // What the window would write: the default types, with the one edit if the row has it.
    QByteArray mine = ReadAll(DataFile("Types.pot"));
    if (edited) {
        Parts(*window.mainWindow).catalogue().Weights[0] = 7;
        mine.replace("\r\nMending\xB7\t120\r\n", "\r\nMending\xB7\t7\r\n");
    }
    if (keepFile)
        window.dialogs.changedFileAnswers = {Dialogs::ChangedFileChoice::KeepFile};

    if (end == End::Close)
        QVERIFY(window.mainWindow->close());
    else
        window.mainWindow->saveForShutdown(end == End::SessionEnd);

    // A question needs both a user who is there to answer and edits that are at stake.
    const bool asked = end == End::Close && edited;
    // The question names the file by its absolute path, so the user can tell which folder is
    // meant.
    QCOMPARE(window.dialogs.changedFileQuestions,
             asked ? QStringList{ChangedFileQuestion(QFileInfo(target).absoluteFilePath())}
                   : QStringList());
    const QStringList kept = m_stateHome.recoveryFiles();
    // There are three outcomes. Without edits the other program's file stays and no copy is made.
    // With edits, one version ends up in "Types.pot" and the other in a recovery file, so neither
    // is lost.
    if (!edited) {
        QCOMPARE(ReadAll(target), changed);
        QVERIFY(kept.isEmpty());
        QVERIFY(window.dialogs.informations.isEmpty());
        QVERIFY(!window.mainWindow->typesUnsaved());
    } else if (keepFile) {
        QCOMPARE(ReadAll(target), changed);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(ReadAll(kept.first()), mine);
        QCOMPARE(window.dialogs.informations, QStringList{KeptFileBoxText(kept.first())});
        // Unsaved because "Types.pot" does not hold the window's types, even though the user chose
        // this and a copy exists.
        QVERIFY(window.mainWindow->typesUnsaved());
    } else {
        // The window's types are saved, and the changed file is kept.
        QCOMPARE(ReadAll(target), mine);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(ReadAll(kept.first()), changed);
        // Only a close tells it in a box; at a signal or a session's end none is shown.
        QCOMPARE(window.dialogs.informations,
                 end == End::Close ? QStringList{ChangedTypesBoxText(kept.first())}
                                   : QStringList());
        QVERIFY(!window.mainWindow->typesUnsaved());
    }
    QVERIFY(window.dialogs.saveFailedReasons.isEmpty());
    QVERIFY(window.dialogs.errors.isEmpty());
}

void MainWindowTest::changedTypesFileIsToldOnceThroughRetries()
{
    // A bad weight, so the save keeps a backup first; a folder where the backup goes makes
    // every save fail before anything is replaced.
    QTemporaryDir folder;
    QVERIFY(CopyDefaultLists(folder.path()));
    const QString target = folder.filePath("Types.pot");
    // The weight "x" is not a number, so the window loads just Fire and Ice, and the line for Mud
    // exists only in the file.
    QVERIFY(WriteAll(target, TypesFile({"Fire", "Ice"}, {1, 2}) + "Mud\xB7\tx\r\n"));
    Window window(folder.path());
    QVERIFY(window.showActive());
    const QByteArray changed = ReadAll(target) + "Handmade\xB7\t3\r\n";
    QVERIFY(WriteAll(target, changed));
    QVERIFY(QDir(folder.path()).mkdir("Types.pot.bak"));
    // One Retry is prepared. It fails like the first attempt, and the fake's own answer then ends
    // the asking, which makes two questions in all.
    window.dialogs.saveFailedAnswers = {Dialogs::SaveFailedChoice::Retry};

    QVERIFY(window.mainWindow->close());
    QCOMPARE(window.dialogs.saveFailedReasons.size(), 2);
    // The other program's version stays where it is, and only the window's types are kept.
    QCOMPARE(ReadAll(target), changed);
    const QStringList kept = m_stateHome.recoveryFiles();
    QCOMPARE(kept.size(), 1);
    // Neither Mud nor Handmade is in the copy: it holds what the window had loaded, not what the
    // file says.
    QCOMPARE(ReadAll(kept.first()), TypesFile({"Fire", "Ice"}, {1, 2}));
    // One box despite two failed attempts, and it tells only about the copy of the window's types.
    QCOMPARE(window.dialogs.informations,
             QStringList{KeptInBox.arg(QDir::toNativeSeparators(kept.first()))});
}

void MainWindowTest::errorInAHandlerKeepsTheProgramRunning()
{
    QTemporaryDir folder;
    Window window(folder.path());
    MainWindow& mainWindow = *window.mainWindow;
    QVERIFY(window.showActive());

    Parts(mainWindow).countField->setFocus();
    // The focus may arrive late, and the key below goes to whatever widget has it.
    QTRY_COMPARE(QApplication::focusWidget(), Parts(mainWindow).countField);
    // Selected so that the minus replaces the "10" and leaves "-" alone in the field.
    Parts(mainWindow).countField->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
    QCOMPARE(window.dialogs.errors,
             QStringList{QStringLiteral("'-' is not a valid integer value.")});
    QCOMPARE(Parts(mainWindow).countField->text(), QStringLiteral("-"));
    // The conversion fails before anything is stored, so the last good count stays in force while
    // the field keeps what was typed.
    QCOMPARE(Parts(mainWindow).catalogue().GenerateCount, 10);

    // The window goes on taking input.
    QVERIFY(mainWindow.isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    // The "5" completes the "-" left in the field to "-5", which converts. A negative count is
    // accepted at this point, and no second error is shown.
    QCOMPARE(Parts(mainWindow).catalogue().GenerateCount, -5);
    QCOMPARE(window.dialogs.errors.size(), 1);
}

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
