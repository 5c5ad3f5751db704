/*
 * Checks how a report is cut into pieces and how the size of the next piece follows from the time
 * the last one took. The same seed is used to compose a report in one go and again piece by piece;
 * the joined bytes and the final random states must match, while the pieces are held to limits in
 * lines and bytes. The composer carries the progress from piece to piece, whereas the piece buffer
 * is replaced on each call. The piece sizing is tested separately, as a plain function of lines
 * and nanoseconds.
 */
#include "CatalogueFixture.h"
#include "generation/ReportPieces.h"

#include <QTest>

using namespace vialwright;
using namespace vialwright::test;

class ReportPiecesTest : public QObject
{
    Q_OBJECT

private slots:
    void piecesMakeTheWholeReport_data();
    void piecesMakeTheWholeReport();
    void nextPieceLines_data();
    void nextPieceLines();
};

void ReportPiecesTest::piecesMakeTheWholeReport_data()
{
    QTest::addColumn<QByteArrayList>("colors");
    QTest::addColumn<qint32>("count");
    QTest::addColumn<qint64>("pieceLines");
    // The limit counts line feeds, not potions, so texts with line feeds inside use it up faster.
    QTest::addColumn<qint64>("mostLinesInAPiece");

    const QByteArrayList plain = Numbered("color", 7);
    // Every potion takes two line breaks: its own and the one inside its colour.
    const QByteArrayList twoLines = {"dark\nred", "pale\nblue"};
    QTest::newRow("plain lines, exact pieces") << plain << 10'000 << qint64(1000) << qint64(1000);
    QTest::newRow("plain lines, ragged last piece")
        << plain << 2'500 << qint64(1000) << qint64(1000);
    QTest::newRow("one piece") << plain << 10 << qint64(1000) << qint64(1000);
    // A piece may overrun by less than one batch of potions, never by a whole piece.
    QTest::newRow("texts with line feeds")
        << twoLines << 5'000 << qint64(1500) << qint64(1500 + 2048);
    // Two such lines fit under the byte cap, a third would pass it.
    QTest::newRow("long lines, bounded by bytes")
        << QByteArrayList{QByteArray(MaxPieceBytes / 3, 'r')} << 9 << qint64(10) << qint64(2);
    // The color alone fills the cap and the rest of the line goes past it, so no potion here fits.
    // Each must still come out, whole and alone.
    QTest::newRow("a line longer than the cap is a piece of its own")
        << QByteArrayList{QByteArray(MaxPieceBytes, 'r')} << 3 << qint64(10) << qint64(1);
    QTest::newRow("short lines up to a line past the cap")
        << QByteArrayList{"red", QByteArray(MaxPieceBytes, 'r')} << 14 << qint64(1000)
        << qint64(1000);
}

void ReportPiecesTest::piecesMakeTheWholeReport()
{
    QFETCH(QByteArrayList, colors);
    QFETCH(qint32, count);
    QFETCH(qint64, pieceLines);
    QFETCH(qint64, mostLinesInAPiece);

    const Catalogue catalogue =
        MakeCatalogue({{"Healing", "Poison"}, {3, 1}, colors, {"sweet"}, {"thick"}, {"clear"}});
    RandomState oneShotState;
    SeedRandom(oneShotState, 7);
    const QByteArray oneShot = ComposeReport(catalogue, oneShotState, count);

    RandomState state;
    SeedRandom(state, 7);
    ReportComposer composer(catalogue, state, count);
    QByteArray joined;
    QByteArray piece;
    qsizetype previousSize = 0;
    qint64 previousLines = 0;
    // With a line feed inside a color, counting breaks no longer counts potions, so the byte
    // checks in the loop are skipped for such rows.
    const bool oneBreakAPotion = colors.join().count('\n') == 0;
    while (!composer.atEnd()) {
        ComposePieceOfLines(composer, piece, pieceLines);
        // An empty piece would mean no progress, and the loop might not end.
        QVERIFY(!piece.isEmpty());
        QVERIFY(piece.endsWith('\n'));
        const qint64 lines = piece.count('\n');
        QVERIFY(lines <= mostLinesInAPiece);
        if (oneBreakAPotion) {
            // Whole potions up to the byte cap, and only a potion past it alone.
            const qsizetype firstLine = piece.indexOf('\n') + 1;
            QVERIFY2(
                piece.size() <= MaxPieceBytes || lines == 1,
                qPrintable(QStringLiteral("%1 bytes in %2 lines").arg(piece.size()).arg(lines)));
            // A piece short of its lines ended because the next potion would not fit.
            if (previousLines > 0 && previousLines < pieceLines)
                QVERIFY(previousSize + firstLine > MaxPieceBytes);
        }
        // A short piece can be judged only when the next one shows the size of its first line. The
        // last piece is thus not judged, rightly, as it may be short because the report ended.
        previousSize = piece.size();
        previousLines = lines;
        joined += piece;
    }
    QVERIFY(joined == oneShot); // QCOMPARE would print megabytes
    QVERIFY(SameState(state, oneShotState));
}

void ReportPiecesTest::nextPieceLines_data()
{
    QTest::addColumn<qint64>("lines");
    QTest::addColumn<qint64>("tookNs");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("on target keeps the size") << qint64(8192) << PieceTargetNs << qint64(8192);
    // The size scales with target over time: half the time gives 8192 * 2 = 16384 lines.
    QTest::newRow("half the target doubles") << qint64(8192) << PieceTargetNs / 2 << qint64(16384);
    QTest::newRow("far too fast at most doubles") << qint64(8192) << qint64(1000) << qint64(16384);
    // In proportion this would drop to about 81 lines, but one step goes no lower than half.
    QTest::newRow("far too slow at most halves")
        << qint64(8192) << PieceTargetNs * 100 << qint64(4096);
    // Zero cannot be divided by, so it is treated as very fast and gives the largest step, a
    // doubling.
    QTest::newRow("no time measured doubles") << qint64(8192) << qint64(0) << qint64(16384);
    QTest::newRow("never above the largest piece")
        << MaxPieceLines << qint64(1000) << MaxPieceLines;
    QTest::newRow("never below the smallest piece")
        << MinPieceLines << PieceTargetNs * 100 << MinPieceLines;
}

void ReportPiecesTest::nextPieceLines()
{
    QFETCH(qint64, lines);
    QFETCH(qint64, tookNs);
    QFETCH(qint64, expected);
    QCOMPARE(NextPieceLines(lines, tookNs), expected);
}

QTEST_GUILESS_MAIN(ReportPiecesTest)
#include "tst_report_pieces.moc"
