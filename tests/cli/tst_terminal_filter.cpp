// The filter that makes text safe for a terminal, however the writes cut it.
#include "cli/TerminalFilter.h"

#include <QTest>

using namespace vialwright;

namespace {

// Runs a whole list of writes through one filter, so a byte held back at the end of one write
// meets the start of the next; a filter per write would lose that.
QByteArray Filtered(const QByteArrayList& writes)
{
    TerminalFilter filter;
    QByteArray out;
    for (const QByteArray& bytes : writes)
        filter.append(out, bytes);
    // Puts out what is still held when no more input comes: a lone first byte as it is, a lone
    // carriage return as a replacement.
    filter.finish(out);
    return out;
}

// U+FFFD in UTF-8, the one character that takes the place of a replaced control, whether that
// control was one byte or two.
const QByteArray Fffd = "\xEF\xBF\xBD";

} // namespace

class TerminalFilterTest : public QObject
{
    Q_OBJECT

private slots:
    void terminalFilter_data();
    void terminalFilter();
};

void TerminalFilterTest::terminalFilter_data()
{
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("tab and line feed stay") << QByteArrayList{"a\tb\n"} << QByteArray("a\tb\n");
    QTest::newRow("escape sequence setting the title")
        << QByteArrayList{"\x1B]0;owned\x07red"} << Fffd + "]0;owned" + Fffd + "red";
    // The length 3 is needed: without it the array would end at the leading NUL and the row would
    // test nothing.
    QTest::newRow("NUL, carriage return, DEL")
        << QByteArrayList{QByteArray("\0\r\x7F", 3)} << Fffd + Fffd + Fffd;
    QTest::newRow("the C0 range but tab and line feed")
        << QByteArrayList{"\x01\x08\x0B\x0C\x1A\x1F"} << Fffd.repeated(6);
    QTest::newRow("C1 controls, first and last")
        << QByteArrayList{"\xC2\x80x\xC2\x9B\xC2\x9F"} << Fffd + "x" + Fffd + Fffd;
    // U+00A0 comes right after the last C1 control and shares its first byte C2, so the second
    // byte has to decide.
    QTest::newRow("no-break space and e acute stay")
        << QByteArrayList{"\xC2\xA0\xC3\xA9"} << QByteArray("\xC2\xA0\xC3\xA9");
    QTest::newRow("other characters stay") << QByteArrayList{"\xE2\x82\xAC\xE2\x80\xBA\xEF\xBF\xBD"}
                                           << QByteArray("\xE2\x82\xAC\xE2\x80\xBA\xEF\xBF\xBD");
    QTest::newRow("C1 control split between writes")
        << QByteArrayList{"a\xC2", "\x85z"} << "a" + Fffd + "z";
    // The empty write in the middle must neither release nor drop the held C2.
    QTest::newRow("no-break space split between writes")
        << QByteArrayList{"a\xC2", "", "\xA0z"} << QByteArray("a\xC2\xA0z");
    QTest::newRow("a first byte left at the end") << QByteArrayList{"a\xC2"} << QByteArray("a\xC2");
    QTest::newRow("CSV line ends stay")
        << QByteArrayList{"a,b\r\nc\r\n"} << QByteArray("a,b\r\nc\r\n");
    QTest::newRow("CR LF split between writes")
        << QByteArrayList{"a\r", "", "\nb"} << QByteArray("a\r\nb");
    QTest::newRow("lone CR before text") << QByteArrayList{"a\rb"} << "a" + Fffd + "b";
    QTest::newRow("lone CR at the end of a write")
        << QByteArrayList{"a\r", "b\n"} << "a" + Fffd + "b\n";
    QTest::newRow("CR at the very end") << QByteArrayList{"a\r"} << "a" + Fffd;
    // The second CR settles the first as lone, then is held itself and pairs with the line feed.
    QTest::newRow("two CRs before a line feed") << QByteArrayList{"a\r\r\n"} << "a" + Fffd + "\r\n";
    // C2 settles the held CR and is held in its turn, until 85 completes U+0085: two replacements
    // from three writes.
    QTest::newRow("CR before a split C1 control")
        << QByteArrayList{"\r", "\xC2", "\x85"} << Fffd + Fffd;
}

void TerminalFilterTest::terminalFilter()
{
    QFETCH(QByteArrayList, writes);
    QFETCH(QByteArray, shown);
    QCOMPARE(Filtered(writes), shown);
}

QTEST_GUILESS_MAIN(TerminalFilterTest)
#include "tst_terminal_filter.moc"
