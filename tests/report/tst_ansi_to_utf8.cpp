// The report's Windows-1252 to UTF-8 conversion agrees with the catalogue's decoder, byte by byte
// and in runs at every alignment.
#include "catalogue/Ansi.h"
#include "report/AnsiToUtf8.h"

#include <QTest>

using namespace vialwright;

namespace {

// The conversion a byte at a time through the decoder the table is made from: the road the
// runs of the fast path must agree with.
QByteArray ByteByByte(QByteArrayView ansi)
{
    QByteArray utf8;
    for (const char c : ansi)
        utf8 += DecodeAnsi(QByteArrayView(&c, 1)).toUtf8();
    return utf8;
}

QByteArray Converted(QByteArrayView ansi)
{
    QByteArray out = "kept:";
    AnsiToUtf8().append(out, ansi);
    return out.startsWith("kept:") ? out.mid(5) : QByteArray("prefix lost");
}

} // namespace

class AnsiToUtf8Test : public QObject
{
    Q_OBJECT

private slots:
    void everyByteConverts();
    void runsConvertAtEveryAlignment();
    void knownBytes_data();
    void knownBytes();
};

void AnsiToUtf8Test::everyByteConverts()
{
    QByteArray all(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        all[byte] = char(byte);
    QCOMPARE(Converted(all), ByteByByte(all));
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        QCOMPARE(Converted(QByteArrayView(&c, 1)), ByteByByte(QByteArrayView(&c, 1)));
    }
}

void AnsiToUtf8Test::runsConvertAtEveryAlignment()
{
    // ASCII runs of every length from 0 to 19 between non-ASCII bytes, shifted through the
    // eight positions of a word, so that a run's end is met in the word loop and in the tail.
    QByteArray mixed;
    for (int length = 0; length < 20; ++length) {
        mixed += QByteArray(length, char('a' + length));
        mixed += length % 3 == 0 ? "\x80" : length % 3 == 1 ? "\xE9\xE9" : "\x81\xFF\x9F";
    }
    mixed += "tail";
    for (int shift = 0; shift < 8; ++shift) {
        const QByteArray shifted = QByteArray(shift, 'x') + mixed;
        QCOMPARE(Converted(shifted), ByteByByte(shifted));
        QCOMPARE(Converted(shifted.first(shifted.size() - shift)),
                 ByteByByte(shifted.first(shifted.size() - shift)));
    }
}

void AnsiToUtf8Test::knownBytes_data()
{
    QTest::addColumn<QByteArray>("ansi");
    QTest::addColumn<QByteArray>("utf8");

    QTest::newRow("ASCII longer than a word") << QByteArray("plain ascii text, 30 bytes ok.")
                                              << QByteArray("plain ascii text, 30 bytes ok.");
    QTest::newRow("euro sign") << QByteArray("\x80") << QByteArray("\xE2\x82\xAC");
    QTest::newRow("undefined 0x81 is U+0081") << QByteArray("\x81") << QByteArray("\xC2\x81");
    QTest::newRow("e acute between ASCII") << QByteArray("caf\xE9!") << QByteArray("caf\xC3\xA9!");
    QTest::newRow("Y diaeresis at 0x9F") << QByteArray("\x9F") << QByteArray("\xC5\xB8");
    QTest::newRow("y diaeresis at 0xFF") << QByteArray("\xFF") << QByteArray("\xC3\xBF");
    QTest::newRow("NUL and DEL pass") << QByteArray("a\0b\x7F", 4) << QByteArray("a\0b\x7F", 4);
}

void AnsiToUtf8Test::knownBytes()
{
    QFETCH(QByteArray, ansi);
    QFETCH(QByteArray, utf8);
    QCOMPARE(Converted(ansi), utf8);
    // The same through convert, which hands ASCII back as it stands.
    QByteArray scratch = "left over";
    const QByteArrayView converted = AnsiToUtf8().convert(ansi, scratch);
    QCOMPARE(converted.toByteArray(), utf8);
    if (ansi == utf8)
        QCOMPARE(converted.data(), ansi.constData());
}

QTEST_GUILESS_MAIN(AnsiToUtf8Test)
#include "tst_ansi_to_utf8.moc"
