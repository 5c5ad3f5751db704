/*
 * Checks how texts, numbers and characters pass between memory and the catalogue's byte format, on
 * good, malformed and failing input. Most checks are tables: a _data slot fills rows and its
 * partner runs once for each. Stream builds an input stream either from memory or from a reader
 * that hands out small pieces, so the same row can be repeated with refills at different places
 * and must give the same result. Expected bytes are spelled out as literals, so a change in the
 * format shows here even if writer and reader still agree with each other.
 */
#include "catalogue/Ansi.h"
#include "catalogue/IntegerText.h"
#include "catalogue/TextStreams.h"
#include "catalogue/TokenCodec.h"
#include "catalogue/TypesWriting.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

using namespace vialwright;

// Where a letter or digit follows a byte escape, the escape is octal (\267 is 0xB7, \032 is
// 0x1A): a hex escape would take the letter or digit in as well.

namespace {

// The size is given explicitly because a text made from a bare literal would end at its first NUL.
Text Bytes(const char* data, qsizetype size)
{
    return Text(data, size);
}

// How a stream gets its bytes: whole from memory (bufferBytes 0), or from a reader that hands
// over at most `piece` bytes a call into a buffer of bufferBytes, so that the refills fall
// everywhere in the data.
struct Feed
{
    qsizetype bufferBytes = 0;
    qsizetype piece = 0;
};

// {0, 0} reads from memory, {1, 1} and {5, 5} can fill the buffer in one call, and {2, 1} and {3,
// 2} hand over less than the buffer holds, so a short read must not be taken for the end.
constexpr Feed Feeds[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 5}};

// Fails with `error` once failAfter bytes are handed over; never when failAfter is negative.
TextInStream Stream(const Text& data, Feed feed, qsizetype failAfter = -1,
                    const QString& error = QString())
{
    if (feed.bufferBytes == 0)
        return TextInStream(data);
    // The reader keeps its own copy of the data and its position `at`, so the stream may outlive
    // the arguments of this call, which are often temporaries.
    return TextInStream(
        [data, feed, failAfter, error, at = qsizetype(0)](char* out, qint64 maxBytes,
                                                          QString& reason) mutable {
            // Tested before any copying, so the bytes in front of the failure are delivered by
            // earlier calls and only the call after them returns -1 with the reason.
            if (failAfter >= 0 && at >= failAfter) {
                reason = error;
                return qint64(-1);
            }
            // The smallest of the room offered, the piece size and what is left. Once everything
            // is handed over this is 0, which signals the end of the data, as opposed to -1 for an
            // error.
            qsizetype got = std::min({qsizetype(maxBytes), feed.piece, data.size() - at});
            if (failAfter >= 0)
                got = qMin(got, failAfter - at);
            std::memcpy(out, data.constData() + at, size_t(got));
            at += got;
            return qint64(got);
        },
        feed.bufferBytes);
}

// Names the feed in a failure message; the row name alone would not tell which pass of the loop
// over feeds went wrong.
QByteArray Described(Feed feed)
{
    return "buffer " + QByteArray::number(feed.bufferBytes) + ", pieces of " +
           QByteArray::number(feed.piece);
}

} // namespace

class CodecTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: tokenCodec_data runs first, then tokenCodec once for each
    // row it added. Renaming one without the other breaks the pair.
    void tokenCodec_data();
    void tokenCodec();
    void headerLine();
    void readTokenConditions_data();
    void readTokenConditions();
    void failedStreams();
    void textMode();
    void bufferedStream();
    void readErrorMidToken();
    void integerField_data();
    void integerField();
    void isNumber_data();
    void isNumber();
    void textToInteger_data();
    void textToInteger();
    void integerToText();
    void ansiEveryByteComesBack();
    void ansiTable_data();
    void ansiTable();
    void ansiNeverSubstitute();
};

void CodecTest::tokenCodec_data()
{
    // `written` holds the exact bytes expected from WriteToken, and `readBack` what ReadToken
    // makes of them. The two texts differ wherever the format cannot hold the original.
    QTest::addColumn<Text>("text");
    QTest::addColumn<bool>("lastField");
    QTest::addColumn<Text>("written");
    QTest::addColumn<Text>("readBack");

    // Even an empty text puts out its 0xB7. Reading skips whitespace before a token, so a bare tab
    // would vanish and the next field would be read in its place.
    QTest::newRow("empty text as name") << Text() << false << Text("\xB7\t") << Text();
    QTest::newRow("empty text ends line") << Text() << true << Text("\xB7\r\n") << Text();
    // The space becomes 0xB7 and the line feed a vertical bar, then 0xB7 and a tab close the
    // field. With lastField set, a line end takes the place of the tab.
    QTest::newRow("inner spaces and line feeds")
        << Text("deep red\nwine") << false << Text("deep\xB7red|wine\xB7\t")
        << Text("deep red\nwine");
    // Outer whitespace is written but does not survive reading: the token decodes to a space,
    // "red", a line feed and the closing space, and trimming leaves "red".
    QTest::newRow("outer space and line feed")
        << Text(" red\n") << true << Text("\xB7red|\xB7\r\n") << Text("red");
    QTest::newRow("vertical bar reads as line feed")
        << Text("a|b") << false << Text("a|b\xB7\t") << Text("a\nb");
    QTest::newRow("line feed writes as vertical bar")
        << Text("a\nb") << false << Text("a|b\xB7\t") << Text("a\nb");
    QTest::newRow("middle dot reads as space")
        << Text("a\xB7z") << false << Text("a\xB7z\xB7\t") << Text("a z");
    QTest::newRow("high bytes pass")
        << Text("\x80\x9F\xA0\xB6\xB8\xE9\xFF") << false
        << Text("\x80\x9F\xA0\xB6\xB8\xE9\xFF\xB7\t") << Text("\x80\x9F\xA0\xB6\xB8\xE9\xFF");
    QTest::newRow("nul inside stays")
        << Bytes("a\0b", 3) << false << Bytes("a\0b\xB7\t", 5) << Bytes("a\0b", 3);
    // Trimming at the ends takes NUL bytes as well as spaces, while the row above shows that one
    // inside the text is kept.
    QTest::newRow("nul at the ends is trimmed")
        << Bytes("\0a\0", 3) << false << Bytes("\0a\0\xB7\t", 5) << Text("a");
    // A raw tab would split the token in two on reading, so it is written as 0xB7 and comes back
    // as a space. The same holds for the vertical tab and form feed below.
    QTest::newRow("tab becomes middle dot")
        << Text("a\tb") << false << Text("a\267b\xB7\t") << Text("a b");
    QTest::newRow("vertical tab becomes middle dot")
        << Text("a\vb") << false << Text("a\267b\xB7\t") << Text("a b");
    QTest::newRow("form feed becomes middle dot")
        << Text("a\fb") << false << Text("a\267b\xB7\t") << Text("a b");
    // A raw 0x1A would end the data for the reader and lose everything after it, so it must not
    // reach the file.
    QTest::newRow("0x1A becomes middle dot")
        << Text("a\032b") << false << Text("a\267b\xB7\t") << Text("a b");
    QTest::newRow("carriage return written, dropped on reading")
        << Text("a\rb") << false << Text("a\rb\xB7\t") << Text("ab");
    QTest::newRow("other control bytes pass inside")
        << Text("a\x01\037b") << false << Text("a\x01\037b\xB7\t") << Text("a\x01\037b");
}

void CodecTest::tokenCodec()
{
    QFETCH(Text, text);
    QFETCH(bool, lastField);
    QFETCH(Text, written);
    QFETCH(Text, readBack);

    TextOutStream out;
    WriteToken(text, out, lastField);
    QCOMPARE(out.bytes(), written);

    TextInStream in(out.bytes());
    // Starts with other content to show that ReadToken replaces what the destination held and does
    // not append to it.
    Text token("old");
    ReadToken(token, in);
    QCOMPARE(token, readBack);
    QVERIFY(!in.fail());
    QVERIFY(!in.eof()); // the separator ended the token

    // What was read back writes the same way again, so a load and a save change nothing more.
    TextOutStream again;
    WriteToken(token, again, lastField);
    TextInStream reread(again.bytes());
    Text second;
    ReadToken(second, reread);
    // The tokens are compared, not the bytes, which may change once: " red\n" is first written
    // with an outer 0xB7 and a bar, and the second time as plain "red" with its closing 0xB7.
    QCOMPARE(second, readBack);
}

void CodecTest::headerLine()
{
    // The header byte by byte: "Name", 0xB7, tab, "Weight", 0xB7, carriage return, line feed,
    // which makes 4 + 1 + 1 + 6 + 1 + 2 = 15 bytes.
    const Text expected = QByteArray::fromHex("4E616D65B709576569676874B70D0A");
    QCOMPARE(expected.size(), 15);

    TextOutStream out;
    WriteToken("Name", out, false);
    WriteToken("Weight", out, true);
    QCOMPARE(out.bytes(), expected);
    // A catalogue with no types still writes the header line, and nothing else.
    QCOMPARE(TypesFileBytes(Catalogue{}), expected);
}

void CodecTest::readTokenConditions_data()
{
    // `readsBefore` tokens are read and dropped first, and each of those reads must succeed. The
    // other columns describe the read after them: its token and the stream's two flags.
    QTest::addColumn<Text>("data");
    QTest::addColumn<int>("readsBefore");
    QTest::addColumn<Text>("token");
    QTest::addColumn<bool>("eof");
    QTest::addColumn<bool>("fail");

    QTest::newRow("token then whitespace")
        << Text("red\xB7\r\nblue") << 0 << Text("red") << false << false;
    QTest::newRow("whitespace ending the token is consumed")
        << Text("red\xB7\nblue") << 1 << Text("blue") << true << false;
    // eof means that the search for the token's end ran into the end of the data. It is set here,
    // but not in the next row, where a line feed ends the token first.
    QTest::newRow("token at end of data") << Text("red") << 0 << Text("red") << true << false;
    QTest::newRow("token then one line feed at the end")
        << Text("red\xB7\r\n") << 0 << Text("red") << false << false;
    QTest::newRow("only the line feed left") << Text("red\xB7\r\n") << 1 << Text() << true << true;
    QTest::newRow("only whitespace") << Text(" \t\r\n\v\f ") << 0 << Text() << true << true;
    QTest::newRow("nothing") << Text() << 0 << Text() << true << true;
    // An empty token is not a failed read: these bytes decode to spaces and line feeds, which
    // trimming removes. Only fail() tells this apart from the rows above, where no token was
    // found.
    QTest::newRow("only dots and bars decodes to empty")
        << Text("\xB7|\xB7|") << 0 << Text() << true << false;
    QTest::newRow("carriage return inside a token")
        << Text("re\rd") << 0 << Text("red") << true << false;
    QTest::newRow("0x1A ends the data") << Text("red\032blue") << 0 << Text("red") << true << false;
    QTest::newRow("0x1A after whitespace") << Text("red \032blue") << 1 << Text() << true << true;
    QTest::newRow("six whitespace bytes only")
        << Text("a\tb\nc\vd\fe f") << 5 << Text("f") << true << false;
    // 0x85 and 0xA0 count as whitespace in some character sets but must stay in the token here.
    // The 0x01 at the end is trimmed away, though a control byte inside a token is kept.
    QTest::newRow("other bytes are token bytes")
        << Text("\205a\xA0z\x01") << 0 << Text("\205a\xA0z") << true << false;
    // Long runs are scanned eight bytes at a time: the end falls inside a word, on its edge,
    // or past bytes that only look like whitespace to a word-wide test.
    QTest::newRow("control and high bytes inside a long run")
        << Text("abcdefgh\x01ijklmnop\x1F\x7F\x80\xFFqrstuvwx\xB7\r\nnext") << 0
        << Text("abcdefgh\x01ijklmnop\x1F\x7F\x80\xFFqrstuvwx") << false << false;
    // Counted in eights from the token's start, 7 bytes before puts the whitespace last in the
    // first word, 8 puts it first in the second, 9 puts it further in, and 16 opens the third. eof
    // stays false because "y" is still unread.
    for (const char whitespace : {' ', '\t', '\n', '\v', '\f'}) {
        for (const int before : {7, 8, 9, 16}) {
            QTest::addRow("0x%02x after %d bytes", whitespace, before)
                << Text(before, 'x') + whitespace + "y" << 0 << Text(before, 'x') << false << false;
        }
    }
    // The carriage returns must drop out of the run without ending it, and the 0x1A must end it,
    // so exactly the 26 letters remain and "tail" is not reached.
    QTest::newRow("carriage returns and 0x1A in a long run")
        << Text("abcdefg\rhijklmnopq\r\rrstuvwxyz\032tail") << 0
        << Text("abcdefghijklmnopqrstuvwxyz") << true << false;
}

void CodecTest::readTokenConditions()
{
    QFETCH(Text, data);
    QFETCH(int, readsBefore);
    QFETCH(Text, token);
    QFETCH(bool, eof);
    QFETCH(bool, fail);

    for (const Feed feed : Feeds) {
        TextInStream in = Stream(data, feed);
        Text scratch;
        for (int i = 0; i < readsBefore; ++i) {
            ReadToken(scratch, in);
            QVERIFY2(!in.fail(), Described(feed));
        }
        // Rows that expect an empty token also prove that a failed read clears the destination,
        // since "old" would otherwise remain.
        Text destination("old");
        ReadToken(destination, in);
        QVERIFY2(destination == token, Described(feed));
        QVERIFY2(in.eof() == eof, Described(feed));
        QVERIFY2(in.fail() == fail, Described(feed));
    }
}

void CodecTest::failedStreams()
{
    // A file that cannot be opened sets fail() but not eof(), so a caller can tell it from an
    // empty file, which sets both on the first read.
    TextInStream in = TextInStream::openFile(QStringLiteral("no such folder/no such file"));
    QVERIFY(!in.isOpen());
    QVERIFY(in.fail());
    QVERIFY(!in.eof());

    Text destination("old");
    ReadToken(destination, in);
    QCOMPARE(destination, Text());
    QVERIFY(in.fail());
    QVERIFY(!in.eof());

    // Unlike ReadToken, which empties its destination on failure, readInteger leaves the variable
    // as it was.
    qint32 value = 5;
    QVERIFY(!in.readInteger(value));
    QCOMPARE(value, 5);
    QVERIFY(!in.eof());
}

void CodecTest::textMode()
{
    TextOutStream out;
    // Writing puts a carriage return before each line feed without looking at what precedes it, so
    // "b\r\n" comes out as "b\r\r\n". put() does the same for a single character.
    out.write("\na\n\nb\r\n");
    out.writeInteger(-12);
    out.put('\n');
    QCOMPARE(out.bytes(), Text("\r\na\r\n\r\nb\r\r\n-12\r\n"));

    // Lines are counted by line feeds alone; a carriage return never counts.
    TextInStream in(Text("a\r\rb\nc\r\n\nd"));
    Text token;
    ReadToken(token, in);
    QCOMPARE(token, Text("ab"));
    // Counting starts at 1, and ReadToken has already consumed the line feed that ended "ab". The
    // skip that follows finds "c" at once and changes nothing.
    QCOMPARE(in.line(), 2);
    in.skipWhitespace();
    QCOMPARE(in.line(), 2);
    ReadToken(token, in);
    QCOMPARE(token, Text("c"));
    in.skipWhitespace();
    QCOMPARE(in.line(), 4);
    QVERIFY(!in.eof());

    // Only a 0x1A with bytes after it counts as a cut, because then something is lost; one that
    // closes the data does not. For data in memory the answer is there before anything is read.
    QVERIFY(TextInStream(Text("a\032b")).cutBySubstitute());
    QVERIFY(!TextInStream(Text("a\x1A")).cutBySubstitute());
    QVERIFY(!TextInStream(Text("a")).cutBySubstitute());
}

void CodecTest::bufferedStream()
{
    for (const Feed feed : Feeds) {
        // Carriage returns and a line feed around every refill; the peek looks across them.
        TextInStream in = Stream(Text("\r\ra\rb\r\ncd\ref\tg\032h"), feed);
        in.skipWhitespace();
        // Peeking consumes nothing: the ReadToken below still gets the whole "ab". The peeked text
        // leaves out carriage returns, as a read does.
        QVERIFY2(in.peekToken(60) == Text("ab"), Described(feed));
        Text token;
        ReadToken(token, in);
        QVERIFY2(token == Text("ab") && in.line() == 2, Described(feed));
        // The limit counts bytes after carriage returns are dropped, so "cd\ref" gives "cde". The
        // longer peek after it must reach "cdef" even when the buffer holds a single byte.
        QVERIFY2(in.peekToken(3) == Text("cde"), Described(feed));
        QVERIFY2(in.peekToken(60) == Text("cdef"), Described(feed));
        ReadToken(token, in);
        QVERIFY2(token == Text("cdef") && !in.eof(), Described(feed));
        ReadToken(token, in);
        // The 0x1A ends "g" just as the end of the data would: eof without fail. Because "h"
        // follows it, the stream also reports the cut, which is not a read error.
        QVERIFY2(token == Text("g") && in.eof() && !in.fail(), Described(feed));
        QVERIFY2(in.cutBySubstitute() && in.readError().isEmpty(), Described(feed));

        // A 0x1A that ends a piece is told apart from one that ends the file.
        TextInStream last = Stream(Text("abcd\032"), feed);
        ReadToken(token, last);
        // With Feed{5, 5} the five bytes can fill the buffer exactly, with the 0x1A last, so the
        // stream has to ask for more before it can say that nothing was cut off.
        QVERIFY2(token == Text("abcd") && last.eof() && !last.cutBySubstitute(), Described(feed));
    }

    // A token far longer than the buffer comes whole, decoded and trimmed.
    const Text longToken = "\xB7" + Text("ab|").repeated(30000) + "\xB7\xB7";
    TextInStream in = Stream(longToken + "\r\nnext", Feed{7, 7});
    Text token;
    ReadToken(token, in);
    // The token's 90,003 bytes decode to a leading space, 30,000 times "ab\n" and two spaces.
    // Trimming takes the last line feed too, hence chopped(1).
    QCOMPARE(token, Text("ab\n").repeated(30000).chopped(1));
    ReadToken(token, in);
    QCOMPARE(token, Text("next"));
    QVERIFY(in.eof());
}

void CodecTest::readErrorMidToken()
{
    const QString reason = QStringLiteral("cannot be read (Input/output error)");
    // Nine bytes cover the first field and line end, six bytes, and then "blu". Feed{64, 64} has
    // room for all nine at once, so the first token must come out clean even when the failure is
    // the very next call.
    for (const Feed feed : {Feed{1, 1}, Feed{4, 3}, Feed{64, 64}}) {
        TextInStream in = Stream(Text("red\xB7\r\nblue\xB7\r\n"), feed, 9, reason);
        Text token;
        ReadToken(token, in);
        QVERIFY2(token == Text("red") && in.readError().isEmpty(), Described(feed));
        // The file fails in the middle of "blue": no token, no end, and the reason.
        ReadToken(token, in);
        QVERIFY2(token.isEmpty() && in.fail() && !in.eof(), Described(feed));
        QVERIFY2(in.readError() == reason, Described(feed));
        qint32 value = 5;
        QVERIFY2(!in.readInteger(value) && value == 5 && !in.eof(), Described(feed));
    }
}

void CodecTest::integerField_data()
{
    // `value` is compared only in rows with ok set, and `rest`, the token read next, only when ok
    // is set and eof is not. Elsewhere both are placeholders.
    QTest::addColumn<Text>("data");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("eof");
    QTest::addColumn<Text>("rest");

    QTest::newRow("digits to the end") << Text("42") << true << 42 << true << Text();
    QTest::newRow("whitespace before") << Text(" \t\r\n\v\f7 x") << true << 7 << false << Text("x");
    QTest::newRow("plus sign") << Text("+7\r\n") << true << 7 << false << Text();
    QTest::newRow("leading zeros") << Text("-0042\tz") << true << -42 << false << Text("z");
    // Leading zeros make the number longer than any qint32 is in digits, so overflow has to be
    // judged by value and not by length.
    QTest::newRow("many leading zeros")
        << Text("0000000000000000000012") << true << 12 << true << Text();
    QTest::newRow("largest") << Text("2147483647") << true << 2147483647 << true << Text();
    QTest::newRow("smallest") << Text("-2147483648") << true << std::numeric_limits<int>::min()
                              << true << Text();
    QTest::newRow("stops before a non-digit")
        << Text("12abc") << true << 12 << false << Text("abc");
    // Reading stops at the first byte that is no digit and leaves it in the stream: the 0 is the
    // whole number, and "x10" is the next token.
    QTest::newRow("no base prefix") << Text("0x10") << true << 0 << false << Text("x10");
    QTest::newRow("0x1A ends the digits") << Text("1\0322") << true << 1 << true << Text();
    // The digits are consumed even when the value does not fit. Here the space stops them before
    // the end, so eof is false; in the next two rows they run to the end, so it is true.
    QTest::newRow("one past the largest") << Text("2147483648 ") << false << 0 << false << Text();
    QTest::newRow("one past the smallest") << Text("-2147483649") << false << 0 << true << Text();
    QTest::newRow("far out of range")
        << Text("99999999999999999999") << false << 0 << true << Text();
    QTest::newRow("a word") << Text("abc") << false << 0 << false << Text();
    QTest::newRow("nothing") << Text() << false << 0 << true << Text();
    QTest::newRow("only whitespace") << Text(" \r\n") << false << 0 << true << Text();
    // The sign is accepted and the search for a digit then meets the end, hence eof. In the two
    // rows below another byte stands there instead, as whitespace is skipped only before the sign.
    QTest::newRow("lone sign at the end") << Text("+") << false << 0 << true << Text();
    QTest::newRow("sign then space") << Text("- 5") << false << 0 << false << Text();
    QTest::newRow("two signs") << Text("--5") << false << 0 << false << Text();
}

void CodecTest::integerField()
{
    QFETCH(Text, data);
    QFETCH(bool, ok);
    QFETCH(int, value);
    QFETCH(bool, eof);
    QFETCH(Text, rest);

    for (const Feed feed : Feeds) {
        TextInStream in = Stream(data, feed);
        // No row expects -99, so finding it afterwards proves that a failed read did not store
        // anything.
        qint32 read = -99;
        QVERIFY2(in.readInteger(read) == ok, Described(feed));
        QVERIFY2(in.fail() == !ok, Described(feed));
        QVERIFY2(in.eof() == eof, Described(feed));
        QVERIFY2(read == (ok ? value : -99), Described(feed));
        if (ok && !eof) {
            Text next;
            ReadToken(next, in);
            QVERIFY2(next == rest, Described(feed));
        }
    }
}

// IsNumber looks only at which characters occur: at least one, and each a digit or a minus,
// wherever it stands. True does not promise a value: "1-2" passes here, yet TextToInteger refuses
// it.
void CodecTest::isNumber_data()
{
    QTest::addColumn<Text>("text");
    QTest::addColumn<bool>("number");

    QTest::newRow("empty") << Text() << false;
    QTest::newRow("digits") << Text("0123456789") << true;
    QTest::newRow("minus then digits") << Text("-12") << true;
    QTest::newRow("lone minus") << Text("-") << true;
    QTest::newRow("minus between digits") << Text("1-2") << true;
    QTest::newRow("minus after digits") << Text("12-") << true;
    QTest::newRow("two minus signs") << Text("--") << true;
    QTest::newRow("space") << Text("1 2") << false;
    QTest::newRow("leading space") << Text(" 1") << false;
    QTest::newRow("plus sign") << Text("+1") << false;
    QTest::newRow("decimal point") << Text("1.5") << false;
    QTest::newRow("letter first") << Text("a1") << false;
    QTest::newRow("letter last") << Text("1a") << false;
    // 0xB9 is a superscript one in Latin-1, which a test for digits wider than ASCII might let
    // through.
    QTest::newRow("high byte") << Text("1\xB9") << false;
    QTest::newRow("nul") << Bytes("1\0", 2) << false;
}

void CodecTest::isNumber()
{
    QFETCH(Text, text);
    QFETCH(bool, number);
    QCOMPARE(IsNumber(text), number);
}

void CodecTest::textToInteger_data()
{
    // The two conversions differ only for well-formed numbers out of range: strict gives no value,
    // clamped gives the nearest limit. So 2147483648 is nothing to the first and 2147483647 to the
    // second.
    QTest::addColumn<Text>("text");
    QTest::addColumn<std::optional<qint32>>("strict");
    QTest::addColumn<std::optional<qint32>>("clamped");

    const std::optional<qint32> none;
    const std::optional<qint32> largest(2147483647);
    const std::optional<qint32> smallest(std::numeric_limits<qint32>::min());
    // Adds a row for a text on which both conversions must agree; the rows where they part are
    // written out in full.
    const auto both = [](const char* name, const Text& text, std::optional<qint32> value) {
        QTest::newRow(name) << text << value << value;
    };
    both("zero", "0", 0);
    both("minus zero", "-0", 0);
    both("leading zeros", "007", 7);
    both("negative with leading zeros", "-0042", -42);
    both("many leading zeros", "-00000000000000000000012", -12);
    both("largest", "2147483647", largest);
    both("smallest", "-2147483648", smallest);
    QTest::newRow("one past the largest") << Text("2147483648") << none << largest;
    QTest::newRow("one past the smallest") << Text("-2147483649") << none << smallest;
    QTest::newRow("far above") << Text("99999999999999999999999999") << none << largest;
    QTest::newRow("far below") << Text("-99999999999999999999999999") << none << smallest;
    both("empty", Text(), none);
    both("lone minus", "-", none);
    both("minus after first place", "1-2", none);
    both("trailing minus", "12-", none);
    both("two minus signs", "--1", none);
    // The whole text must be checked even after the value has left the range. A conversion that
    // clamped at the first overflow would return the largest number here instead of nothing.
    both("far out with a minus inside", "99999999999-9", none);
    both("far out with a letter", "99999999999a", none);
    // A leading plus is refused here, although readInteger accepts one from a stream.
    both("plus sign", "+1", none);
    both("leading space", " 1", none);
    both("trailing space", "1 ", none);
}

void CodecTest::textToInteger()
{
    QFETCH(Text, text);
    QFETCH(std::optional<qint32>, strict);
    QFETCH(std::optional<qint32>, clamped);
    QCOMPARE(TextToInteger(text), strict);
    QCOMPARE(TextToClampedInteger(text), clamped);
}

void CodecTest::integerToText()
{
    QCOMPARE(IntegerToText(0), Text("0"));
    QCOMPARE(IntegerToText(10), Text("10"));
    QCOMPARE(IntegerToText(-5), Text("-5"));
    QCOMPARE(IntegerToText(1234567), Text("1234567"));
    // The smallest value has no positive counterpart in qint32, so a conversion that simply
    // negates first would overflow on it.
    QCOMPARE(IntegerToText(std::numeric_limits<qint32>::min()), Text("-2147483648"));
    QCOMPARE(IntegerToText(std::numeric_limits<qint32>::max()), Text("2147483647"));
}

void CodecTest::ansiEveryByteComesBack()
{
    Text all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // One UTF-16 unit for each byte and an exact way back mean that no two bytes share a
    // character, so decoding and encoding again cannot alter any byte.
    const QString decoded = DecodeAnsi(all);
    QCOMPARE(decoded.size(), 256);
    QCOMPARE(EncodeAnsi(decoded), all);
}

void CodecTest::ansiTable_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");

    QTest::newRow("ascii") << 0x41 << 0x41;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    // Windows-1252 assigns no character to 0x81, 0x8D, 0x8F, 0x90 and 0x9D. They decode to the
    // code point of the same number, so that such bytes are not lost.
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

void CodecTest::ansiTable()
{
    QFETCH(int, byte);
    QFETCH(int, unicode);
    const QString decoded = DecodeAnsi(Text(1, char(byte)));
    QCOMPARE(decoded, QString(QChar(char16_t(unicode))));
    QCOMPARE(EncodeAnsi(decoded), Text(1, char(byte)));
}

void CodecTest::ansiNeverSubstitute()
{
    // Characters the code page lacks, among them those Latin-1 has at 0x80 to 0x9F.
    QCOMPARE(EncodeAnsi(u"\u0080\u009F\u03A9\u4E2D"), Text("????"));
    QCOMPARE(EncodeAnsi(QString::fromUtf8("a\xF0\x9F\x8D\xB5z")), Text("a?z")); // one ? per char
    QCOMPARE(EncodeAnsi(u"\xD800"), Text("?"));                                 // a lone surrogate

    // Tries each single UTF-16 unit, lone surrogates included: each must give one byte, and never
    // 0x1A, which would end the data on reading. The loop starts at 0x20 because U+001A itself
    // does encode as 0x1A. The counter is wider than char16_t, which would wrap at 0xFFFF and
    // never end the loop.
    for (char32_t c = 0x20; c <= 0xFFFF; ++c) {
        const char16_t unit = char16_t(c);
        const Text encoded = EncodeAnsi(QStringView(&unit, 1));
        QCOMPARE(encoded.size(), 1);
        if (encoded.at(0) == 0x1A)
            QFAIL(qPrintable(QStringLiteral("U+%1 encodes as 0x1A").arg(int(c), 4, 16)));
    }
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CodecTest)
#include "tst_codec.moc"
