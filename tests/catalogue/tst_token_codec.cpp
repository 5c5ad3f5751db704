// The list-token codec: a text written as a token reads back as itself, and what a token read is
// when the stream ends, fails or runs on.
#include "StreamFeeds.h"
#include "catalogue/TokenCodec.h"
#include "catalogue/TypesWriting.h"

#include <QTest>

using namespace vialwright;
using namespace streamfeeds;

// In a token a space is written as the middle dot 0xB7 and a line feed as a vertical bar. A
// closing dot follows, then a tab, or a line end after the last field. Reading turns the marks
// back and trims both ends, so some texts change on their first round trip.
class TokenCodecTest : public QObject
{
    Q_OBJECT

private slots:
    void tokenCodec_data();
    void tokenCodec();
    void headerLine();
    void readTokenConditions_data();
    void readTokenConditions();
    void isNumber_data();
    void isNumber();
};

void TokenCodecTest::tokenCodec_data()
{
    QTest::addColumn<Text>("text");
    QTest::addColumn<bool>("lastField");
    QTest::addColumn<Text>("written");
    QTest::addColumn<Text>("readBack");

    // The closing dot is what keeps an empty field: without it only whitespace would be written,
    // and the reader would skip that and take the next field instead.
    QTest::newRow("empty text as name") << Text() << false << Text("\xB7\t") << Text();
    QTest::newRow("empty text ends line") << Text() << true << Text("\xB7\r\n") << Text();
    QTest::newRow("inner spaces and line feeds")
        << Text("deep red\nwine") << false << Text("deep\xB7red|wine\xB7\t")
        << Text("deep red\nwine");
    // Outer spaces and line feeds are written but do not survive reading, because the decoded
    // marks are trimmed along with the closing dot.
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
    // The length is given because a plain C string would end at the nul.
    QTest::newRow("nul inside stays")
        << Bytes("a\0b", 3) << false << Bytes("a\0b\xB7\t", 5) << Bytes("a\0b", 3);
    QTest::newRow("nul at the ends is trimmed")
        << Bytes("\0a\0", 3) << false << Bytes("\0a\0\xB7\t", 5) << Text("a");
    // A tab left as it is would split the token in two on reading. The 0xB7 before "b" is written
    // in octal, since "\xB7b" would be taken as one longer hex escape.
    QTest::newRow("tab becomes middle dot")
        << Text("a\tb") << false << Text("a\267b\xB7\t") << Text("a b");
    QTest::newRow("vertical tab becomes middle dot")
        << Text("a\vb") << false << Text("a\267b\xB7\t") << Text("a b");
    QTest::newRow("form feed becomes middle dot")
        << Text("a\fb") << false << Text("a\267b\xB7\t") << Text("a b");
    // Left as it is, 0x1A would end the data for the reader, and everything after it would be
    // lost.
    QTest::newRow("0x1A becomes middle dot")
        << Text("a\032b") << false << Text("a\267b\xB7\t") << Text("a b");
    QTest::newRow("carriage return written, dropped on reading")
        << Text("a\rb") << false << Text("a\rb\xB7\t") << Text("ab");
    QTest::newRow("other control bytes pass inside")
        << Text("a\x01\037b") << false << Text("a\x01\037b\xB7\t") << Text("a\x01\037b");
}

void TokenCodecTest::tokenCodec()
{
    QFETCH(Text, text);
    QFETCH(bool, lastField);
    QFETCH(Text, written);
    QFETCH(Text, readBack);

    TextOutStream out;
    WriteToken(text, out, lastField);
    QCOMPARE(out.bytes(), written);

    TextInStream in(out.bytes());
    // The old content must be replaced, not added to, or it would show up in the comparison.
    Text token("old");
    ReadToken(token, in);
    QCOMPARE(token, readBack);
    QVERIFY(!in.fail());
    QVERIFY(!in.eof()); // the separator ended the token

    // What was read back writes the same way again, so a load and a save change nothing more.
    TextOutStream again;
    // The token is written here, not the original text. For " red\n" the first pass gives "red",
    // which is then written without outer marks and read as "red" again.
    WriteToken(token, again, lastField);
    TextInStream reread(again.bytes());
    Text second;
    ReadToken(second, reread);
    QCOMPARE(second, readBack);
}

void TokenCodecTest::headerLine()
{
    // Spelled as raw bytes so that the expectation owes nothing to the encoder: "Name", dot, tab,
    // "Weight", dot, carriage return, line feed.
    const Text expected = QByteArray::fromHex("4E616D65B709576569676874B70D0A");
    QCOMPARE(expected.size(), 15);

    TextOutStream out;
    WriteToken("Name", out, false);
    WriteToken("Weight", out, true);
    QCOMPARE(out.bytes(), expected);
    // A catalogue with no types still produces the header line, and nothing after it.
    QCOMPARE(TypesFileBytes(Catalogue{}), expected);
}

void TokenCodecTest::readTokenConditions_data()
{
    QTest::addColumn<Text>("data");
    // Number of tokens to read and drop first, so that a row can describe the state of a stream
    // part way through.
    QTest::addColumn<int>("readsBefore");
    QTest::addColumn<Text>("token");
    QTest::addColumn<bool>("eof");
    QTest::addColumn<bool>("fail");

    QTest::newRow("token then whitespace")
        << Text("red\xB7\r\nblue") << 0 << Text("red") << false << false;
    QTest::newRow("whitespace ending the token is consumed")
        << Text("red\xB7\nblue") << 1 << Text("blue") << true << false;
    QTest::newRow("token at end of data") << Text("red") << 0 << Text("red") << true << false;
    // The reader consumes the line feed that ends the token but does not look beyond it, so the
    // end is not noticed yet. The next row shows the following read finding nothing, which sets
    // both eof and fail.
    QTest::newRow("token then one line feed at the end")
        << Text("red\xB7\r\n") << 0 << Text("red") << false << false;
    QTest::newRow("only the line feed left") << Text("red\xB7\r\n") << 1 << Text() << true << true;
    QTest::newRow("only whitespace") << Text(" \t\r\n\v\f ") << 0 << Text() << true << true;
    QTest::newRow("nothing") << Text() << 0 << Text() << true << true;
    // An empty result is not a failure here: bytes of a token were present, and they decoded to
    // nothing but trimmed characters.
    QTest::newRow("only dots and bars decodes to empty")
        << Text("\xB7|\xB7|") << 0 << Text() << true << false;
    QTest::newRow("carriage return inside a token")
        << Text("re\rd") << 0 << Text("red") << true << false;
    QTest::newRow("0x1A ends the data") << Text("red\032blue") << 0 << Text("red") << true << false;
    QTest::newRow("0x1A after whitespace") << Text("red \032blue") << 1 << Text() << true << true;
    // Five reads end at the tab, line feed, vertical tab, form feed and space in turn, which
    // leaves "f".
    QTest::newRow("six whitespace bytes only")
        << Text("a\tb\nc\vd\fe f") << 5 << Text("f") << true << false;
    // 0x85 and 0xA0 count as whitespace in some character sets but must stay part of the token.
    // The 0x01 at the end is trimmed, although the same byte is kept inside a text.
    QTest::newRow("other bytes are token bytes")
        << Text("\205a\xA0z\x01") << 0 << Text("\205a\xA0z") << true << false;
    // Long runs are scanned eight bytes at a time: the end falls inside a word, on its edge,
    // or past bytes that only look like whitespace to a word-wide test.
    QTest::newRow("control and high bytes inside a long run")
        << Text("abcdefgh\x01ijklmnop\x1F\x7F\x80\xFFqrstuvwx\xB7\r\nnext") << 0
        << Text("abcdefgh\x01ijklmnop\x1F\x7F\x80\xFFqrstuvwx") << false << false;
    for (const char whitespace : {' ', '\t', '\n', '\v', '\f'}) {
        // Counted in words of eight bytes from the start, the whitespace is the last byte of the
        // first word, the first and second of the next, and the first of the third.
        for (const int before : {7, 8, 9, 16}) {
            QTest::addRow("0x%02x after %d bytes", whitespace, before)
                << Text(before, 'x') + whitespace + "y" << 0 << Text(before, 'x') << false << false;
        }
    }
    // The first carriage return is the eighth byte and the other two stand side by side further
    // on, so dropping them has to work at a word's edge and within one.
    QTest::newRow("carriage returns and 0x1A in a long run")
        << Text("abcdefg\rhijklmnopq\r\rrstuvwxyz\032tail") << 0
        << Text("abcdefghijklmnopqrstuvwxyz") << true << false;
}

void TokenCodecTest::readTokenConditions()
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
            // A failure in these reads would carry over and make the state checked below
            // meaningless.
            QVERIFY2(!in.fail(), Described(feed));
        }
        Text destination("old");
        ReadToken(destination, in);
        QVERIFY2(destination == token, Described(feed));
        QVERIFY2(in.eof() == eof, Described(feed));
        QVERIFY2(in.fail() == fail, Described(feed));
    }
}

void TokenCodecTest::isNumber_data()
{
    // The test goes by characters alone: at least one, and nothing but digits and minus signs, in
    // any order. A true result therefore does not promise that the text can be read as an integer;
    // "--" passes.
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
    // In Latin-1 this byte is a superscript one, which must not pass for a digit.
    QTest::newRow("high byte") << Text("1\xB9") << false;
    // The nul is part of the text and is judged like any other byte, so the test must not stop at
    // it and see just "1".
    QTest::newRow("nul") << Bytes("1\0", 2) << false;
}

void TokenCodecTest::isNumber()
{
    QFETCH(Text, text);
    QFETCH(bool, number);
    QCOMPARE(IsNumber(text), number);
}

QTEST_GUILESS_MAIN(TokenCodecTest)
#include "tst_token_codec.moc"
