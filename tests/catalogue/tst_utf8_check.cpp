// The check that tells a list file saved as UTF-8 from one in Windows-1252, whatever pieces the
// bytes come in: strict UTF-8 only, with at least one character beyond ASCII, and the line of the
// first such character.
#include "catalogue/Utf8Check.h"

#include <QTest>

using namespace vialwright;

class Utf8CheckTest : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
};

void Utf8CheckTest::check_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<int>("firstLine");

    // Long runs of ASCII before the first other byte, as the check goes a few words at a time.
    const QByteArray lines =
        QByteArray("plain ascii entry, longer than a few words\r\n").repeated(3);
    QTest::newRow("ASCII only") << lines << false << 0;
    QTest::newRow("two-byte character on line 4") << lines + "caf\xC3\xA9\r\n" << true << 4;
    QTest::newRow("three and four bytes")
        << QByteArray("\xE2\x82\xAC \xF0\x9F\x98\x80") << true << 1;
    QTest::newRow("Windows-1252 e acute") << lines + "caf\xE9\r\n" << false << 4;
    QTest::newRow("Windows-1252 middle dot") << QByteArray("deep\xB7red") << false << 1;
    QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF") << false << 1;
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << false << 1;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false << 1;
    QTest::newRow("highest plane") << QByteArray("\xF4\x8F\xBF\xBF") << true << 1;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false << 1;
    QTest::newRow("lead byte F5") << QByteArray("\xF5\x80\x80\x80") << false << 1;
    QTest::newRow("lone continuation") << QByteArray("ab\x80") << false << 1;
    QTest::newRow("cut off at the end") << QByteArray("ok\n\xE2\x82") << false << 2;
    // Two-byte characters, the most common beyond ASCII in lists, are taken whole where the
    // piece holds both bytes: each rule of the second byte must still hold.
    const QByteArray dotted = QByteArray("Very\xC2\xB7old\xC2\xB7potion\xC2\xB7").repeated(4);
    QTest::newRow("middle dots every few bytes") << dotted << true << 1;
    QTest::newRow("bad byte after many dots") << dotted + "x\xB7" << false << 1;
    QTest::newRow("dot cut off at the end") << dotted + "\xC2" << false << 1;
    QTest::newRow("two-byte lead before ASCII") << dotted + "\xC3" "A" << false << 1;
    QTest::newRow("two-byte lead before a lead") << QByteArray("a\xC2\xC2\xB7") << false << 1;
    QTest::newRow("highest two-byte lead") << QByteArray("\xDF\xBF\xC2\x80") << true << 1;
    QTest::newRow("overlong two bytes C1") << QByteArray("\xC1\xBF") << false << 1;
    QTest::newRow("0x1A ends the data before a bad byte")
        << QByteArray("caf\xC3\xA9\x1A\xE9") << true << 1;
    QTest::newRow("0x1A before the first character beyond ASCII")
        << QByteArray("plain\x1A\xC3\xA9") << false << 0;
}

void Utf8CheckTest::check()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QFETCH(int, firstLine);

    for (const qsizetype piece : {bytes.size(), qsizetype(1), qsizetype(2), qsizetype(7)}) {
        Utf8Check check;
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            check.feed(QByteArrayView(bytes).sliced(at, qMin(piece, bytes.size() - at)));
        const QByteArray pieces = "pieces of " + QByteArray::number(piece);
        QVERIFY2(check.looksLikeUtf8() == utf8, pieces);
        if (utf8 || firstLine == 0)
            QVERIFY2(check.firstLine() == firstLine, pieces);
    }
}

QTEST_GUILESS_MAIN(Utf8CheckTest)
#include "tst_utf8_check.moc"
