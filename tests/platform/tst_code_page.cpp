// The list code page: each byte's character as the system's converter gives it, bytes coming
// back as themselves, encoding that says what it cannot hold, and the choice of code page by
// the system and by VIALWRIGHT_CODEPAGE.

#include "platform/CodePage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace vialwright;

namespace {

// For tests that need the page to exist. QVERIFY cannot be used here, as it leaves by a plain
// return and this function has a value to give back, so a missing page ends the whole run through
// qFatal.
[[nodiscard]] CodePage Page(int number)
{
    const std::optional<CodePage> page = CodePageNumbered(number);
    if (!page)
        qFatal("code page %d cannot be had", number);
    return *page;
}

// Restores VIALWRIGHT_CODEPAGE as it was when the test ends.
class CodePageVariable
{
public:
    // qgetenv gives an empty value both for a variable that is unset and for one set to nothing,
    // so whether it was set is kept separately.
    CodePageVariable() : m_saved(qgetenv(Name)), m_wasSet(qEnvironmentVariableIsSet(Name)) {}
    // Done in the destructor because a failed QVERIFY or QCOMPARE returns from the test at once,
    // and lines at the test's end would then be skipped.
    ~CodePageVariable()
    {
        if (m_wasSet)
            qputenv(Name, m_saved);
        else
            qunsetenv(Name);
    }
    void set(const QByteArray& value) { qputenv(Name, value); }

private:
    static constexpr const char* Name = "VIALWRIGHT_CODEPAGE";
    QByteArray m_saved;
    bool m_wasSet;
};

} // namespace

class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void charactersOfBytes_data();
    void charactersOfBytes();
    void everyByteComesBack();
    void tablesAgreeWithPython();
    void encodingStopsAtTheFirstCharacterNotHeld_data();
    void encodingStopsAtTheFirstCharacterNotHeld();
    void namedCodePages_data();
    void namedCodePages();
    void environmentChoosesTheListCodePage();
    void systemCodePage();
};

void TestCodePage::charactersOfBytes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("character");
    QTest::newRow("1252 euro") << 1252 << 0x80 << 0x20AC;
    // A byte the code page leaves undefined becomes the character of the same value, here U+0081.
    // That gives it a character to be encoded from again, which everyByteComesBack depends on.
    QTest::newRow("1252 undefined 0x81 keeps its value") << 1252 << 0x81 << 0x0081;
    QTest::newRow("1252 middle dot") << 1252 << 0xB7 << 0x00B7;
    QTest::newRow("1250 l with stroke") << 1250 << 0xB3 << 0x0142;
    QTest::newRow("1250 A with ogonek") << 1250 << 0xA5 << 0x0104;
    QTest::newRow("1250 S with acute") << 1250 << 0x8C << 0x015A;
    QTest::newRow("1251 zhe") << 1251 << 0xC6 << 0x0416;
    QTest::newRow("1251 io") << 1251 << 0xB8 << 0x0451;
    QTest::newRow("1253 alpha") << 1253 << 0xE1 << 0x03B1;
    QTest::newRow("1254 g with breve") << 1254 << 0xF0 << 0x011F;
    QTest::newRow("1255 alef") << 1255 << 0xE0 << 0x05D0;
    QTest::newRow("1256 alef") << 1256 << 0xC7 << 0x0627;
    QTest::newRow("1257 c with caron") << 1257 << 0xE8 << 0x010D;
    QTest::newRow("1258 combining tilde") << 1258 << 0xDE << 0x0303;
    QTest::newRow("874 ko kai") << 874 << 0xA1 << 0x0E01;
    // Byte 0xB7 is the middle dot in 1252 but a letter in 874, so its meaning cannot be assumed
    // without knowing the code page.
    QTest::newRow("874 tho thahan at the middle dot's byte") << 874 << 0xB7 << 0x0E17;
    QTest::newRow("1253 undefined 0xAA keeps its value") << 1253 << 0xAA << 0x00AA;
    QTest::newRow("874 undefined 0xFC keeps its value") << 874 << 0xFC << 0x00FC;
}

// Checks each pair both ways, byte to character and character to byte, so a table that is right in
// only one direction fails.
void TestCodePage::charactersOfBytes()
{
    QFETCH(int, number);
    QFETCH(int, byte);
    QFETCH(int, character);
    const CodePage page = Page(number);
    QCOMPARE(int(page.character(static_cast<unsigned char>(byte))), character);
    QCOMPARE(page.byteOf(char32_t(character)), byte);
}

// Decodes all 256 byte values in one go and encodes the result again. If two bytes shared a
// character, one of them could not come back as itself, so this also shows that the characters of
// a page are distinct.
void TestCodePage::everyByteComesBack()
{
    for (const int number : KnownCodePages()) {
        const CodePage page = Page(number);
        QCOMPARE(page.number(), number);
        QCOMPARE(page.name(), QStringLiteral("Windows-%1").arg(number));
        QByteArray all;
        for (int byte = 0; byte < 256; ++byte) {
            all.append(static_cast<char>(byte));
            // Tokens are formed from these bytes: they must be ASCII in every code page.
            if (byte < 0x80)
                QCOMPARE(int(page.character(static_cast<unsigned char>(byte))), byte);
        }
        const QString text = page.decode(all);
        // One UTF-16 unit for each byte: none is dropped, and none becomes a surrogate pair.
        // Positions in the text therefore equal positions in the bytes.
        QCOMPARE(text.size(), 256);
        const CodePageBytes back = page.encode(text);
        // -1 means that every character was held. Any other value is the position where encoding
        // stopped.
        QCOMPARE(back.firstUnheld, qsizetype(-1));
        QCOMPARE(back.bytes, all);
    }
}

void TestCodePage::tablesAgreeWithPython()
{
    // A second converter, Python's codecs: every byte it defines must be the same character.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Python is optional on the machine that runs the tests, so its absence skips this comparison
    // and does not fail it.
    if (python.isEmpty())
        QSKIP("no python3 here");
    QStringList numbers;
    for (const int number : KnownCodePages())
        numbers.append(QString::number(number));
    // Prints one JSON object that maps each code page number given as an argument to 256 values. A
    // byte the codec does not define becomes null: for 1252, byte 0x80 gives 8364, which is
    // U+20AC, and byte 0x81 gives null.
    const QString script = QStringLiteral(
        "import json, sys\n"
        "def char(cp, b):\n"
        "    try: return ord(bytes([b]).decode('cp' + cp))\n"
        "    except UnicodeDecodeError: return None\n"
        "print(json.dumps({cp: [char(cp, b) for b in range(256)] for cp in sys.argv[1:]}))\n");
    QProcess process;
    process.start(python, QStringList{QStringLiteral("-c"), script} + numbers);
    // Also false when the process could not be started, so that case needs no check of its own.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QJsonObject tables = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    for (const int number : KnownCodePages()) {
        const QJsonArray expected = tables.value(QString::number(number)).toArray();
        // A number missing from the output would give an empty array, and this stops the test
        // before the loop reads from it.
        QCOMPARE(expected.size(), 256);
        const CodePage page = Page(number);
        int defined = 0;
        for (int byte = 0; byte < 256; ++byte) {
            const QJsonValue character = expected.at(byte);
            // Python has no character to compare with here. The "keeps its value" rows of
            // charactersOfBytes cover some of these bytes.
            if (character.isNull())
                continue;
            // Counts the bytes really compared. Without it, a table made up of nulls would pass
            // with nothing checked.
            ++defined;
            if (int(page.character(static_cast<unsigned char>(byte))) != character.toInt())
                QFAIL(qPrintable(QStringLiteral("code page %1, byte 0x%2: U+%3, Python says U+%4")
                                     .arg(number)
                                     .arg(byte, 2, 16, QLatin1Char('0'))
                                     .arg(int(page.character(static_cast<unsigned char>(byte))),
                                          4, 16, QLatin1Char('0'))
                                     .arg(character.toInt(), 4, 16, QLatin1Char('0'))));
        }
        // Thai leaves the most bytes undefined, some thirty.
        QVERIFY2(defined > 200, qPrintable(QString::number(number)));
    }
}

// Each row gives the bytes expected before the first character the page lacks, and that
// character's position in the text, or -1 when all are held.
void TestCodePage::encodingStopsAtTheFirstCharacterNotHeld_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("firstUnheld");
    QTest::newRow("Polish in 1250") << 1250 << QStringLiteral("Łódź") << QByteArray("\xA3\xF3\x64\x9F")
                                    << -1;
    // The same word as in the row above, but 1252 has no Ł, so encoding stops at position 0 with
    // no bytes.
    QTest::newRow("Polish in 1252") << 1252 << QStringLiteral("Łódź") << QByteArray() << 0;
    QTest::newRow("Greek after Latin in 1251")
        << 1251 << QStringLiteral("abcλ") << QByteArray("abc") << 3;
    QTest::newRow("Russian in 1251") << 1251 << QStringLiteral("Жёлтый")
                                     << QByteArray("\xC6\xB8\xEB\xF2\xFB\xE9") << -1;
    // The emoji takes two UTF-16 units but is reported once, at the first of them, position 1. The
    // y after it is not encoded although 1252 holds it, since encoding stops there.
    QTest::newRow("emoji is one character, not held")
        << 1252 << QStringLiteral("x\U0001F344y") << QByteArray("x") << 1;
    // Half of a surrogate pair stands for no character, so it has to be reported like one the page
    // lacks.
    QTest::newRow("a lone surrogate")
        << 1252 << QString(QChar(0xD800)) << QByteArray() << 0;
    QTest::newRow("the replacement character")
        << 1252 << QStringLiteral("a\uFFFD") << QByteArray("a") << 1;
    QTest::newRow("undefined byte's own character comes back")
        << 1252 << QStringLiteral("\u0081") << QByteArray("\x81") << -1;
}

void TestCodePage::encodingStopsAtTheFirstCharacterNotHeld()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(int, firstUnheld);
    const CodePageBytes encoded = Page(number).encode(text);
    QCOMPARE(encoded.bytes, bytes);
    QCOMPARE(encoded.firstUnheld, qsizetype(firstUnheld));
    // Converters commonly put a question mark or the byte 0x1A in place of a character they cannot
    // hold. No row has either in its text, so finding one would mean that a character was silently
    // replaced.
    QVERIFY(!encoded.bytes.contains('?'));
    QVERIFY(!encoded.bytes.contains('\x1A'));
}

void TestCodePage::namedCodePages_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<int>("number"); // 0: refused
    QTest::newRow("a number") << QStringLiteral("1250") << 1250;
    QTest::newRow("spaces around") << QStringLiteral(" 1251 ") << 1251;
    QTest::newRow("cp prefix") << QStringLiteral("cp1253") << 1253;
    QTest::newRow("Windows- prefix") << QStringLiteral("Windows-874") << 874;
    // This row and the next two are numbers of real code pages, refused all the same: being a
    // known number elsewhere is not enough.
    QTest::newRow("an OEM code page") << QStringLiteral("850") << 0;
    QTest::newRow("UTF-8's number") << QStringLiteral("65001") << 0;
    QTest::newRow("Japanese, not single-byte") << QStringLiteral("932") << 0;
    QTest::newRow("a name") << QStringLiteral("latin2") << 0;
    QTest::newRow("empty") << QString() << 0;
}

// A choice holds either a code page and no problem, or a problem and no code page. Both sides are
// checked in each case.
void TestCodePage::namedCodePages()
{
    QFETCH(QString, named);
    QFETCH(int, number);
    const CodePageChoice choice = CodePageNamed(named);
    if (number != 0) {
        QVERIFY(choice.codePage);
        QCOMPARE(choice.codePage->number(), number);
        QVERIFY(choice.problem.isEmpty());
        return;
    }
    QVERIFY(!choice.codePage);
    // The message has to quote the name as it was given, so that the user can recognise what was
    // refused.
    QVERIFY2(choice.problem.contains(QStringLiteral("\"%1\"").arg(named)),
             qPrintable(choice.problem));
    // The refusal also has to offer the code pages that can be named. Five of them are looked for,
    // each with its description.
    for (const QString known : {"874 (Thai)", "1250 (Central European)", "1251 (Cyrillic)",
                                "1252 (Western European)", "1258 (Vietnamese)"})
        QVERIFY2(choice.problem.contains(known), qPrintable(choice.problem));
}

void TestCodePage::environmentChoosesTheListCodePage()
{
    // Made before the first change, so that it saves the value the run was started with.
    CodePageVariable variable;
    variable.set("1251");
    CodePageChoice choice = ListCodePage();
    QVERIFY(choice.codePage);
    QCOMPARE(choice.codePage->number(), 1251);

    variable.set("437");
    // Asked again after each change: the answer has to follow the variable's present value, so a
    // result remembered from the first call would fail here.
    choice = ListCodePage();
    QVERIFY(!choice.codePage);
    // The problem has to begin with the variable's name, which tells the user where the refused
    // 437 came from.
    QVERIFY2(choice.problem.startsWith(QStringLiteral("VIALWRIGHT_CODEPAGE names \"437\"")),
             qPrintable(choice.problem));

    variable.set("");
    choice = ListCodePage();
    QVERIFY(choice.codePage);
    // Compared with the system's own choice and not with a fixed number, since that choice can
    // differ between machines.
    QCOMPARE(choice.codePage->number(), SystemCodePage().codePage->number());
}

void TestCodePage::systemCodePage()
{
    // Under Wine the locale sets the ANSI code page; the Windows run names the one it expects.
    bool named = false;
    // Sets named to true only when the variable holds a whole number, so an unset variable is told
    // apart from a number that was given.
    const int expected = qEnvironmentVariableIntValue("VIALWRIGHT_TEST_ANSI_CODE_PAGE", &named);
#ifdef Q_OS_WIN
    if (!named)
        QSKIP("the run names no ANSI code page to expect");
#else
    // Away from Windows the system's choice is expected to be 1252, so a run may name that number
    // or none.
    QVERIFY(!named || expected == 1252);
#endif
    const CodePageChoice choice = SystemCodePage();
    QVERIFY(choice.codePage);
    QCOMPARE(choice.codePage->number(), named ? expected : 1252);
    QVERIFY(choice.problem.isEmpty());
    // A CodePage made without a number is 1252, whatever the system's choice is.
    QCOMPARE(CodePage().number(), 1252);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_code_page.moc"
