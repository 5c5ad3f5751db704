// The report view against the box it replaces: the same keys, mouse and copies on both, and the
// same text, caret, selection, screen reader answers and pixels after each sequence.

#include "widgets/Accessibility.h"
#include "widgets/Exceptions.h"
#include "widgets/ReportBox.h"
#include "widgets/ReportView.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <memory>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace vialwright;

namespace {

// The tab stops given to both boxes, in points. The last one, at 800, lies beyond the right edge
// of the 420-pixel window most tests use. longReportStaysResponsive reads the stops back from the
// new box and compares them with this list.
const QList<qreal> ReportStops = {20, 100, 800};

// Short lines with what a copy must keep, then lines long enough to wrap, then more than a
// page of lines.
QString ShortReport()
{
    return QStringLiteral("1\t: Heal\u00A0All\tred-colored, sweet odor/taste, fizzing\u2028still, "
                          "clear appearance.\n"
                          "2\t: |Mend|\tblue-colored, sour odor/taste, dull, "
                          "murky\u00A0\u00A0appearance.\n"
                          "10\t: \t-colored,  odor/taste, ,  appearance.\n");
}

// The three short lines followed by those numbered 4 to 120, so 120 paragraphs in all.
QString LongReport()
{
    QString text = ShortReport();
    for (int i = 4; i <= 120; ++i) {
        text += QString::number(i) + QStringLiteral("\t: Potion of Sight\t");
        text += i % 7 == 0
                    ? QStringLiteral("silver-colored, bitter odor/taste, "
                                     "Averyveryverylongwordthatcannotbreakanywhereatall"
                                     "inthisnarrowboxofreports, clear appearance.\n")
                    : QStringLiteral("green-colored, sweet odor/taste, opaque appearance.\n");
    }
    return text;
}

// One box filled as the window fills it, shown in a window of its own.
template <typename Box>
struct Shown
{
    // Declared before box, whose initializer needs its address. It is the box's Qt parent and
    // deletes it, so box is never deleted by hand.
    QWidget window;
    Box* box = new Box(&window);

    // The order is that of a real fill: reading mode and tab stops first, then the text, then
    // showStart, and the window is shown last. With no layout margins the box is exactly as large
    // as the window, which resizeKeepsTheFirstVisibleParagraph counts on when it compares widths.
    explicit Shown(const QString& report, QSize size = {420, 260}, bool asReport = false)
    {
        box->setReadAsReport(asReport);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(box);
        window.resize(size);
        box->setTabStopsInPoints(ReportStops);
        box->appendLines(report);
        box->showStart();
        window.show();
    }

    // The two boxes of a test sit in separate windows and only one window is active at a time, so
    // a test calls this again whenever it turns to the other box. False means the window did not
    // become active in time or the focus went elsewhere; keys sent after that would miss the box.
    bool focus()
    {
        window.activateWindow();
        box->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitForWindowActive(&window) && QApplication::focusWidget() == box;
    }
};

// Caret, Anchor, Text and FirstVisible come as overloads for the two classes, so that a test can
// put the same question to both boxes. Positions are offsets into the text with a paragraph break
// counted as one character.
int Caret(const ReportBox& box)
{
    return box.textCursor().position();
}
int Anchor(const ReportBox& box)
{
    return box.textCursor().anchor();
}
int Caret(const ReportView& view)
{
    return int(view.caretPosition());
}
int Anchor(const ReportView& view)
{
    return int(view.anchorPosition());
}
// The old box's own text, without the plain text's changes of no-break spaces and separators.
QString Text(const ReportBox& box)
{
    // The document keeps U+2029 between paragraphs; swapping it for a line break is one character
    // for one, so offsets still hold. U+2028 inside a paragraph stays as it is.
    return box.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}
QString Text(const ReportView& view)
{
    return view.toPlainText();
}
int FirstVisible(const ReportBox& box)
{
    // Asks for the paragraph just under the top edge. blockNumber counts paragraphs, not wrapped
    // lines, so when the top line is the continuation of a wrapped paragraph, the answer is still
    // that paragraph.
    return box.cursorForPosition(QPoint(5, 1)).blockNumber();
}
int FirstVisible(const ReportView& view)
{
    return int(view.firstVisibleParagraph());
}

// The point in the middle of the character after position, as the old box lays it out.
QPoint PointAt(const ReportBox& box, int position)
{
    QTextCursor before(box.document());
    before.setPosition(position);
    QTextCursor after(box.document());
    // characterCount includes the separator that ends the document, so characterCount - 1 is the
    // last place a cursor can take. Without this bound, a position at the very end would ask for
    // one past it.
    after.setPosition(std::min(position + 1, box.document()->characterCount() - 1));
    const QRect a = box.cursorRect(before);
    const QRect b = box.cursorRect(after);
    // Carets at the same height enclose the character, and the point halfway between them lies on
    // it. At the end of a visual line the next caret is on another line, and halfway would fall
    // between the two lines; two pixels right of the first caret is taken instead. Both rectangles
    // are in viewport coordinates, so the point depends on how far the box is scrolled now.
    return b.top() == a.top() ? (a.center() + b.center()) / 2 : a.center() + QPoint(2, 0);
}

// Runs one step of a sequence on the focused box: "key:Shift+Right", "type:abc",
// "click:12", "shiftclick:12", "dclick:12", "tclick:12", "drag:12:40". The mouse goes where the
// old box shows those positions at that step: the points are taken from it while it runs
// (reference set) and given to the new one in the same order.
void Step(QWidget* viewport, const QString& step, const ReportBox* reference, QList<QPoint>& points)
{
    // With a reference the point is worked out from the old box and added to the list; without one
    // the oldest point is taken off the front. The second run must therefore ask for points in the
    // same number and order as the first, or it uses those of another step, and an empty list has
    // no first point to give.
    const auto point = [&](int position) {
        if (reference)
            points.append(PointAt(*reference, position));
        const QPoint at = points.first();
        if (!reference)
            points.removeFirst();
        return reference ? points.last() : at;
    };
    const QString kind = step.section(u':', 0, 0);
    // Everything after the first colon, so typed text may hold colons itself. For "drag:12:40"
    // this is "12:40", split again below.
    const QString arg = step.section(u':', 1);
    // Looked up afresh at each step, since keys go to whatever holds the focus, while mouse events
    // go to the viewport passed in.
    QWidget* focused = QApplication::focusWidget();
    if (kind == u"key") {
        const QKeySequence sequence = QKeySequence::fromString(arg);
        // Only the first key combination of the parsed sequence is pressed, so a step names one
        // combination; several need several steps.
        const QKeyCombination combination = sequence[0];
        QTest::keyClick(focused, combination.key(), combination.keyboardModifiers());
    } else if (kind == u"type") {
        QTest::keyClicks(focused, arg);
    } else {
        const QPoint at = point(arg.section(u':', 0, 0).toInt());
        if (kind == u"click") {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        } else if (kind == u"shiftclick") {
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, at);
        } else if (kind == u"dclick" || kind == u"tclick") {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
            if (kind == u"tclick")
                QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        } else if (kind == u"drag" || kind == u"worddrag") {
            // Both ends are worked out before the button goes down, so scrolling or selecting
            // during the drag does not move the target.
            const QPoint to = point(arg.section(u':', 1, 1).toInt());
            if (kind == u"worddrag") {
                // The click and double click come first, so the selection starts as a whole word;
                // the button is let go only at the far end, after the move.
                QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
                QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
                QTest::mouseMove(viewport, to);
                QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
            } else {
                QTest::mousePress(viewport, Qt::LeftButton, {}, at);
                // A stop halfway gives the box a move on the way, as a real drag would, before the
                // one that reaches the end.
                QTest::mouseMove(viewport, (at + to) / 2);
                QTest::mouseMove(viewport, to);
                QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
            }
        }
    }
    // Past the double-click interval, so that the next click starts afresh.
    if (kind.endsWith(u"click") && kind != u"tclick" && kind != u"dclick")
        QTest::qWait(0);
}

// Compares exactly, with no tolerance for colors or edges. On a difference both pictures are left
// in the temporary folder to be looked at. It grabs the two boxes one right after the other, so it
// suits only states in which neither needs the focus for its picture.
bool SamePixels(QWidget* oldBox, QWidget* newBox, const QString& name)
{
    const QImage a = oldBox->grab().toImage();
    const QImage b = newBox->grab().toImage();
    if (a == b)
        return true;
    const QString base = QDir::temp().filePath(QStringLiteral("report-view-") + name);
    a.save(base + QStringLiteral("-old.png"));
    b.save(base + QStringLiteral("-new.png"));
    qWarning("The pixels differ: see %s-old.png and -new.png", qPrintable(base));
    return false;
}

// Makes a row's name fit for a file name: whatever is not a letter or a digit becomes a hyphen, so
// "wrapped lines: Up" gives "wrapped-lines--Up".
QString Safe(QString name)
{
    for (QChar& c : name) {
        if (!c.isLetterOrNumber())
            c = u'-';
    }
    return name;
}

// Qt tells events only while a screen reader is there: this takes its place.
[[nodiscard]] bool SwitchAccessibility(QAccessible::UpdateHandler handler)
{
    // Activity is switched on the platform's own accessibility object, reached through Qt's
    // private headers. Without such an object nothing can be switched, and the false result makes
    // the calling test fail instead of passing on an empty log.
    QPlatformAccessibility* platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!platform)
        return false;
    // A handler takes the events in place of the platform, and null gives them back to it. The
    // result tells whether Qt now agrees that accessibility is on or off, since setActive alone
    // does not report it.
    QAccessible::installUpdateHandler(handler);
    platform->setActive(handler != nullptr);
    return QAccessible::isActive() == (handler != nullptr);
}

// Turns text events into short strings, so that the logs of two boxes can be compared as lists.
// The log is static because the update handler is a plain function with no object to write to;
// whoever uses it clears it before a run and copies it after.
struct Events
{
    static inline QStringList log;
    static void record(QAccessibleEvent* event)
    {
        // The type decides which event class the cast below may use; other types, such as focus
        // changes, are dropped. For a removal only the length is kept, so typing over one
        // character at 1 reads "removed 1 1".
        const QAccessible::Event type = event->type();
        if (type == QAccessible::TextCaretMoved) {
            log << QStringLiteral("caret %1")
                       .arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
        } else if (type == QAccessible::TextSelectionChanged) {
            auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
            log << QStringLiteral("selection %1-%2")
                       .arg(e->selectionStart())
                       .arg(e->selectionEnd());
        } else if (type == QAccessible::TextInserted) {
            auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
            log << QStringLiteral("inserted %1 %2").arg(e->changePosition()).arg(e->textInserted());
        } else if (type == QAccessible::TextRemoved) {
            auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
            log << QStringLiteral("removed %1 %2")
                       .arg(e->changePosition())
                       .arg(e->textRemoved().size());
        } else if (type == QAccessible::TextUpdated) {
            auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
            log << QStringLiteral("updated %1 %2").arg(e->changePosition()).arg(e->textInserted());
        }
    }
};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test:
// it fills the table of rows, and the slot of the same name runs once for each. Rows reach the
// test through QFETCH by column name and type, so a renamed column must be renamed in both places.
class ReportViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void sequencesMatchTheOldBox_data();
    void sequencesMatchTheOldBox();
    void freshReportLooksTheSame_data();
    void freshReportLooksTheSame();
    void focusMarkLooksTheSame();
    void resizeKeepsTheFirstVisibleParagraph();
    void contextMenuMatchesTheOldBox();
    void copyHoldsExactlyTheSelection_data();
    void copyHoldsExactlyTheSelection();
    void dragCarriesTheSelection();
    void dragBelowTheViewScrollsOn();
    void inputMethodComposesAsInTheOldBox();
    void screenReaderReadsAsInTheOldBox_data();
    void screenReaderReadsAsInTheOldBox();
    void rewriteIsToldAsOneChange();
    void screenReaderHearsTheSameEvents();
    void limitsRefuseAsTheOldBox_data();
    void limitsRefuseAsTheOldBox();
    void tabMovesTheFocusOn();
    void changesCountAsInTheOldBox();
    void longReportStaysResponsive();
};

void ReportViewTest::initTestCase()
{
    // A caret that does not blink, so that both boxes show it in every picture.
    QApplication::setCursorFlashTime(0);
}

void ReportViewTest::init()
{
    // Qt Test calls this before each test function and each row. The known text shows whether a
    // step touched the clipboard at all, and its line break makes a paste span two paragraphs.
    QApplication::clipboard()->setText(QStringLiteral("clipboard text\nof two lines"));
}

// longReport picks the text, steps are run one by one through Step, and asReport goes to
// setReadAsReport before the text is filled in. Numbers in mouse steps are offsets into that text.
void ReportViewTest::sequencesMatchTheOldBox_data()
{
    QTest::addColumn<bool>("longReport");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("asReport");

    QTest::newRow("arrows and selecting with Shift")
        << false << QStringList{"key:Right",      "key:Right", "key:Shift+Right", "key:Shift+Right",
                                "key:Shift+Down", "key:Left",  "key:End",         "key:Shift+Home",
                                "key:Down",       "key:Down",  "key:Down",        "key:Up"}
        << false;
    QTest::newRow("words") << false << QStringList{"key:Ctrl+Right",      "key:Ctrl+Right",
                                                   "key:Ctrl+Right",      "key:Ctrl+Shift+Right",
                                                   "key:Ctrl+Shift+Left", "key:Ctrl+Shift+Left",
                                                   "key:Ctrl+Left"}
                           << false;
    QTest::newRow("page keys and the ends")
        << true << QStringList{"key:PgDown", "key:PgDown",   "key:Shift+PgUp", "key:PgUp",
                               "key:PgDown", "key:Ctrl+End", "key:Ctrl+Home",  "key:Shift+Ctrl+End"}
        << false;
    QTest::newRow("typing, a line break, undo and redo")
        << false
        << QStringList{"click:30",   "type:abc def", "key:Return",       "type:xy",   "key:Ctrl+Z",
                       "key:Ctrl+Z", "key:Ctrl+Z",   "key:Ctrl+Shift+Z", "key:Ctrl+Y"}
        << false;
    // The selection starts within Heal and Shift+Down carries it a line on, so the first letter
    // typed has to replace it. Two undos then walk back through the typing and the replacement.
    QTest::newRow("typing over a selection")
        << false << QStringList{"click:5", "key:Shift+Right", "key:Shift+Right", "key:Shift+Down",
                                "type:XY", "key:Ctrl+Z",      "key:Ctrl+Z"}
        << false;
    QTest::newRow("Backspace and Delete")
        << false << QStringList{"click:40",   "key:Backspace",      "key:Backspace",
                                "key:Delete", "key:Ctrl+Backspace", "key:Ctrl+Delete",
                                "key:Ctrl+Z", "key:Home",           "key:Backspace"}
        << false;
    QTest::newRow("select all, delete, type")
        << false << QStringList{"key:Ctrl+A", "key:Delete", "type:new", "key:Ctrl+Z", "key:Ctrl+Z"}
        << false;
    // The cut puts its own text in place of the one init set, so both pastes insert what was cut.
    // The clipboard is compared after the run as well.
    QTest::newRow("cut and paste")
        << false << QStringList{"click:8",    "key:Shift+Ctrl+Right", "key:Ctrl+X", "key:Down",
                                "key:Ctrl+V", "key:Ctrl+V",           "key:Ctrl+Z"}
        << false;
    QTest::newRow("click and Shift+click")
        << false << QStringList{"click:12", "shiftclick:70"} << false;
    // Offset 8 is the no-break space between Heal and All, so this also shows whether such a space
    // parts two words.
    QTest::newRow("double click a word") << false << QStringList{"dclick:8"} << false;
    // Offset 125 is the first letter of murky, the word followed by two no-break spaces; how far
    // the selection reaches past the word is what the boxes must agree on.
    QTest::newRow("double click the no-break spaces")
        << false << QStringList{"dclick:125"} << false;
    // Offset 84 lies within Mend, the word enclosed by bars, so the selection shows how the bars
    // bound a word.
    QTest::newRow("double click a bar") << false << QStringList{"dclick:84"} << false;
    QTest::newRow("double click and drag by words")
        << false << QStringList{"worddrag:8:100"} << false;
    QTest::newRow("triple click a line") << false << QStringList{"tclick:90"} << false;
    QTest::newRow("drag across lines") << false << QStringList{"drag:10:110"} << false;
    // The start at 110 lies after the end at 3, so the caret ends up before the anchor; the
    // comparison takes both, not just the selected range.
    QTest::newRow("drag backwards") << false << QStringList{"drag:110:3"} << false;
    QTest::newRow("wrapped lines: Up, Down, Home, End")
        << true << QStringList{"click:700", "key:Down", "key:Down",       "key:End",
                               "key:Up",    "key:Home", "key:Shift+Down", "key:Shift+End"}
        << false;
    QTest::newRow("typing a long line into wrapping")
        << true
        << QStringList{"click:3",
                       "type:lorem ipsum dolor sit amet consectetur adipiscing "
                       "elit sed do eiusmod tempor incididunt",
                       "key:Return", "key:Return", "key:Ctrl+Z"}
        << false;
    // Read as a report, Down and Up go by potions and Ctrl with the arrows by words.
    QTest::newRow("as a report: potions and words") << true
                                                    << QStringList{"click:690",
                                                                   "key:Down",
                                                                   "key:Down",
                                                                   "key:Up",
                                                                   "key:Ctrl+Right",
                                                                   "key:Ctrl+Right",
                                                                   "key:Ctrl+Shift+Right",
                                                                   "key:Ctrl+Left",
                                                                   "key:Shift+Down",
                                                                   "key:Ctrl+Home",
                                                                   "key:Ctrl+Left",
                                                                   "key:Up",
                                                                   "key:Ctrl+End",
                                                                   "key:Down",
                                                                   "key:Ctrl+Right",
                                                                   "key:Home",
                                                                   "key:Ctrl+Left",
                                                                   "key:Ctrl+Left"}
                                                    << true;
}

// The old box runs the whole sequence first and leaves behind its mouse points, carets and
// clipboard; the new box then replays the steps against them. Checking caret and anchor after each
// step names the first one that goes wrong, where the final text alone would show only the
// outcome.
void ReportViewTest::sequencesMatchTheOldBox()
{
    QFETCH(bool, longReport);
    QFETCH(QStringList, steps);
    QFETCH(bool, asReport);

    const QString report = longReport ? LongReport() : ShortReport();
    Shown<ReportBox> old(report, {420, 260}, asReport);
    Shown<ReportView> now(report, {420, 260}, asReport);
    // The old box's caret and anchor after each step, to name the first step that differs.
    QList<std::pair<int, int>> oldCarets;
    QList<QPoint> points;
    QVERIFY(old.focus());
    for (const QString& step : steps) {
        // Passing the old box as reference makes Step record its points while it runs. They are
        // taken at each step, after any scrolling or editing the earlier ones did.
        Step(old.box->viewport(), step, old.box, points);
        oldCarets.append({Caret(*old.box), Anchor(*old.box)});
    }
    const QString oldClipboard = QApplication::clipboard()->text();
    // Puts the known text back, since the old box may have cut or copied. Otherwise the new box
    // would start from the old one's clipboard, and a copy that did nothing could go unnoticed.
    init();
    QVERIFY(now.focus());
    for (qsizetype i = 0; i < steps.size(); ++i) {
        Step(now.box->viewport(), steps[i], nullptr, points);
        const std::pair<int, int> caret{Caret(*now.box), Anchor(*now.box)};
        QVERIFY2(caret == oldCarets[i],
                 qPrintable(QStringLiteral("after %1: caret %2 anchor %3, the old box %4 %5")
                                .arg(steps[i])
                                .arg(caret.first)
                                .arg(caret.second)
                                .arg(oldCarets[i].first)
                                .arg(oldCarets[i].second)));
    }
    QCOMPARE(Text(*now.box), Text(*old.box));
    QCOMPARE(Caret(*now.box), Caret(*old.box));
    QCOMPARE(Anchor(*now.box), Anchor(*old.box));
    QCOMPARE(QApplication::clipboard()->text(), oldClipboard);
    QCOMPARE(FirstVisible(*now.box), FirstVisible(*old.box));
    QCOMPARE(now.box->verticalScrollBar()->isVisible(), old.box->verticalScrollBar()->isVisible());
    // Both pictures with the focus in the box: the old one's focus is back for its picture. With
    // a scroll bar, the text only: the old box counts the lines of every paragraph it has laid
    // out, the new one those it has shown, so their sliders may stand a line apart.
    const bool whole = !old.box->verticalScrollBar()->isVisible();
    QVERIFY(old.focus());
    const QImage oldPicture =
        (whole ? static_cast<QWidget*>(old.box) : old.box->viewport())->grab().toImage();
    QVERIFY(now.focus());
    const QImage newPicture =
        (whole ? static_cast<QWidget*>(now.box) : now.box->viewport())->grab().toImage();
    // SamePixels would grab both boxes in one go, but only one can hold the focus, so the pictures
    // are taken in turn above and compared here.
    if (oldPicture != newPicture) {
        const QString base =
            QDir::temp().filePath(QStringLiteral("report-view-") + Safe(QTest::currentDataTag()));
        oldPicture.save(base + QStringLiteral("-old.png"));
        newPicture.save(base + QStringLiteral("-new.png"));
        QFAIL(
            qPrintable(QStringLiteral("The pixels differ: see %1-old.png and -new.png").arg(base)));
    }
}

// Sizes are chosen against the texts: the short report at 700 and at 260 pixels, the long one at
// two widths, an empty box, and a single word of 300 letters that offers no place to break.
void ReportViewTest::freshReportLooksTheSame_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QSize>("size");
    QTest::newRow("empty") << QString() << QSize(300, 200);
    QTest::newRow("three lines, no scroll bar") << ShortReport() << QSize(700, 200);
    QTest::newRow("three lines wrapped") << ShortReport() << QSize(260, 300);
    QTest::newRow("a long report") << LongReport() << QSize(420, 260);
    QTest::newRow("a long report, narrow") << LongReport() << QSize(180, 400);
    QTest::newRow("one long word") << QString(300, u'M') + u'\n' << QSize(200, 400);
}

void ReportViewTest::freshReportLooksTheSame()
{
    QFETCH(QString, report);
    QFETCH(QSize, size);
    Shown<ReportBox> old(report, size);
    Shown<ReportView> now(report, size);
    QVERIFY(old.focus());
    QVERIFY(now.focus());
    // Each box has had the focus once and then gives it up, so the pictures show them at rest,
    // without a caret.
    old.box->clearFocus();
    now.box->clearFocus();
    QCOMPARE(now.box->verticalScrollBar()->isVisible(), old.box->verticalScrollBar()->isVisible());
    QCOMPARE(now.box->horizontalScrollBar()->isVisible(),
             old.box->horizontalScrollBar()->isVisible());
    // Compared before any scrolling, while neither box has laid out more than its first page
    // demands; further down only the page itself is compared.
    QCOMPARE(now.box->verticalScrollBar()->maximum(), old.box->verticalScrollBar()->maximum());
    QVERIFY(SamePixels(old.box, now.box, Safe(QTest::currentDataTag())));
    // Scrolled to the end, the last page.
    old.box->verticalScrollBar()->setValue(old.box->verticalScrollBar()->maximum());
    now.box->verticalScrollBar()->setValue(now.box->verticalScrollBar()->maximum());
    // Qt's box lays out every paragraph it scrolls over, and its scroll bar counts their lines;
    // the new one counts a paragraph as a line until it is shown: the page is the same.
    QCOMPARE(now.box->verticalScrollBar()->value(), now.box->verticalScrollBar()->maximum());
    QVERIFY(SamePixels(old.box->viewport(), now.box->viewport(),
                       Safe(QTest::currentDataTag()) + QStringLiteral("-end")));
}

// The pictures are taken one after the other, each while its box holds the focus, because the mark
// is about the focus.
void ReportViewTest::focusMarkLooksTheSame()
{
    Shown<ReportBox> old(ShortReport(), {420, 200});
    Shown<ReportView> now(ShortReport(), {420, 200});
    old.box->setFocusMarked(true);
    now.box->setFocusMarked(true);
    QVERIFY(old.focus());
    const QImage oldPicture = old.box->grab().toImage();
    QVERIFY(now.focus());
    const QImage newPicture = now.box->grab().toImage();
    if (newPicture != oldPicture) {
        oldPicture.save(QDir::temp().filePath(QStringLiteral("report-view-focus-mark-old.png")));
        newPicture.save(QDir::temp().filePath(QStringLiteral("report-view-focus-mark-new.png")));
        QFAIL("The focus marks differ: see report-view-focus-mark-old.png and -new.png");
    }
    // An Alt combination is left to the window in both: nothing typed.
    for (QWidget* box : {static_cast<QWidget*>(old.box), static_cast<QWidget*>(now.box)})
        QTest::keyClick(box, Qt::Key_X, Qt::AltModifier);
    QCOMPARE(Text(*now.box), ShortReport());
    QCOMPARE(Text(*old.box), ShortReport());
}

// Narrower, wider and then narrower again: each width wraps the paragraphs differently, so the
// line at the top moves while the paragraph at the top must stay the same, in both boxes.
void ReportViewTest::resizeKeepsTheFirstVisibleParagraph()
{
    Shown<ReportBox> old(LongReport());
    Shown<ReportView> now(LongReport());
    QVERIFY(old.focus());
    QVERIFY(now.focus());
    old.box->clearFocus();
    now.box->clearFocus();
    old.box->verticalScrollBar()->setValue(40);
    now.box->verticalScrollBar()->setValue(40);
    QCOMPARE(FirstVisible(*now.box), FirstVisible(*old.box));
    const int first = FirstVisible(*now.box);
    for (const QSize size : {QSize(260, 260), QSize(600, 300), QSize(150, 200)}) {
        old.window.resize(size);
        now.window.resize(size);
        // The new width reaches the box through the layout, perhaps only once events have run, so
        // the test waits for it before it asks for the first paragraph.
        QTRY_COMPARE(now.box->width(), size.width());
        QTRY_COMPARE(old.box->width(), size.width());
        QCOMPARE(FirstVisible(*old.box), first);
        QCOMPARE(FirstVisible(*now.box), first);
        QVERIFY(SamePixels(old.box, now.box, QStringLiteral("resized-%1").arg(size.width())));
    }
}

void ReportViewTest::contextMenuMatchesTheOldBox()
{
    Shown<ReportBox> old(ShortReport());
    Shown<ReportView> now(ShortReport());
    // One string for each entry, with its object name, its text and a plus or minus for enabled,
    // or two hyphens for a separator. Comparing the lists covers order, wording and state
    // together.
    const auto describe = [](QMenu* menu) {
        QStringList items;
        for (QAction* action : menu->actions()) {
            items << (action->isSeparator() ? QStringLiteral("--")
                                            : action->objectName() + u' ' + action->text() +
                                                  (action->isEnabled() ? u'+' : u'-'));
        }
        return items;
    };
    // The caller owns the menus createStandardContextMenu returns, hence the unique_ptr. They are
    // built anew on each call, so they show the boxes' state at that moment.
    const auto compare = [&] {
        const std::unique_ptr<QMenu> a(old.box->createStandardContextMenu());
        const std::unique_ptr<QMenu> b(now.box->createStandardContextMenu());
        return describe(a.get()) == describe(b.get());
    };
    QVERIFY(compare());
    QTextCursor cursor(old.box->document());
    // Anchor at 3 and caret at 9: the same selection is made through a cursor in the old box and
    // by offsets in the new one.
    cursor.setPosition(3);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    old.box->setTextCursor(cursor);
    now.box->setSelection(3, 9);
    QVERIFY(compare());
    // After an edit, Undo is offered; with an empty clipboard, Paste is not.
    QVERIFY(old.focus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("q"));
    QVERIFY(now.focus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("q"));
    QApplication::clipboard()->clear();
    QVERIFY(compare());

    // Each action does its work.
    const std::unique_ptr<QMenu> menu(now.box->createStandardContextMenu());
    // Actions are found by object name, so a renamed one gives null here. A disabled QAction
    // ignores trigger, which is why each menu is built only after the previous action has changed
    // the box.
    menu->findChild<QAction*>(QStringLiteral("select-all"))->trigger();
    QCOMPARE(now.box->selectedText(), now.box->toPlainText());
    const std::unique_ptr<QMenu> again(now.box->createStandardContextMenu());
    again->findChild<QAction*>(QStringLiteral("edit-delete"))->trigger();
    QVERIFY(now.box->toPlainText().isEmpty());
    const std::unique_ptr<QMenu> third(now.box->createStandardContextMenu());
    third->findChild<QAction*>(QStringLiteral("edit-undo"))->trigger();
    // Undoing the deletion must bring back the text with the typed q, which the old box still
    // holds.
    QCOMPARE(Text(*now.box), Text(*old.box));
}

// An anchor of -1 stands for Ctrl+A instead of a selection by offsets. The road says how the copy
// is made: "key" for Ctrl+C, "cut" for Ctrl+X and "menu" for the menu's copy action.
void ReportViewTest::copyHoldsExactlyTheSelection_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("road");

    const QString report = ShortReport();
    const int firstBreak = int(report.indexOf(u'\n'));
    const int all = int(report.size());
    QTest::newRow("Ctrl+A, Ctrl+C") << -1 << -1 << "key";
    QTest::newRow("everything, backwards") << all << 0 << "key";
    QTest::newRow("one line with its break") << 0 << firstBreak + 1 << "key";
    QTest::newRow("the no-break space to the line separator, by the menu")
        << int(report.indexOf(u'\u00A0')) << int(report.indexOf(u'\u2028')) + 1 << "menu";
    QTest::newRow("across a line break, cut") << firstBreak + 12 << firstBreak - 9 << "cut";
    QTest::newRow("nothing selected") << 5 << 5 << "key";
}

void ReportViewTest::copyHoldsExactlyTheSelection()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, road);

    const QString report = ShortReport();
    Shown<ReportView> now(report);
    QVERIFY(now.focus());
    const QString stale = QApplication::clipboard()->text();
    if (anchor < 0)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    else
        now.box->setSelection(anchor, position);
    if (road == u"menu") {
        const std::unique_ptr<QMenu> menu(now.box->createStandardContextMenu());
        menu->findChild<QAction*>(QStringLiteral("edit-copy"))->trigger();
    } else {
        QTest::keyClick(QApplication::focusWidget(), road == u"cut" ? Qt::Key_X : Qt::Key_C,
                        Qt::ControlModifier);
    }
    // Ctrl+A expects the whole report, an empty selection leaves the clipboard as it was, and
    // otherwise the span between the two ends counts whichever comes first. An anchor of 88 and a
    // caret of 67 give 21 characters from 67.
    const QString expected = anchor < 0 ? report
                             : anchor == position
                                 ? stale
                                 : report.mid(qMin(anchor, position), qAbs(position - anchor));
    QCOMPARE(QApplication::clipboard()->text(), expected);
    // Only a cut may change the text, and it must take out the very span it copied.
    const QString left =
        road == u"cut" ? QString(report).remove(qMin(anchor, position), qAbs(position - anchor))
                       : report;
    QCOMPARE(now.box->toPlainText(), left);
}

void ReportViewTest::dragCarriesTheSelection()
{
    const QString report = ShortReport();
    Shown<ReportBox> old(report);
    Shown<ReportView> now(report);
    QVERIFY(now.focus());
    // The selection runs from 6, two before the no-break space, up to and including the second bar
    // at 86. It thus holds a no-break space, a line separator and a paragraph break, and the drag
    // must carry them unchanged.
    const int from = int(report.indexOf(u'\u00A0')) - 2;
    const int to = int(report.lastIndexOf(u'|')) + 1;
    now.box->setSelection(from, to);
    QWidget* view = now.box->viewport();
    // Offset 9 lies inside the selection, so the press takes hold of the selected text instead of
    // starting a new selection. The new box is never asked where it is: the old one, laid out
    // alike, gives the point.
    const QPoint grip = PointAt(*old.box, from + 3);
    QTest::mousePress(view, Qt::LeftButton, {}, grip);
    // Qt's own drag distance plus five pixels, so the move counts as a drag whatever the
    // platform's setting is.
    QTest::mouseMove(view, grip + QPoint(QApplication::startDragDistance() + 5, 0));
    // A QPointer turns null if the drag object is destroyed before the checks, which then fail
    // plainly instead of reading freed memory.
    const QPointer<QDrag> drag = view->findChild<QDrag*>();
    QTest::mouseRelease(view, Qt::LeftButton, {}, grip);
    QVERIFY(drag);
    QCOMPARE(drag->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(drag->mimeData()->text(), report.mid(from, to - from));
    QCOMPARE(now.box->toPlainText(), report);

    // Text dropped in goes where it is dropped, as one step to undo.
    QMimeData dropped;
    dropped.setText(QStringLiteral("dropped"));
    // Just right of the caret's place before the fifth character: the middle of a character
    // is as near the boundary after it as the one before, and fonts differ in which one wins.
    QTextCursor fifth(old.box->document());
    fifth.setPosition(4);
    const QPoint at = old.box->cursorRect(fifth).center() + QPoint(1, 0);
    // The enter and drop events are sent by hand to the viewport, so no real drag needs to be
    // under way. The enter goes first, as it does in a real drop.
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(view, &enter);
    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(view, &drop);
    QCOMPARE(now.box->toPlainText(), QString(report).insert(4, QStringLiteral("dropped")));
    now.box->undo();
    QCOMPARE(now.box->toPlainText(), report);
}

void ReportViewTest::dragBelowTheViewScrollsOn()
{
    Shown<ReportView> now(LongReport());
    QVERIFY(now.focus());
    QWidget* view = now.box->viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(20, 10));
    // The pointer rests 30 pixels below the viewport and no further move is sent, so the scrolling
    // that follows has to come from the box itself.
    QTest::mouseMove(view, QPoint(20, view->height() + 30));
    QTRY_VERIFY(now.box->verticalScrollBar()->value() > 5);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(20, view->height() + 30));
    const int value = now.box->verticalScrollBar()->value();
    QVERIFY(now.box->anchorPosition() < 3);
    QVERIFY(now.box->caretPosition() > 200);
    // Released, it stops.
    QTest::qWait(300);
    QCOMPARE(now.box->verticalScrollBar()->value(), value);
}

// A preedit is text shown at the caret but not yet part of the document. The boxes are compared
// twice, with an accent pending and after the finished letter is committed.
void ReportViewTest::inputMethodComposesAsInTheOldBox()
{
    Shown<ReportBox> old(ShortReport());
    Shown<ReportView> now(ShortReport());
    // Two presses of Right put the caret at 2, between the tab and the colon. The preedit is then
    // sent straight to the box, as an input method would send it.
    const auto compose = [](QWidget* box, QWidget* window) {
        window->activateWindow();
        box->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClick(box, Qt::Key_Right);
        QInputMethodEvent preedit(QStringLiteral("\u00B4"), {});
        QApplication::sendEvent(box, &preedit);
    };
    compose(old.box, &old.window);
    const QImage oldPreedit = old.box->grab().toImage();
    // Only after the old picture is taken, because activating this window takes the focus from the
    // old box.
    compose(now.box, &now.window);
    QCOMPARE(now.box->grab().toImage(), oldPreedit);
    QCOMPARE(now.box->inputMethodQuery(Qt::ImCursorPosition),
             old.box->inputMethodQuery(Qt::ImCursorPosition));
    QCOMPARE(now.box->inputMethodQuery(Qt::ImSurroundingText),
             old.box->inputMethodQuery(Qt::ImSurroundingText));
    QCOMPARE(now.box->inputMethodQuery(Qt::ImCursorRectangle),
             old.box->inputMethodQuery(Qt::ImCursorRectangle));
    for (QWidget* box : {static_cast<QWidget*>(old.box), static_cast<QWidget*>(now.box)}) {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u00E9"));
        QApplication::sendEvent(box, &commit);
    }
    QCOMPARE(Text(*now.box), Text(*old.box));
    QCOMPARE(Caret(*now.box), Caret(*old.box));
    // The committed letter takes the place of the accent at 2, so "1", tab and colon become "1",
    // tab, the letter and colon. This fixes the outcome itself, beyond both boxes agreeing on it.
    QVERIFY(now.box->toPlainText().startsWith(QStringLiteral("1\t\u00E9: ")));
}

void ReportViewTest::screenReaderReadsAsInTheOldBox_data()
{
    QTest::addColumn<bool>("asReport");
    QTest::newRow("a plain text box") << false;
    QTest::newRow("read as a report") << true;
}

void ReportViewTest::screenReaderReadsAsInTheOldBox()
{
    QFETCH(bool, asReport);
    const QString report = LongReport();
    Shown<ReportBox> old(report, {420, 260}, asReport);
    Shown<ReportView> now(report, {420, 260}, asReport);
    QVERIFY(QTest::qWaitForWindowExposed(&now.window));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(old.box);
    QAccessibleInterface* b = QAccessible::queryAccessibleInterface(now.box);
    QVERIFY(a && b);
    QCOMPARE(b->role(), a->role());
    QCOMPARE(b->state().editable, a->state().editable);
    QCOMPARE(b->state().multiLine, a->state().multiLine);
    QAccessibleTextInterface* at = a->textInterface();
    QAccessibleTextInterface* bt = b->textInterface();
    QVERIFY(at && bt);
    QVERIFY(b->editableTextInterface());
    QCOMPARE(bt->characterCount(), at->characterCount());
    QCOMPARE(bt->text(0, bt->characterCount()), at->text(0, at->characterCount()));
    QCOMPARE(bt->cursorPosition(), 0);

    // Lines, words, characters, sentences and paragraphs at, before and after every few
    // offsets, as the old box answers them.
    const QList<QAccessible::TextBoundaryType> types = {
        QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::LineBoundary, QAccessible::ParagraphBoundary};
    using Ask =
        QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
    // Only the first entries are asked when the box is not read as a report, so "at" has to stay
    // first.
    const std::pair<const char*, Ask> asks[] = {
        {"at", &QAccessibleTextInterface::textAtOffset},
        {"before", &QAccessibleTextInterface::textBeforeOffset},
        {"after", &QAccessibleTextInterface::textAfterOffset}};
    // Asked by the plain box, Qt's own reader answers "before" and "after" from the whole
    // text; only "at" is compared there.
    const int kinds = asReport ? 3 : 1;
    // Steps of 7 up to 1204, then of 997 to the end: close enough at the start to fall within
    // words, at breaks and in wrapped lines, and sparse over the rest, as each offset is asked for
    // five boundary types.
    for (int offset = 0; offset <= report.size(); offset += offset < 1200 ? 7 : 997) {
        for (const QAccessible::TextBoundaryType type : types) {
            for (int kind = 0; kind < kinds; ++kind) {
                int as = 0, ae = 0, bs = 0, be = 0;
                const QString expected = (at->*asks[kind].second)(offset, type, &as, &ae);
                const QString actual = (bt->*asks[kind].second)(offset, type, &bs, &be);
                const QByteArray where = QByteArray(asks[kind].first) + " offset " +
                                         QByteArray::number(offset) + " type " +
                                         QByteArray::number(type);
                // The start and end offsets must match as well as the text: two equal words at
                // different places would otherwise pass. The message names the question, the
                // offset and the type by number.
                QVERIFY2(actual == expected && as == bs && ae == be, where.constData());
            }
        }
    }
    // The caret and the selection set by a reader.
    bt->setSelection(0, 10, 20);
    int start = 0, end = 0;
    bt->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(10, 20));
    bt->setCursorPosition(33);
    QCOMPARE(now.box->caretPosition(), 33);
    // Goes through the editable interface, not the keyboard; the text must really change, not only
    // be reported as changed.
    b->editableTextInterface()->insertText(0, QStringLiteral(">"));
    QVERIFY(now.box->toPlainText().startsWith(u'>'));
}

void ReportViewTest::screenReaderHearsTheSameEvents()
{
    QVERIFY(SwitchAccessibility(Events::record));
    const auto run = [](QWidget* box, QWidget* window) {
        window->activateWindow();
        box->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Cleared only after the window is active and the box has the focus, so what those steps
        // tell is not part of the comparison.
        Events::log.clear();
        QTest::keyClick(box, Qt::Key_Right);
        // The caret stands at 1, so this selects the tab; the x then replaces it and Backspace
        // takes the x out again. The short run thus gives caret, selection, insertion and removal
        // something to tell.
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClicks(box, QStringLiteral("x"));
        QTest::keyClick(box, Qt::Key_Backspace);
    };
    Shown<ReportBox> old(ShortReport());
    Shown<ReportView> now(ShortReport());
    run(old.box, &old.window);
    const QStringList expected = Events::log;
    run(now.box, &now.window);
    const QStringList heard = Events::log;
    // Switched off before the results are checked, since a failing check leaves the function at
    // once and the handler would stay installed for the tests that follow.
    QVERIFY(SwitchAccessibility(nullptr));
    QVERIFY(expected.size() >= 4);
    // Each change the old box told is told by the new one, in the same order.
    QStringList told;
    // Events the new box tells beyond those of the old one do not fail the test. An expected one
    // it never told is left out of told, which then differs from expected.
    for (const QString& event : expected) {
        if (heard.contains(event))
            told << event;
    }
    QCOMPARE(told, expected);
}

void ReportViewTest::rewriteIsToldAsOneChange()
{
    // What the widget layer would let through to a screen reader: nothing of a muted object.
    static QStringList told;
    // The handler must be a plain function pointer, and only a lambda without captures converts to
    // one; that is why told is static.
    QVERIFY(SwitchAccessibility([](QAccessibleEvent* event) {
        if (AccessibilityMuted(event->object()))
            return;
        const auto* box = qobject_cast<QWidget*>(event->object());
        if (event->type() == QAccessible::TextUpdated && box) {
            auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
            told << QStringLiteral("updated %1 from %2 to %3")
                        .arg(e->changePosition())
                        .arg(e->textRemoved())
                        .arg(e->textInserted());
        } else if (event->type() == QAccessible::TextInserted ||
                   event->type() == QAccessible::TextRemoved) {
            // Single insertions and removals leave just this mark. One of them in the list is
            // enough to show that a step of the rewrite got through by itself.
            told << QStringLiteral("a piece");
        }
    }));
    const auto rewrite = [](auto& box, auto rewriting) {
        told.clear();
        {
            // Each box class has a Rewrite guard of its own, picked here by the type of the box.
            // It lives only for the inner block, so the list is read after its destructor has run
            // and includes what that tells.
            const typename std::remove_reference_t<decltype(box)>::Rewrite whole(box);
            rewriting(box);
        }
        return told;
    };
    const auto fill = [](auto& box) {
        box.clearReport();
        box.appendLines(QStringLiteral("1\tnew\n"));
        box.appendLines(QStringLiteral("2\tlines\n"));
        box.setTabStopsInPoints(ReportStops);
        box.showStart();
    };
    ReportBox old;
    ReportView now;
    old.appendLines(QStringLiteral("old\n"));
    now.appendLines(QStringLiteral("old\n"));
    const QStringList expected = rewrite(old, fill);
    const QStringList heard = rewrite(now, fill);
    QVERIFY(SwitchAccessibility(nullptr));
    // The old box is held to a literal text too, so two boxes that both told nothing would not
    // count as equal. Clearing, two appends and new tab stops come out as one change from the
    // former text to the final one.
    QCOMPARE(expected, QStringList{QStringLiteral("updated 0 from old\n to 1\tnew\n2\tlines\n")});
    QCOMPARE(heard, expected);
}

void ReportViewTest::limitsRefuseAsTheOldBox_data()
{
    QTest::addColumn<bool>("byLines");
    QTest::addColumn<int>("limit");
    QTest::newRow("characters, inside the second line") << false << 100;
    QTest::newRow("characters, exactly two lines")
        << false << int(ShortReport().indexOf(u'\n', 60) + 1);
    QTest::newRow("two lines") << true << 2;
    QTest::newRow("no line at all") << true << 0;
}

// The report has 3 lines and 188 characters, more than any of the limits allows, so appendLines
// has to throw in each row. What was taken in before the refusal must be the same in both boxes.
void ReportViewTest::limitsRefuseAsTheOldBox()
{
    QFETCH(bool, byLines);
    QFETCH(int, limit);
    ReportBox old;
    ReportView now;
    const auto fill = [&](auto& box) {
        if (byLines)
            box.setLineLimit(limit);
        else
            box.setCharacterLimit(limit);
        try {
            box.appendLines(ShortReport());
        } catch (const EOutOfResources& e) {
            // The message becomes the result, and an empty string means nothing was refused.
            // Comparing with a literal below makes a pair of boxes that both accept the text fail.
            return e.message();
        }
        return QString();
    };
    const QString oldError = fill(old);
    QCOMPARE(fill(now), oldError);
    QCOMPARE(oldError, QStringLiteral("RichEdit line insertion error"));
    QCOMPARE(Text(now), Text(old));
    QCOMPARE(now.lineCount(), old.lineCount());
    QCOMPARE(now.characterCount(), old.characterCount());
}

// A second box gives Tab somewhere to go. The first must keep just the two typed letters, with no
// tab character added. The default font is checked along with it.
void ReportViewTest::tabMovesTheFocusOn()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new ReportView(&window);
    auto* next = new ReportView(&window);
    layout->addWidget(view);
    layout->addWidget(next);
    window.show();
    window.activateWindow();
    view->setFocus(Qt::TabFocusReason);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(QApplication::focusWidget(), view);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
    QCOMPARE(view->toPlainText(), QStringLiteral("ab"));
    QCOMPARE(view->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(view->font().pointSize(), 10);
    QVERIFY(view->tabChangesFocus());
}

void ReportViewTest::changesCountAsInTheOldBox()
{
    // Typed, undone, typed again after the text was marked unchanged: changed or not, as Qt's
    // box tells it.
    Shown<ReportBox> old(ShortReport());
    Shown<ReportView> now(ShortReport());
    // The old box keeps its changed flag in its document and the new one in itself, so reading and
    // marking are handed in as functions while the keys stay the same for both. Without the focus
    // the result is one odd string, which fails the comparison.
    const auto run = [](auto& shown, auto modified, auto mark) {
        QStringList seen;
        if (!shown.focus())
            return QStringList{QStringLiteral("no focus")};
        QWidget* box = QApplication::focusWidget();
        mark(false);
        seen << QString::number(modified());
        QTest::keyClicks(box, QStringLiteral("ab"));
        seen << QString::number(modified());
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        seen << QString::number(modified());
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        seen << QString::number(modified());
        // Marked unchanged with "ab" in the text, this becomes the new clean state: typing c
        // leaves it and one undo returns to it, giving 1 and then 0.
        mark(false);
        QTest::keyClicks(box, QStringLiteral("c"));
        seen << QString::number(modified());
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        seen << QString::number(modified());
        mark(true);
        seen << QString::number(modified());
        return seen;
    };
    const QStringList expected = run(
        old, [&] { return old.box->document()->isModified(); },
        [&](bool on) { old.box->document()->setModified(on); });
    const QStringList seen = run(
        now, [&] { return now.box->isModified(); }, [&](bool on) { now.box->setModified(on); });
    QCOMPARE(seen, expected);
    // In order: marked clean 0, typed 1, undone 0, redone 1, typed after the new mark 1, undone to
    // that mark 0, marked as changed 1. The first undo returns to 0 only because both letters go
    // as one step.
    QCOMPARE(expected, (QStringList{"0", "1", "0", "1", "1", "0", "1"}));
}

void ReportViewTest::longReportStaysResponsive()
{
    // Past two million characters and a hundred thousand lines: every line keeps the tab stops,
    // an edit at the end and a copy of the whole still hold the text.
    QString line =
        QStringLiteral("\t: Heal\u00A0All\tred-colored, sweet odor/taste, clear appearance.\n");
    QString report;
    // A line has 61 characters besides its number, so the report comes to more than six million.
    for (int i = 1; i <= 100'000; ++i)
        report += QString::number(i) + line;
    QVERIFY(report.size() > 2'000'000);
    Shown<ReportView> now(report, {600, 300});
    QVERIFY(now.focus());
    // The text ends with a break, and the empty paragraph after it is not counted as a line.
    QCOMPARE(now.box->lineCount(), 100'000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End goes past the last break, so what is typed next starts a line of its own after the
    // report.
    QCOMPARE(now.box->caretPosition(), report.size());
    QCOMPARE(now.box->verticalScrollBar()->value(), now.box->verticalScrollBar()->maximum());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("end"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), report + QStringLiteral("end"));
    // Read after the edit at the end, so the stops must have outlived it. They are compared with a
    // small tolerance because they are floating-point values.
    const QList<qreal> stops = now.box->tabStopsInPoints();
    QCOMPARE(stops.size(), ReportStops.size());
    for (qsizetype i = 0; i < stops.size(); ++i)
        QVERIFY(qAbs(stops[i] - ReportStops[i]) < 1e-6);
}

// Supplies main with an application object and runs the class. The moc output is included after it
// because the class with Q_OBJECT stands in a source file, not in a header.
QTEST_MAIN(ReportViewTest)
#include "tst_report_view.moc"
