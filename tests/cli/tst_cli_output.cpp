// The output side of vialwright-report without a terminal: the UTF-8 conversion, the filter
// that makes text safe for a terminal, and the writer with its reasons for failing.

#include "catalogue/Ansi.h"
#include "cli/ProgramOutput.h"
#include "report/AnsiToUtf8.h"

#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

using namespace vialwright;

namespace {

// The conversion a byte at a time through the decoder the table is made from: the road the
// runs of the fast path must agree with.
QByteArray ByteByByte(QByteArrayView ansi)
{
    // Handing over one byte at a time keeps run length and alignment out of the result. That works
    // because each Windows-1252 byte is a whole character.
    QByteArray utf8;
    for (const char c : ansi)
        utf8 += DecodeAnsi(QByteArrayView(&c, 1)).toUtf8();
    return utf8;
}

// The five bytes "kept:" stand in the buffer beforehand, so a conversion that overwrites or clears
// it, instead of adding at its end, comes back as "prefix lost" and fails the comparison.
QByteArray Converted(QByteArrayView ansi)
{
    QByteArray out = "kept:";
    AnsiToUtf8().append(out, ansi);
    return out.startsWith("kept:") ? out.mid(5) : QByteArray("prefix lost");
}

// One filter takes all the writes in turn, so a byte held back at the end of one write meets the
// start of the next. Without finish a held C2 or carriage return would be missing from the result.
QByteArray Filtered(const QByteArrayList& writes)
{
    TerminalFilter filter;
    QByteArray out;
    for (const QByteArray& bytes : writes)
        filter.append(out, bytes);
    filter.finish(out);
    return out;
}

// U+FFFD in UTF-8, which the filter puts in place of each control, whether that was one byte or
// two.
const QByteArray Fffd = "\xEF\xBF\xBD";

} // namespace

class CliOutputTest : public QObject
{
    Q_OBJECT

private slots:
    void everyByteConverts();
    void runsConvertAtEveryAlignment();
    void knownBytes_data();
    void knownBytes();
    void terminalFilter_data();
    void terminalFilter();
    void fileGetsTheBytesUnchanged();
    void failedWriteSaysWhy();
};

void CliOutputTest::everyByteConverts()
{
    // First the 256 values in one piece, then each alone, so that neither the neighbours of a byte
    // nor its being first and last can hide a wrong entry.
    QByteArray all(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        all[byte] = char(byte);
    QCOMPARE(Converted(all), ByteByByte(all));
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        QCOMPARE(Converted(QByteArrayView(&c, 1)), ByteByByte(QByteArrayView(&c, 1)));
    }
}

void CliOutputTest::runsConvertAtEveryAlignment()
{
    // ASCII runs of every length from 0 to 19 between non-ASCII bytes, shifted through the
    // eight positions of a word, so that a run's end is met in the word loop and in the tail.
    QByteArray mixed;
    // Each run has a letter of its own, 'a' for length 0 up to 't' for 19, so a misplaced or
    // shortened run can't pass for another. The separators are one, two or three bytes long.
    for (int length = 0; length < 20; ++length) {
        mixed += QByteArray(length, char('a' + length));
        mixed += length % 3 == 0 ? "\x80" : length % 3 == 1 ? "\xE9\xE9" : "\x81\xFF\x9F";
    }
    mixed += "tail";
    for (int shift = 0; shift < 8; ++shift) {
        const QByteArray shifted = QByteArray(shift, 'x') + mixed;
        QCOMPARE(Converted(shifted), ByteByByte(shifted));
        // Cutting shift bytes off the end keeps the length constant while the start moves. At
        // shift 4 "tail" is gone and the input ends in two E9 bytes; at 5 it ends in one, at 6 in
        // the run of 't'.
        QCOMPARE(Converted(shifted.first(shifted.size() - shift)),
                 ByteByByte(shifted.first(shifted.size() - shift)));
    }
}

void CliOutputTest::knownBytes_data()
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
    // The length is given because the constructor would otherwise stop at the NUL and leave the
    // row with just "a".
    QTest::newRow("NUL and DEL pass") << QByteArray("a\0b\x7F", 4) << QByteArray("a\0b\x7F", 4);
}

void CliOutputTest::knownBytes()
{
    QFETCH(QByteArray, ansi);
    QFETCH(QByteArray, utf8);
    QCOMPARE(Converted(ansi), utf8);
    // The same through convert, which hands ASCII back as it stands.
    QByteArray scratch = "left over";
    // The old text in scratch must not show up in the result. The returned view may point into
    // ansi, so ansi has to outlive it.
    const QByteArrayView converted = AnsiToUtf8().convert(ansi, scratch);
    QCOMPARE(converted.toByteArray(), utf8);
    // Equal columns mean an ASCII row; the same address then proves that nothing was copied.
    if (ansi == utf8)
        QCOMPARE(converted.data(), ansi.constData());
}

void CliOutputTest::terminalFilter_data()
{
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("tab and line feed stay") << QByteArrayList{"a\tb\n"} << QByteArray("a\tb\n");
    QTest::newRow("escape sequence setting the title")
        << QByteArrayList{"\x1B]0;owned\x07red"} << Fffd + "]0;owned" + Fffd + "red";
    QTest::newRow("NUL, carriage return, DEL")
        << QByteArrayList{QByteArray("\0\r\x7F", 3)} << Fffd + Fffd + Fffd;
    QTest::newRow("the C0 range but tab and line feed")
        << QByteArrayList{"\x01\x08\x0B\x0C\x1A\x1F"} << Fffd.repeated(6);
    // U+0080 to U+009F are C2 80 to C2 9F in UTF-8, so each pair gives one replacement, not two.
    QTest::newRow("C1 controls, first and last")
        << QByteArrayList{"\xC2\x80x\xC2\x9B\xC2\x9F"} << Fffd + "x" + Fffd + Fffd;
    QTest::newRow("no-break space and e acute stay")
        << QByteArrayList{"\xC2\xA0\xC3\xA9"} << QByteArray("\xC2\xA0\xC3\xA9");
    // These hold 80 and 82 as continuation bytes. A filter that judged bytes without their lead
    // would take them for C1 controls.
    QTest::newRow("other characters stay") << QByteArrayList{"\xE2\x82\xAC\xE2\x80\xBA\xEF\xBF\xBD"}
                                           << QByteArray("\xE2\x82\xAC\xE2\x80\xBA\xEF\xBF\xBD");
    QTest::newRow("C1 control split between writes")
        << QByteArrayList{"a\xC2", "\x85z"} << "a" + Fffd + "z";
    // The empty write in the middle must neither drop the held C2 nor release it early.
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
    // A carriage return is judged by the byte right after it: the first is followed by another CR
    // and is replaced, the second by a line feed and stays.
    QTest::newRow("two CRs before a line feed") << QByteArrayList{"a\r\r\n"} << "a" + Fffd + "\r\n";
    // Two things are held in turn: C2 settles the waiting CR as a lone one, then waits itself
    // until 85 completes the control.
    QTest::newRow("CR before a split C1 control")
        << QByteArrayList{"\r", "\xC2", "\x85"} << Fffd + Fffd;
}

void CliOutputTest::terminalFilter()
{
    QFETCH(QByteArrayList, writes);
    QFETCH(QByteArray, shown);
    QCOMPARE(Filtered(writes), shown);
}

void CliOutputTest::fileGetsTheBytesUnchanged()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("report.txt");
    QVERIFY(testfiles::WriteAll(path, "an older report\n"));
    // Larger than a block, so that gathered and direct writes both take place.
    const QByteArray big(200'000, 'x');
    {
        // The inner scope destroys the output before the file is read back. The escape sequence
        // and the C1 control split over two writes must arrive as given, since the filter is for
        // terminals, and nothing of the older report may remain.
        ProgramOutput output;
        QVERIFY(output.writeTo(path));
        QVERIFY(output.write("\x1B[2J"));
        QVERIFY(output.write(big));
        QVERIFY(output.write("\xC2"));
        QVERIFY(output.write("\x9B\n"));
        QVERIFY(output.finish());
        QVERIFY(output.errorString().isEmpty());
    }
    QCOMPARE(testfiles::ReadAll(path), "\x1B[2J" + big + "\xC2\x9B\n");
}

void CliOutputTest::failedWriteSaysWhy()
{
    ProgramOutput output;
    // On Linux /dev/full opens normally and fails each write with "no space left", so writeTo
    // succeeds and the error has to come later.
    QVERIFY(output.writeTo(QStringLiteral("/dev/full")));
    // A small write is only gathered; the failure shows when it goes out.
    QVERIFY(output.write("potion\n"));
    QVERIFY(!output.finish());
    QVERIFY(!output.errorString().isEmpty());
    // A failure lasts: after it, further writes are refused too.
    QVERIFY(!output.write("more"));

    ProgramOutput missing;
    QVERIFY(!missing.writeTo(QStringLiteral("/no-such-folder/report.txt")));
    QVERIFY(!missing.errorString().isEmpty());

    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ProgramOutput folder;
    QVERIFY(!folder.writeTo(dir.path()));
    QCOMPARE(folder.errorString(), QStringLiteral("it is a folder"));
    // After a refused target the object must not accept data as if it had somewhere to put it.
    QVERIFY(!folder.write("potion\n"));
    QVERIFY(!folder.finish());
}

QTEST_GUILESS_MAIN(CliOutputTest)
#include "tst_cli_output.moc"
