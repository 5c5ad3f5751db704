// The report box read as a report: a screen reader's lines are the report's own lines however
// they wrap, its words are the words, and the caret keys move by the same lines and words.

#include "widgets/ReportBox.h"
#include "widgets/ReportBoxAccessible.h"
#include "widgets/ReportWords.h"

#include <QAccessible>
#include <QTest>

using namespace vialwright;

namespace {

using Spans = QList<std::pair<int, int>>;

// Two potions, the first long enough to wrap in a narrow box.
const QString Report = QStringLiteral(
    "1\t: Small Mending\tmoon-touched, troll's odor/taste, thick, murky appearance, flecked with "
    "gold and ivory.\n"
    "2\t: Deep Mending\tamber-colored, sweet odor/taste, clear appearance.\n");

// The report in a box read as a report, narrow enough to wrap its first potion.
[[nodiscard]] bool ShowReport(ReportBox& box)
{
    box.setReadAsReport(true);
    box.resize(160, 300);
    box.show();
    if (!QTest::qWaitForWindowExposed(&box))
        return false;
    box.appendLines(Report);
    return true;
}

} // namespace

class ReportBoxReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void wordsAreTheWords_data();
    void wordsAreTheWords();
    void aLineIsAPotionHoweverItWraps();
    void keysMoveByTheSameLinesAndWords();
};

void ReportBoxReadingTest::wordsAreTheWords_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Spans>("words");
    QTest::newRow("number, colon and tab between") << "12\t: Mending" << Spans{{0, 2}, {5, 12}};
    QTest::newRow("hyphen and apostrophe inside a word")
        << "moon-touched troll's" << Spans{{0, 12}, {13, 20}};
    QTest::newRow("hyphen at an end joins nothing") << "-colored, x-" << Spans{{1, 8}, {10, 11}};
    QTest::newRow("letters beyond Latin-1") << "żółty Ωmega" << Spans{{0, 5}, {6, 11}};
    QTest::newRow("no word at all") << "\t: , ." << Spans{};
}

void ReportBoxReadingTest::wordsAreTheWords()
{
    QFETCH(QString, line);
    QFETCH(Spans, words);
    QCOMPARE(ReportWords(line), words);
}

void ReportBoxReadingTest::aLineIsAPotionHoweverItWraps()
{
    ReportBox box;
    QVERIFY(ShowReport(box));
    ReportBoxAccessible reader(&box);
    const int second = int(Report.indexOf(u'\n')) + 1;
    int start = -1;
    int end = -1;
    // Anywhere in the first potion, wrapped over several screen lines, the line is all of it.
    for (const int offset : {0, 40, second - 2}) {
        QCOMPARE(reader.textAtOffset(offset, QAccessible::LineBoundary, &start, &end),
                 Report.left(second));
        QCOMPARE(std::pair(start, end), std::pair(0, second));
    }
    QCOMPARE(reader.textAfterOffset(3, QAccessible::LineBoundary, &start, &end),
             Report.mid(second));
    QCOMPARE(reader.textBeforeOffset(second + 3, QAccessible::LineBoundary, &start, &end),
             Report.left(second));
    // A word runs to the next one's start; "ivory" is read whole.
    const int ivory = int(Report.indexOf(QStringLiteral("ivory")));
    QCOMPARE(reader.textAtOffset(ivory + 2, QAccessible::WordBoundary, &start, &end),
             QStringLiteral("ivory.\n"));
    QCOMPARE(reader.textAtOffset(5, QAccessible::WordBoundary, &start, &end),
             QStringLiteral("Small "));
    QCOMPARE(reader.textAfterOffset(5, QAccessible::WordBoundary, &start, &end),
             QStringLiteral("Mending\t"));
}

void ReportBoxReadingTest::keysMoveByTheSameLinesAndWords()
{
    ReportBox box;
    QVERIFY(ShowReport(box));
    box.showStart();
    const int second = int(Report.indexOf(u'\n')) + 1;
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(box.textCursor().position(), second);
    QTest::keyClick(&box, Qt::Key_Up);
    QCOMPARE(box.textCursor().position(), 0);
    // Going on stops at each word's end, going back at each word's start.
    QTest::keyClick(&box, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(box.textCursor().position(), 1);
    QTest::keyClick(&box, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(box.textCursor().position(), 9);
    QTest::keyClick(&box, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box.textCursor().selectedText(), QStringLiteral(" Mending"));
    QTest::keyClick(&box, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(box.textCursor().position(), 10);
    // An Alt combination types nothing.
    const QString before = box.toPlainText();
    QTest::keyClick(&box, Qt::Key_X, Qt::AltModifier);
    QCOMPARE(box.toPlainText(), before);
}

QTEST_MAIN(ReportBoxReadingTest)
#include "tst_report_box_reading.moc"
