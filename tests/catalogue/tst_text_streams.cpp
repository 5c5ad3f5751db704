// The text streams: line ends and lines, refills that fall anywhere in the data, a read that fails
// in the middle, the integer field.
#include "StreamFeeds.h"
#include "catalogue/TextStreams.h"
#include "catalogue/TokenCodec.h"

#include <QTest>

#include <limits>

using namespace vialwright;
using namespace streamfeeds;

// Several cases repeat the same data over different feeds, because a result must not depend on
// where a refill falls. Described(feed) goes with the check, so that a failure tells which feed it
// was.
class TextStreamsTest : public QObject
{
    Q_OBJECT

private slots:
    void failedStreams();
    void textMode();
    void bufferedStream();
    void readErrorMidToken();
    void integerField_data();
    void integerField();
};

void TextStreamsTest::failedStreams()
{
    TextInStream in = TextInStream::openFile(QStringLiteral("no such folder/no such file"));
    QVERIFY(!in.isOpen());
    QVERIFY(in.fail());
    QVERIFY(!in.eof());

    // The old content shows the difference between the two readers: a failed ReadToken empties its
    // destination, while a failed readInteger leaves the value alone.
    Text destination("old");
    ReadToken(destination, in);
    QCOMPARE(destination, Text());
    QVERIFY(in.fail());
    QVERIFY(!in.eof());

    qint32 value = 5;
    QVERIFY(!in.readInteger(value));
    QCOMPARE(value, 5);
    QVERIFY(!in.eof());
}

void TextStreamsTest::textMode()
{
    TextOutStream out;
    out.write("\na\n\nb\r\n");
    out.writeInteger(-12);
    out.put('\n');
    // A line feed becomes a carriage return and line feed whatever stands before it, so "b\r\n"
    // comes out as "b\r\r\n". Bytes from write and put are treated alike.
    QCOMPARE(out.bytes(), Text("\r\na\r\n\r\nb\r\r\n-12\r\n"));

    // Lines are counted by line feeds alone; a carriage return never counts.
    TextInStream in(Text("a\r\rb\nc\r\n\nd"));
    Text token;
    ReadToken(token, in);
    QCOMPARE(token, Text("ab"));
    // Reading "ab" also consumed the line feed that ended it, so the count is already 2 and the
    // skip that follows finds nothing to pass.
    QCOMPARE(in.line(), 2);
    in.skipWhitespace();
    QCOMPARE(in.line(), 2);
    ReadToken(token, in);
    QCOMPARE(token, Text("c"));
    in.skipWhitespace();
    // The token "c" took the third line's start with it, and the skip passed the empty line, which
    // gives 4.
    QCOMPARE(in.line(), 4);
    QVERIFY(!in.eof());

    // The first 0x1A ends the data, and the stream counts as cut when something follows it. The
    // octal form is needed here: in "\x1Ab" the b would be read as a further hex digit.
    QVERIFY(TextInStream(Text("a\032b")).cutBySubstitute());
    QVERIFY(!TextInStream(Text("a\x1A")).cutBySubstitute());
    QVERIFY(!TextInStream(Text("a")).cutBySubstitute());
}

void TextStreamsTest::bufferedStream()
{
    for (const Feed feed : Feeds) {
        // Carriage returns and a line feed around every refill; the peek looks across them.
        TextInStream in = Stream(Text("\r\ra\rb\r\ncd\ref\tg\032h"), feed);
        in.skipWhitespace();
        // Peeking consumes nothing, as the ReadToken after it returns the same token.
        QVERIFY2(in.peekToken(60) == Text("ab"), Described(feed));
        Text token;
        ReadToken(token, in);
        QVERIFY2(token == Text("ab") && in.line() == 2, Described(feed));
        // The limit counts decoded bytes: the carriage return between "d" and "e" does not use up
        // one of the three.
        QVERIFY2(in.peekToken(3) == Text("cde"), Described(feed));
        QVERIFY2(in.peekToken(60) == Text("cdef"), Described(feed));
        ReadToken(token, in);
        QVERIFY2(token == Text("cdef") && !in.eof(), Described(feed));
        ReadToken(token, in);
        // End of data alone is not a failure; "g" was found before the 0x1A, so eof is set and
        // fail is not.
        QVERIFY2(token == Text("g") && in.eof() && !in.fail(), Described(feed));
        QVERIFY2(in.cutBySubstitute() && in.readError().isEmpty(), Described(feed));

        // A 0x1A that ends a piece is told apart from one that ends the file.
        TextInStream last = Stream(Text("abcd\032"), feed);
        ReadToken(token, last);
        QVERIFY2(token == Text("abcd") && last.eof() && !last.cutBySubstitute(), Described(feed));
    }

    // A token far longer than the buffer comes whole, decoded and trimmed.
    const Text longToken = "\xB7" + Text("ab|").repeated(30000) + "\xB7\xB7";
    TextInStream in = Stream(longToken + "\r\nnext", Feed{7, 7});
    Text token;
    ReadToken(token, in);
    // The outer dots decode to spaces and are trimmed. The last bar decodes to a line feed at the
    // end and goes too, so 89999 of the 90003 bytes written remain.
    QCOMPARE(token, Text("ab\n").repeated(30000).chopped(1));
    ReadToken(token, in);
    QCOMPARE(token, Text("next"));
    QVERIFY(in.eof());
}

void TextStreamsTest::readErrorMidToken()
{
    const QString reason = QStringLiteral("cannot be read (Input/output error)");
    for (const Feed feed : {Feed{1, 1}, Feed{4, 3}, Feed{64, 64}}) {
        // The failure comes after nine bytes: "red", its dot, the line end and "blu".
        TextInStream in = Stream(Text("red\xB7\r\nblue\xB7\r\n"), feed, 9, reason);
        Text token;
        ReadToken(token, in);
        // What arrived before the failure is still delivered, and the error stays unreported until
        // a read runs into it.
        QVERIFY2(token == Text("red") && in.readError().isEmpty(), Described(feed));
        // The file fails in the middle of "blue": no token, no end, and the reason.
        ReadToken(token, in);
        QVERIFY2(token.isEmpty() && in.fail() && !in.eof(), Described(feed));
        QVERIFY2(in.readError() == reason, Described(feed));
        // The error lasts: a later read fails again and does not turn it into an ordinary end of
        // file.
        qint32 value = 5;
        QVERIFY2(!in.readInteger(value) && value == 5 && !in.eof(), Described(feed));
    }
}

void TextStreamsTest::integerField_data()
{
    // "value" counts when "ok" is true, and "rest" when the end was not reached as well; elsewhere
    // they are fillers.
    QTest::addColumn<Text>("data");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("eof");
    QTest::addColumn<Text>("rest");

    QTest::newRow("digits to the end") << Text("42") << true << 42 << true << Text();
    QTest::newRow("whitespace before") << Text(" \t\r\n\v\f7 x") << true << 7 << false << Text("x");
    QTest::newRow("plus sign") << Text("+7\r\n") << true << 7 << false << Text();
    QTest::newRow("leading zeros") << Text("-0042\tz") << true << -42 << false << Text("z");
    // Leading zeros must not be mistaken for overflow, so the range check cannot go by the number
    // of digits.
    QTest::newRow("many leading zeros")
        << Text("0000000000000000000012") << true << 12 << true << Text();
    QTest::newRow("largest") << Text("2147483647") << true << 2147483647 << true << Text();
    // Written through numeric_limits because -2147483648 in C++ is a minus applied to 2147483648,
    // which does not fit an int.
    QTest::newRow("smallest") << Text("-2147483648") << true << std::numeric_limits<int>::min()
                              << true << Text();
    QTest::newRow("stops before a non-digit")
        << Text("12abc") << true << 12 << false << Text("abc");
    QTest::newRow("no base prefix") << Text("0x10") << true << 0 << false << Text("x10");
    // An octal escape ends after three digits, so this is "1", 0x1A and "2".
    QTest::newRow("0x1A ends the digits") << Text("1\0322") << true << 1 << true << Text();
    // The space stops the digits before the end is reached, so eof stays false; in the next row
    // the data ends with the digits and eof is true.
    QTest::newRow("one past the largest") << Text("2147483648 ") << false << 0 << false << Text();
    QTest::newRow("one past the smallest") << Text("-2147483649") << false << 0 << true << Text();
    QTest::newRow("far out of range")
        << Text("99999999999999999999") << false << 0 << true << Text();
    QTest::newRow("a word") << Text("abc") << false << 0 << false << Text();
    QTest::newRow("nothing") << Text() << false << 0 << true << Text();
    QTest::newRow("only whitespace") << Text(" \r\n") << false << 0 << true << Text();
    QTest::newRow("lone sign at the end") << Text("+") << false << 0 << true << Text();
    QTest::newRow("sign then space") << Text("- 5") << false << 0 << false << Text();
    QTest::newRow("two signs") << Text("--5") << false << 0 << false << Text();
}

void TextStreamsTest::integerField()
{
    QFETCH(Text, data);
    QFETCH(bool, ok);
    QFETCH(int, value);
    QFETCH(bool, eof);
    QFETCH(Text, rest);

    for (const Feed feed : Feeds) {
        TextInStream in = Stream(data, feed);
        // No row expects -99, so finding it afterwards proves that a failed read did not touch the
        // variable.
        qint32 read = -99;
        QVERIFY2(in.readInteger(read) == ok, Described(feed));
        QVERIFY2(in.fail() == !ok, Described(feed));
        QVERIFY2(in.eof() == eof, Described(feed));
        QVERIFY2(read == (ok ? value : -99), Described(feed));
        if (ok && !eof) {
            Text next;
            // Shows that the integer read left the byte after the digits in place: for "12abc" the
            // next token is "abc".
            ReadToken(next, in);
            QVERIFY2(next == rest, Described(feed));
        }
    }
}

QTEST_GUILESS_MAIN(TextStreamsTest)
#include "tst_text_streams.moc"
