// The report view's model without a screen: the text in blocks of lines against a plain string
// edited alike, the visual lines the scroll bar counts, and the undo steps.

#include "widgets/ReportDocument.h"
#include "widgets/ReportLayout.h"
#include "widgets/ReportUndo.h"

#include <QFontMetricsF>
#include <QRandomGenerator>
#include <QTest>
#include <QTextLayout>

using namespace vialwright;

// Lets a list of edits stand in a test column: QTest keeps row data by metatype, and QList has one
// once its element type does.
Q_DECLARE_METATYPE(vialwright::ReportEdit)

namespace {

// Every question the document answers, put to it and to the plain string.
bool SameAsPlain(const ReportDocument& document, const QString& plain)
{
    // The document's own bookkeeping is checked first, so the questions below are put to a
    // structure already known to hold together.
    if (!document.isConsistent())
        return false;
    if (document.characterCount() != plain.size() || document.toPlainText() != plain)
        return false;
    // split() gives one piece more than there are line breaks, so a text ending in a break has an
    // empty last paragraph, and even the empty text has one paragraph. "first line\nsecond\n"
    // makes three paragraphs and two lines.
    const QStringList paragraphs = plain.split(u'\n');
    if (document.paragraphCount() != paragraphs.size() ||
        document.lineCount() != plain.count(u'\n'))
        return false;
    qint64 start = 0;
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        if (document.paragraphStart(p) != start || document.paragraphText(p) != paragraphs[p] ||
            document.paragraphLength(p) != paragraphs[p].size())
            return false;
        // The first character, the last and the line break all belong to the paragraph.
        for (const qint64 at : {start, start + paragraphs[p].size()}) {
            // The second position is the line break, except in the last paragraph, where it is the
            // end of the text. So paragraphAt() must also answer for a position equal to
            // characterCount().
            if (document.paragraphAt(at) != p)
                return false;
        }
        // One more for the line break, which paragraphLength() leaves out. The paragraphs of
        // "first line\nsecond\n" start at 0, 11 and 18.
        start += paragraphs[p].size() + 1;
    }
    return true;
}

// Numbered lines, each closed by a break: Lines(2, "ab") is "1\tab\n2\tab\n". A body with breaks
// of its own gives more paragraphs than count.
QString Lines(int count, const QString& body)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::number(i + 1) + u'\t' + body + u'\n';
    return text;
}

} // namespace

class ReportDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void editsKeepTheText_data();
    void editsKeepTheText();
    void randomEditsKeepTheText();
    void longReportsSplitIntoBlocks();
    void slicesAndCharacters();

    void visualLinesCountWrappedParagraphs();
    void visualLinesMoveWithTheParagraphs();

    void undoStepsAsATextBoxTakesThem_data();
    void undoStepsAsATextBoxTakesThem();
    void undoAndRedoWalkTheSteps();
};

void ReportDocumentTest::editsKeepTheText_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QString>("text");

    // Eighteen characters, with the breaks at 10 and 17. The positions in the rows below are
    // counted from this, so changing the text means recounting them.
    const QString two = QStringLiteral("first line\nsecond\n");
    QTest::newRow("into an empty text") << QString() << 0LL << 0LL << QStringLiteral("a\nb");
    QTest::newRow("a line break at the start") << two << 0LL << 0LL << QStringLiteral("\n");
    QTest::newRow("typing inside a line") << two << 3LL << 0LL << QStringLiteral("xy");
    QTest::newRow("a line break taken out") << two << 10LL << 1LL << QString();
    QTest::newRow("the last line break taken out") << two << 17LL << 1LL << QString();
    QTest::newRow("after the last line break") << two << 18LL << 0LL << QStringLiteral("open");
    QTest::newRow("everything replaced") << two << 0LL << 18LL << QStringLiteral("new");
    QTest::newRow("everything removed") << two << 0LL << 18LL << QString();
    QTest::newRow("past the end, clamped") << two << 40LL << 5LL << QStringLiteral("z");
    QTest::newRow("a wide character in Latin-1 text")
        << two << 2LL << 0LL << QStringLiteral("\u20AC\u00A0");
    // Takes out " line", the break and "sec", which leaves "first1\n2\n3ond\n": one break goes and
    // two come in within the same edit.
    QTest::newRow("across lines, with breaks in") << two << 5LL << 9LL << QStringLiteral("1\n2\n3");
    const QString wide = QStringLiteral("\u0141\u00F3d\u017A\n\u00A0\n");
    QTest::newRow("Latin-1 into wide text") << wide << 1LL << 2LL << QStringLiteral("o\u00E9");
}

void ReportDocumentTest::editsKeepTheText()
{
    QFETCH(QString, start);
    QFETCH(qint64, position);
    QFETCH(qint64, length);
    QFETCH(QString, text);

    ReportDocument document;
    document.append(start);
    QVERIFY(SameAsPlain(document, start));
    QString plain = start;
    // The plain string gets its position and length clamped by hand, while the document gets the
    // raw numbers and must clamp them itself. In the row at 40 with length 5, both come to 18 and
    // 0, so "z" lands at the end.
    const qint64 from = std::min<qint64>(position, plain.size());
    plain.replace(from, std::min<qint64>(length, plain.size() - from), text);
    document.replace(position, length, text);
    QVERIFY(SameAsPlain(document, plain));
}

void ReportDocumentTest::randomEditsKeepTheText()
{
    // Blocks of a few lines each, so that edits cross them; the same edits on a plain string.
    QRandomGenerator random(29);
    const QString pieces[] = {QStringLiteral("\n"),
                              QStringLiteral("ab"),
                              QStringLiteral("\u00A0\t"),
                              QStringLiteral("\u20AC\n\n"),
                              QStringLiteral("long line with words "),
                              QString()};
    ReportDocument document;
    QString plain;
    for (int i = 0; i < 40; ++i) {
        // bounded(5) leaves out the sixth piece, the empty one, so each appended line has a body.
        // The seed is fixed, so a failing run can be repeated.
        const QString line = Lines(1 + int(random.bounded(2000)), pieces[random.bounded(5)]);
        document.append(line);
        plain += line;
    }
    QVERIFY(document.blockCount() > 4);
    for (int step = 0; step < 300; ++step) {
        // bounded() excludes its upper limit; the added one lets an edit fall at the very end of
        // the text, and keeps the limit above zero if the text is ever emptied.
        const qint64 position = random.bounded(int(plain.size() + 1));
        // About one edit in three may remove up to 29999 characters, enough to take in many lines;
        // the others remove three at most, as typing does.
        const qint64 length = random.bounded(3) == 0 ? random.bounded(30000) : random.bounded(4);
        const QString& text = pieces[random.bounded(6)];
        plain.replace(position, std::min<qint64>(length, plain.size() - position), text);
        document.replace(position, length, text);
        // Only the length is compared at each step, which is cheap and names the step where the
        // two part. The full comparison waits until all the edits are done.
        QVERIFY2(document.characterCount() == plain.size(), qPrintable(QString::number(step)));
    }
    QVERIFY(SameAsPlain(document, plain));
}

void ReportDocumentTest::longReportsSplitIntoBlocks()
{
    // A long line of its own, longer than a block, between short ones, appended in pieces that
    // end inside lines.
    const QString text = Lines(3000, QStringLiteral("red, sweet")) +
                         QString(ReportDocument::BlockCharacters * 2, u'x') + u'\n' +
                         Lines(10, QStringLiteral("\u00E9")) + QStringLiteral("open end");
    ReportDocument document;
    // The last piece is shorter than the rest, since mid() stops at the end of the text.
    for (qsizetype at = 0; at < text.size(); at += 7777)
        document.append(QStringView(text).mid(at, 7777));
    QVERIFY(SameAsPlain(document, text));
    QVERIFY(document.blockCount() >= 3);

    document.clear();
    // A cleared document must be like a new one: no characters, no line breaks, and still one
    // empty paragraph.
    QVERIFY(SameAsPlain(document, QString()));
}

void ReportDocumentTest::slicesAndCharacters()
{
    const QString text = Lines(50000, QStringLiteral("a\u00A0b\u2028c"));
    ReportDocument document;
    document.append(text);
    for (const auto& [from, to] :
         std::initializer_list<std::pair<qint64, qint64>>{{0, 0},
                                                          {0, 1},
                                                          {65530, 65545},
                                                          {1000, 70000},
                                                          {-5, 3},
                                                          {text.size() - 2, text.size() + 9}}) {
        // The expected slice is worked out with both ends held inside the text and the second
        // never before the first: {-5, 3} becomes 0 to 3. text() takes two positions, mid() a
        // position and a length.
        const qint64 a = std::clamp<qint64>(from, 0, text.size());
        const qint64 b = std::clamp<qint64>(to, a, text.size());
        QCOMPARE(document.text(from, to), text.mid(a, b - a));
    }
    for (const qint64 at : {qint64(0), qint64(3), qint64(65536), qint64(text.size() - 1)})
        QCOMPARE(document.at(at), text.at(at));
    // The position just past the last character is allowed and answers with a null character.
    QCOMPARE(document.at(text.size()), QChar());
}

void ReportDocumentTest::visualLinesCountWrappedParagraphs()
{
    // Every third paragraph wraps; the counts agree with a layout made here by hand.
    ReportDocument document;
    QString text;
    for (int i = 0; i < 300; ++i)
        text += (i % 3 == 0 ? QString(60, u'w').replace(u'w', QStringLiteral("word "))
                            : QStringLiteral("short")) +
                u'\n';
    document.append(text);
    ReportLayout layout(document);
    QFont font(QStringLiteral("DejaVu Sans"), 10);
    layout.setFont(font);
    layout.setTextWidth(200);

    // Nothing has been laid out yet, so each paragraph counts as one visual line: the 300 written
    // here and the empty one after the last break.
    QCOMPARE(layout.visualLineCount(), 301);
    int handLines = 0;
    {
        // Font, width and margins must be those given to the layout above, or the two would wrap
        // at different words and the counts could not be compared.
        QTextLayout hand(document.paragraphText(0), font);
        hand.setTextOption(QTextOption());
        hand.beginLayout();
        for (QTextLine line = hand.createLine(); line.isValid(); line = hand.createLine())
            line.setLineWidth(200 - 2 * ReportLayout::Margin);
        hand.endLayout();
        handLines = hand.lineCount();
    }
    QVERIFY(handLines > 1);
    // Called only for its effect: laying a paragraph out makes its true line count known. The
    // empty last paragraph is left out and goes on counting as one.
    for (qint64 p = 0; p < 300; ++p)
        (void)layout.layout(p);
    QCOMPARE(layout.knownLineCount(0), handLines);
    QCOMPARE(layout.knownLineCount(1), 1);
    // A hundred wrapped paragraphs, two hundred short ones and the empty last one. With 10 lines
    // to a wrapped paragraph that is 1201.
    const qint64 total = 100 * handLines + 200 + 1;
    QCOMPARE(layout.visualLineCount(), total);
    // Each visual line maps back to its paragraph and its line inside it.
    for (qint64 line = 0; line < total; line += 7) {
        int inside = -1;
        const qint64 paragraph = layout.paragraphOfVisualLine(line, &inside);
        QCOMPARE(layout.firstVisualLine(paragraph) + inside, line);
        QVERIFY(inside >= 0 && inside < layout.knownLineCount(paragraph));
    }
    QCOMPARE(layout.firstVisualLine(3), handLines + 2);
}

void ReportDocumentTest::visualLinesMoveWithTheParagraphs()
{
    ReportDocument document;
    const QString wrapping = QString(40, u'w').replace(u'w', QStringLiteral("word ")) + u'\n';
    document.append(QStringLiteral("a\n") + wrapping + QStringLiteral("b\n"));
    ReportLayout layout(document);
    layout.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    layout.setTextWidth(150);
    // The counts must be known before the insertion, or there would be nothing to carry along with
    // the paragraphs.
    for (qint64 p = 0; p < document.paragraphCount(); ++p)
        (void)layout.layout(p);
    const int wrapped = layout.knownLineCount(1);
    QVERIFY(wrapped > 1);

    // Two paragraphs in front: the wrapped one is now the fourth, still counted.
    document.insert(0, QStringLiteral("x\ny\n"));
    // Told after the document has changed: from paragraph 0 on, one paragraph has become three, as
    // "a" is now "x", "y" and "a". The counts behind them move on by two.
    layout.documentChanged(0, 1, 3);
    QCOMPARE(layout.knownLineCount(3), wrapped);
    QCOMPARE(layout.knownLineCount(1), 1);
    QCOMPARE(layout.visualLineCount(), document.paragraphCount() + wrapped - 1);

    // A new width forgets every count.
    layout.setTextWidth(2000);
    // Back to one line for each paragraph until it is laid out again.
    QCOMPARE(layout.visualLineCount(), document.paragraphCount());
}

void ReportDocumentTest::undoStepsAsATextBoxTakesThem_data()
{
    // Each row: edits as (position, removed, inserted), and the steps they make. Worked out from
    // what Qt's plain text box does for the same keys.
    QTest::addColumn<QList<ReportEdit>>("edits");
    QTest::addColumn<int>("steps");

    // The last field is true for what single keys do and false for a paste or a deleted selection.
    // It helps decide whether neighbouring edits share a step.
    const auto typed = [](qint64 at, const char* text) {
        return ReportEdit{at, {}, QString::fromLatin1(text), true};
    };
    const auto pasted = [](qint64 at, const char* text) {
        return ReportEdit{at, {}, QString::fromLatin1(text), false};
    };
    const auto removed = [](qint64 at, const char* text) {
        return ReportEdit{at, QString::fromLatin1(text), {}, true};
    };
    QTest::newRow("a run of typing, spaces and all")
        << QList<ReportEdit>{typed(0, "a"), typed(1, "b"), typed(2, " "), typed(3, "c")} << 1;
    QTest::newRow("a line break is a step of its own")
        << QList<ReportEdit>{typed(0, "abc"), typed(3, "\n"), typed(4, "d")} << 3;
    // The first edit ends at 2 and the second begins at 1, so they do not meet.
    QTest::newRow("typing elsewhere starts a step")
        << QList<ReportEdit>{typed(0, "ab"), typed(1, "c")} << 2;
    // Each removal touches the one before: Backspace ends where the last began, 3 + 1 = 4, and
    // Delete begins at the same place, 3.
    QTest::newRow("Backspace, Backspace, Delete")
        << QList<ReportEdit>{removed(4, "l"), removed(3, "l"), removed(3, "o")} << 1;
    // The replacement puts one character at 2, so typing at 3 goes straight on from it.
    QTest::newRow("typing over a selection, then on")
        << QList<ReportEdit>{ReportEdit{2, QStringLiteral("llo wo"), QStringLiteral("X")},
                             typed(3, "Y")}
        << 1;
    QTest::newRow("deleting after typing")
        << QList<ReportEdit>{typed(0, "ab"), removed(1, "b")} << 2;
    // The second paste begins just where the first ends, yet being pasted keeps it apart.
    QTest::newRow("two pastes are two steps")
        << QList<ReportEdit>{pasted(0, "ab"), pasted(2, "ab")} << 2;
    QTest::newRow("typing straight on after a paste joins it")
        << QList<ReportEdit>{pasted(0, "a\nb"), typed(3, "c")} << 1;
    // The Backspace touches the deleted selection, 2 + 1 = 3, but that was not removed by single
    // keys, so the two stay apart.
    QTest::newRow("a selection deleted, then Backspace")
        << QList<ReportEdit>{ReportEdit{3, QStringLiteral("xyz"), {}, false}, removed(2, "c")} << 2;
    QTest::newRow("deleting a line break")
        << QList<ReportEdit>{removed(5, "x"), removed(4, "\n")} << 2;
}

void ReportDocumentTest::undoStepsAsATextBoxTakesThem()
{
    QFETCH(QList<ReportEdit>, edits);
    QFETCH(int, steps);

    ReportUndo undo;
    for (const ReportEdit& edit : edits)
        undo.record(edit);
    int taken = 0;
    // Each call steps back once and gives null when none is left, so the calls that succeed count
    // the steps. No document is needed for this.
    while (undo.undo())
        ++taken;
    QCOMPARE(taken, steps);
}

void ReportDocumentTest::undoAndRedoWalkTheSteps()
{
    // Applying the steps back and forth gives back each text in turn.
    ReportDocument document;
    ReportUndo undo;
    // The removed text has to be read before replace() takes it out, as the undo step needs it to
    // put the text back.
    const auto edit = [&](qint64 at, qint64 length, const QString& text) {
        undo.record({at, document.text(at, at + length), text});
        document.replace(at, length, text);
    };
    // Appended without being recorded, so undoing stops at this text and does not empty the
    // document.
    document.append(QStringLiteral("hello world\n"));
    edit(5, 0, QStringLiteral(","));
    edit(6, 0, QStringLiteral("\n"));
    edit(0, 5, QStringLiteral("HELLO"));
    QCOMPARE(document.toPlainText(), QStringLiteral("HELLO,\n world\n"));

    const QStringList before = {QStringLiteral("hello,\n world\n"),
                                QStringLiteral("hello, world\n"), QStringLiteral("hello world\n")};
    for (const QString& expected : before) {
        const ReportEdit* step = undo.undo();
        QVERIFY(step);
        // ReportUndo only hands out the step; the caller applies it. Undoing swaps what was
        // inserted for what was removed: the first step puts "hello" back over the five characters
        // of "HELLO".
        document.replace(step->position, step->inserted.size(), step->removed);
        QCOMPARE(document.toPlainText(), expected);
    }
    QVERIFY(!undo.undo());
    QVERIFY(undo.canRedo());
    const ReportEdit* again = undo.redo();
    QVERIFY(again);
    // Redoing goes the other way, beginning with the step undone last: the comma goes in at 5
    // again, over no characters.
    document.replace(again->position, again->removed.size(), again->inserted);
    QCOMPARE(document.toPlainText(), QStringLiteral("hello, world\n"));
    // A new edit forgets what was undone.
    undo.record({0, {}, QStringLiteral(">")});
    // Two undone steps were still waiting to be redone, so it is the new edit that leaves nothing
    // to redo.
    QVERIFY(!undo.canRedo());
}

QTEST_MAIN(ReportDocumentTest)
#include "tst_report_document.moc"
