/*
 * Checks report generation on two levels: a single line appended from given texts, and whole runs
 * drawn from a seeded random state. The expected runs come from numbers worked by hand or from a
 * plain potion-by-potion loop. After a run the random state is compared as well, so a wrong number
 * of draws fails even where the text happens to match. ReportComposer works through composeLines,
 * which appends up to the asked number of lines and moves both the caller's state and nextNumber
 * forward until atEnd. Comparisons therefore start from a freshly seeded state.
 */
#include "CatalogueFixture.h"
#include "generation/Report.h"

#include <QTest>

#include <limits>

using namespace vialwright;
using namespace vialwright::test;

namespace {
// A literal with its inner NULs.
template <std::size_t N>
QByteArray Bytes(const char (&literal)[N])
{
    // N counts the NUL that ends the literal, so N - 1 bytes are kept. Passing the length carries
    // inner NULs along; without it the copy would stop at the first one.
    return QByteArray(literal, qsizetype(N - 1));
}

// Equal seeds give equal states, so a run is repeated by calling this again with the same number.
RandomState Seeded(quint32 seed)
{
    RandomState state;
    SeedRandom(state, seed);
    return state;
}

// The report built the plain way, potion by potion, from the same library's draw and line: a
// consistency check of the composer's fast road against the plain one, not a reference. The
// reference values are the cases worked by hand from the generator's definition.
QByteArray PotionByPotionReport(const Catalogue& catalogue, RandomState& state, qint32 count)
{
    QByteArray report;
    const qint32 total = TotalWeight(catalogue);
    // The number is 64 bits wide so that the step past a count of MaxInt cannot overflow. A count
    // below 1 skips the loop and leaves the report empty.
    for (qint64 number = 1; number <= count; ++number) {
        // The line comes without its line break, which is added here after the last potion too.
        AppendReportLine(report, number, DrawPotion(catalogue, state, total));
        report.append('\n');
    }
    return report;
}

// Odd texts and sizes on purpose: empty entries, a long one that outgrows the first
// reservation, bytes above 0x7F, spaces, tabs and line feeds inside, negative weights.
Catalogue MixedCatalogue()
{
    // The weights belong to the types by position and add up to 17, the -2 included. The list
    // sizes differ (6, 5, 3, 7 and 2), so draws taken in the wrong order give other texts. A hex
    // escape swallows hex digits that follow it, so the next character in such a literal must not
    // be one.
    return MakeCatalogue({
        {"Healing", "", "Giant\xB7Strength", "Poison", "Lore of the Ancients", "x"},
        {10, 0, 3, -2, 5, 1},
        {"red", "", "deep sea blue", QByteArray(5000, 'v'), "caf\xE9 au lait"},
        {"sweet", "bitter\ttaste", "\n"},
        {"bubbling", "still", "", "fizzing", "smoking", "oily", "glowing"},
        {"cloudy", " clear "},
    });
}

} // namespace

class ReportTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests. A slot whose name ends in _data supplies the table
    // for its partner, which then runs once per row.
    void lineFormat_data();
    void lineFormat();
    void lineAppendsToExistingBytes();
    void smallReportWorkedByHand();
    void resumedRunWorkedByHand();
    void countBelowOneGivesNothing_data();
    void countBelowOneGivesNothing();
    void composerAgreesWithPotionByPotion_data();
    void composerAgreesWithPotionByPotion();
    void resumedComposerContinuesTheRun();
    void largestCountEnds();
};

void ReportTest::lineFormat_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QByteArrayList>("texts"); // type, color, odor, appearance, translucency
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("example potion")
        << qint64(7) << QByteArrayList{"Healing", "red", "sweet", "bubbling", "cloudy"}
        << QByteArray("7\t: Healing\tred-colored, sweet odor/taste, bubbling, cloudy appearance.");
    // Empty texts drop none of the fixed wording: the separators stay, which leaves two spaces
    // before "odor/taste" and before "appearance".
    QTest::newRow("every part empty") << qint64(1) << QByteArrayList{"", "", "", "", ""}
                                      << QByteArray("1\t: \t-colored,  odor/taste, ,  appearance.");
    QTest::newRow("no type") << qint64(10) << QByteArrayList{"", "red", "sweet", "still", "clear"}
                             << QByteArray("10\t: \tred-colored, sweet odor/taste, still, clear "
                                           "appearance.");
    // The odor needs its length of 3 spelled out to keep the NUL. The type's leading space follows
    // the one after the colon, hence two spaces there in the expected line.
    QTest::newRow("texts neither trimmed nor escaped")
        << qint64(42)
        << QByteArrayList{" Dragon\tbreath ", "deep\nred", QByteArray("n\0l", 3), "\xB7",
                          "\xE9\xFF"}
        << Bytes("42\t:  Dragon\tbreath \tdeep\nred-colored, n\0l odor/taste, \xB7, \xE9\xFF "
                 "appearance.");
    QTest::newRow("largest count") << qint64(MaxInt) << QByteArrayList{"T", "c", "o", "a", "t"}
                                   << QByteArray("2147483647\t: T\tc-colored, o odor/taste, a, t "
                                                 "appearance.");
}

void ReportTest::lineFormat()
{
    QFETCH(qint64, number);
    QFETCH(QByteArrayList, texts);
    QFETCH(QByteArray, line);

    QByteArray out;
    // The five texts are taken by position, so a row must supply exactly five in the order the
    // column names.
    AppendReportLine(out, number, {texts[0], texts[1], texts[2], texts[3], texts[4]});
    QCOMPARE(out, line);
}

// Appending leaves the bytes before it alone and adds no separator or line break of its own on
// either side.
void ReportTest::lineAppendsToExistingBytes()
{
    QByteArray out("earlier\n");
    AppendReportLine(out, 2, {"T", "c", "o", "a", "t"});
    QCOMPARE(out, QByteArray("earlier\n2\t: T\tc-colored, o odor/taste, a, t appearance."));
}

void ReportTest::smallReportWorkedByHand()
{
    // A type is picked once what is left of the draw is below its weight. Poison with weight 0 can
    // therefore not come up: the remainder of 3 in the second potion passes it and stops at Sleep.
    const Catalogue catalogue = MakeCatalogue({{"Healing", "Poison", "Sleep"},
                                               {3, 0, 5},
                                               {"red", "green", "blue"},
                                               {},
                                               {"bubbling", "still"},
                                               {"cloudy", "clear", "murky", "opaque"}});
    // Seed 0 draws, with no odor draws since that list is empty (total weight 8):
    //   346 % 8 = 2 -> Healing, 13854878 % 3 = 2 -> blue, 1621890440 % 2 = 0 -> bubbling,
    //   816282396 % 4 = 0 -> cloudy;
    //   1778554774 % 8 = 6 -> Sleep (6 - 3 - 0 = 3 < 5), 821126358 % 3 = 0 -> red,
    //   1407482132 % 2 = 0 -> bubbling, 991758756 % 4 = 0 -> cloudy;
    //   645372191 % 8 = 7 -> Sleep, 865966906 % 3 = 1 -> green, 420905937 % 2 = 1 -> still,
    //   2127885843 % 4 = 3 -> opaque.
    const QByteArray expected = "1\t: Healing\tblue-colored,  odor/taste, bubbling, cloudy "
                                "appearance.\n"
                                "2\t: Sleep\tred-colored,  odor/taste, bubbling, cloudy "
                                "appearance.\n"
                                "3\t: Sleep\tgreen-colored,  odor/taste, still, opaque "
                                "appearance.\n";
    RandomState state = Seeded(0);
    QCOMPARE(ComposeReport(catalogue, state, 3), expected);

    // Three potions at four draws each: type, color, appearance and translucency. A draw spent on
    // the empty odor list would make it 15 and fail here.
    RandomState twelveDraws = Seeded(0);
    for (int i = 0; i < 12; ++i)
        (void)NextRandom(twelveDraws);
    QVERIFY(SameState(state, twelveDraws));
}

void ReportTest::resumedRunWorkedByHand()
{
    const Catalogue catalogue = MakeCatalogue({{"Minus", "Plus"},
                                               {-3, 2},
                                               {"red", "green"},
                                               {"sweet"},
                                               {},
                                               {"clear", "murky", "opaque"}});
    // Weights -3, 2: total -1, so the type draw is always b = 0, which the walk raises to 3 and
    // then 1 and ends without a pick. The odor list of one entry still takes a draw; the empty
    // appearance list takes none. Seed 1 draws 1410184549 (type), 672584604 % 2 = 0 -> red,
    // 1915668986 % 1 -> sweet, 576821944 % 3 = 1 -> murky; 167078712 (type),
    // 174053283 % 2 = 1 -> green, 2092648556 -> sweet, 946840734 % 3 = 0 -> clear; 1687985286
    // (type), 1488660861 % 2 = 1 -> green, 1315556761 -> sweet, 56904044 % 3 = 2 -> opaque.
    // Started at potion 9, the numbers grow a digit.
    const QByteArray expected = "9\t: \tred-colored, sweet odor/taste, , murky appearance.\n"
                                "10\t: \tgreen-colored, sweet odor/taste, , clear appearance.\n"
                                "11\t: \tgreen-colored, sweet odor/taste, , opaque appearance.\n";
    RandomState state = Seeded(1);
    // The last number comes before the first one: 11 and 9 make three potions. The start affects
    // the numbering alone; potion 9 takes the seed's first draws, so whoever resumes a run must
    // pass the state as the earlier part left it.
    ReportComposer composer(catalogue, state, 11, 9);
    QByteArray out;
    // Asking for more lines than remain is allowed; the return value tells how many were written.
    QCOMPARE(composer.composeLines(out, 100), 3);
    QCOMPARE(out, expected);

    // Again four draws a potion: type, color, odor and translucency. The type draw is spent even
    // though the total is negative and no type gets picked.
    RandomState twelveDraws = Seeded(1);
    for (int i = 0; i < 12; ++i)
        (void)NextRandom(twelveDraws);
    QVERIFY(SameState(state, twelveDraws));
}

void ReportTest::countBelowOneGivesNothing_data()
{
    QTest::addColumn<qint32>("count");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
    // The extreme value would expose arithmetic such as count - 1, which overflows here.
    QTest::newRow("smallest int") << MinInt;
}

void ReportTest::countBelowOneGivesNothing()
{
    QFETCH(qint32, count);

    const Catalogue catalogue = MixedCatalogue();
    RandomState state = Seeded(5);
    QVERIFY(ComposeReport(catalogue, state, count).isEmpty());
    // An empty report must not cost a single draw, or the next report from the same state would
    // differ.
    QVERIFY(SameState(state, Seeded(5)));

    ReportComposer composer(catalogue, state, count);
    QVERIFY(composer.atEnd());
    // A negative count is reported as zero potions, not passed through.
    QCOMPARE(composer.potionCount(), 0);
    QByteArray out("kept");
    QCOMPARE(composer.composeLines(out, 100), 0);
    QCOMPARE(out, QByteArray("kept"));
    QVERIFY(SameState(state, Seeded(5)));
}

void ReportTest::composerAgreesWithPotionByPotion_data()
{
    QTest::addColumn<qint32>("count");
    QTest::addColumn<qint64>("chunk");

    QTest::newRow("one line") << 1 << qint64(1);
    QTest::newRow("ten lines in threes") << 10 << qint64(3);
    QTest::newRow("line by line") << 1234 << qint64(1);
    // Twelve full chunks and a last one of 34 lines.
    QTest::newRow("chunks of 100") << 1234 << qint64(100);
    QTest::newRow("one chunk larger than the run") << 1234 << qint64(5000);
    // Chunks of 4096, 4096 and 1809 lines; numbers 10000 and 10001 bring in the fifth digit.
    QTest::newRow("numbers up to five digits") << 10001 << qint64(4096);
}

void ReportTest::composerAgreesWithPotionByPotion()
{
    QFETCH(qint32, count);
    QFETCH(qint64, chunk);

    const Catalogue catalogue = MixedCatalogue();
    // Three runs start from the same seed: the plain one, the one-shot report and the chunked
    // composer. They must agree in bytes and in the state they leave.
    RandomState plainState = Seeded(20240601);
    const QByteArray plain = PotionByPotionReport(catalogue, plainState, count);

    RandomState oneShotState = Seeded(20240601);
    QCOMPARE(ComposeReport(catalogue, oneShotState, count), plain);
    QVERIFY(SameState(oneShotState, plainState));

    RandomState state = Seeded(20240601);
    ReportComposer composer(catalogue, state, count);
    QCOMPARE(composer.potionCount(), count);
    QByteArray out;
    qint64 composed = 0;
    while (!composer.atEnd()) {
        const qint64 lines = composer.composeLines(out, chunk);
        // Ten lines in threes come as 3, 3, 3 and 1. The check also ends the loop if a call writes
        // nothing, since a failed QCOMPARE returns from the test.
        QCOMPARE(lines, qMin(chunk, count - composed));
        composed += lines;
        // The next number is one past the last line written, also after the final chunk.
        QCOMPARE(composer.nextNumber(), composed + 1);
    }
    QCOMPARE(out, plain);
    QVERIFY(SameState(state, plainState));
    QCOMPARE(composer.composeLines(out, chunk), 0);
}

void ReportTest::resumedComposerContinuesTheRun()
{
    const Catalogue catalogue = MixedCatalogue();
    RandomState wholeState = Seeded(77);
    const QByteArray whole = ComposeReport(catalogue, wholeState, 12);

    RandomState state = Seeded(77);
    QByteArray out;
    ReportComposer first(catalogue, state, 12);
    QCOMPARE(first.composeLines(out, 5), 5);
    ReportComposer rest(catalogue, state, 12, first.nextNumber());
    QCOMPARE(rest.composeLines(out, 100), 7);
    QCOMPARE(out, whole);
    QVERIFY(SameState(state, wholeState));
}

void ReportTest::largestCountEnds()
{
    const Catalogue catalogue = MixedCatalogue();
    RandomState state = Seeded(3);
    ReportComposer composer(catalogue, state, MaxInt);
    QCOMPARE(composer.potionCount(), MaxInt);
    QByteArray out;
    // Three lines are enough here; composing the whole run would be over two thousand million.
    QCOMPARE(composer.composeLines(out, 3), 3);
    QCOMPARE(composer.nextNumber(), 4);
    QVERIFY(!composer.atEnd());

    // The last three potions of the largest run: the numbering must stop after 2147483647
    // rather than wrap or run on.
    RandomState endState = Seeded(3);
    ReportComposer end(catalogue, endState, MaxInt, qint64(MaxInt) - 2);
    QByteArray tail;
    QCOMPARE(end.composeLines(tail, 100), 3);
    QVERIFY(end.atEnd());
    // The number after the last is 2147483648, which does not fit 32 bits. The sum is therefore
    // made in qint64, as the numbering must be.
    QCOMPARE(end.nextNumber(), qint64(MaxInt) + 1);
    QCOMPARE(end.composeLines(tail, 100), 0);

    QList<QByteArray> numbers;
    // One odor is itself a line feed, so a potion can be split in two here. Keeping the parts that
    // start with "21" leaves the numbered beginnings, as no text in the catalogue starts that way.
    for (const QByteArray& line : tail.split('\n'))
        if (line.startsWith("21"))
            numbers.append(line.left(line.indexOf('\t')));
    // The extra parentheses keep the commas in the braces from being read as more macro arguments.
    QCOMPARE(numbers, (QList<QByteArray>{"2147483645", "2147483646", "2147483647"}));
    QVERIFY(tail.endsWith(" appearance.\n"));
}

// No application object is created, since nothing here needs an event loop. The moc include below
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(ReportTest)
#include "tst_report.moc"
