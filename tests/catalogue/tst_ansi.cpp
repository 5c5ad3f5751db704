// Windows-1252 to Unicode and back: every byte comes back, the bytes where the code page parts from
// Latin-1, and no character becomes 0x1A.
#include "catalogue/Ansi.h"

#include <QTest>

using namespace vialwright;

class AnsiTest : public QObject
{
    Q_OBJECT

private slots:
    void ansiEveryByteComesBack();
    void ansiTable_data();
    void ansiTable();
    void ansiNeverSubstitute();
};

// Puts all 256 byte values through one decode and one encode. The 256 bytes must give 256 UTF-16
// units, so a byte dropped or widened shows up before the way back is compared.
void AnsiTest::ansiEveryByteComesBack()
{
    Text all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString decoded = DecodeAnsi(all);
    QCOMPARE(decoded.size(), 256);
    QCOMPARE(EncodeAnsi(decoded), all);
}

void AnsiTest::ansiTable_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");

    QTest::newRow("ascii") << 0x41 << 0x41;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    // Windows-1252 gives this byte no character. It must decode to the code point of the same
    // number, or it could not come back on encoding.
    QTest::newRow("undefined 0x81") << 0x81 << 0x81;
    QTest::newRow("single low quote") << 0x82 << 0x201A;
    QTest::newRow("undefined 0x8D") << 0x8D << 0x8D;
    QTest::newRow("undefined 0x8F") << 0x8F << 0x8F;
    QTest::newRow("undefined 0x90") << 0x90 << 0x90;
    QTest::newRow("em dash") << 0x97 << 0x2014;
    QTest::newRow("trade mark") << 0x99 << 0x2122;
    QTest::newRow("undefined 0x9D") << 0x9D << 0x9D;
    QTest::newRow("y diaeresis") << 0x9F << 0x0178;
    QTest::newRow("no-break space") << 0xA0 << 0xA0;
    QTest::newRow("middle dot") << 0xB7 << 0xB7;
    QTest::newRow("e acute") << 0xE9 << 0xE9;
    QTest::newRow("y diaeresis small") << 0xFF << 0xFF;
}

void AnsiTest::ansiTable()
{
    QFETCH(int, byte);
    QFETCH(int, unicode);
    const QString decoded = DecodeAnsi(Text(1, char(byte)));
    QCOMPARE(decoded, QString(QChar(char16_t(unicode))));
    QCOMPARE(EncodeAnsi(decoded), Text(1, char(byte)));
    // The result is compared as an int, so 0xFF must give 255 and not -1, the answer for a
    // character without a byte.
    QCOMPARE(AnsiByteOf(char32_t(unicode)), byte);
}

void AnsiTest::ansiNeverSubstitute()
{
    // Characters the code page lacks, among them those Latin-1 has at 0x80 to 0x9F.
    QCOMPARE(EncodeAnsi(u"\u0080\u009F\u03A9\u4E2D"), Text("????"));
    // U+1F375 takes four bytes in UTF-8 and two units in UTF-16, yet a single ? is expected.
    QCOMPARE(EncodeAnsi(QString::fromUtf8("a\xF0\x9F\x8D\xB5z")), Text("a?z")); // one ? per char
    QCOMPARE(EncodeAnsi(u"\xD800"), Text("?"));                                 // a lone surrogate
    for (const char32_t lacking : {U'\u0080', U'\u009F', U'\u03A9', U'\U0001F375'})
        QCOMPARE(AnsiByteOf(lacking), -1);

    // Starts above the control codes, as 0x1A itself rightly encodes as 0x1A. The counter is wider
    // than 16 bits so that it can pass 0xFFFF and end the loop. Surrogates are among the values,
    // each tried alone.
    for (char32_t c = 0x20; c <= 0xFFFF; ++c) {
        const char16_t unit = char16_t(c);
        const Text encoded = EncodeAnsi(QStringView(&unit, 1));
        QCOMPARE(encoded.size(), 1);
        if (encoded.at(0) == 0x1A)
            QFAIL(qPrintable(QStringLiteral("U+%1 encodes as 0x1A").arg(int(c), 4, 16)));
    }
}

QTEST_GUILESS_MAIN(AnsiTest)
#include "tst_ansi.moc"
