// The count field, its up-down arrows, the Generate button and the report box, driven through
// the real window: keys go to whatever widget has the focus, clicks to the real controls.

#include "app/Dialogs.h"
#include "catalogue/ListFolder.h"
#include "generation/Random.h"
#include "generation/Report.h"
#include "support/FakeDialogs.h"
#include "support/MainWindowProbe.h"
#include "support/TestFiles.h"
#include "widgets/ProgressDialog.h"
#include "widgets/ReportView.h"
#include "widgets/UpDown.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

using namespace vialwright;
using namespace testfiles;

namespace {

// Each window is given this seed, and the tests seed their own RandomState with it, so the
// window's draws can be replayed outside the window and compared line by line.
constexpr quint32 Seed = 20240229;

// The list folders the tests use. Missing files mean the built-in lists.
enum class Lists
{
    BuiltIn,
    AllEmpty,
    NoTypes,
    Short,
    LongColor,
    MebibyteColor,
    // Entries with a no-break space (0xA0) and a line feed (a bar in the file) inside.
    Unusual
};

// A colour of exactly 1 MiB in words, so that the box can wrap it as it would real text.
QByteArray MebibyteColor()
{
    // "crimson " is 8 bytes, and 8 x 131072 = 1,048,576. The last space becomes an x, which keeps
    // the length and leaves no space at the end of the entry.
    QByteArray color = QByteArray("crimson ").repeated(131072);
    color.back() = 'x';
    return color;
}

// Writes only the files a case needs. Returns false as soon as a write fails, so a test cannot go
// on with half a folder.
bool PrepareFolder(const QString& folder, Lists lists)
{
    const auto write = [&](int list, const QByteArray& bytes) {
        return WriteAll(folder + u'/' + QLatin1String(ListFileNames[list]), bytes);
    };
    switch (lists) {
    case Lists::BuiltIn:
        return true;
    case Lists::AllEmpty:
        for (int list = 0; list < ListCount; ++list) {
            // A file of no bytes is not the same as no file: it has to be written for the list to
            // be empty, since a missing one would bring the built-in list back.
            if (!write(list, {}))
                return false;
        }
        return true;
    case Lists::NoTypes:
        return write(TypeList, TypesFile({}, {}));
    case Lists::Short:
    case Lists::LongColor:
    case Lists::MebibyteColor: {
        // Only the colour differs between these three cases. The other lists hold one entry each,
        // and the two type names are equally long, so the length of a line depends on its colour
        // and its number alone. The character counts in longEntriesReachTheBoxLimitInSmallPieces
        // rely on this.
        const QByteArray colors = lists == Lists::Short       ? ListEntry("red") + ListEntry("blue")
                                  : lists == Lists::LongColor ? ListEntry(QByteArray(240, 'r'))
                                                              : ListEntry(MebibyteColor());
        return write(ColorList, colors) && write(OdorList, ListEntry("sweet")) &&
               write(AppearanceList, ListEntry("bubbling")) &&
               write(TranslucencyList, ListEntry("cloudy")) &&
               write(TypeList, TypesFile({"Heal", "Mend"}, {3, 1}));
    }
    case Lists::Unusual:
        // A hex escape takes in every hex digit that follows it, so the letter after \xA0 must not
        // be one of a to f. "\xA0red" works because r is not a hex digit; "\xA0dark" would need
        // the string split in two.
        return write(ColorList, ListEntry("deep\xA0red") + ListEntry("pale|blue")) &&
               write(OdorList, ListEntry("sweet\xA0\xA0sour")) &&
               write(AppearanceList, ListEntry("a|b|c")) &&
               write(TranslucencyList, ListEntry("clear")) &&
               write(TypeList, TypesFile({"Heal\xA0pure", "Mend|Well"}, {3, 1}));
    }
    return false;
}

// The report the generation library makes from the same folder and seed, continuing state.
QStringList LibraryLines(const QString& folder, RandomState& state, qint32 count)
{
    // The state is the caller's and moves on with each call, so a second call gives the second
    // report. Splitting keeps empty parts: a report that ends in a line break yields a last, empty
    // string, which matches the box's open paragraph in BoxLines.
    Catalogue catalogue;
    (void)ListFolder(folder).LoadCatalogue(catalogue);
    return QString::fromUtf8(ComposeReport(catalogue, state, count)).split(u'\n');
}

// The box's paragraphs, as stored: one per line, and the open one after the last line break.
QStringList BoxLines(const ReportView& box)
{
    QStringList lines;
    for (qint64 p = 0; p < box.document().paragraphCount(); ++p)
        lines.append(box.document().paragraphText(p));
    return lines;
}

// There are 72 points to an inch, so at 96 dots per inch the stops lie at about 26.7, 133.3 and
// 1066.7 pixels.
QList<qreal> ReportTabsInPixels(const ReportView& box)
{
    const qreal perPoint = box.logicalDpiX() / 72.0;
    return {20 * perPoint, 100 * perPoint, 800 * perPoint};
}

// The report's three stops, in points, as the box holds them.
bool HasReportTabs(const ReportView& box)
{
    // The sizes are compared first because the loop indexes both lists. A box without stops gives
    // false, which is what a refused run is checked for. The small tolerance allows for rounding
    // in the stored numbers.
    const QList<qreal> points = box.tabStopsInPoints();
    const QList<qreal> expected = {20, 100, 800};
    if (points.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (qAbs(points[i] - expected[i]) > 1e-6)
            return false;
    }
    return true;
}

// One window on a folder of its own, shown and activated, so its lists are loaded.
struct Window
{
    // The order of the members matters: they are destroyed from the last to the first, so the
    // window goes while the dialogs it points to and its folder still exist.
    QTemporaryDir dir;
    FakeDialogs dialogs;
    std::unique_ptr<MainWindow> mainWindow;

    // Must succeed before setCount or pressGenerate is called, as mainWindow is null until then.
    // The files are written before the window is made. False means that the folder, a file or the
    // activation failed, so callers wrap it in QVERIFY.
    bool open(Lists lists = Lists::BuiltIn)
    {
        if (!dir.isValid() || !PrepareFolder(dir.path(), lists))
            return false;
        mainWindow = std::make_unique<MainWindow>(WindowOptions{dir.path(), Seed, &dialogs});
        mainWindow->show();
        mainWindow->activateWindow();
        return QTest::qWaitForWindowActive(mainWindow.get());
    }

    // Sets the whole text in one step, so the shorter numbers that typing passes through never
    // arise. It also takes counts far above the arrows' 500, such as 9000 or 100000.
    void setCount(qint32 count) { Parts(*mainWindow).countField->setText(QString::number(count)); }
    void pressGenerate() { QTest::mouseClick(Parts(*mainWindow).generateButton, Qt::LeftButton); }
};

} // namespace

// Lets a QVariant hold the enum, which addColumn and QFETCH need. The macro specializes a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Lists)

class GenerateTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the _data ending first to fill the rows, then runs the slot of
    // the same name once for each row.
    void countField_data();
    void countField();
    void arrowsStepAndKeepTheFocusInTheField();
    void heldArrowRepeatsSingleSteps();
    void generateMatchesTheLibrary_data();
    void generateMatchesTheLibrary();
    void tabStopsCoverTheWholeReport();
    void cancelKeepsThePartialReport();
    void boxLimitRaisesTheInsertionError_data();
    void boxLimitRaisesTheInsertionError();
    void longEntriesReachTheBoxLimitInSmallPieces();
    void progressBoxWaitsBeforeShowing();
    void progressBoxShowsLateAndCancels();
    void reportBoxPassesTabOnAndKeepsItsFont();
    void copyOfTheReportIsTheReport();
};

// Each row gives the text, the stored count, the arrows' position and the messages separately,
// because they can differ. In these rows only a step moves the position: typing 750 stores 750 and
// leaves the arrows at 10.
void GenerateTest::countField_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("count");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("errors");

    // The message quotes the text as it stood at the refused edit. A row therefore lists one
    // message for each key that left an unreadable text, in the order typed.
    const auto notValid = [](const char* text) {
        return QStringList{QStringLiteral("'%1' is not a valid integer value.").arg(text)};
    };

    // Actions: "type:T" types T; "up", "down", "end", "backspace" press keys; "clickUp" and
    // "clickDown" click the arrows. The field starts focused by Tab, its text selected.
    QTest::newRow("start") << QStringList{} << "10" << 10 << 10 << QStringList{};
    QTest::newRow("up key from 10") << QStringList{"up"} << "11" << 11 << 11 << QStringList{};
    QTest::newRow("down key from 10") << QStringList{"down"} << "9" << 9 << 9 << QStringList{};
    // The arrows do not wrap, so a step past either end leaves the number as it is: 500 does not
    // become 1, nor 1 become 500.
    QTest::newRow("up at 500") << QStringList{"type:500", "up"} << "500" << 500 << 500
                               << QStringList{};
    QTest::newRow("down at 1") << QStringList{"type:1", "down"} << "1" << 1 << 1 << QStringList{};
    QTest::newRow("arrow up at 500")
        << QStringList{"type:500", "clickUp"} << "500" << 500 << 500 << QStringList{};
    QTest::newRow("750 kept, arrows untouched")
        << QStringList{"type:750"} << "750" << 750 << 10 << QStringList{};
    // The number is brought into the arrows' range before the step: 750 becomes 500, and one down
    // from there is 499, not 749.
    QTest::newRow("step from 750 comes into range")
        << QStringList{"type:750", "down"} << "499" << 499 << 499 << QStringList{};
    QTest::newRow("zero") << QStringList{"type:0"} << "0" << 0 << 10 << QStringList{};
    // The first key leaves a lone "-", which is refused with a message. The second makes "-3",
    // which is a valid number, so only one message is expected.
    QTest::newRow("minus three") << QStringList{"type:-3"} << "-3" << -3 << 10 << notValid("-");
    QTest::newRow("007") << QStringList{"type:007"} << "007" << 7 << 10 << QStringList{};
    // Typing keeps the leading zeros, but a step writes the number anew: 007 is read as 7 and
    // becomes "8".
    QTest::newRow("step from 007")
        << QStringList{"type:007", "up"} << "8" << 8 << 8 << QStringList{};
    // The letter never reaches the text, and there is no message for it. The space, plus and point
    // rows below expect the same.
    QTest::newRow("12a") << QStringList{"type:12a"} << "12" << 12 << 10 << QStringList{};
    QTest::newRow("space") << QStringList{"end", "type: "} << "10" << 10 << 10 << QStringList{};
    QTest::newRow("plus") << QStringList{"end", "type:+"} << "10" << 10 << 10 << QStringList{};
    QTest::newRow("decimal point")
        << QStringList{"end", "type:."} << "10" << 10 << 10 << QStringList{};
    // The whole text is selected, so one backspace would empty the field. The field does not let
    // that happen and keeps "10".
    QTest::newRow("delete everything")
        << QStringList{"backspace"} << "10" << 10 << 10 << QStringList{};
    // The first backspace turns "42" into "4" and stores 4. The second would leave nothing, so it
    // has no effect.
    QTest::newRow("delete after typing") << QStringList{"type:42", "end", "backspace", "backspace"}
                                         << "4" << 4 << 10 << QStringList{};
    // A refused text stays in the field, while the stored count keeps its last valid value, here
    // 10.
    QTest::newRow("lone minus") << QStringList{"type:-"} << "-" << 10 << 10 << notValid("-");
    QTest::newRow("lone minus then 5")
        << QStringList{"type:-", "type:5"} << "-5" << -5 << 10 << notValid("-");
    QTest::newRow("minus after the first place")
        << QStringList{"end", "type:-"} << "10-" << 10 << 10 << notValid("10-");
    QTest::newRow("two minus signs")
        << QStringList{"type:--"} << "--" << 10 << 10 << (notValid("-") + notValid("--"));
    // "-" gives no number to step from, so the arrows' own position of 10 is used and the step
    // makes 11.
    QTest::newRow("step after a refused text starts from the arrows")
        << QStringList{"type:-", "up"} << "11" << 11 << 11 << notValid("-");
    QTest::newRow("2147483647") << QStringList{"type:2147483647"} << "2147483647" << 2147483647
                                << 10 << QStringList{};
    // The count follows each key. 214748364 is still valid; the last 8 takes the number one past
    // the largest 32-bit value, so the count stays at the nine digits while the text shows all
    // ten.
    QTest::newRow("2147483648") << QStringList{"type:2147483648"} << "2147483648" << 214748364 << 10
                                << notValid("2147483648");
    // Nine nines still fit in 32 bits; ten and eleven do not, hence two messages. The step then
    // lands just below the arrows' top, as it does from 750.
    QTest::newRow("step from a far-out number")
        << QStringList{"type:99999999999", "down"} << "499" << 499 << 499
        << (notValid("9999999999") + notValid("99999999999"));
    // The lowest 32-bit value is accepted once complete. It is written as a subtraction because
    // 2147483648 does not fit an int, so negating it would not give an int constant.
    QTest::newRow("-2147483648") << QStringList{"type:-2147483648"} << "-2147483648"
                                 << qint32(-2147483647 - 1) << 10 << notValid("-");
}

void GenerateTest::countField()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, text);
    QFETCH(qint32, count);
    QFETCH(int, position);
    QFETCH(QStringList, errors);

    Window w;
    QVERIFY(w.open());
    QLineEdit* field = Parts(*w.mainWindow).countField;
    // A line edit selects all its text when the focus comes by Tab. The first typed key therefore
    // replaces the "10" instead of adding to it.
    field->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->selectedText(), QStringLiteral("10"));

    for (const QString& action : actions) {
        if (action.startsWith(u"click")) {
            UpDown* arrows = Parts(*w.mainWindow).countStepper;
            QTest::mouseClick(action == u"clickUp" ? arrows->upArrow() : arrows->downArrow(),
                              Qt::LeftButton);
            continue;
        }
        QWidget* focused = QApplication::focusWidget();
        // Keys go to whatever has the focus, so this ends the row if an earlier action moved the
        // focus away, before keys land in another control.
        QCOMPARE(focused, field);
        if (action.startsWith(u"type:"))
            QTest::keyClicks(focused, action.mid(5));
        else if (action == u"up")
            QTest::keyClick(focused, Qt::Key_Up);
        else if (action == u"down")
            QTest::keyClick(focused, Qt::Key_Down);
        else if (action == u"end")
            QTest::keyClick(focused, Qt::Key_End);
        else if (action == u"backspace")
            QTest::keyClick(focused, Qt::Key_Backspace);
        else
            QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
    }

    QCOMPARE(field->text(), text);
    QCOMPARE(Parts(*w.mainWindow).catalogue().GenerateCount, count);
    QCOMPARE(Parts(*w.mainWindow).countStepper->position(), position);
    QCOMPARE(w.dialogs.errors, errors);

    // Generation takes the stored count, never the field's text, and replaces the whole box.
    if (count <= 1000) {
        // Two old lines are put in first, so that a count of 0 or -3 has to empty the box and
        // cannot pass by leaving it untouched. The bound on the count skips the rows that would
        // ask for hundreds of millions of lines.
        Parts(*w.mainWindow).reportBox->setPlainText(QStringLiteral("an old report\nof two lines"));
        w.pressGenerate();
        QCOMPARE(Parts(*w.mainWindow).reportBox->lineCount(), qMax(count, 0));
        // Generating with a refused text such as "-" still in the field adds no second message, as
        // the stored count is what is used.
        QCOMPARE(w.dialogs.errors, errors);
    }
}

void GenerateTest::arrowsStepAndKeepTheFocusInTheField()
{
    Window w;
    QVERIFY(w.open());
    QLineEdit* field = Parts(*w.mainWindow).countField;
    UpDown* arrows = Parts(*w.mainWindow).countStepper;

    QCOMPARE(arrows->associate(), field);
    QCOMPARE(arrows->min(), 1);
    QCOMPARE(arrows->max(), 500);
    QVERIFY(!arrows->wrap());
    // Against the field's right edge, as tall as the field.
    QCOMPARE(arrows->geometry().left(), field->geometry().right() + 1);
    QCOMPARE(arrows->geometry().top(), field->geometry().top());
    QCOMPARE(arrows->height(), field->height());
    QVERIFY(arrows->upArrow()->geometry().bottom() < arrows->downArrow()->geometry().top());

    field->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::mouseClick(arrows->upArrow(), Qt::LeftButton);
    QCOMPARE(field->text(), QStringLiteral("11"));
    QCOMPARE(Parts(*w.mainWindow).catalogue().GenerateCount, 11);
    // Two steps down from 11 pass the starting value and reach 9.
    QTest::mouseClick(arrows->downArrow(), Qt::LeftButton);
    QTest::mouseClick(arrows->downArrow(), Qt::LeftButton);
    QCOMPARE(field->text(), QStringLiteral("9"));
    QCOMPARE(Parts(*w.mainWindow).catalogue().GenerateCount, 9);
    QCOMPARE(QApplication::focusWidget(), field);
    QVERIFY(w.dialogs.errors.isEmpty());
}

void GenerateTest::heldArrowRepeatsSingleSteps()
{
    Window w;
    QVERIFY(w.open());
    QLineEdit* field = Parts(*w.mainWindow).countField;
    // The spy must exist before the press, or the first change to 11 would be missed and each
    // number below would be off by one.
    QSignalSpy changes(field, &QLineEdit::textChanged);

    QTest::mousePress(Parts(*w.mainWindow).countStepper->upArrow(), Qt::LeftButton);
    // The button is still down here. Waiting runs the event loop, which lets the arrow repeat.
    // More than four changes may arrive before the release, so the checks below use the number
    // recorded.
    QTRY_VERIFY(changes.size() >= 4);
    QTest::mouseRelease(Parts(*w.mainWindow).countStepper->upArrow(), Qt::LeftButton);

    // The changes must read 11, 12, 13, 14 and so on: a repeat that jumped by more than one would
    // break the run.
    for (qsizetype i = 0; i < changes.size(); ++i)
        QCOMPARE(changes.at(i).at(0).toString(), QString::number(11 + i));
    QCOMPARE(Parts(*w.mainWindow).catalogue().GenerateCount, 10 + qint32(changes.size()));
}

void GenerateTest::generateMatchesTheLibrary_data()
{
    QTest::addColumn<Lists>("lists");
    QTest::addColumn<qint32>("count");

    QTest::newRow("built-in lists, 0 potions") << Lists::BuiltIn << 0;
    QTest::newRow("built-in lists, 1 potion") << Lists::BuiltIn << 1;
    QTest::newRow("built-in lists, 10 potions") << Lists::BuiltIn << 10;
    QTest::newRow("all lists empty") << Lists::AllEmpty << 10;
    QTest::newRow("no potion types") << Lists::NoTypes << 10;
}

void GenerateTest::generateMatchesTheLibrary()
{
    QFETCH(Lists, lists);
    QFETCH(qint32, count);

    Window w;
    QVERIFY(w.open(lists));
    w.setCount(count);
    RandomState state;
    SeedRandom(state, Seed);
    ReportView* box = Parts(*w.mainWindow).reportBox;

    // Twice: the second report replaces the first and goes on from where its draws ended.
    for (int run = 0; run < 2; ++run) {
        w.pressGenerate();
        // Called exactly once per run, because each call advances the state. The state lives
        // outside the loop, so it stays in step with the window's own draws.
        const QStringList expected = LibraryLines(w.dir.path(), state, count);
        QCOMPARE(BoxLines(*box), expected);
        // The line count leaves out the open paragraph after the last line break, so it is one
        // less than the number of strings in BoxLines.
        QCOMPARE(box->lineCount(), count);
        QCOMPARE(box->caretPosition(), 0);
        QVERIFY(!box->hasSelection());
        QCOMPARE(box->verticalScrollBar()->value(), 0);
        QVERIFY(HasReportTabs(*box));
    }
    if (lists == Lists::AllEmpty && count > 0)
        QCOMPARE(BoxLines(*box).first(),
                 QStringLiteral("1\t: \t-colored,  odor/taste, ,  appearance."));
    QVERIFY(w.dialogs.errors.isEmpty());
    // Runs this short never ask for a progress box; cancelKeepsThePartialReport covers a run that
    // does.
    QVERIFY(w.dialogs.progressTotals.isEmpty());
}

void GenerateTest::tabStopsCoverTheWholeReport()
{
    // Long enough to pass two million characters, where a selection-based layout would stop.
    Window w;
    QVERIFY(w.open(Lists::LongColor));
    w.setCount(9000);
    w.pressGenerate();
    ReportView* box = Parts(*w.mainWindow).reportBox;
    QCOMPARE(box->lineCount(), 9000);
    // The 240-letter colour alone gives 9000 x 240 = 2,160,000 characters, so the length holds
    // whichever types are drawn.
    QVERIFY(box->characterCount() > 2'000'000);

    const QList<qreal> stops = ReportTabsInPixels(*box);
    // Paragraphs are counted from 0 and potions from 1, so paragraph 8999 holds potion 9000.
    QVERIFY(box->document().paragraphText(8999).startsWith(u"9000\t"));
    for (const qint64 paragraph : {qint64(0), qint64(8999)}) {
        const QTextLayout* layout = box->paragraphLayout(paragraph);
        const QString text = box->document().paragraphText(paragraph);
        const QList<QTextOption::Tab> tabs = layout->textOption().tabs();
        QCOMPARE(tabs.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tabs[i].position, stops[i]);
        // The text after the first tab starts at the first stop past the number, counted from
        // the left edge of the text.
        const QTextLine line = layout->lineAt(0);
        const qsizetype tab = text.indexOf(u'\t');
        // cursorToX includes the line's own offset, which is taken off because the stops are
        // measured from the text's left edge.
        const qreal numberEnd = line.cursorToX(int(tab)) - line.x();
        const qreal afterTab = line.cursorToX(int(tab + 1)) - line.x();
        // "1" ends well before the first stop, at 20 points. "9000" may end past it, depending on
        // the font in use, and its tab then runs to the second stop. The stop is therefore chosen
        // from the measured width.
        const qreal expected = numberEnd < stops[0] ? stops[0] : stops[1];
        QVERIFY2(qAbs(afterTab - expected) < 1.0,
                 qPrintable(QStringLiteral("text after the tab at %1, stop at %2")
                                .arg(afterTab)
                                .arg(expected)));
    }
}

void GenerateTest::cancelKeepsThePartialReport()
{
    Window w;
    QVERIFY(w.open(Lists::Short));
    w.dialogs.cancelAfterChecks = 2;
    w.setCount(100000);
    w.pressGenerate();

    QCOMPARE(w.dialogs.progressTotals, QList<qint64>{100000});
    QCOMPARE(w.dialogs.cancelChecks, 2);
    QVERIFY(!w.dialogs.progressValues.isEmpty());
    // The last progress value doubles as the number of lines expected in the box. It must lie
    // strictly between 0 and the total, which shows that the run was stopped part way and not
    // before its first line.
    const qint64 kept = w.dialogs.progressValues.last();
    QVERIFY(kept > 0 && kept < 100000);

    ReportView* box = Parts(*w.mainWindow).reportBox;
    QCOMPARE(box->lineCount(), kept);
    RandomState state;
    SeedRandom(state, Seed);
    // A fresh state with the same seed, asked for just the kept lines, must give the same text:
    // cancelling cuts the report short but changes nothing before the cut.
    QCOMPARE(BoxLines(*box), LibraryLines(w.dir.path(), state, qint32(kept)));
    QVERIFY(HasReportTabs(*box));
    QCOMPARE(box->caretPosition(), 0);
    QVERIFY(!box->hasSelection());
    QVERIFY(w.dialogs.errors.isEmpty());
}

void GenerateTest::boxLimitRaisesTheInsertionError_data()
{
    QTest::addColumn<bool>("byLines");
    QTest::addColumn<qint32>("count");
    QTest::addColumn<int>("linesThatFit");
    QTest::addColumn<int>("slack");

    // The limit is set to what linesThatFit lines take, plus slack characters.
    QTest::newRow("characters, line 4 would pass") << false << 10 << 3 << 5;
    // The limit is 5 characters, less than any line takes, so the box must stay empty.
    QTest::newRow("characters, the first line would pass") << false << 10 << 0 << 5;
    // Reaching a limit is no error; only a line that would pass it is refused.
    QTest::newRow("characters, exactly full") << false << 10 << 10 << 0;
    QTest::newRow("lines, line 4 would pass") << true << 10 << 3 << 0;
    QTest::newRow("lines, exactly full") << true << 10 << 10 << 0;
    // The refusal comes after 9000 lines, so the lines of the earlier pieces must count towards
    // the limit as well.
    QTest::newRow("lines, in a later piece of a long run") << true << 10000 << 9000 << 0;
}

void GenerateTest::boxLimitRaisesTheInsertionError()
{
    QFETCH(bool, byLines);
    QFETCH(qint32, count);
    QFETCH(int, linesThatFit);
    QFETCH(int, slack);

    Window w;
    QVERIFY(w.open(Lists::Short));
    w.setCount(count);
    RandomState state;
    SeedRandom(state, Seed);
    const QStringList expected = LibraryLines(w.dir.path(), state, count);
    // Taking the first lines also drops the empty string after the last line break. The line below
    // adds that break back, except when no line is kept, where it would leave one character too
    // many.
    const QStringList kept = expected.first(linesThatFit);
    const QString keptText = kept.isEmpty() ? QString() : kept.join(u'\n') + u'\n';

    ReportView* box = Parts(*w.mainWindow).reportBox;
    if (byLines)
        box->setLineLimit(linesThatFit);
    else
        box->setCharacterLimit(keptText.size() + slack);
    w.pressGenerate();

    const bool full = linesThatFit == count;
    QCOMPARE(w.dialogs.errors,
             full ? QStringList{} : QStringList{QStringLiteral("RichEdit line insertion error.")});
    QCOMPARE(box->lineCount(), linesThatFit);
    // The box holds whole lines only: the refused line leaves no fragment, even where the slack
    // had room for five of its characters.
    QCOMPARE(box->toPlainText(), keptText);
    // A run the box refused gets no tab layout.
    QCOMPARE(HasReportTabs(*box), full);
    if (!full)
        QVERIFY(box->tabStopsInPoints().isEmpty());
}

void GenerateTest::longEntriesReachTheBoxLimitInSmallPieces()
{
    // Lines of a 1 MiB colour: 1,048,642 characters for potions 1 to 9 and one more from 10 on,
    // so 95 lines fit in 100,000,000 characters and the 96th is refused. Pieces of a few
    // megabytes get there; a piece of a thousand such lines would hold a gigabyte, twice over
    // once decoded.
    const auto peakKb = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return qint64(-1);
        for (const QByteArray& line : status.readAll().split('\n')) {
            // VmHWM is the highest resident memory of the process so far. From "VmHWM:   123456
            // kB" the label is cut off, the rest trimmed, and 123456 is taken as kilobytes.
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
        return qint64(-1);
    };
    Window w;
    QVERIFY(w.open(Lists::MebibyteColor));
    ReportView* box = Parts(*w.mainWindow).reportBox;
    QCOMPARE(box->characterLimit(), qint64(100'000'000));
    w.setCount(3000);
    // Where the peak cannot be reset (a container may forbid it), the run is still checked,
    // only not its memory.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // On Linux, writing 5 here brings the peak back down to the present use. Otherwise the peak of
    // an earlier test in the same process could hide the rise of this one.
    const bool peakReset = clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
    clearRefs.close();
    // Read after the window is open and its lists are loaded, so that only the generation counts.
    const qint64 before = peakKb();
    w.pressGenerate();
    const qint64 rise = peakKb() - before;

    QCOMPARE(w.dialogs.errors, QStringList{QStringLiteral("RichEdit line insertion error.")});
    QCOMPARE(box->lineCount(), 95);
    // 9,437,778 + 90,183,298 = 99,621,076 characters, which leaves 378,924 free, too few for
    // another line of over a million.
    QCOMPARE(box->characterCount(), 9 * qint64(1'048'642) + 86 * qint64(1'048'643));
    RandomState state;
    SeedRandom(state, Seed);
    // Only the first line is compared in full, to avoid composing a second report of some hundred
    // million characters. The later lines are checked by their number and the total.
    const QString first = LibraryLines(w.dir.path(), state, 1).first();
    QCOMPARE(box->document().paragraphText(0), first);
    QVERIFY(box->document().paragraphText(94).startsWith(u"95\t: "));
    // Index 95 is the open paragraph after the 95th line; text in it would be a piece of the
    // refused line.
    QVERIFY(box->document().paragraphText(95).isEmpty());
    if (!peakReset || before < 0)
        QSKIP("The peak memory of this process cannot be reset or read here");
    // A guard against exhausting memory, not a measure of it: the box's own text is some
    // 200 MB, the bound is 1.5 GB, and pieces of a thousand such lines rose by 3.6 GB.
    QVERIFY2(rise < 1'500'000, qPrintable(QStringLiteral("peak rose by %1 kB").arg(rise)));
}

void GenerateTest::progressBoxWaitsBeforeShowing()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QElapsedTimer sinceStart;
    sinceStart.start();
    const std::unique_ptr<Progress> progress = MakeProgressDialog(&window, 1000);

    // A run shorter than half a second never sees the box, and is not interrupted. A machine
    // too busy to get here well within that time cannot tell.
    progress->setValue(10);
    const bool cancelled = progress->cancelled();
    // The clock started before the progress object was made and is read after both calls, so the
    // time covers all of them. Half the delay leaves room for a slow machine.
    if (sinceStart.elapsed() >= 250)
        QSKIP("The run took too long here to tell whether the box waits");
    // The box must not be there even as a hidden child, since findChild finds hidden children too.
    QVERIFY(!window.findChild<QProgressDialog*>());
    QVERIFY(!cancelled);
}

void GenerateTest::progressBoxShowsLateAndCancels()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const std::unique_ptr<Progress> progress = MakeProgressDialog(&window, 1000);

    // Waits 100 ms beyond the delay, so that the next setValue is certain to come late enough for
    // the box to show.
    QTest::qWait(ProgressShowAfterMs + 100);
    progress->setValue(20);
    auto* box = window.findChild<QProgressDialog*>();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY(box->isModal());
    QCOMPARE(box->value(), 20);
    QVERIFY(!progress->cancelled());

    auto* cancel = box->findChild<QPushButton*>();
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(progress->cancelled());
    // Asked twice on purpose: reading the answer must not clear it.
    QVERIFY(progress->cancelled());
}

void GenerateTest::reportBoxPassesTabOnAndKeepsItsFont()
{
    Window w;
    QVERIFY(w.open());
    ReportView* box = Parts(*w.mainWindow).reportBox;
    // This is the family that was asked for. It holds even where the system draws the text with a
    // substitute font.
    QCOMPARE(box->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(box->font().pointSize(), 10);
    QVERIFY(!box->isReadOnly());
    // Lines wrap at the box's width, less the text's margins.
    QCOMPARE(box->paragraphLayout(0)->lineAt(0).width(), box->viewport()->width() - 8.0);

    box->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != box);
    // Had the box taken Tab as text, a tab character would follow the "ab".
    QCOMPARE(box->toPlainText(), QStringLiteral("ab"));
}

void GenerateTest::copyOfTheReportIsTheReport()
{
    Window w;
    QVERIFY(w.open(Lists::Unusual));
    w.setCount(50);
    w.pressGenerate();
    RandomState state;
    SeedRandom(state, Seed);
    Catalogue catalogue;
    (void)ListFolder(w.dir.path()).LoadCatalogue(catalogue);
    const QString report = QString::fromUtf8(ComposeReport(catalogue, state, 50));
    // Makes sure the comparison means something. Qt's own text documents turn no-break spaces into
    // plain ones in their plain text, and a copy that did so would only be caught by a report that
    // has some.
    QVERIFY(report.contains(u'\u00A0'));

    // Without this, a text left on the clipboard earlier could pass for the copy.
    QApplication::clipboard()->clear();
    Parts(*w.mainWindow).reportBox->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), Parts(*w.mainWindow).reportBox);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    // The whole text is compared, so the line feeds inside entries and the last line break have to
    // survive the copy too.
    QCOMPARE(QApplication::clipboard()->text(), report);
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it,
// or its meta-object would be missing at link time.
QTEST_MAIN(GenerateTest)
#include "tst_main_window_generation.moc"
