// The report box's copy: what reaches the clipboard is exactly the selected characters, with a
// line feed for each line break, whichever way the copy is made.

#include "widgets/ReportBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTextCursor>

#include <memory>

using namespace vialwright;

namespace {

// Three report lines holding what a copy must not touch: a no-break space, a line separator
// inside a line, a bar and tabs.
const QString Report = QStringLiteral("1\t: Heal\u00A0All\tred-colored, sweet odor/taste, "
                                      "fizzing\u2028still, clear appearance.\n"
                                      "2\t: |Mend|\tblue-colored, sour odor/taste, "
                                      "dull, murky\u00A0\u00A0appearance.\n"
                                      "10\t: \t-colored,  odor/taste, ,  appearance.\n");

const QString Stale = QStringLiteral("nothing copied");

struct Box
{
    ReportBox box;

    Box()
    {
        box.resize(600, 300);
        box.appendLines(Report);
        box.show();
    }

    bool focus()
    {
        box.setFocus(Qt::OtherFocusReason);
        return QTest::qWaitForWindowActive(&box) && QApplication::focusWidget() == &box;
    }

    // anchor > position selects backwards, as Shift+Left does.
    void select(int anchor, int position)
    {
        QTextCursor cursor(box.document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        box.setTextCursor(cursor);
    }

    // In the middle of the character after the position, in the coordinates of the box's view.
    [[nodiscard]] QPoint pointAt(int position) const
    {
        QTextCursor before(box.document());
        before.setPosition(position);
        QTextCursor after(box.document());
        after.setPosition(position + 1);
        return (box.cursorRect(before).center() + box.cursorRect(after).center()) / 2;
    }
};

} // namespace

class ReportBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QApplication::clipboard()->setText(Stale); }

    void copyHoldsExactlyTheSelection_data();
    void copyHoldsExactlyTheSelection();
    void everyRoadTakesTheSameText_data();
    void everyRoadTakesTheSameText();
    void nothingSelectedCopiesNothing();
};

void ReportBoxTest::copyHoldsExactlyTheSelection_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");

    const int firstBreak = int(Report.indexOf(u'\n'));
    const int secondBreak = int(Report.indexOf(u'\n', firstBreak + 1));
    const int all = int(Report.size());
    QTest::newRow("everything, as Ctrl+A selects it") << -1 << -1;
    QTest::newRow("everything, selected by hand") << 0 << all;
    QTest::newRow("everything, selected backwards") << all << 0;
    QTest::newRow("first line with its break") << 0 << firstBreak + 1;
    QTest::newRow("first line without its break") << 0 << firstBreak;
    QTest::newRow("the no-break space to the line separator")
        << int(Report.indexOf(u'\u00A0')) << int(Report.indexOf(u'\u2028')) + 1;
    QTest::newRow("across a line break, backwards") << firstBreak + 12 << firstBreak - 9;
    QTest::newRow("the bars and the two no-break spaces")
        << int(Report.indexOf(u'|')) << secondBreak;
    QTest::newRow("from the middle to the end") << firstBreak + 4 << all;
    QTest::newRow("one line break alone") << secondBreak << secondBreak + 1;
}

void ReportBoxTest::copyHoldsExactlyTheSelection()
{
    QFETCH(int, anchor);
    QFETCH(int, position);

    Box b;
    QVERIFY(b.focus());
    if (anchor < 0)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    else
        b.select(anchor, position);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);

    const QString expected =
        anchor < 0 ? Report : Report.mid(qMin(anchor, position), qAbs(position - anchor));
    QCOMPARE(QApplication::clipboard()->text(), expected);
    // The copy changes nothing in the box.
    QCOMPARE(b.box.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'), Report);
}

void ReportBoxTest::everyRoadTakesTheSameText_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("Ctrl+C") << "key";
    QTest::newRow("the context menu's Copy") << "menu";
    QTest::newRow("a drag") << "drag";
    QTest::newRow("Ctrl+X") << "cut";
}

void ReportBoxTest::everyRoadTakesTheSameText()
{
    QFETCH(QString, road);

    Box b;
    QVERIFY(b.focus());
    // From inside the first line over the line separator into the bars of the second.
    const int from = int(Report.indexOf(u'\u00A0')) - 2;
    const int to = int(Report.lastIndexOf(u'|')) + 1;
    const QString expected = Report.mid(from, to - from);
    b.select(from, to);

    QString copied;
    if (road == u"key" || road == u"cut") {
        const Qt::Key key = road == u"key" ? Qt::Key_C : Qt::Key_X;
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
        copied = QApplication::clipboard()->text();
    } else if (road == u"menu") {
        const std::unique_ptr<QMenu> menu(b.box.createStandardContextMenu());
        QAction* copy = menu->findChild<QAction*>(QStringLiteral("edit-copy"));
        QVERIFY(copy);
        QVERIFY(copy->isEnabled());
        copy->trigger();
        copied = QApplication::clipboard()->text();
    } else {
        // Pressed inside the selection and moved: the box starts a drag. The offscreen platform
        // drops it at once, and the drag, deleted only later, still holds what it carries.
        QWidget* view = b.box.viewport();
        const QPoint grip = b.pointAt(from + 3);
        QTest::mousePress(view, Qt::LeftButton, {}, grip);
        QTest::mouseMove(view, grip + QPoint(QApplication::startDragDistance() + 5, 0));
        const QPointer<QDrag> drag = view->findChild<QDrag*>();
        QTest::mouseRelease(view, Qt::LeftButton, {}, grip);
        QVERIFY(drag);
        QVERIFY(drag->mimeData());
        QCOMPARE(drag->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
        copied = drag->mimeData()->text();
    }
    QCOMPARE(copied, expected);

    // Only a cut takes the text out of the box.
    const QString left = road == u"cut" ? QString(Report).remove(from, to - from) : Report;
    QCOMPARE(b.box.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'), left);
}

void ReportBoxTest::nothingSelectedCopiesNothing()
{
    Box b;
    QVERIFY(b.focus());
    b.select(5, 5);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), Stale);
}

QTEST_MAIN(ReportBoxTest)
#include "tst_report_box.moc"
