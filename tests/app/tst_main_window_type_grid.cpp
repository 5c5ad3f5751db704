// The potion type grid in the real window: keys and clicks against the catalogue, the cells,
// the next report and the saved "Types.pot".

#include "app/Dialogs.h"
#include "app/ErrorDisplay.h"
#include "generation/Report.h"
#include "support/FakeDialogs.h"
#include "support/MainWindowProbe.h"
#include "support/TestFiles.h"
#include "widgets/ReportView.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QStringEncoder>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace vialwright;
using namespace testfiles;

namespace {

// Parallel lists: StartNames[i] with StartWeights[i] is the type shown in grid row i + 1, below
// the title row. The cells, positions and row counts expected further down are written out for
// these three types, so a change here has to be carried into them.
const QByteArrayList StartNames = {"Fire", "Ice", "Mud"};
const QList<qint32> StartWeights = {10, 20, 5};

} // namespace

// Each test follows one path: the list files are written, open() shows the window on them, run()
// sends input, the catalogue and the cells are compared, and then the window is closed so that
// savedTypes() can read what it wrote. A slot ending in _data supplies the rows for the slot of
// the same name without that ending.
class TypeGridWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadFillsTheGrid();
    void editsByKeysAndClicks_data();
    void editsByKeysAndClicks();
    void statesOnlyCodeMakes_data();
    void statesOnlyCodeMakes();
    void emptyCatalogue();
    void fullListTakesNoMore();
    void namesKeepEveryCharacter();
    void utf16TypesStayUtf16();
    void generateUsesTheChangedWeight();
    void closeSavesTheEdits();

private:
    void writeLists(const QByteArray& types);
    void open();
    // The focused widget, which must be one of the grid's or the check box.
    QWidget* focused();
    void run(const QStringList& steps);
    void clickCell(int col, int row);
    [[nodiscard]] QByteArray savedTypes() const;
    // A cell as a point: x is the column and y the row, both counted from the grid's corner with
    // fixed columns and rows included. QPoint(1, 2) is therefore the weight of the second type.
    [[nodiscard]] QPoint current() const
    {
        return {Parts(*m_window).typeGrid->col(), Parts(*m_window).typeGrid->row()};
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared before m_window, which is given its address: members are destroyed in reverse
    // order, so the dialogs outlive the window that uses them.
    FakeDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

// Qt Test runs this before each test function and again before each data row, so no row sees
// another's files or recorded dialogs. It leaves the window unopened, which lets a test call
// writeLists() again with its own types before open().
void TypeGridWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dialogs = FakeDialogs();
    writeLists(TypesFile(StartNames, StartWeights));
}

void TypeGridWindowTest::cleanup()
{
    // The window goes first, while the directory it was opened on still exists; resetting m_dir
    // then removes the directory with its files.
    m_window.reset();
    m_dir.reset();
}

void TypeGridWindowTest::writeLists(const QByteArray& types)
{
    // Only the types vary between tests; the other four lists are fixed. A second call in the same
    // test replaces the files of the first.
    const QList<std::pair<const char*, QByteArray>> files = {
        {"Colors.pot", "Red\r\nGreen\r\n"},
        {"Odors.pot", "Sweet\r\nSour\r\n"},
        {"Appearances.pot", "Cloudy\r\n"},
        {"Translucencies.pot", "Clear\r\nOpaque\r\n"},
        {"Types.pot", types},
    };
    for (const auto& [name, bytes] : files)
        QVERIFY(WriteAll(m_dir->filePath(QString::fromLatin1(name)), bytes));
}

void TypeGridWindowTest::open()
{
    m_window = std::make_unique<MainWindow>(WindowOptions{m_dir->path(), 12345u, &m_dialogs});
    m_window->show();
    m_window->activateWindow();
    // Keys are aimed at QApplication::focusWidget(), which belongs to the active window, so
    // nothing may be typed until the window system has activated this one.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    Parts(*m_window).typeGrid->setFocus(Qt::OtherFocusReason);
    // Focus given to the grid has to end up in its cell editor, because that is the widget typed
    // text is sent to.
    QCOMPARE(QApplication::focusWidget(), Parts(*m_window).typeGrid->editor());
}

// Gives null, with a warning naming the widget, when the focus has strayed. The callers check for
// that, so a key that moved the focus out of the grid fails the test instead of typing into some
// other control.
QWidget* TypeGridWindowTest::focused()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus != Parts(*m_window).typeGrid->editor() && focus != Parts(*m_window).editListCheck) {
        qWarning() << "keys would go to" << focus;
        return nullptr;
    }
    return focus;
}

void TypeGridWindowTest::clickCell(int col, int row)
{
    StringGrid* grid = Parts(*m_window).typeGrid;
    // The model leaves out the fixed row and column while the steps count them. In normal mode
    // "click 1 3" becomes model row 3 - 1 = 2 and column 1 - 1 = 0. A fixed cell gives a negative
    // index, which is invalid and fails the check below. Nothing here scrolls, so the cell must
    // already be in view.
    const QModelIndex index =
        grid->model()->index(row - grid->fixedRows(), col - grid->fixedCols());
    QVERIFY(index.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

// Steps: typed text; a key in angle brackets ("<Down>", "<Ctrl+End>"); "click C R" on a cell;
// "tick" to click the check box and come back to the grid; "wheel DELTA".
void TypeGridWindowTest::run(const QStringList& steps)
{
    for (const QString& step : steps) {
        // Splitting keeps empty parts, so words[0] exists even for a step of spaces. Whatever
        // matches none of the special forms is typed as it stands: "New Potion" has two words but
        // does not begin with "wheel", so it is text.
        const QStringList words = step.split(u' ');
        if (step.size() > 2 && step.startsWith(u'<') && step.endsWith(u'>')) {
            QWidget* target = focused();
            QVERIFY(target);
            // The brackets are cut off and the rest is read as a key sequence, of which the first
            // combination is used: "<Ctrl+End>" gives the End key with the Ctrl modifier.
            const QKeyCombination key = QKeySequence::fromString(step.mid(1, step.size() - 2))[0];
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
        } else if (words[0] == u"click" && words.size() == 3) {
            clickCell(words[1].toInt(), words[2].toInt());
        } else if (step == u"tick") {
            QTest::mouseClick(Parts(*m_window).editListCheck, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), Parts(*m_window).editListCheck);
            // Back to the grid as the keyboard goes: its cell's text all selected.
            QTest::keyClick(Parts(*m_window).editListCheck, Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), Parts(*m_window).typeGrid->editor());
        } else if (words[0] == u"wheel" && words.size() == 2) {
            QWidget* viewport = Parts(*m_window).typeGrid->viewport();
            const QPoint at = viewport->rect().center();
            // Sent straight to the viewport, so neither the focus nor the real mouse pointer
            // matters. The number is the vertical angle delta: 120 is one notch up, -120 one notch
            // down.
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, words[1].toInt()),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        } else {
            QWidget* target = focused();
            // Stricter than for keys in brackets: the check box may receive a Space or a Tab, but
            // text is meant for the cell editor only.
            QVERIFY(target == Parts(*m_window).typeGrid->editor());
            // One event per character, so the grid reacts to the text after each of them. That is
            // why "99999999999" in a single step can report two errors, one for ten digits and one
            // for eleven. Only the text of the event carries the character, hence the unknown key
            // code.
            for (const QChar c : step)
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }
}

// Reads the file as it is on disk at this moment; the tests close the window first, since that is
// when the edits are written.
QByteArray TypeGridWindowTest::savedTypes() const
{
    return ReadAll(m_dir->filePath(QStringLiteral("Types.pot")));
}

void TypeGridWindowTest::loadFillsTheGrid()
{
    open();
    StringGrid* grid = Parts(*m_window).typeGrid;
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(grid->colCount(), 2);
    QCOMPARE(grid->fixedRows(), 1);
    QCOMPARE(grid->fixedCols(), 1);
    // Two entries to a row, name then weight: row 2 reads entries 4 and 5, "Ice" and "20".
    const QStringList expected = {"Name", "Weight", "Fire", "10", "Ice", "20", "Mud", "5"};
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(grid->cell(0, row), expected[2 * row]);
        QCOMPARE(grid->cell(1, row), expected[2 * row + 1]);
    }
    QCOMPARE(current(), QPoint(1, 1));
    QCOMPARE(grid->editor()->selectedText(), QStringLiteral("10"));
    QVERIFY(!Parts(*m_window).editListCheck->isChecked());
    QVERIFY(!Parts(*m_window).catalogue().Populating);
    QVERIFY(grid->toolTip().startsWith(QStringLiteral("The potion types and their")));
    QVERIFY(m_dialogs.errors.isEmpty());
}

void TypeGridWindowTest::editsByKeysAndClicks_data()
{
    // The names and weights columns are the catalogue expected after the steps, which can differ
    // from what the cells show. In cells, "sel=text" stands for the editor's selected text instead
    // of a cell. The errors are bare messages in the order they appear, and rows counts the title
    // row and, in list edit mode, the spare row.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QList<qint32>>("weights");
    QTest::addColumn<QStringList>("cells"); // "col,row=text"
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<int>("rows");

    const QByteArrayList N = StartNames;
    const QList<qint32> W = StartWeights;
    const QString lone = QStringLiteral("'-' is not a valid integer value");
    using L = QStringList;

    // Normal mode: weights only. The editor starts on Fire's weight, all of it selected.
    QTest::newRow("weight typed") << L{"42"} << N << QList<qint32>{42, 20, 5} << L{"1,1=42"} << L{}
                                  << QPoint(1, 1) << 4;
    // The refused letter leaves 10 in the cell and all of it selected, so the next digit would
    // still replace it. The row after this one shows the same once a digit was accepted: "7" stays
    // and is selected again.
    QTest::newRow("letter in a weight")
        << L{"a"} << N << W << L{"1,1=10", "sel=10"} << L{} << QPoint(1, 1) << 4;
    QTest::newRow("digits then a letter") << L{"7", "a"} << N << QList<qint32>{7, 20, 5}
                                          << L{"1,1=7", "sel=7"} << L{} << QPoint(1, 1) << 4;
    // An empty weight is no error and is not stored: the cell stays blank, even after moving on,
    // while the catalogue keeps 10.
    QTest::newRow("weight emptied")
        << L{"<Backspace>"} << N << W << L{"1,1="} << L{} << QPoint(1, 1) << 4;
    QTest::newRow("weight emptied, then moving on")
        << L{"<Backspace>", "<Down>"} << N << W << L{"1,1=", "1,2=20"} << L{} << QPoint(1, 2) << 4;
    QTest::newRow("zero") << L{"0"} << N << QList<qint32>{0, 20, 5} << L{"1,1=0"} << L{}
                          << QPoint(1, 1) << 4;
    QTest::newRow("leading zeros kept in the cell")
        << L{"<Down>", "007"} << N << QList<qint32>{10, 7, 5} << L{"1,2=007"} << L{} << QPoint(1, 2)
        << 4;
    // The minus alone is reported as soon as it is typed and the stored weight stays 10. The 5
    // then makes the text "-5", which is valid and stored.
    QTest::newRow("negative, character by character")
        << L{"-", "5"} << N << QList<qint32>{-5, 20, 5} << L{"1,1=-5"} << L{lone} << QPoint(1, 1)
        << 4;
    // Two errors in all, one for typing the minus and one for the trip down and back. The cell
    // keeps its "-" and the catalogue its 10.
    QTest::newRow("lone minus told again on coming back")
        << L{"-", "<Down>", "<Up>"} << N << W << L{"1,1=-"} << L{lone, lone} << QPoint(1, 1) << 4;
    QTest::newRow("lone minus told again on a click away")
        << L{"-", "click 1 3"} << N << W << L{"1,1=-", "1,3=5"} << L{lone, lone} << QPoint(1, 3)
        << 4;
    // Nine nines still fit below 2147483647 and are stored. The tenth and eleventh digits each
    // make a number too large, so each brings an error and 999999999 stays stored, though the cell
    // shows all eleven digits.
    QTest::newRow("beyond the 32-bit range")
        << L{"<Backspace>", "99999999999"} << N << QList<qint32>{999999999, 20, 5}
        << L{"1,1=99999999999"}
        << L{"'9999999999' is not a valid integer value",
             "'99999999999' is not a valid integer value"}
        << QPoint(1, 1) << 4;
    // The Name column is fixed in normal mode, so Left and Up have nowhere to go from the first
    // weight, and Ctrl+Home leads to that same cell.
    QTest::newRow("names cannot be reached") << L{"<Left>", "<Up>", "<Ctrl+Home>"} << N << W
                                             << L{"0,1=Fire"} << L{} << QPoint(1, 1) << 4;

    // List edit mode.
    QTest::newRow("rename") << L{"tick", "Blaze"} << QByteArrayList{"Blaze", "Ice", "Mud"} << W
                            << L{"0,1=Blaze"} << L{} << QPoint(0, 1) << 5;
    // As with weights, an empty name is shown but not stored. Spaces do count as a name, as the
    // next row shows.
    QTest::newRow("name emptied") << L{"tick", "<Backspace>"} << N << W << L{"0,1="} << L{}
                                  << QPoint(0, 1) << 5;
    QTest::newRow("name of spaces")
        << L{"tick", "<Down>", "  "} << QByteArrayList{"Fire", "  ", "Mud"} << W << L{"0,2=  "}
        << L{} << QPoint(0, 2) << 5;
    QTest::newRow("weight in list edit")
        << L{"tick", "<Right>", "3"} << N << QList<qint32>{3, 20, 5} << L{} << L{} << QPoint(1, 1)
        << 5;
    // The "A" in the spare row already creates the type, with weight 1, and a new spare row
    // appears beneath it. The "s" and "h" then only rename row 4, so there is one new type and not
    // three.
    QTest::newRow("append by name")
        << L{"tick", "<Down>", "<Down>", "<Down>", "Ash"} << N + QByteArrayList{"Ash"}
        << W + QList<qint32>{1} << L{"0,4=Ash", "1,4=1", "0,5=", "1,5="} << L{} << QPoint(0, 4)
        << 6;
    // Ctrl+End goes to the spare row's weight. A valid number there creates the type under the
    // name "(Unnamed)".
    QTest::newRow("append by weight")
        << L{"tick", "<Ctrl+End>", "9"} << N + QByteArrayList{"(Unnamed)"} << W + QList<qint32>{9}
        << L{"0,4=(Unnamed)", "1,4=9"} << L{} << QPoint(1, 4) << 6;
    QTest::newRow("append twice") << L{"tick", "<Ctrl+End>", "9", "<Down>", "<Left>", "Bog"}
                                  << N + QByteArrayList{"(Unnamed)", "Bog"}
                                  << W + QList<qint32>{9, 1} << L{"0,5=Bog", "1,5=1"} << L{}
                                  << QPoint(0, 5) << 7;
    QTest::newRow("letter in the spare weight")
        << L{"tick", "<Ctrl+End>", "x"} << N << W << L{"1,4="} << L{} << QPoint(1, 4) << 5;
    // A minus is not yet a number, so no type is created. Unticking and ticking again takes the
    // spare row away and brings it back with the "-" still in its cell, and with no second error.
    QTest::newRow("lone minus in the spare weight stays")
        << L{"tick", "<Ctrl+End>", "-", "tick", "tick"} << N << W << L{"1,4=-"} << L{lone}
        << QPoint(0, 1) << 5;
    // Deleting the letter does not undo the append: the cell is blank, but the type stays in the
    // catalogue as "Z" with weight 1.
    QTest::newRow("spare name typed and deleted")
        << L{"tick", "<Ctrl+End>", "<Left>", "Z", "<Backspace>"} << N + QByteArrayList{"Z"}
        << W + QList<qint32>{1} << L{"0,4=", "1,4=1"} << L{} << QPoint(0, 4) << 6;
    QTest::newRow("spare name of a space")
        << L{"tick", "<Ctrl+End>", "<Left>", " "} << N + QByteArrayList{" "} << W + QList<qint32>{1}
        << L{"0,4= "} << L{} << QPoint(0, 4) << 6;
    // Leaving list edit mode drops the spare row, 6 rows to 5, and puts the current cell back on
    // the first weight.
    QTest::newRow("unticking after appends")
        << L{"tick", "<Ctrl+End>", "<Left>", "Ash", "tick"} << N + QByteArrayList{"Ash"}
        << W + QList<qint32>{1} << L{"0,4=Ash", "1,4=1"} << L{} << QPoint(1, 1) << 5;
    QTest::newRow("ticking by keyboard")
        << L{"<Tab>", "<Space>", "<Shift+Tab>", "Blaze"} << QByteArrayList{"Blaze", "Ice", "Mud"}
        << W << L{} << L{} << QPoint(0, 1) << 5;

    // Moving the current cell stores again what is stored already.
    QTest::newRow("moving about") << L{"<Down>",     "<Down>",    "<Up>",     "click 1 3",
                                       "wheel -120", "wheel 240", "<PgDown>", "<Ctrl+Home>"}
                                  << N << W << L{"1,1=10", "1,2=20", "1,3=5"} << L{} << QPoint(1, 1)
                                  << 4;
    // The path: (0,1), Right (1,1), Down (1,2), Left (0,2), click (0,3), Ctrl+End (1,4), Up (1,3),
    // and one wheel notch up ends on (1,2). Passing through the spare row without typing must not
    // create a type.
    QTest::newRow("moving about in list edit")
        << L{"tick", "<Right>", "<Down>", "<Left>", "click 0 3", "<Ctrl+End>", "<Up>", "wheel 120"}
        << N << W << L{"0,1=Fire", "0,4=", "1,4="} << L{} << QPoint(1, 2) << 5;
}

void TypeGridWindowTest::editsByKeysAndClicks()
{
    QFETCH(QStringList, steps);
    QFETCH(QByteArrayList, names);
    QFETCH(QList<qint32>, weights);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, errors);
    QFETCH(QPoint, current);
    QFETCH(int, rows);

    open();
    run(steps);
    // A failed check inside run() returns from run() alone, so the test has to ask before it goes
    // on to compare a half-finished state.
    if (QTest::currentTestFailed())
        return;

    const Catalogue& catalogue = Parts(*m_window).catalogue();
    QByteArrayList namesNow;
    QList<qint32> weightsNow;
    // Only the first Counts[TypeList] entries of the two arrays are types in use.
    for (int i = 0; i < catalogue.Counts[TypeList]; ++i) {
        namesNow.append(catalogue.Lists[TypeList][i]);
        weightsNow.append(catalogue.Weights[i]);
    }
    QCOMPARE(namesNow, names);
    QCOMPARE(weightsNow, weights);

    StringGrid* grid = Parts(*m_window).typeGrid;
    for (const QString& cell : cells) {
        // Split at the first equals sign, so "0,5=" expects an empty cell.
        const qsizetype equals = cell.indexOf(u'=');
        const QString where = cell.left(equals);
        const QString text = cell.mid(equals + 1);
        if (where == u"sel") {
            QCOMPARE(grid->editor()->selectedText(), text);
            continue;
        }
        const QStringList colRow = where.split(u',');
        QCOMPARE(grid->cell(colRow[0].toInt(), colRow[1].toInt()), text);
    }
    QStringList shown;
    // The fake records the whole text of the box, so the bare messages are put through
    // ErrorBoxText() before they are compared.
    for (const QString& error : errors)
        shown.append(ErrorBoxText(error));
    QCOMPARE(m_dialogs.errors, shown);
    // The fetched variable hides the method of the same name, hence this->.
    QCOMPARE(this->current(), current);
    QCOMPARE(grid->rowCount(), rows);
    // The modes' invariants: N + 1 rows and a fixed Name column, or N + 2 rows and none.
    const bool listEdit = Parts(*m_window).editListCheck->isChecked();
    QCOMPARE(grid->rowCount(), catalogue.Counts[TypeList] + (listEdit ? 2 : 1));
    QCOMPARE(grid->fixedCols(), listEdit ? 0 : 1);
    QVERIFY(m_dialogs.informations.isEmpty());

    m_window->close();
    // The file must match the catalogue and not the cells: after "weight emptied" the cell is
    // blank but 10 is saved.
    QCOMPARE(savedTypes(), TypesFile(names, weights));
}

// The rules for grid states that no mouse or keyboard produces, set up from code, then typed
// into with the keyboard.
void TypeGridWindowTest::statesOnlyCodeMakes_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QString>("typed");
    // What the cell shows once the text has been typed. In the first two states the grid
    // overwrites the input, with "Ice" or with nothing; while Populating is set it leaves the "8"
    // alone.
    QTest::addColumn<QString>("shown");

    QTest::newRow("normal mode, a name cell: the stored name again")
        << "names open" << QPoint(0, 2) << "Hail"
        << "Ice";
    QTest::newRow("normal mode, a row past the types: emptied")
        << "extra row" << QPoint(1, 4) << "8"
        << "";
    QTest::newRow("during the fill: nothing") << "populating" << QPoint(1, 1) << "8"
                                              << "8";
}

void TypeGridWindowTest::statesOnlyCodeMakes()
{
    QFETCH(QString, state);
    QFETCH(QPoint, cell);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    open();
    StringGrid* grid = Parts(*m_window).typeGrid;
    // "names open" makes the Name column reachable without list edit mode, and "extra row" adds
    // row 4 below the three types, again without that mode. Any other state sets the flag.
    if (state == u"names open")
        grid->setFixedCols(0);
    else if (state == u"extra row")
        grid->setRowCount(grid->rowCount() + 1);
    else
        Parts(*m_window).catalogue().Populating = true;
    grid->setCurrentCell(cell.x(), cell.y());
    QCOMPARE(current(), cell);
    run({typed});

    QCOMPARE(grid->cell(cell.x(), cell.y()), shown);
    QCOMPARE(Parts(*m_window).catalogue().Counts[TypeList], 3);
    Parts(*m_window).catalogue().Populating = false;
    m_window->close();
    // The same starting file for all three states: nothing typed in them may reach the catalogue,
    // not even the "8" that stays visible in a weight cell.
    QCOMPARE(savedTypes(), TypesFile(StartNames, StartWeights));
}

void TypeGridWindowTest::emptyCatalogue()
{
    // Replaces the file from init() with one that has a title line and no types.
    writeLists(TypesHeader);
    open();
    StringGrid* grid = Parts(*m_window).typeGrid;
    QCOMPARE(grid->rowCount(), 1);
    // The title row is then the only row and is not fixed, so its "Weight" cell is the current one
    // and can be typed into. It holds no type's weight, which is why the letters are accepted
    // below.
    QCOMPARE(grid->fixedRows(), 0);
    QCOMPARE(current(), QPoint(1, 0));
    QCOMPARE(grid->editor()->text(), QStringLiteral("Weight"));

    run({"abc"});
    QCOMPARE(grid->cell(1, 0), QStringLiteral("abc"));
    QCOMPARE(Parts(*m_window).catalogue().Counts[TypeList], 0);

    run({"tick"});
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->fixedCols(), 0);
    QCOMPARE(current(), QPoint(0, 0));
    // "Title" changes only the text of row 0. Down reaches the spare row, where the "F" creates
    // the first type with weight 1 and the other letters rename it.
    run({"Title", "<Down>", "First"});
    QCOMPARE(Parts(*m_window).catalogue().Counts[TypeList], 1);
    QCOMPARE(Parts(*m_window).catalogue().Lists[TypeList][0], QByteArray("First"));
    QCOMPARE(Parts(*m_window).catalogue().Weights[0], 1);
    QCOMPARE(grid->cell(1, 1), QStringLiteral("1"));
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->fixedRows(), 0); // the title row stays an ordinary row
    QVERIFY(m_dialogs.errors.isEmpty());

    m_window->close();
    // The title line is written as the standard header, whatever was typed into the title row's
    // cells.
    QCOMPARE(savedTypes(), TypesHeader + "First\xB7\t1\r\n");
}

void TypeGridWindowTest::fullListTakesNoMore()
{
    QByteArrayList names;
    QList<qint32> weights;
    // Fills the list to its last place, with names and weights that differ from row to row so that
    // a shifted entry would show in the saved file.
    for (int i = 0; i < ListCapacity; ++i) {
        names.append("T" + QByteArray::number(i));
        weights.append(i);
    }
    writeLists(TypesFile(names, weights));
    open();
    StringGrid* grid = Parts(*m_window).typeGrid;
    QCOMPARE(grid->rowCount(), ListCapacity + 1);

    run({"tick", "<Ctrl+End>"});
    // List edit mode offers its spare row even when the list is full; the refusal comes on typing,
    // which empties the cell again.
    QCOMPARE(current(), QPoint(1, ListCapacity + 1));
    run({"5"});
    QCOMPARE(grid->cell(1, ListCapacity + 1), QString());
    QCOMPARE(m_dialogs.informations.size(), 1);
    QVERIFY(m_dialogs.informations[0].contains(QStringLiteral("full")));
    run({"<Left>", "X", "Y"});
    QCOMPARE(grid->cell(0, ListCapacity + 1), QString());
    QCOMPARE(m_dialogs.informations.size(), 1); // told once
    QCOMPARE(Parts(*m_window).catalogue().Counts[TypeList], ListCapacity);
    QCOMPARE(grid->rowCount(), ListCapacity + 2);

    // The types themselves stay editable.
    run({"<Up>", "Z"});
    // Up from the spare row reaches the last type, whose selected name is replaced by "Z".
    QCOMPARE(Parts(*m_window).catalogue().Lists[TypeList][ListCapacity - 1], QByteArray("Z"));
    QVERIFY(m_dialogs.errors.isEmpty());

    m_window->close();
    names[ListCapacity - 1] = "Z";
    QCOMPARE(savedTypes(), TypesFile(names, weights));
}

void TypeGridWindowTest::utf16TypesStayUtf16()
{
    const auto utf16 = [](const QString& text) {
        // A new encoder for each call, because the byte order mark is written only at the start of
        // an encoder's output.
        QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder.encode(text));
    };
    writeLists(utf16(QStringLiteral("Name\u00B7\tWeight\u00B7\r\n\u03A9\u03BC\u03AD\u03B3\u03B1"
                                    "\u00B7\t9\r\n\U0001F344\u00B7grzyb\u00B7\t1\r\n")));
    open();
    StringGrid* grid = Parts(*m_window).typeGrid;
    QCOMPARE(grid->cell(0, 1), QStringLiteral("\u03A9\u03BC\u03AD\u03B3\u03B1"));
    // The middle dot ends a name in the file and also stands for a space inside one; the grid
    // shows the space, and saving turns it back into a dot.
    QCOMPARE(grid->cell(0, 2), QStringLiteral("\U0001F344 grzyb"));

    // End drops the selection and moves behind the name, so the letter is added to it.
    // Windows-1252 has no such letter, yet the file keeps its UTF-16 and no box appears.
    run({"tick", "<End>", QStringLiteral("\u03C2")});
    m_window->close();
    QCOMPARE(savedTypes(),
             utf16(QStringLiteral("Name\u00B7\tWeight\u00B7\r\n\u03A9\u03BC\u03AD\u03B3\u03B1"
                                  "\u03C2\u00B7\t9\r\n\U0001F344\u00B7grzyb\u00B7\t1\r\n")));
    QVERIFY(m_dialogs.informations.isEmpty());
}

void TypeGridWindowTest::namesKeepEveryCharacter()
{
    // Windows-1252 bytes: E9 is the accented e and 80 the euro sign, so this reads wrongly if it
    // is taken for Latin-1 or UTF-8.
    writeLists(TypesHeader + "Ros\xE9\xB7\t3\r\n\x80uro\xB7\t4\r\n");
    open();
    StringGrid* grid = Parts(*m_window).typeGrid;
    QCOMPARE(grid->cell(0, 1), QStringLiteral("Rosé"));
    QCOMPARE(grid->cell(0, 2), QStringLiteral("€uro"));

    // Typed where Windows-1252 holds it, the file stays Windows-1252.
    run({"tick", "<Down>", "<End>", QStringLiteral("\u2122")});
    // The catalogue holds names as UTF-8 whatever the file's encoding, so a byte count here is not
    // a character count.
    QCOMPARE(Parts(*m_window).catalogue().Lists[TypeList][1], QByteArray("€uro™"));
    QCOMPARE(grid->cell(0, 2), QStringLiteral("€uro™"));

    run({"<Up>", "<End>", QStringLiteral("ü☕"), "!"});
    QCOMPARE(Parts(*m_window).catalogue().Lists[TypeList][0], QByteArray("Roséü☕!"));
    QCOMPARE(grid->cell(0, 1), QStringLiteral("Roséü☕!"));
    // Seven characters, so the cursor is at the end: storing the name after each key must not move
    // it, or the "!" would land in the wrong place.
    QCOMPARE(grid->editor()->cursorPosition(), 7);
    QVERIFY(m_dialogs.informations.isEmpty());

    // A name that Windows-1252 lacks: the whole file in UTF-8, said once, in a box at close.
    m_window->close();
    QCOMPARE(savedTypes(), QByteArray("Name\xC2\xB7\tWeight\xC2\xB7\r\nRos\xC3\xA9\xC3\xBC\xE2\x98\x95!"
                                      "\xC2\xB7\t3\r\n\xE2\x82\xAC"
                                      "uro\xE2\x84\xA2\xC2\xB7\t4\r\n"));
    QCOMPARE(m_dialogs.informations,
             QStringList{QStringLiteral("Types.pot was saved in UTF-8, because Windows-1252 "
                                        "cannot hold the name \"Roséü☕!\".")});
}

void TypeGridWindowTest::generateUsesTheChangedWeight()
{
    open();
    // With Fire and Ice at weight 0, Mud is the only type that can still be drawn.
    run({"0", "<Down>", "0"});
    QCOMPARE(Parts(*m_window).catalogue().Weights[0], 0);
    QCOMPARE(Parts(*m_window).catalogue().Weights[1], 0);

    // Taken before the click, as a separate object: the report composed here and the one from the
    // button have to start from the same random state to come out alike.
    RandomState state = Parts(*m_window).randomState();
    const QString expected = QString::fromUtf8(ComposeReport(Parts(*m_window).catalogue(), state,
                                                      Parts(*m_window).catalogue().GenerateCount));
    const QStringList lines = expected.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 10);
    for (const QString& line : lines) {
        QVERIFY2(line.contains(QStringLiteral("Mud")), qPrintable(line));
        QVERIFY2(!line.contains(QStringLiteral("Fire")) && !line.contains(QStringLiteral("Ice")),
                 qPrintable(line));
    }

    QTest::mouseClick(Parts(*m_window).generateButton, Qt::LeftButton);
    // Blank lines are dropped on both sides, so the comparison rests on the report's text and not
    // on its spacing.
    QCOMPARE(Parts(*m_window).reportBox->toPlainText().split(u'\n', Qt::SkipEmptyParts), lines);
}

void TypeGridWindowTest::closeSavesTheEdits()
{
    open();
    // Fire becomes 42. On Ice the minus brings the one error counted below, and deleting it leaves
    // an empty cell and the stored 20. The last steps append a type by name, whose space is saved
    // as a middle dot.
    run({"42", "<Down>", "-", "<Backspace>", "tick", "<Ctrl+End>", "<Left>", "New Potion"});
    m_window->close();
    QCOMPARE(savedTypes(), QByteArray("Name\xB7\tWeight\xB7\r\n"
                                      "Fire\xB7\t42\r\n"
                                      "Ice\xB7\t20\r\n"
                                      "Mud\xB7\t5\r\n"
                                      "New\xB7Potion\xB7\t1\r\n"));
    QCOMPARE(m_dialogs.errors.size(), 1);
    QVERIFY(m_dialogs.loadWarnings.isEmpty());
    QVERIFY(m_dialogs.saveFailedReasons.isEmpty());
}

// Creates the QApplication that widgets need and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TypeGridWindowTest)
#include "tst_main_window_type_grid.moc"
