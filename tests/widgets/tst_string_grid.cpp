// The string grid's promises to its users, driven through real input events.

#include "widgets/StringGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace vialwright;

namespace {

// One cellTextEdited signal together with the grid's state at that moment. The slot runs directly
// inside the signal, so cellThen and currentThen show whether the cell was already written and
// whether the current cell had already moved.
struct Notice
{
    int col;
    int row;
    QString value;
    QString cellThen;   // what the named cell held when the notice came
    QPoint currentThen; // the current cell (column, row) when the notice came
};

// Steps are typed text, or a key in angle brackets: "<Down>", "<Ctrl+V>".
void Press(QWidget* widget, const QStringList& steps)
{
    for (const QString& step : steps) {
        // A lone "<" or an empty "<>" is typed as plain text, because it names no key for the
        // parser to return.
        if (step.size() > 2 && step.startsWith(u'<') && step.endsWith(u'>')) {
            // The name inside the brackets is read as a key sequence, and its first chord is used:
            // "<Ctrl+V>" gives the key V with the Control modifier.
            const QKeyCombination key = QKeySequence::fromString(step.mid(1, step.size() - 2))[0];
            QTest::keyClick(widget, key.key(), key.keyboardModifiers());
        } else {
            // Each character is its own key click, so "34" as one step can bring two notices, not
            // one.
            QTest::keyClicks(widget, step);
        }
    }
}

} // namespace

// Each test gets a new window from init() and works it through keys, mouse and wheel, then checks
// the grid and the list of notices. Cells are given in the grid's own coordinates, column first,
// with the fixed cells counted. The grid's model leaves the fixed cells out, so with one fixed row
// and column the grid cell (1, 3) is the model's row 2, column 0.
class StringGridTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and again around each of its
    // data rows, so no row sees the grid another one changed.
    void init();
    void cleanup();

    void notifiesEveryChangeInTheEditor_data();
    void notifiesEveryChangeInTheEditor();
    void notifiesWhenTheEditorLeavesItsCell_data();
    void notifiesWhenTheEditorLeavesItsCell();
    void focusLeavingNotifiesNothing();
    void writesFromCodeAreSilent();
    void rowCountRules_data();
    void rowCountRules();
    void droppedRowsKeepTheirTexts();
    void settingFixedColsGoesToTheFirstCell();
    void fixedCellsNeverBecomeCurrent();
    void fixedCellsAreTheHeaders();

private:
    // The focused widget, which must be the grid's editor.
    QWidget* editorWithFocus();
    // x is the column and y the row, the order that setCurrentCell() takes.
    QPoint current() const { return {m_grid->col(), m_grid->row()}; }
    void clickCell(int col, int row);

    // Owns the window, and through it the three child widgets below, whose plain pointers dangle
    // from cleanup() until the next init().
    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_before = nullptr;
    StringGrid* m_grid = nullptr;
    QLineEdit* m_after = nullptr;
    // Filled by the connection made in init(), in the order the signals come.
    QList<Notice> m_notices;
};

// Builds a line edit, the grid and another line edit side by side. The grid keeps the one fixed
// row and one fixed column it starts with, so the current cell is (1, 1), holding "12", and the
// tests that move nothing first rely on that.
void StringGridTest::init()
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(m_window.get());
    m_before = new QLineEdit(m_window.get());
    m_grid = new StringGrid(m_window.get());
    m_after = new QLineEdit(m_window.get());
    layout->addWidget(m_before);
    layout->addWidget(m_grid);
    layout->addWidget(m_after);
    // The two calls chain the order before, grid, after, which the Tab and Backtab steps of
    // focusLeavingNotifiesNothing() walk along.
    QWidget::setTabOrder(m_before, m_grid);
    QWidget::setTabOrder(m_grid, m_after);

    m_grid->setColCount(2);
    m_grid->setRowCount(5);
    m_grid->setDefaultRowHeight(18);
    m_grid->setColWidth(0, 98);
    m_grid->setColWidth(1, 56);
    // Five rows of 19 pixels need 95, so every cell that a test clicks in the five-row grid is in
    // view.
    m_grid->setMinimumSize(200, 200);
    const QStringList names = {"Name", "Red", "Blue", "Green", "Grey"};
    const QStringList weights = {"Weight", "12", "3", "-4", "0"};
    for (int row = 0; row < names.size(); ++row) {
        m_grid->setCell(0, row, names[row]);
        m_grid->setCell(1, row, weights[row]);
    }
    // The test object outlives each window, so the list still holds what the previous test or data
    // row left in it.
    m_notices.clear();
    // The cell and the current position are read here, inside the signal. Read after the gesture,
    // they would show only the final state and not the order of write, move and notice.
    connect(m_grid, &StringGrid::cellTextEdited, this, [this](int col, int row, const QString& v) {
        m_notices.append({col, row, v, m_grid->cell(col, row), current()});
    });

    m_window->show();
    m_window->activateWindow();
    // Keyboard focus is settled only in an active window. When this check fails in init(), Qt Test
    // does not run the test function at all.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The focus is given to the grid but must arrive at its editor, which editorWithFocus()
    // checks.
    m_grid->setFocus();
}

void StringGridTest::cleanup()
{
    m_window.reset();
}

// Returns null on a wrong focus, and the caller must test that with QVERIFY. The check macros
// leave a function with a plain return, so they cannot stand in one that returns a value.
QWidget* StringGridTest::editorWithFocus()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus != m_grid->editor())
        qWarning() << "focus is on" << focus << "instead of the grid's editor";
    return focus == m_grid->editor() ? focus : nullptr;
}

// Clicks the middle of a cell given in grid coordinates. The cell must be scrolled into view and
// must not be fixed: fixed cells have no index in the model, and the subtraction would give a
// negative one.
void StringGridTest::clickCell(int col, int row)
{
    const QModelIndex index =
        m_grid->model()->index(row - m_grid->fixedRows(), col - m_grid->fixedCols());
    // visualRect() answers in the viewport's coordinates, so the click must go to the viewport and
    // not to the grid itself.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->visualRect(index).center());
}

void StringGridTest::notifiesEveryChangeInTheEditor_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("values");

    // The editor starts on "12", all of it selected.
    QTest::newRow("typing over the selection, then on")
        << QStringList{"3", "4", "5"} << QStringList{"3", "34", "345"};
    // End drops the selection, so the two Backspaces take one character each: "12" becomes "1",
    // then an empty text, which is notified too.
    QTest::newRow("deleting") << QStringList{"<End>", "<Backspace>", "<Backspace>"}
                              << QStringList{"1", ""};
    QTest::newRow("delete key") << QStringList{"<Home>", "<Delete>"} << QStringList{"2"};
    // The pasted "-7" is put on the clipboard by the test itself, and the whole paste makes one
    // notice.
    QTest::newRow("paste") << QStringList{"<End>", "<Ctrl+V>"} << QStringList{"12-7"};
    QTest::newRow("cut") << QStringList{"<Ctrl+X>"} << QStringList{""};
    // Undo is a change like any other: it is notified although the text is back to what it was at
    // the start.
    QTest::newRow("undo") << QStringList{"9", "<Ctrl+Z>"} << QStringList{"9", "12"};
    // An empty list of values means that no notice may come.
    QTest::newRow("caret moves only") << QStringList{"<End>", "<Left>", "<Home>"} << QStringList{};
}

void StringGridTest::notifiesEveryChangeInTheEditor()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, values);
    // Set anew for each data row, since the cut row leaves its own text on the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("-7"));
    QWidget* editor = editorWithFocus();
    QVERIFY(editor);
    QCOMPARE(current(), QPoint(1, 1));

    Press(editor, steps);

    QStringList seen;
    for (const Notice& notice : m_notices) {
        seen.append(notice.value);
        QCOMPARE(QPoint(notice.col, notice.row), QPoint(1, 1));
        // The cell must hold the new text before the notice goes out, so a listener can read the
        // grid instead of the argument.
        QCOMPARE(notice.cellThen, notice.value);
        QCOMPARE(notice.currentThen, QPoint(1, 1));
    }
    QCOMPARE(seen, values);
    // last() must not be called on an empty list, which the row with caret moves only has.
    if (!values.isEmpty())
        QCOMPARE(m_grid->editor()->text(), values.last());
}

void StringGridTest::notifiesWhenTheEditorLeavesItsCell_data()
{
    // With 0 fixed columns the names are ordinary cells and the sideways keys have a second column
    // to move to; with 1, column 1 is the only one.
    QTest::addColumn<int>("fixedCols");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QPoint>("currentThen"); // (-1, -1): no notice expected
    QTest::addColumn<QPoint>("end");

    const QPoint none(-1, -1);
    // Keys and wheel notify after the move, so currentThen equals the end cell, while value and
    // position still name the cell left. A mouse press notifies before the move, so there
    // currentThen equals the start cell.
    QTest::newRow("down key: after the move")
        << 1 << QPoint(1, 1) << "<Down>" << QPoint(1, 2) << QPoint(1, 2);
    QTest::newRow("up key") << 1 << QPoint(1, 3) << "<Up>" << QPoint(1, 2) << QPoint(1, 2);
    QTest::newRow("page down") << 1 << QPoint(1, 1) << "<PgDown>" << QPoint(1, 4) << QPoint(1, 4);
    QTest::newRow("ctrl+end") << 0 << QPoint(0, 1) << "<Ctrl+End>" << QPoint(1, 4) << QPoint(1, 4);
    // Row 0 stays fixed even without fixed columns, so the first cell to reach is (0, 1) and not
    // (0, 0).
    QTest::newRow("ctrl+home") << 0 << QPoint(1, 3) << "<Ctrl+Home>" << QPoint(0, 1)
                               << QPoint(0, 1);
    // A fully selected text counts as being at its edge, so a single Right leaves the cell.
    QTest::newRow("right with all selected")
        << 0 << QPoint(0, 2) << "<Right>" << QPoint(1, 2) << QPoint(1, 2);
    QTest::newRow("right from the end of the text")
        << 0 << QPoint(0, 2) << "<End>,<Right>" << QPoint(1, 2) << QPoint(1, 2);
    // Home puts the caret before "Blue" and Right moves it one character on, which stays within
    // the cell.
    QTest::newRow("right inside the text moves the caret")
        << 0 << QPoint(0, 2) << "<Home>,<Right>" << none << QPoint(0, 2);
    QTest::newRow("left from the start of the text")
        << 0 << QPoint(1, 2) << "<Home>,<Left>" << QPoint(0, 2) << QPoint(0, 2);
    QTest::newRow("mouse press: before the move")
        << 1 << QPoint(1, 1) << "click 1 3" << QPoint(1, 1) << QPoint(1, 3);
    QTest::newRow("mouse press on the current cell")
        << 1 << QPoint(1, 2) << "click 1 2" << none << QPoint(1, 2);
    // Qt reports 120 for one notch of a common wheel, negative towards the user, and one notch
    // moves one row.
    QTest::newRow("wheel down one notch")
        << 1 << QPoint(1, 1) << "wheel -120" << QPoint(1, 2) << QPoint(1, 2);
    QTest::newRow("wheel up one notch")
        << 1 << QPoint(1, 3) << "wheel 120" << QPoint(1, 2) << QPoint(1, 2);
    QTest::newRow("half a notch moves nothing")
        << 1 << QPoint(1, 3) << "wheel 60" << none << QPoint(1, 3);
    QTest::newRow("up at the first row") << 1 << QPoint(1, 1) << "<Up>" << none << QPoint(1, 1);
    QTest::newRow("down at the last row") << 1 << QPoint(1, 4) << "<Down>" << none << QPoint(1, 4);
    QTest::newRow("left into the fixed column")
        << 1 << QPoint(1, 2) << "<Home>,<Left>" << none << QPoint(1, 2);
}

void StringGridTest::notifiesWhenTheEditorLeavesItsCell()
{
    QFETCH(int, fixedCols);
    QFETCH(QPoint, start);
    QFETCH(QString, gesture);
    QFETCH(QPoint, currentThen);
    QFETCH(QPoint, end);

    // The fixed columns must be set before the current cell: a change from 1 to 0 sends the
    // current cell to the first one and would undo the start position.
    m_grid->setFixedCols(fixedCols);
    m_grid->setCurrentCell(start.x(), start.y());
    QCOMPARE(current(), start);
    // Kept from before the gesture, because the notice must carry the text of the cell left and
    // not of the cell reached.
    const QString leftText = m_grid->cell(start.x(), start.y());
    QWidget* editor = editorWithFocus();
    QVERIFY(editor);

    // Mouse and wheel gestures separate their numbers by spaces. Key gestures contain none, so
    // they come out as one word and are split at commas further down.
    const QStringList words = gesture.split(u' ');
    if (words[0] == u"click") {
        clickCell(words[1].toInt(), words[2].toInt());
    } else if (words[0] == u"wheel") {
        const QPoint at = m_grid->viewport()->rect().center();
        // The pixel delta is left empty and only the angle delta is given, as a plain wheel mouse
        // does. sendEvent() delivers at once, so the checks below need no wait.
        QWheelEvent wheel(at, m_grid->viewport()->mapToGlobal(at), QPoint(),
                          QPoint(0, words[1].toInt()), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_grid->viewport(), &wheel);
    } else {
        Press(editor, gesture.split(u','));
    }

    QCOMPARE(current(), end);
    // Without a notice there is no m_notices[0] to look at, and after a mere caret move the text
    // need not be selected.
    if (currentThen == QPoint(-1, -1)) {
        QCOMPARE(m_notices.size(), 0);
        return;
    }
    QCOMPARE(m_notices.size(), 1);
    QCOMPARE(QPoint(m_notices[0].col, m_notices[0].row), start);
    QCOMPARE(m_notices[0].value, leftText);
    QCOMPARE(m_notices[0].currentThen, currentThen);
    QCOMPARE(m_grid->editor()->text(), m_grid->cell(end.x(), end.y()));
    // Arriving in a cell selects its whole text, so the next key typed replaces it.
    QCOMPARE(m_grid->editor()->selectedText(), m_grid->cell(end.x(), end.y()));
    QCOMPARE(QApplication::focusWidget(), m_grid->editor());
}

void StringGridTest::focusLeavingNotifiesNothing()
{
    QWidget* editor = editorWithFocus();
    QVERIFY(editor);
    // Typing over the selected "12" makes the one notice that is expected. The count must still be
    // 1 after the focus has left by Tab, by Backtab and by mouse.
    QTest::keyClicks(editor, QStringLiteral("7"));
    QCOMPARE(m_notices.size(), 1);

    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_after);
    QTest::keyClick(m_after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), m_grid->editor());
    QTest::keyClick(m_grid->editor(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), m_before);
    QTest::mouseClick(m_after, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), m_after);

    QCOMPARE(m_notices.size(), 1);
    // The editor stays in its cell without the focus, still showing the typed text.
    QVERIFY(m_grid->editor()->isVisible());
    QCOMPARE(m_grid->editor()->text(), QStringLiteral("7"));
    QCOMPARE(m_grid->cell(1, 1), QStringLiteral("7"));
    QCOMPARE(current(), QPoint(1, 1));

    // A press in the grid from elsewhere takes the focus, then tells of the cell left.
    clickCell(1, 3);
    QCOMPARE(QApplication::focusWidget(), m_grid->editor());
    QCOMPARE(m_notices.size(), 2);
    QCOMPARE(m_notices[1].currentThen, QPoint(1, 1));
}

void StringGridTest::writesFromCodeAreSilent()
{
    QWidget* editor = editorWithFocus();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("8"));
    QCOMPARE(m_notices.size(), 1);

    m_grid->setCell(1, 3, QStringLiteral("30"));
    // Grid cell (1, 3) less one fixed row and one fixed column is model row 2, column 0. The write
    // reaches the model but not the editor, which sits in (1, 1).
    QCOMPARE(m_grid->model()->index(2, 0).data().toString(), QStringLiteral("30"));
    QCOMPARE(m_grid->editor()->text(), QStringLiteral("8"));

    m_grid->setCell(1, 1, QStringLiteral("12"));
    // A write to the current cell does reach the editor, and its new text is selected.
    QCOMPARE(m_grid->editor()->text(), QStringLiteral("12"));
    QCOMPARE(m_grid->editor()->selectedText(), QStringLiteral("12"));
    m_grid->setCell(1, 1, QStringLiteral("12")); // the same text is selected anew
    QCOMPARE(m_grid->editor()->selectedText(), QStringLiteral("12"));

    // Moving the current cell, adding rows and changing the fixed columns from code must all leave
    // the count at 1. The last call also puts the current cell at (0, 1), which the writes below
    // rely on.
    m_grid->setCurrentCell(1, 4);
    m_grid->setRowCount(9);
    m_grid->setFixedCols(0);
    QCOMPARE(m_notices.size(), 1);

    // The next key replaces the selected text: no echo of the write eats it.
    m_grid->setCell(0, 1, QStringLiteral("Rose"));
    QTest::keyClicks(editorWithFocus(), QStringLiteral("Ab"));
    QCOMPARE(m_grid->cell(0, 1), QStringLiteral("Ab"));
    // The one notice from the start, then one for "A" and one for "Ab".
    QCOMPARE(m_notices.size(), 3);

    // In place: the caret stays, nothing gets selected.
    QTest::keyClick(editorWithFocus(), Qt::Key_Left);
    m_grid->replaceCurrentText(QStringLiteral("A?b"));
    // Left has put the caret at 1, between "A" and "b". With the "?" put in before it, the same
    // place in front of "b" is position 2.
    QCOMPARE(m_grid->editor()->cursorPosition(), 2);
    QVERIFY(!m_grid->editor()->hasSelectedText());
    QCOMPARE(m_grid->cell(0, 1), QStringLiteral("A?b"));
    QCOMPARE(m_notices.size(), 3);
}

// The rows start from the five of init() with one of them fixed. A dropped current row gives way
// to the last one left: from row 4, a count of 3 leads to row 2.
void StringGridTest::rowCountRules_data()
{
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("newCount");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("fixedRows");
    QTest::addColumn<int>("row");

    QTest::newRow("growing keeps the current row") << 2 << 9 << 9 << 1 << 2;
    // Three rows are rows 0 to 2, so the current row 2 just survives.
    QTest::newRow("shrinking past the current row") << 2 << 3 << 3 << 1 << 2;
    QTest::newRow("current row dropped: last row") << 4 << 3 << 3 << 1 << 2;
    // A count that leaves no row besides the fixed one turns that row into an ordinary cell, so
    // the current cell can be in row 0.
    QTest::newRow("down to the fixed rows: they drop") << 3 << 1 << 1 << 0 << 0;
    QTest::newRow("zero becomes one") << 1 << 0 << 1 << 0 << 0;
    QTest::newRow("negative becomes one") << 1 << -5 << 1 << 0 << 0;
    QTest::newRow("two keeps the title row") << 4 << 2 << 2 << 1 << 1;
}

void StringGridTest::rowCountRules()
{
    QFETCH(int, currentRow);
    QFETCH(int, newCount);
    QFETCH(int, rows);
    QFETCH(int, fixedRows);
    QFETCH(int, row);

    m_grid->setCurrentCell(1, currentRow);
    m_grid->setRowCount(newCount);
    QCOMPARE(m_grid->rowCount(), rows);
    QCOMPARE(m_grid->fixedRows(), fixedRows);
    QCOMPARE(current(), QPoint(1, row));
    QCOMPARE(m_grid->editor()->text(), m_grid->cell(1, row));
    // The model counts only rows that are not fixed: 3 rows with 1 fixed make 2, and 1 row with
    // none fixed makes 1.
    QCOMPARE(m_grid->model()->rowCount(), rows - fixedRows);
    QCOMPARE(m_notices.size(), 0);
}

void StringGridTest::droppedRowsKeepTheirTexts()
{
    // Rows 2 to 4 go out of the grid here, yet reading row 3 and writing row 4 must still work on
    // the kept texts.
    m_grid->setRowCount(2);
    m_grid->setCell(1, 4, QStringLiteral("later"));
    QCOMPARE(m_grid->cell(1, 3), QStringLiteral("-4"));
    m_grid->setRowCount(5);
    QCOMPARE(m_grid->model()->index(2, 0).data().toString(), QStringLiteral("-4"));
    QCOMPARE(m_grid->model()->index(3, 0).data().toString(), QStringLiteral("later"));
    // The vertical header's section 3 is grid row 4, and its text is the one in the fixed column.
    QCOMPARE(m_grid->model()->headerData(3, Qt::Vertical).toString(), QStringLiteral("Grey"));
}

void StringGridTest::settingFixedColsGoesToTheFirstCell()
{
    // Enough rows that going to row 55 must scroll, so the return to scroll value 0 below proves
    // something.
    m_grid->setRowCount(60);
    m_grid->setCurrentCell(1, 55);
    QVERIFY(m_grid->verticalScrollBar()->value() > 0);

    m_grid->setFixedCols(0);
    QCOMPARE(m_grid->fixedCols(), 0);
    QCOMPARE(current(), QPoint(0, 1));
    QCOMPARE(m_grid->verticalScrollBar()->value(), 0);
    QCOMPARE(m_grid->editor()->selectedText(), QStringLiteral("Red"));

    m_grid->setCurrentCell(0, 40);
    m_grid->setFixedCols(0); // no change, no move
    QCOMPARE(current(), QPoint(0, 40));

    m_grid->setFixedCols(1);
    QCOMPARE(current(), QPoint(1, 1));
    QCOMPARE(m_grid->verticalScrollBar()->value(), 0);

    // Without a fixed row the first non-fixed cell is in row 0.
    m_grid->setRowCount(1);
    m_grid->setRowCount(3);
    m_grid->setCurrentCell(1, 2);
    m_grid->setFixedCols(0);
    QCOMPARE(current(), QPoint(0, 0));
    QCOMPARE(m_notices.size(), 0);
}

void StringGridTest::fixedCellsNeverBecomeCurrent()
{
    m_grid->setCurrentCell(1, 2);
    QHeaderView* top = m_grid->horizontalHeader();
    QHeaderView* left = m_grid->verticalHeader();
    // Header sections count without the fixed cells, so section 0 is grid column 1, and section 2
    // of the left header is grid row 3, a row other than the current one. The 5 pixels put each
    // click inside its section.
    QTest::mouseClick(top->viewport(), Qt::LeftButton, {},
                      QPoint(top->sectionViewportPosition(0) + 5, top->height() / 2));
    QTest::mouseClick(left->viewport(), Qt::LeftButton, {},
                      QPoint(left->width() / 2, left->sectionViewportPosition(2) + 5));
    // The corner button of a table view has no name to look up, so it is found by type, among the
    // grid's direct children only.
    auto* corner = m_grid->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(corner && corner->isVisible());
    QTest::mouseClick(corner, Qt::LeftButton);
    m_grid->setCurrentCell(0, 1); // code cannot either
    m_grid->setCurrentCell(1, 0);
    QCOMPARE(current(), QPoint(1, 2));

    QWidget* editor = editorWithFocus();
    QVERIFY(editor);
    // The first Up goes from row 2 to row 1. The other keys find only fixed cells or the cell they
    // are already in, so they neither move nor notify.
    Press(editor, {"<Up>", "<Up>", "<Up>", "<Left>", "<Ctrl+Home>"});
    QCOMPARE(current(), QPoint(1, 1));
    QCOMPARE(m_notices.size(), 1); // the one move from row 2 to row 1
}

void StringGridTest::fixedCellsAreTheHeaders()
{
    QAbstractItemModel* model = m_grid->model();
    QCOMPARE(model->columnCount(), 1);
    QCOMPARE(model->rowCount(), 4);
    // Section 0 is the first column that is not fixed, grid column 1, so its title is "Weight". In
    // the same way section 1 of the vertical header is grid row 2, "Blue".
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Weight"));
    QCOMPARE(model->headerData(1, Qt::Vertical).toString(), QStringLiteral("Blue"));
    QVERIFY(m_grid->horizontalHeader()->isVisible());
    QVERIFY(m_grid->verticalHeader()->isVisible());
    // Each size comes out one pixel larger than the one set in init(): 98 gives 99, 56 gives 57
    // and 18 gives 19.
    QCOMPARE(m_grid->verticalHeader()->width(), 99);
    QCOMPARE(m_grid->horizontalHeader()->height(), 19);
    QCOMPARE(m_grid->columnWidth(0), 57);
    QCOMPARE(m_grid->rowHeight(0), 19);

    m_grid->setFixedCols(0);
    // Without a fixed column there is nothing for the left header to show, and the names move into
    // the model as its column 0.
    QVERIFY(!m_grid->verticalHeader()->isVisible());
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Red"));
    QCOMPARE(m_grid->columnWidth(0), 99);
    QCOMPARE(m_grid->columnWidth(1), 57);

    m_grid->setRowCount(1);
    QVERIFY(!m_grid->horizontalHeader()->isVisible());
    // The title row is no longer fixed, so its texts are ordinary cells and "Weight" is found in
    // model row 0.
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("Weight"));
}

QTEST_MAIN(StringGridTest)
#include "tst_string_grid.moc"
