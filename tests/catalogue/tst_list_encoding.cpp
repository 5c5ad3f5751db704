// List files in every encoding: which one a file is taken to be, its tokens as the text it
// holds (files written at test time by vim, iconv and Python's codecs), 8-bit files read and
// saved exactly as the 8-bit codec does, and Types.pot written back in the encoding it came in.
// The files the tools wrote are kept in list-encodings/, for a run where the tools are not
// there (Windows); where they are, the kept file must be what they write now. To make the kept
// files anew, run the test with VIALWRIGHT_WRITE_FIXTURES=1.

#include "StreamFeeds.h"
#include "support/TestFiles.h"
#include "catalogue/Ansi.h"
#include "catalogue/Catalogue.h"
#include "catalogue/TokenCodec.h"
#include "catalogue/ListDecoding.h"
#include "catalogue/ListFileTokens.h"
#include "catalogue/ListFolder.h"
#include "catalogue/ListToken.h"
#include "catalogue/TypesEncoding.h"
#include "catalogue/TypesWriting.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace vialwright;

// Where a letter or digit follows a byte escape, the escape is octal (\267 is 0xB7, \032 is
// 0x1A): a hex escape would take the letter or digit in as well.

Q_DECLARE_METATYPE(vialwright::ListEncoding)

namespace {

// For code pages named by number in the rows. qFatal ends the whole run, so the dereference below
// it never meets an empty optional.
[[nodiscard]] CodePage Page(int number)
{
    const std::optional<CodePage> page = CodePageNumbered(number);
    if (!page)
        qFatal("code page %d cannot be had", number);
    return *page;
}

// Every token a reader finds in a stream, to its end.
template <typename ReadOne>
[[nodiscard]] QByteArrayList AllTokens(TextInStream& stream, ReadOne readToken)
{
    QByteArrayList tokens;
    while (!stream.fail()) {
        // A new text for each read, so nothing of the token before can show up in this one.
        Text token;
        readToken(token);
        // A read that fails adds no token. The end of the data is asked about only after the
        // append, so a last token with no whitespace behind it still counts.
        if (!stream.fail())
            tokens.append(token);
        if (stream.eof())
            break;
    }
    return tokens;
}

// Every token of list text, as UTF-8, read as the loading reads an attribute list.
[[nodiscard]] QByteArrayList ListTokens(const QByteArray& listText)
{
    TextInStream stream(listText);
    return AllTokens(stream, [&stream](Text& token) { ReadListToken(token, stream); });
}

using streamfeeds::PieceReader;

// The tokens and the encoding come from the same opening, the second one where readAgain is set.
struct FileTokens
{
    QByteArrayList tokens;
    DetectedEncoding detected;
    bool readAgain = false;
};

// Every token of a file as the loading reads it: from one opening, and from a second one when
// the first says so.
[[nodiscard]] FileTokens TokensFromOneOpening(const QByteArray& file, const CodePage& page,
                                              qsizetype piece = 1 << 20)
{
    const auto read = [](ListFileTokens& source) {
        return AllTokens(source.stream(), [&source](Text& token) { source.readToken(token); });
    };
    // Reading through to the end comes first, since bytes past the first piece can still overturn
    // the encoding guessed from it. Only then does rereadIn have the final answer.
    ListFileTokens first(PieceReader(file, piece), page);
    FileTokens result{read(first), {}, false};
    if (const std::optional<DetectedEncoding> again = first.rereadIn()) {
        // The second opening starts at the file's first byte again and is told the encoding
        // instead of guessing it. Its tokens replace those of the first reading; they are not
        // added to them.
        ListFileTokens second(PieceReader(file, piece), *again, page);
        result = {read(second), second.detected(), true};
    } else {
        result.detected = first.detected();
    }
    return result;
}

// The same with the 8-bit codec, straight from the file's bytes.
[[nodiscard]] QByteArrayList EightBitTokens(const QByteArray& file)
{
    // The raw bytes go into the stream with no decoding, so the tokens are still in the file's own
    // code page. This is the yardstick for the tests whose names end in AsToday.
    TextInStream stream(file);
    return AllTokens(stream, [&stream](Text& token) { ReadToken(token, stream); });
}

// The two lists run in parallel: weight i belongs to name i.
struct Types
{
    QList<Text> names; // UTF-8
    QList<qint32> weights;
};

// The header, then pairs of a name and a weight, with a token reader over a stream.
template <typename ReadOne>
[[nodiscard]] Types ReadTypesWith(TextInStream& stream, ReadOne readToken)
{
    Types types;
    Text skipped;
    // The two header words are read and dropped without a look at what they say.
    readToken(skipped);
    readToken(skipped);
    while (!stream.eof() && !stream.fail()) {
        Text name;
        readToken(name);
        qint32 weight = 0;
        // A name with no readable weight after it is dropped whole, which keeps the two lists
        // equally long.
        if (stream.fail() || !stream.readInteger(weight))
            break;
        types.names.append(name);
        types.weights.append(weight);
    }
    return types;
}

// From list text.
[[nodiscard]] Types ReadTypes(const QByteArray& listText)
{
    TextInStream stream(listText);
    return ReadTypesWith(stream, [&stream](Text& token) { ReadListToken(token, stream); });
}

// From a file's bytes, as the loading reads it.
[[nodiscard]] Types ReadTypesFromFile(const QByteArray& file, const CodePage& page)
{
    // The piece is as long as the file, so the reader can hand it over in one go; oneOpening
    // covers smaller pieces.
    ListFileTokens source(PieceReader(file, file.size()), page);
    return ReadTypesWith(source.stream(), [&source](Text& token) { source.readToken(token); });
}

[[nodiscard]] QList<Text> Utf8Names(const QStringList& names)
{
    QList<Text> utf8;
    for (const QString& name : names)
        utf8.append(name.toUtf8());
    return utf8;
}

// What users type: Types.pot in the form the save writes, in UTF-8 for the tools to convert.
const QString PolishTypes = QStringLiteral(
    "Name·\tWeight·\r\nŻółty·jak·słońce·\t5\r\nŁąka|pełna·\t12\r\nróżowy·\t-3\r\n");
// What reading must make of the source: a middle dot inside a name is a space, the closing one is
// dropped, and a bar is a line feed. So "Łąka|pełna·" becomes "Łąka", a line feed, "pełna".
const QStringList PolishNames = {QStringLiteral("Żółty jak słońce"), QStringLiteral("Łąka\npełna"),
                                 QStringLiteral("różowy")};
const QList<qint32> PolishWeights = {5, 12, -3};

// Красный begins with U+041A, whose little-endian UTF-16 holds a byte 0x1A.
const QString WorldTypes = QStringLiteral("Name·\tWeight·\r\nКрасный·\t7\r\nπράσινο·φίλτρο·\t2\r\n"
                                          "\U0001F344·grzyb·\t1\r\n");
// Cyrillic, Greek and a character beyond U+FFFF together fit no single 8-bit code page, so these
// names are used only with Unicode encodings. The last one takes a surrogate pair in UTF-16 and
// four bytes in UTF-8.
const QStringList WorldNames = {QStringLiteral("Красный"), QStringLiteral("πράσινο φίλτρο"),
                                QStringLiteral("\U0001F344 grzyb")};
const QList<qint32> WorldWeights = {7, 2, 1};

// Cyrillic letters only, so that the same text can be written both in Windows-1251 and in UTF-16.
const QString RussianTypes =
    QStringLiteral("Name·\tWeight·\r\nКрасный·\t7\r\nЖёлтый·цвет·\t4\r\n");
const QStringList RussianNames = {QStringLiteral("Красный"), QStringLiteral("Жёлтый цвет")};
const QList<qint32> RussianWeights = {7, 4};

const QString GreekTypes = QStringLiteral("Name·\tWeight·\r\nπράσινο·φίλτρο·\t2\r\nΩμέγα·\t9\r\n");
const QStringList GreekNames = {QStringLiteral("πράσινο φίλτρο"), QStringLiteral("Ωμέγα")};
const QList<qint32> GreekWeights = {2, 9};

// A file written by a real program from a UTF-8 source: the program's output, or why not.
struct Written
{
    QByteArray bytes;
    // Empty when the bytes are good. A text that begins with "no " says that the tool is absent,
    // and the tests skip on exactly that beginning; another text makes them fail.
    QString problem;
};

// Writes the source to a temporary file, puts its path in place of "{source}" in the arguments and
// runs the tool. The result is the tool's standard output, or the changed source file when output
// is "in place". Each failure comes back as a problem text, so the rows can be built even where a
// tool is absent.
[[nodiscard]] Written RunTool(const QString& tool, const QStringList& arguments,
                              const QString& source, const QString& output = QString())
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return {{}, QStringLiteral("no %1 here").arg(tool)};
    // Removed with all it holds when the function returns; the file that vim changed is read
    // before that, within the return statement.
    QTemporaryDir folder;
    const QString sourcePath = folder.filePath(QStringLiteral("source.txt"));
    if (!testfiles::WriteAll(sourcePath, source.toUtf8()))
        return {{}, QStringLiteral("cannot write the source")};
    QStringList filled;
    // replace changes the string it is called on, so it works on a copy and the caller's arguments
    // stay as they were.
    for (const QString& argument : arguments)
        filled.append(QString(argument).replace(QLatin1String("{source}"), sourcePath));
    QProcess process;
    // The tool's complaints go to the test's own error output; mixed into standard output they
    // would end up in the bytes of the list file.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, filled);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {{}, QStringLiteral("%1 failed").arg(tool)};
    const QByteArray out = process.readAllStandardOutput();
    // vim writes the file in place.
    return {output == QLatin1String("in place") ? testfiles::ReadAll(sourcePath) : out, {}};
}

// What follows --cmd is run before the file is loaded, so it governs the reading; what follows -c
// is run after it, so the row's fenc and bomb govern only the writing. ff=dos gives the lines the
// CR LF ends that the save writes too.
[[nodiscard]] Written Vim(const QString& options, const QString& source)
{
    // No settings of the machine: vim reads the source as UTF-8 and writes what it is told.
    return RunTool(QStringLiteral("vim"),
                   {"-E", "-s", "-N", "-u", "NONE", "-i", "NONE", "--cmd",
                    "set enc=utf-8 fencs=utf-8", "-c", "set ff=dos " + options, "-c", "wq",
                    "{source}"},
                   source, QStringLiteral("in place"));
}

[[nodiscard]] Written Iconv(const QString& to, const QString& source)
{
    return RunTool(QStringLiteral("iconv"), {"-f", "UTF-8", "-t", to, "{source}"}, source);
}

[[nodiscard]] Written Python(const QString& codec, const QString& source)
{
    // Python's own codecs; a leading U+FEFF in the text makes the mark where a codec has none.
    const QString script = QStringLiteral(
        "import sys\n"
        "text = open(sys.argv[1], encoding='utf-8', newline='').read()\n"
        "sys.stdout.buffer.write(text.encode(sys.argv[2]))\n");
    // After -c the script's arguments count from 1: argv[1] is the source path and argv[2] the
    // codec. newline='' keeps CR LF as it is, and writing to stdout.buffer passes the encoded
    // bytes on untouched.
    return RunTool(QStringLiteral("python3"), {"-c", script, "{source}", codec}, source);
}

// What a tool wrote, or where the tool is not there the file it wrote when the kept files were
// made; a skip when there is neither.
[[nodiscard]] Written Kept(Written written)
{
    // The file name comes from the running row's tag, or from the test function where there are no
    // rows. Each run of other characters becomes one hyphen and a hyphen at the end goes: "vim
    // utf-16 bomb (big-endian)" gives vim-utf-16-bomb-big-endian.pot. typesFilesComeBackAsTheyWent
    // opens these files by name, so a renamed row needs its file and that list changed too.
    const QString name = QString::fromLatin1(QTest::currentDataTag()
                                                 ? QTest::currentDataTag()
                                                 : QTest::currentTestFunction())
                             .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]+")),
                                      QStringLiteral("-"))
                             .remove(QRegularExpression(QStringLiteral("-$"))) +
                         QStringLiteral(".pot");
    const QString path = QStringLiteral(VIALWRIGHT_LIST_FIXTURES "/") + name;
    // Written before the kept file is read back below, so a run that makes the files anew compares
    // them with themselves. A write that did not succeed shows up there as a difference.
    if (written.problem.isEmpty() && qEnvironmentVariableIsSet("VIALWRIGHT_WRITE_FIXTURES"))
        (void)testfiles::WriteAll(path, written.bytes);
    const QByteArray kept = testfiles::ReadAll(path);
    // Without output from the tool the kept file takes its place and the problem is cleared; with
    // no kept file either, the problem goes on to the caller.
    if (!written.problem.isEmpty())
        return kept.isEmpty() ? written : Written{kept, QString()};
    // Where the tool did run, a missing kept file counts as a difference too.
    if (written.bytes != kept)
        written.problem = QStringLiteral("%1 is not what the tool writes now").arg(path);
    return written;
}

[[nodiscard]] QByteArray ReadAllFrom(ByteReader reader)
{
    QByteArray all;
    QString error;
    // Smaller than most of the texts read through it, so the decoder must stop in the middle of
    // its output and go on at the next call, even inside a character of several bytes.
    char buffer[5];
    for (qint64 got = reader(buffer, sizeof buffer, error); got > 0;
         got = reader(buffer, sizeof buffer, error))
        all.append(buffer, qsizetype(got));
    return all;
}

// Writes the byte-order mark, then each 16-bit unit: U+041A becomes 1A 04 in little-endian order
// and 04 1A in big-endian. Units are not checked, so a surrogate without its partner goes into the
// bytes as it is.
[[nodiscard]] QByteArray Utf16(const QString& text, bool little)
{
    QByteArray bytes = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        bytes.append(little ? low : high).append(little ? high : low);
    }
    return bytes;
}

} // namespace

// Lets a Written be a column of test data. It stands outside the unnamed namespace because the
// macro specialises a Qt template and must be used at global scope.
Q_DECLARE_METATYPE(Written)

class ListEncodingTest : public QObject
{
    Q_OBJECT

private slots:
    void typesFilesComeBackAsTheyWent_data();
    void typesFilesComeBackAsTheyWent();
    void aNameTheCodePageLacksSavesUtf8();
    void typesFileToldUtf8OnlyPastItsFirstPiece();
    void detection_data();
    void detection();
    void filesWrittenByEditors_data();
    void filesWrittenByEditors();
    void attributeListsInUnicode_data();
    void attributeListsInUnicode();
    void utf16WithoutMark();
    void specialBytesAtEveryPlaceOfAWord_data();
    void specialBytesAtEveryPlaceOfAWord();
    void eightBitReadsAsToday_data();
    void eightBitReadsAsToday();
    void builtInListsReadAsToday();
    void eightBitSavesAsToday();
    void namesTheCodePageCannotHold_data();
    void namesTheCodePageCannotHold();
    void piecesOfAnySize_data();
    void piecesOfAnySize();
    void oneOpening_data();
    void oneOpening();
    void readErrorInTheFirstPiece();
    void folderReadsWordListsInEveryEncoding();
};

void ListEncodingTest::detection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ListEncoding>("encoding");
    QTest::addColumn<bool>("validUtf8");
    QTest::addColumn<bool>("looksLikeUtf16");
    using E = ListEncoding;
    // With nothing to tell by, the code page is the answer, and validUtf8 stays false as well.
    QTest::newRow("empty") << QByteArray() << E::CodePage << false << false;
    // 0xB7 can only continue a UTF-8 character, and no lead byte stands before it, so the file is
    // 8-bit text.
    QTest::newRow("ASCII only") << QByteArray("red\xB7\r\n") << E::CodePage << false << false;
    QTest::newRow("Windows-1252 letter") << QByteArray("caf\xE9\r\n") << E::CodePage << false
                                         << false;
    QTest::newRow("UTF-8 letter") << QByteArray("caf\xC3\xA9\r\n") << E::Utf8 << true << false;
    // One well-formed character beyond ASCII is enough for UTF-8, even if it is just the dot that
    // stands for a space.
    QTest::newRow("UTF-8 middle dot alone") << QByteArray("a\xC2\xB7z") << E::Utf8 << true
                                            << false;
    // C3 announces a second byte that never comes, so the text is not valid UTF-8.
    QTest::newRow("UTF-8 cut short at the end") << QByteArray("caf\xC3") << E::CodePage << false
                                                << false;
    // C0 AF would be "/" spelled in two bytes; UTF-8 allows only the shortest form.
    QTest::newRow("overlong form") << QByteArray("\xC0\xAF") << E::CodePage << false << false;
    // ED A0 80 would be U+D800, half of a surrogate pair, which UTF-8 does not allow.
    QTest::newRow("surrogate in UTF-8") << QByteArray("\xED\xA0\x80") << E::CodePage << false
                                        << false;
    // The data end at 0x1A, so the FF FE behind it, invalid in UTF-8, does not count.
    QTest::newRow("UTF-8 up to a 0x1A, anything after")
        << QByteArray("caf\xC3\xA9\032\xFF\xFE") << E::Utf8 << true << false;
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFred") << E::Utf8WithMark << true
                                << false;
    QTest::newRow("UTF-8 mark alone") << QByteArray("\xEF\xBB\xBF") << E::Utf8WithMark << true
                                      << false;
    // The mark settles the encoding whatever follows; the bad byte shows only in validUtf8.
    QTest::newRow("UTF-8 mark, then a bad byte")
        << QByteArray("\xEF\xBB\xBF\x63\x61\x66\xE9") << E::Utf8WithMark << false << false;
    // The explicit length keeps the NUL in the data; without it the array would end before the
    // NUL.
    QTest::newRow("UTF-16 little-endian mark") << QByteArray("\xFF\xFEr\0", 4)
                                               << E::Utf16LittleEndian << false << false;
    QTest::newRow("UTF-16 big-endian mark") << QByteArray("\xFE\xFF\0r", 4) << E::Utf16BigEndian
                                            << false << false;
    QTest::newRow("half a mark") << QByteArray("\xFF") << E::CodePage << false << false;
    // ASCII in little-endian UTF-16 has its NULs in second place. Without a mark that only raises
    // the flag: the encoding is still the code page.
    QTest::newRow("NULs every other byte, second")
        << QByteArray("r\0e\0d\0", 6) << E::CodePage << false << true;
    QTest::newRow("NULs every other byte, first")
        << QByteArray("\0r\0e\0d", 6) << E::CodePage << false << true;
    // NULs at offsets 1 and 2, one in each place, fit neither byte order.
    QTest::newRow("NULs in both places") << QByteArray("r\0\0d", 4) << E::CodePage << false
                                         << false;
    // NULs stand at offsets 2, 4 and 6, but valid UTF-8 beyond ASCII outweighs that pattern.
    QTest::newRow("UTF-8 with NULs every other byte")
        << QByteArray("\xC3\xA9\0a\0b\0", 7) << E::Utf8 << true << false;
    QTest::newRow("one NUL") << QByteArray("re\0d", 4) << E::CodePage << false << false;
}

void ListEncodingTest::detection()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ListEncoding, encoding);
    QFETCH(bool, validUtf8);
    QFETCH(bool, looksLikeUtf16);
    // Whole, and a byte at a time: the mark and the NULs' places span the pieces.
    ListEncodingDetector detector;
    for (const char byte : bytes)
        detector.feed(QByteArrayView(&byte, 1));
    // The one-call detection and the detector fed byte by byte must agree on all three answers.
    for (const DetectedEncoding& detected : {DetectListEncoding(bytes), detector.result()}) {
        QCOMPARE(detected.encoding, encoding);
        QCOMPARE(detected.validUtf8, validUtf8);
        QCOMPARE(detected.looksLikeUtf16, looksLikeUtf16);
    }
}

void ListEncodingTest::filesWrittenByEditors_data()
{
    // The tools run while the rows are being built; what went wrong travels in this column, and
    // the test body decides on skipping or failing.
    QTest::addColumn<Written>("written");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<ListEncoding>("encoding");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<qint32>>("weights");
    using E = ListEncoding;
    // Windows-1252 has no Cyrillic or Greek letters, so these names can come out right only if the
    // code page played no part in the reading.
    QTest::newRow("vim utf-16le bomb")
        << Vim("fenc=utf-16le bomb", WorldTypes) << 1252 << E::Utf16LittleEndian << WorldNames
        << WorldWeights;
    QTest::newRow("vim utf-16 bomb (big-endian)")
        << Vim("fenc=utf-16 bomb", WorldTypes) << 1252 << E::Utf16BigEndian << WorldNames
        << WorldWeights;
    QTest::newRow("vim utf-8 bomb") << Vim("fenc=utf-8 bomb", WorldTypes) << 1252
                                    << E::Utf8WithMark << WorldNames << WorldWeights;
    QTest::newRow("vim utf-8") << Vim("fenc=utf-8 nobomb", WorldTypes) << 1252 << E::Utf8
                               << WorldNames << WorldWeights;
    QTest::newRow("vim cp1250") << Vim("fenc=cp1250", PolishTypes) << 1250 << E::CodePage
                                << PolishNames << PolishWeights;
    // Plain "UTF-16" leaves the byte order to iconv, which puts a mark first; the row expects
    // little-endian.
    QTest::newRow("iconv UTF-16") << Iconv("UTF-16", WorldTypes) << 1252 << E::Utf16LittleEndian
                                  << WorldNames << WorldWeights;
    // Windows-1250 could hold these names, yet valid UTF-8 must still be taken as UTF-8.
    QTest::newRow("iconv UTF-8") << Iconv("UTF-8", PolishTypes) << 1250 << E::Utf8
                                 << PolishNames << PolishWeights;
    QTest::newRow("iconv CP1251") << Iconv("CP1251", RussianTypes) << 1251 << E::CodePage
                                  << RussianNames << RussianWeights;
    QTest::newRow("python utf-8-sig") << Python("utf-8-sig", WorldTypes) << 1252
                                      << E::Utf8WithMark << WorldNames << WorldWeights;
    QTest::newRow("python utf-16") << Python("utf-16", RussianTypes) << 1252
                                   << E::Utf16LittleEndian << RussianNames << RussianWeights;
    // This codec writes no mark, so U+FEFF is put into the text and comes out as FE FF.
    QTest::newRow("python utf-16-be with a mark")
        << Python("utf-16-be", QChar(0xFEFF) + GreekTypes) << 1252 << E::Utf16BigEndian
        << GreekNames << GreekWeights;
    QTest::newRow("python cp1253") << Python("cp1253", GreekTypes) << 1253 << E::CodePage
                                   << GreekNames << GreekWeights;
}

void ListEncodingTest::filesWrittenByEditors()
{
    QFETCH(Written, written);
    QFETCH(int, codePage);
    QFETCH(ListEncoding, encoding);
    QFETCH(QStringList, names);
    QFETCH(QList<qint32>, weights);
    // Called here and not while the rows are built, because the kept file's name is made from the
    // tag of the running row.
    written = Kept(written);
    if (written.problem.startsWith(QLatin1String("no ")))
        QSKIP(qPrintable(written.problem));
    QVERIFY2(written.problem.isEmpty(), qPrintable(written.problem));
    const CodePage page = Page(codePage);
    const ListText decoded = DecodeListFile(written.bytes, page);
    QCOMPARE(decoded.detected.encoding, encoding);
    const Types types = ReadTypes(decoded.text);
    QCOMPARE(types.names, Utf8Names(names));
    QCOMPARE(types.weights, weights);
    // The same file once more, this time through the reader that guesses the encoding as it goes;
    // both ways must give the same names and weights.
    const Types fromFile = ReadTypesFromFile(written.bytes, page);
    QCOMPARE(fromFile.names, types.names);
    QCOMPARE(fromFile.weights, types.weights);
    // Saved back without edits: the very bytes the editor wrote.
    const EncodedTypesFile saved = EncodeTypesFile(types.names, types.weights, encoding, page);
    QCOMPARE(saved.encoding, encoding);
    QCOMPARE(saved.firstUnheld, qsizetype(-1));
    // Holds because the sources already have the save's own form: dots for spaces, a tab before
    // the weight and CR LF ends.
    QCOMPARE(saved.bytes, written.bytes);
}

void ListEncodingTest::attributeListsInUnicode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("tokens");
    QTest::addColumn<bool>("cutBySubstitute");
    const QString colors = QStringLiteral("Æblegrøn\r\nczerwony·jak·wiśnia·\r\n\U0001F344|x\r\n");
    const QByteArrayList colorTokens = {"Æblegrøn", "czerwony jak wiśnia", "\U0001F344\nx"};
    QTest::newRow("UTF-8") << colors.toUtf8() << colorTokens << false;
    QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + colors.toUtf8() << colorTokens << false;
    QTest::newRow("UTF-16 little-endian") << Utf16(colors, true) << colorTokens << false;
    QTest::newRow("UTF-16 big-endian") << Utf16(colors, false) << colorTokens << false;
    // U+001A ends the data: "blå" is gone and the stream says that it was cut.
    QTest::newRow("UTF-16 U+001A ends the file")
        << Utf16(QStringLiteral("rød \u001Ablå"), true) << QByteArrayList{"rød"} << true;
    // К is U+041A, so its first byte here is 0x1A. The end is looked for among characters, not
    // bytes, and the word stays whole.
    QTest::newRow("UTF-16 U+041A does not") << Utf16(QStringLiteral("Красный"), true)
                                            << QByteArrayList{"Красный"} << false;
    QTest::newRow("UTF-16 carriage return dropped inside a token")
        << Utf16(QStringLiteral("ró\rd"), false) << QByteArrayList{"ród"} << false;
    // The text has eight characters; the length 9 takes in the literal's closing NUL, so "x" has
    // one to lose at its end as well. U+0001 stands inside its token and stays.
    QTest::newRow("UTF-16 NUL and controls trimmed at the ends")
        << Utf16(QString::fromUtf16(u"\u0000ró\u0001d\u0000 x", 9), true)
        << QByteArrayList{"ró\x01" "d", "x"} << false;
    // The single byte after "ab" is half a unit; it becomes one U+FFFD instead of being dropped.
    QTest::newRow("UTF-16 odd last byte is U+FFFD")
        << Utf16(QStringLiteral("ab"), true) + "c" << QByteArrayList{"ab\xEF\xBF\xBD"} << false;
    // The high surrogate is followed by a space, not by its partner. It alone is replaced, and the
    // space still ends the token.
    QTest::newRow("UTF-16 lone surrogate is U+FFFD")
        << Utf16(QString(QChar(0xD83C)) + QStringLiteral(" z"), true)
        << QByteArrayList{"\xEF\xBF\xBD", "z"} << false;
    // With a mark the file stays UTF-8, so E9 becomes U+FFFD and is not read as the code page's
    // "é".
    QTest::newRow("UTF-8 mark, bad byte is U+FFFD")
        << QByteArray("\xEF\xBB\xBF\x63\x61\x66\xE9 ok") << QByteArrayList{"caf\xEF\xBF\xBD", "ok"}
        << false;
    // Nothing is left of the first token once its dots and bars are trimmed, but it still counts
    // as an empty entry before "z".
    QTest::newRow("UTF-8 mark, only dots and bars is empty")
        << QByteArray("\xEF\xBB\xBF\xC2\xB7|\xC2\xB7 z") << QByteArrayList{"", "z"} << false;
    // C3 B7 is "÷" and C4 B7 is "ķ"; only B7 after C2 is a middle dot. Here the one real dot
    // closes the token and is dropped.
    QTest::newRow("UTF-8 continuation B7 is no middle dot")
        << QByteArray("\xC3\xB7\xC4\xB7\xC2\xB7") << QByteArrayList{"\xC3\xB7\xC4\xB7"} << false;
}

void ListEncodingTest::attributeListsInUnicode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, tokens);
    QFETCH(bool, cutBySubstitute);
    const ListText decoded = DecodeListFile(bytes, CodePage());
    QVERIFY(decoded.detected.encoding != ListEncoding::CodePage);
    QCOMPARE(ListTokens(decoded.text), tokens);
    // Asked of a new stream that has read no token: the cut must be known from the start.
    TextInStream stream(decoded.text);
    QCOMPARE(stream.cutBySubstitute(), cutBySubstitute);
}

void ListEncodingTest::utf16WithoutMark()
{
    // The issue's own example, with iconv's UTF-16LE, which writes no mark.
    const Written written =
        Kept(Iconv(QStringLiteral("UTF-16LE"), QStringLiteral("Æblegrøn\r\nrød\r\n")));
    if (written.problem.startsWith(QLatin1String("no ")))
        QSKIP(qPrintable(written.problem));
    QVERIFY2(written.problem.isEmpty(), qPrintable(written.problem));
    const ListText decoded = DecodeListFile(written.bytes, CodePage());
    // Looking like UTF-16 does not change how the file is read: the encoding stays the code page,
    // and only the flag and the likely order carry the suspicion.
    QCOMPARE(decoded.detected.encoding, ListEncoding::CodePage);
    QVERIFY(decoded.detected.looksLikeUtf16);
    QCOMPARE(decoded.detected.likelyOrder, ListEncoding::Utf16LittleEndian);
    const QString problem = Utf16WithoutMarkProblem(decoded.detected, CodePage());
    QVERIFY2(problem.startsWith(QStringLiteral(
                 "looks like UTF-16 (little-endian) without a byte-order mark")),
             qPrintable(problem));
    QVERIFY(problem.contains(QStringLiteral("read as Windows-1252")));
    // Read as 8-bit text all the same, as the 8-bit codec reads it.
    QByteArrayList asToday;
    // The 8-bit tokens hold code page bytes, while list text is UTF-8, so they are converted
    // before the comparison.
    for (const Text& token : EightBitTokens(written.bytes))
        asToday.append(DecodeAnsi(token).toUtf8());
    QCOMPARE(ListTokens(decoded.text), asToday);
}

void ListEncodingTest::eightBitReadsAsToday_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("codePage");
    QTest::newRow("spaces, bars and the closing dot")
        << QByteArray("red\267and\267gold\267\r\nline|two\267\r\n") << 1252;
    // 0x81 and 0x8D have no character in Windows-1252, yet they must come through the decoding and
    // go back to the same bytes.
    QTest::newRow("high bytes, undefined ones too") << QByteArray("\x80\x81\x8D\xE9\xFF") << 1252;
    // Dots and a bar alone make an empty token, which still comes before "x".
    QTest::newRow("only dots and bars") << QByteArray("\267|\267 x") << 1252;
    QTest::newRow("NUL inside and at the ends") << QByteArray("\0a\0b\0 c", 7) << 1252;
    QTest::newRow("carriage return inside a token") << QByteArray("re\rd\r\n") << 1252;
    QTest::newRow("0x1A ends the data") << QByteArray("red\032blue") << 1252;
    QTest::newRow("the six whitespace bytes") << QByteArray("a\tb\nc\vd\fe\rf g") << 1252;
    QTest::newRow("other control bytes") << QByteArray("\001\002x\033\177") << 1252;
    QTest::newRow("Windows-1250 letters") << QByteArray("\xA3\xF3\x64\x9F \xAF\xF3\xB3ty") << 1250;
    // In code page 874 the byte 0xB7 is a Thai letter, but in a list file it is read as a space
    // under every code page.
    QTest::newRow("Thai's 0xB7 stands for a space too") << QByteArray("\xA1\267\xA1") << 874;
    // One token of 200,000 + 3 + 70,000 = 270,003 bytes, far more than the 4093-byte pieces it is
    // read in. In UTF-8 it is longer still, since each "é" takes two bytes.
    QTest::newRow("a token as long as several pieces")
        << QByteArray(200'000, '\xE9') + "\267x\267" + QByteArray(70'000, 'a') << 1252;
}

void ListEncodingTest::eightBitReadsAsToday()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, codePage);
    const CodePage page = Page(codePage);
    const ListText decoded = DecodeListFile(bytes, page);
    QCOMPARE(decoded.detected.encoding, ListEncoding::CodePage);
    // Each token, back in the code page, is the token of the 8-bit codec; read from the file
    // as the loading reads it or from its list text.
    const FileTokens read = TokensFromOneOpening(bytes, page, 4093);
    QCOMPARE(read.detected.encoding, ListEncoding::CodePage);
    QCOMPARE(read.tokens, ListTokens(decoded.text));
    QByteArrayList back;
    for (const Text& token : read.tokens) {
        // Going back through the code page makes the tokens comparable byte for byte; -1 says that
        // no character was without a byte.
        const CodePageBytes encoded = page.encode(QString::fromUtf8(token));
        QCOMPARE(encoded.firstUnheld, qsizetype(-1));
        back.append(encoded.bytes);
    }
    QCOMPARE(back, EightBitTokens(bytes));
    TextInStream listStream(decoded.text);
    TextInStream fileStream(bytes);
    QCOMPARE(listStream.cutBySubstitute(), fileStream.cutBySubstitute());
}

void ListEncodingTest::builtInListsReadAsToday()
{
    for (const QString& name : testfiles::ListFiles) {
        const QByteArray bytes = testfiles::ReadAll(testfiles::DataFile(name));
        // With an empty file both token lists would be empty and the comparisons below would prove
        // nothing.
        QVERIFY2(!bytes.isEmpty(), qPrintable(name));
        const ListText decoded = DecodeListFile(bytes, CodePage());
        QCOMPARE(decoded.detected.encoding, ListEncoding::CodePage);
        QByteArrayList today;
        for (const Text& token : EightBitTokens(bytes))
            today.append(DecodeAnsi(token).toUtf8());
        QCOMPARE(ListTokens(decoded.text), today);
        QCOMPARE(TokensFromOneOpening(bytes, CodePage()).tokens, today);
    }
}

void ListEncodingTest::eightBitSavesAsToday()
{
    // The 8-bit writer's bytes, built-in types and edge names alike.
    Catalogue catalogue;
    const QByteArray builtIn = testfiles::ReadAll(testfiles::DataFile(QStringLiteral("Types.pot")));
    const Types read = ReadTypes(DecodeListFile(builtIn, CodePage()).text);
    QVERIFY(!read.names.isEmpty());
    // Written as Windows-1252 bytes: an empty name, the characters that list files treat
    // specially, and bytes with no character of their own. They are turned into UTF-8 before they
    // join the built-in names.
    const QList<Text> edge = {Text(), Text("two words"), Text("two\nlines"), Text("tab\there"),
                              Text("sub\032stitute"), Text("cr\rinside"), Text("\x80\x81\xE9\xFF"),
                              Text("bar|bar")};
    QList<Text> utf8 = read.names;
    QList<qint32> weights = read.weights;
    for (const Text& name : edge) {
        utf8.append(DecodeAnsi(name).toUtf8());
        // Zero and negative weights come in this way: the empty name gets 0 and "two words" gets
        // -9.
        weights.append(qint32(-name.size()));
    }
    // The 8-bit file as the token writer writes the Windows-1252 bytes, independently.
    TextOutStream today;
    WriteToken(QByteArrayLiteral("Name"), today, false);
    WriteToken(QByteArrayLiteral("Weight"), today, true);
    catalogue.Counts[TypeList] = qint32(utf8.size());
    // The same entries go two ways: as UTF-8 into the catalogue, and as Windows-1252 bytes through
    // the token writer into the expected file.
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        catalogue.Lists[TypeList][i] = utf8[i];
        catalogue.Weights[i] = weights[i];
        WriteToken(EncodeAnsi(QString::fromUtf8(utf8[i])), today, false);
        today.writeInteger(weights[i]);
        today.put('\n');
    }
    const EncodedTypesFile saved = EncodeTypesFile(utf8, weights, ListEncoding::CodePage, CodePage());
    QCOMPARE(saved.encoding, ListEncoding::CodePage);
    QCOMPARE(saved.firstUnheld, qsizetype(-1));
    QCOMPARE(saved.bytes, today.bytes());
    // Both ways to the bytes, from the catalogue and from the bare lists, must agree.
    QCOMPARE(TypesFileBytes(catalogue), saved.bytes);
    // The built-in types come first, so their part of the file must be the built-in file itself,
    // header and all.
    QVERIFY(saved.bytes.startsWith(builtIn));
}

void ListEncodingTest::namesTheCodePageCannotHold_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QStringList>("names");
    // The index of the first name that the code page cannot hold, or -1 when it holds them all.
    QTest::addColumn<int>("firstUnheld");
    // "Mending" fits, "Łódź" at index 1 does not; "Ħ" does not fit either, but only the first such
    // name is reported.
    QTest::newRow("Polish in Windows-1252")
        << 1252 << QStringList{"Mending", "Łódź", "Ħ"} << 1;
    QTest::newRow("an emoji in Windows-1250")
        << 1250 << QStringList{"Łódź", "grzyb \U0001F344"} << 1;
    QTest::newRow("Greek in Windows-1251") << 1251 << QStringList{"λ"} << 0;
    // The code page does have this letter, at 0xB7, but that byte reads back as a space, so the
    // name counts as not held.
    QTest::newRow("Thai's letter at the middle dot's byte") << 874 << QStringList{"กท"} << 0;
    // "÷" fits and "ķ" does not. In UTF-8 both contain the byte 0xB7, which must not be taken for
    // a dot when the file is read back.
    QTest::newRow("UTF-8 whose bytes hold 0xB7") << 1252 << QStringList{"÷ ķ"} << 0;
    QTest::newRow("all held") << 1250 << QStringList{"Łódź", "a b"} << -1;
    // Its every middle dot after a letter keeps an 8-bit file from reading as UTF-8.
    QTest::newRow("Windows-1252 letters that are UTF-8's bytes")
        << 1252 << QStringList{"plain", "CafÃ©", "Â"} << -1;
}

void ListEncodingTest::namesTheCodePageCannotHold()
{
    QFETCH(int, codePage);
    QFETCH(QStringList, names);
    QFETCH(int, firstUnheld);
    const CodePage page = Page(codePage);
    const QList<Text> utf8 = Utf8Names(names);
    const QList<qint32> weights(names.size(), 3);
    const EncodedTypesFile saved = EncodeTypesFile(utf8, weights, ListEncoding::CodePage, page);
    QCOMPARE(saved.firstUnheld, qsizetype(firstUnheld));
    // One name that does not fit moves the whole file to UTF-8; a file is not written in two
    // encodings.
    QCOMPARE(saved.encoding, firstUnheld < 0 ? ListEncoding::CodePage : ListEncoding::Utf8);
    // None of the names has a question mark, so one in the bytes would mean that a letter was
    // replaced and lost.
    QVERIFY(!saved.bytes.contains('?'));
    // Whatever it was written in, it reads back as it was.
    const ListText decoded = DecodeListFile(saved.bytes, page);
    QCOMPARE(decoded.detected.encoding, saved.encoding);
    QCOMPARE(ReadTypes(decoded.text).names, utf8);
    if (firstUnheld >= 0) {
        const QString notice = SavedAsUtf8Notice(QStringLiteral("Types.pot"), utf8[firstUnheld], page);
        QCOMPARE(notice, QStringLiteral("Types.pot was saved in UTF-8, because %1 cannot hold the "
                                        "name \"%2\"")
                             .arg(page.name(), names[firstUnheld]));
    }
}

void ListEncodingTest::piecesOfAnySize_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Has what can be split between two pieces: characters of two and four bytes, dots, a bar, CR
    // LF, and U+001A with text behind it.
    const QString text = QStringLiteral("a·b \U0001F344·Жёлтый|x·\r\nΩ\u001Az");
    QTest::newRow("UTF-8") << text.toUtf8();
    // Both extra bytes lie behind the U+001A that ends the data.
    QTest::newRow("UTF-8 with mark, a bad byte") << "\xEF\xBB\xBF" + text.toUtf8() + "\xE9\xC2";
    QTest::newRow("UTF-16 little-endian") << Utf16(text, true);
    QTest::newRow("UTF-16 big-endian, odd end") << Utf16(text, false) + "\x01";
    QTest::newRow("8-bit") << QByteArray("caf\xE9\267au\267lait\267\r\n\x80\x81 x\032y");
}

void ListEncodingTest::piecesOfAnySize()
{
    QFETCH(QByteArray, bytes);
    const ListText whole = DecodeListFile(bytes, CodePage());
    // Down to a byte at a time, so the mark, a UTF-16 unit, a surrogate pair and a four-byte
    // character each come in parts.
    for (const qsizetype piece : {1, 2, 3, 7}) {
        // The encoding is passed in from the whole-file reading, so only the decoding is tested
        // here, not the guess.
        const QByteArray text =
            ReadAllFrom(DecodingReader(PieceReader(bytes, piece), whole.detected, CodePage()));
        QVERIFY2(text == whole.text, qPrintable(QStringLiteral("pieces of %1").arg(piece)));
    }
}

void ListEncodingTest::oneOpening_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ListEncoding>("encoding");
    QTest::addColumn<bool>("readAgain");
    using E = ListEncoding;
    // Past the first piece that the encoding is guessed from.
    const QByteArray filler = QByteArray(ListFileTokens::FirstPieceBytes, 'a') + "\r\n";
    const QByteArray lines = QStringLiteral("Żółty·jak·słońce·\r\nКрасный|x\r\n").toUtf8();
    QTest::newRow("short 8-bit") << QByteArray("caf\xE9\267au\267lait\267 \x81") << E::CodePage
                                 << false;
    // Valid UTF-8 and all within the first piece, so one opening is enough.
    QTest::newRow("short UTF-8") << lines << E::Utf8 << false;
    QTest::newRow("short UTF-16") << Utf16(QString::fromUtf8(lines), false) << E::Utf16BigEndian
                                  << false;
    // The first piece is plain ASCII and is taken as 8-bit text; the E9 later on agrees with that,
    // so nothing is read twice.
    QTest::newRow("long 8-bit") << filler + "caf\xE9\267au\267lait" << E::CodePage << false;
    QTest::newRow("long UTF-8 told by its first piece")
        << lines + filler + lines << E::Utf8 << false;
    // The first piece holds only the letter "a" and is taken as 8-bit text; the UTF-8 letters
    // behind it prove that wrong, and a second opening is needed.
    QTest::newRow("long UTF-8 told only past it") << filler + lines << E::Utf8 << true;
    // The other way round: the beginning is valid UTF-8, then a bare E9 far behind shows that the
    // file is 8-bit text.
    QTest::newRow("long 8-bit that began as UTF-8")
        << lines + filler + "caf\xE9" << E::CodePage << true;
    // A mark is final, so a bad byte, wherever it stands, cannot cause a second opening.
    QTest::newRow("long UTF-8 with a mark, a bad byte past the first piece")
        << "\xEF\xBB\xBF" + lines + filler + "caf\xE9 " + lines << E::Utf8WithMark << false;
    QTest::newRow("long UTF-16 with a mark")
        << Utf16(QString::fromUtf8(lines + filler + lines), true) << E::Utf16LittleEndian << false;
    // The E9 comes after the end of the data and cannot undo the UTF-8 of the first piece.
    QTest::newRow("long, a 0x1A in the first piece")
        << lines + "\032" + filler + "caf\xE9" << E::Utf8 << false;
}

void ListEncodingTest::oneOpening()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ListEncoding, encoding);
    QFETCH(bool, readAgain);
    const CodePage page = Page(1250);
    const ListText decoded = DecodeListFile(bytes, page);
    QCOMPARE(decoded.detected.encoding, encoding);
    // The expected tokens come from decoding the file as a whole, where no guess from a first
    // piece is involved.
    const QByteArrayList expected = ListTokens(decoded.text);
    // Pieces of the file as a disk gives them, and as a pipe might.
    for (const qsizetype piece : {qsizetype(1) << 20, qsizetype(4093)}) {
        const FileTokens read = TokensFromOneOpening(bytes, page, piece);
        QCOMPARE(read.detected.encoding, encoding);
        QCOMPARE(read.readAgain, readAgain);
        QCOMPARE(read.tokens, expected);
    }
}

void ListEncodingTest::readErrorInTheFirstPiece()
{
    for (const QByteArray& bytes : {QByteArray("red blue"), QByteArray(100'000, 'a')}) {
        // The reader hands out 1000 bytes at a time and fails at byte 3000. "red blue" has ended
        // long before that; the 100,000 bytes have not.
        ListFileTokens source(
            PieceReader(bytes, 1000, 3000, QStringLiteral("Input/output error")), CodePage());
        Text token;
        source.readToken(token);
        // Reads until the stream fails, which it does both at the plain end of the data and at a
        // read error; readError then tells the two apart.
        while (!source.stream().fail())
            source.readToken(token);
        if (bytes.size() < 3000) {
            QVERIFY(source.stream().readError().isEmpty());
            continue;
        }
        QCOMPARE(source.stream().readError(), QStringLiteral("Input/output error"));
        // A read that broke off says nothing about the encoding, so it must not ask for a second
        // opening.
        QVERIFY(!source.rereadIn());
    }
}

void ListEncodingTest::folderReadsWordListsInEveryEncoding()
{
    QTemporaryDir folder;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QVERIFY(testfiles::WriteAll(folder.filePath(QLatin1String(name)), bytes));
    };
    // Each list in the folder has an encoding of its own, from UTF-16 with a mark to plain 8-bit
    // text, so one file's encoding must not carry over to the next.
    write("Colors.pot", Utf16(QStringLiteral("Æblegrøn\r\nrød\r\n"), true));
    write("Odors.pot", QStringLiteral("café·au·lait·\r\n").toUtf8());
    write("Appearances.pot", QStringLiteral("Łódź\r\nróża\r\n").toUtf8());
    write("Translucencies.pot", QByteArray("r\0e\0d\0\r\0\n\0", 10));
    write("Types.pot", testfiles::TypesHeader + "Mending\xB7\t5\r\n");
    Catalogue catalogue;
    const LoadReport report = ListFolder(folder.path()).LoadCatalogue(catalogue);

    const auto entries = [&](int list) {
        QByteArrayList read;
        for (qint32 i = 0; i < catalogue.Counts[list]; ++i)
            read.append(catalogue.Lists[list][i]);
        return read;
    };
    // The catalogue's texts are the files' own, in UTF-8.
    QCOMPARE(entries(ColorList), (QByteArrayList{QByteArray("Æblegrøn"), QByteArray("rød")}));
    QCOMPARE(entries(OdorList), QByteArrayList{QByteArray("café au lait")});
    QCOMPARE(entries(AppearanceList), (QByteArrayList{QByteArray("Łódź"), QByteArray("róża")}));
    // As ever: the NUL after the line feed is an entry of its own, trimmed to nothing.
    QCOMPARE(entries(TranslucencyList), (QByteArrayList{QByteArray("r\0e\0d", 5), ""}));
    QStringList findings;
    // Each finding becomes one line of file, line number and problem, so a surplus finding is
    // visible in the failure message.
    for (const LoadFinding& finding : report.findings)
        findings.append(QStringLiteral("%1:%2: %3").arg(finding.file).arg(finding.line).arg(
            finding.problem));
    // The one finding is about the file without a mark. Four bytes, "r" and "e" with their NULs,
    // are enough to produce the same message as the file's ten.
    QCOMPARE(findings,
             (QStringList{QStringLiteral("Translucencies.pot:0: ") +
                              Utf16WithoutMarkProblem(
                                  DetectListEncoding(QByteArray("r\0e\0", 4)), CodePage())}));
}

// Uses the kept files alone, so it runs where none of the tools is there. The names are the ones
// that Kept makes from the tags of filesWrittenByEditors.
void ListEncodingTest::typesFilesComeBackAsTheyWent_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("first"); // the first name, in UTF-8
    QTest::addColumn<int>("encoding");

    const QByteArray russian = "\xD0\x9A\xD1\x80\xD0\xB0\xD1\x81\xD0\xBD\xD1\x8B\xD0\xB9"; // Красный
    const QByteArray greek = "\xCF\x80\xCF\x81\xCE\xAC\xCF\x83\xCE\xB9\xCE\xBD\xCE\xBF "
                             "\xCF\x86\xCE\xAF\xCE\xBB\xCF\x84\xCF\x81\xCE\xBF"; // πράσινο φίλτρο
    // The literal is split before "ce" because c and e are hex digits and would be taken into the
    // escape.
    const QByteArray polish = "\xC5\xBB\xC3\xB3\xC5\x82ty jak s\xC5\x82o\xC5\x84" "ce"; // Żółty jak słońce
    const auto row = [](const char* fixture, int codePage, const QByteArray& first,
                        ListEncoding encoding) {
        QTest::newRow(fixture) << QString::fromLatin1(fixture) << codePage << first
                               << int(encoding);
    };
    row("vim-utf-8.pot", 1252, russian, ListEncoding::Utf8);
    row("vim-utf-8-bomb.pot", 1252, russian, ListEncoding::Utf8WithMark);
    row("vim-utf-16le-bomb.pot", 1252, russian, ListEncoding::Utf16LittleEndian);
    row("vim-utf-16-bomb-big-endian.pot", 1252, russian, ListEncoding::Utf16BigEndian);
    row("python-utf-16-be-with-a-mark.pot", 1252, greek, ListEncoding::Utf16BigEndian);
    row("python-utf-8-sig.pot", 1252, russian, ListEncoding::Utf8WithMark);
    row("iconv-UTF-8.pot", 1252, polish, ListEncoding::Utf8);
    row("iconv-UTF-16.pot", 1252, russian, ListEncoding::Utf16LittleEndian);
    row("vim-cp1250.pot", 1250, polish, ListEncoding::CodePage);
    row("iconv-CP1251.pot", 1251, russian, ListEncoding::CodePage);
    row("python-cp1253.pot", 1253, greek, ListEncoding::CodePage);
}

// Types.pot as editors wrote it is read as its text and saved back in its own encoding, byte for
// byte, its byte-order mark too.
void ListEncodingTest::typesFilesComeBackAsTheyWent()
{
    QFETCH(QString, fixture);
    QFETCH(int, codePage);
    QFETCH(QByteArray, first);
    QFETCH(int, encoding);

    const QByteArray bytes = testfiles::ReadAll(QStringLiteral(VIALWRIGHT_LIST_FIXTURES "/") + fixture);
    QVERIFY(!bytes.isEmpty());
    QTemporaryDir folder;
    const QString types = folder.filePath(QStringLiteral("Types.pot"));
    QVERIFY(testfiles::WriteAll(types, bytes));
    ListFolder lists(folder.path(), *CodePageNumbered(codePage));
    Catalogue catalogue;
    const LoadReport report = lists.LoadCatalogue(catalogue);
    QVERIFY(report.clean());
    // The load records the encoding it found in the folder object, and SaveTypes writes in that
    // encoding; loading and saving must go through the same object.
    QCOMPARE(int(lists.typesEncoding()), encoding);
    QVERIFY(catalogue.Counts[TypeList] >= 2);
    QCOMPARE(catalogue.Lists[TypeList][0], first);
    // Straight after loading, nothing differs from the file on disk.
    QVERIFY(lists.typesAsSaved(catalogue));

    const SaveResult saved = lists.SaveTypes(catalogue);
    QVERIFY2(saved, qPrintable(saved.error().reason));
    // Stays empty unless the save had to leave the file's own encoding.
    QVERIFY(saved->savedAsUtf8.isEmpty());
    QCOMPARE(testfiles::ReadAll(types), bytes);
}

// A name typed that the file's code page lacks: the file goes to UTF-8, said once.
void ListEncodingTest::aNameTheCodePageLacksSavesUtf8()
{
    QTemporaryDir folder;
    const QString types = folder.filePath(QStringLiteral("Types.pot"));
    QVERIFY(testfiles::WriteAll(
        types, testfiles::ReadAll(QStringLiteral(VIALWRIGHT_LIST_FIXTURES "/vim-cp1250.pot"))));
    ListFolder lists(folder.path(), *CodePageNumbered(1250));
    Catalogue catalogue;
    QVERIFY(lists.LoadCatalogue(catalogue).clean());
    // Takes the place of "Łąka", line feed, "pełna". Its weight of 12 is left alone, which is why
    // the line looked for in the file below ends in 12.
    catalogue.Lists[TypeList][1] = "\xF0\x9F\x8D\x84 grzyb"; // 🍄 grzyb
    SaveResult saved = lists.SaveTypes(catalogue);
    QVERIFY(saved);
    QCOMPARE(saved->savedAsUtf8,
             QStringLiteral("Types.pot was saved in UTF-8, because Windows-1250 cannot hold the "
                            "name \"\U0001F344 grzyb\""));
    // The switch is remembered, so later saves through this object go straight to UTF-8.
    QCOMPARE(int(lists.typesEncoding()), int(ListEncoding::Utf8));
    const QByteArray written = testfiles::ReadAll(types);
    QVERIFY(written.startsWith("Name\xC2\xB7\tWeight\xC2\xB7\r\n\xC5\xBB\xC3\xB3\xC5\x82ty\xC2\xB7"));
    QVERIFY(written.contains("\r\n\xF0\x9F\x8D\x84\xC2\xB7grzyb\xC2\xB7\t12\r\n"));

    // Read again, it is UTF-8; the next save says nothing.
    Catalogue again;
    // A new object has no memory of the save. It is given Windows-1250 again and must find UTF-8
    // from the file itself.
    ListFolder reread(folder.path(), *CodePageNumbered(1250));
    QVERIFY(reread.LoadCatalogue(again).clean());
    QCOMPARE(again.Lists[TypeList][1], catalogue.Lists[TypeList][1]);
    // Saved through the first object, which now holds UTF-8: the same name fits, no notice is
    // given and the bytes stay the same.
    saved = lists.SaveTypes(catalogue);
    QVERIFY(saved);
    QVERIFY(saved->savedAsUtf8.isEmpty());
    QCOMPARE(testfiles::ReadAll(types), written);
}

// Read once as 8-bit text, then again as UTF-8: the second reading alone counts, and the file
// read in full is saved back as it is, without a backup.
void ListEncodingTest::typesFileToldUtf8OnlyPastItsFirstPiece()
{
    QTemporaryDir folder;
    const QString types = folder.filePath(QStringLiteral("Types.pot"));
    // As long as the whole first piece, so "Łódź" lies beyond it.
    const QByteArray longName(ListFileTokens::FirstPieceBytes, 'a');
    const QByteArray bytes = "Name\xC2\xB7\tWeight\xC2\xB7\r\n" + longName +
                             "\xC2\xB7\t1\r\n\xC5\x81\xC3\xB3" "d\xC5\xBA\xC2\xB7\t3\r\n";
    QVERIFY(testfiles::WriteAll(types, bytes));
    ListFolder lists(folder.path(), *CodePageNumbered(1250));
    Catalogue catalogue;
    QVERIFY(lists.LoadCatalogue(catalogue).clean());
    QCOMPARE(int(lists.typesEncoding()), int(ListEncoding::Utf8));
    // A larger count would mean that entries of two readings were added together.
    QCOMPARE(catalogue.Counts[TypeList], 2);
    QCOMPARE(catalogue.Lists[TypeList][0], longName);
    QCOMPARE(catalogue.Lists[TypeList][1], QByteArray("\xC5\x81\xC3\xB3" "d\xC5\xBA")); // Łódź
    QCOMPARE(catalogue.Weights[1], 3);
    QVERIFY(lists.typesAsSaved(catalogue));
    const SaveResult saved = lists.SaveTypes(catalogue);
    QVERIFY2(saved, qPrintable(saved.error().reason));
    QCOMPARE(testfiles::ReadAll(types), bytes);
    QVERIFY(!QFile::exists(types + QStringLiteral(".bak")));
}

// The token reading goes a word at a time: each byte that is not copied as it stands is put at
// every place in and around two words, with ASCII on both sides.
void ListEncodingTest::specialBytesAtEveryPlaceOfAWord_data()
{
    QTest::addColumn<QByteArray>("special");
    QTest::addColumn<QByteArray>("asToken"); // what it is in the token; "|" splits two tokens
    QTest::addColumn<bool>("ends");          // the data end at it

    QTest::newRow("two-byte letter") << QByteArray("\xC3\xA9") << QByteArray("\xC3\xA9") << false;
    QTest::newRow("three-byte sign") << QByteArray("\xE2\x82\xAC") << QByteArray("\xE2\x82\xAC")
                                     << false;
    QTest::newRow("middle dot") << QByteArray("\xC2\xB7") << QByteArray(" ") << false;
    QTest::newRow("two middle dots") << QByteArray("\xC2\xB7\xC2\xB7") << QByteArray("  ") << false;
    // The first C2 has no continuation byte after it and is copied as it stands; the second one
    // forms a dot with B7 and becomes a space.
    QTest::newRow("lead before a dot") << QByteArray("\xC2\xC2\xB7") << QByteArray("\xC2 ")
                                       << false;
    QTest::newRow("bar") << QByteArray("|") << QByteArray("\n") << false;
    QTest::newRow("carriage return") << QByteArray("\r") << QByteArray() << false;
    QTest::newRow("token end") << QByteArray(" ") << QByteArray("|") << false;
    QTest::newRow("0x1A") << QByteArray("\x1A") << QByteArray() << true;
}

void ListEncodingTest::specialBytesAtEveryPlaceOfAWord()
{
    QFETCH(QByteArray, special);
    QFETCH(QByteArray, asToken);
    QFETCH(bool, ends);

    // 19 letters are shared out around the special bytes, which start at offsets 1 to 18. That
    // goes across the 8-byte boundaries at 8 and 16, and there is at least one letter on each
    // side.
    constexpr int Span = 19;
    for (int place = 1; place < Span; ++place) {
        const QByteArray before(place, 'a');
        const QByteArray after(Span - place, 'b');
        QByteArrayList expected;
        // Behind the end of the data nothing counts, so the letters after it are not expected.
        if (ends)
            expected = {before};
        else if (asToken == "|")
            expected = {before, after};
        else
            expected = {before + asToken + after};
        QVERIFY2(ListTokens(before + special + after + "\n") == expected,
                 QByteArray("at ") + QByteArray::number(place));
    }
}

// Runs on a QCoreApplication and needs no display. The moc file is included after it because the
// Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(ListEncodingTest)
#include "tst_list_encoding.moc"
