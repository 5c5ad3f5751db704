/*
 * Checks the random generator and the drawing of potions for fixed seeds against values worked by
 * hand. Tests that draw look at the generator's state as well as the result, because one draw too
 * many or too few would shift all later potions. The expected state comes from a second
 * RandomState, copied or seeded alike and moved on with NextRandom, so these tests lean on the
 * literal numbers in seedAndFirstDraws. Slots ending in _data fill the rows for the test of the
 * same name.
 */
#include "CatalogueFixture.h"
#include "generation/Draws_p.h"
#include "generation/Random.h"

#include <QDateTime>
#include <QTest>

#include <limits>

using namespace vialwright;
using namespace vialwright::test;

class DrawsTest : public QObject
{
    Q_OBJECT

private slots:
    void seedAndFirstDraws_data();
    void seedAndFirstDraws();
    void randomBelow_data();
    void randomBelow();
    void randomBelowZeroTakesNoDraw();
    void clockSeedIsSecondsSinceEpoch();
    void totalWeight_data();
    void totalWeight();
    void pickType_data();
    void pickType();
    void drawPotionSkipsEmptyLists_data();
    void drawPotionSkipsEmptyLists();
    void countsBeyondCapacityStayInside();
};

// The seeded low words fit seed * 22695477 + 1 in 32 bits: seed 0 gives 1 and seed 1 gives
// 22695478. The largest seed acts as -1, so the result is 4294967296 - 22695476 = 4272271820.
void DrawsTest::seedAndFirstDraws_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<quint32>("seededLow");
    QTest::addColumn<QList<qint32>>("draws");

    QTest::newRow("seed 0") << 0u << 1u << QList<qint32>{346, 13854878, 1621890440};
    QTest::newRow("seed 1") << 1u << 22695478u << QList<qint32>{1410184549, 672584604, 1915668986};
    // The seed product wraps in 32 bits.
    QTest::newRow("largest seed") << 0xFFFFFFFFu << 4272271820u << QList<qint32>{};
}

void DrawsTest::seedAndFirstDraws()
{
    QFETCH(quint32, seed);
    QFETCH(quint32, seededLow);
    QFETCH(QList<qint32>, draws);

    RandomState state{0xDEADBEEF, 0xCAFEF00D}; // what the state held before plays no part
    SeedRandom(state, seed);
    QCOMPARE(state.low, seededLow);
    QCOMPARE(state.high, 0u);
    for (qint32 expected : draws)
        QCOMPARE(NextRandom(state), expected);
}

void DrawsTest::randomBelow_data()
{
    QTest::addColumn<qint32>("n");
    QTest::addColumn<qint32>("expected");

    // Seed 0 makes the first draw 346.
    QTest::newRow("7") << 7 << 346 % 7;
    // C++ gives the remainder the sign of the dividend, and draws are not negative: 346 % -7 is
    // 346 - 49 * 7 = 3.
    QTest::newRow("-7: truncating remainder, not negative") << -7 << 3;
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("-1") << -1 << 0;
    QTest::newRow("above the draw") << 1000 << 346;
    // The smallest int has no positive counterpart in 32 bits, so taking its absolute value first
    // would overflow.
    QTest::newRow("smallest int: no overflow") << MinInt << 346;
    QTest::newRow("largest int") << MaxInt << 346;
}

void DrawsTest::randomBelow()
{
    QFETCH(qint32, n);
    QFETCH(qint32, expected);

    RandomState state;
    SeedRandom(state, 0);
    QCOMPARE(RandomBelow(state, n), expected);
    QCOMPARE(NextRandom(state), 13854878); // exactly one draw was taken
}

// A bound of 0 would divide by zero, so it answers 0 and leaves the state alone. An empty list
// therefore costs no draw, which drawPotionSkipsEmptyLists builds on.
void DrawsTest::randomBelowZeroTakesNoDraw()
{
    RandomState state;
    SeedRandom(state, 0);
    const RandomState before = state;
    QCOMPARE(RandomBelow(state, 0), 0);
    QVERIFY(SameState(state, before));
    QCOMPARE(NextRandom(state), 346);
}

void DrawsTest::clockSeedIsSecondsSinceEpoch()
{
    // The clock may tick during the test, so the seed is held between two readings and not
    // compared with one.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const quint32 seed = ClockSeed();
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    QVERIFY(quint32(before) <= seed && seed <= quint32(after));
}

void DrawsTest::totalWeight_data()
{
    QTest::addColumn<QList<qint32>>("weights");
    QTest::addColumn<qint32>("total");

    QTest::newRow("no types") << QList<qint32>{} << 0;
    QTest::newRow("3, 0, 5") << QList<qint32>{3, 0, 5} << 8;
    QTest::newRow("5, -5") << QList<qint32>{5, -5} << 0;
    // Twice 2147483647 is 4294967294, which is -2 in 32 bits.
    QTest::newRow("wraps past the top") << QList<qint32>{MaxInt, MaxInt} << -2;
    QTest::newRow("wraps past the bottom") << QList<qint32>{MinInt, -1} << MaxInt;
}

void DrawsTest::totalWeight()
{
    QFETCH(QList<qint32>, weights);
    QFETCH(qint32, total);

    Catalogue catalogue = TypesOnly(weights);
    // Weights past the used types are never read.
    catalogue.Weights[weights.size()] = 1000;
    QCOMPARE(TotalWeight(catalogue), total);
}

// The walk goes through the weights in order: b below the weight picks that type, else the weight
// is taken off b. For 3, 0, 5 and b 4: 4 is not below 3, leaving 1; 1 is not below 0; 1 is below
// 5, so index 2.
void DrawsTest::pickType_data()
{
    QTest::addColumn<QList<qint32>>("weights");
    QTest::addColumn<qint32>("total");
    QTest::addColumn<bool>("draws");
    // The picked index for each b from 0 to abs(total) - 1 (one entry, for b 0, when the total
    // is 0); -1 for no pick.
    QTest::addColumn<QList<int>>("pickForB");

    QTest::newRow("3, 0, 5: weight 0 never picked")
        << QList<qint32>{3, 0, 5} << 8 << true << QList<int>{0, 0, 0, 2, 2, 2, 2, 2};
    QTest::newRow("5, -5: total 0, no draw, first type")
        << QList<qint32>{5, -5} << 0 << false << QList<int>{0};
    QTest::newRow("-3, 4: walk raises b to the second type")
        << QList<qint32>{-3, 4} << 1 << true << QList<int>{1};
    // The total -1 makes b 0. Taking off -3 raises it to 3, which is not below 2; the 1 left over
    // has no type to meet.
    QTest::newRow("-3, 2: walk runs past the last type")
        << QList<qint32>{-3, 2} << -1 << true << QList<int>{-1};
    QTest::newRow("two of 2147483647: total wraps to -2")
        << QList<qint32>{MaxInt, MaxInt} << -2 << true << QList<int>{0, 0};
    QTest::newRow("no types") << QList<qint32>{} << 0 << false << QList<int>{-1};
    // Here b 0 is not below any weight 0, while in the row 5, -5 it is below the 5: a total of 0
    // alone does not decide the pick.
    QTest::newRow("all zero") << QList<qint32>{0, 0, 0} << 0 << false << QList<int>{-1};
    // b + 2147483647 + 1 wraps below zero before the weight 5 is reached: no pick.
    QTest::newRow("wrapped remainder ends the walk")
        << QList<qint32>{-MaxInt, -1, 5} << -2147483643 << true << QList<int>{};
}

void DrawsTest::pickType()
{
    QFETCH(QList<qint32>, weights);
    QFETCH(qint32, total);
    QFETCH(bool, draws);
    QFETCH(QList<int>, pickForB);

    const Catalogue catalogue = TypesOnly(weights);
    QCOMPARE(TotalWeight(catalogue), total);

    for (quint32 seed = 0; seed < 64; ++seed) {
        RandomState state;
        SeedRandom(state, seed);
        // The probe takes the one draw the pick should take. It gives b, and it is also the state
        // expected after the pick.
        RandomState probe = state;
        const qint32 b = total == 0 ? 0 : NextRandom(probe) % total;
        // b cannot be negative, even for a negative total, so it can index the list. An empty list
        // stands for no pick at any b, where the rows would be far too many to write out.
        const int expected = pickForB.isEmpty() ? -1 : pickForB.at(b);

        RandomState indexState = state;
        QCOMPARE(PickTypeIndex(catalogue, indexState, total), expected);
        QCOMPARE(SameState(indexState, state), !draws);
        if (draws)
            QVERIFY(SameState(indexState, probe));

        // PickType starts from the same state as PickTypeIndex did on its copy, so both must agree
        // on the type and end in the same state.
        const Text picked = PickType(catalogue, state, total);
        QCOMPARE(picked, expected < 0 ? Text() : catalogue.Lists[TypeList][expected]);
        QVERIFY(SameState(state, indexState));
    }
}

void DrawsTest::drawPotionSkipsEmptyLists_data()
{
    QTest::addColumn<int>("types");
    QTest::addColumn<QList<int>>("attributeCounts");
    QTest::addColumn<QByteArrayList>("expected"); // type, color, odor, appearance, translucency
    QTest::addColumn<int>("drawsTaken");

    // Seed 0 draws 346, 13854878, 1621890440, 816282396, 1778554774, ...
    QTest::newRow("all filled") << 2 << QList<int>{3, 5, 7, 2}
                                << QByteArrayList{"type0", "c2", "o0", "a6", "t0"} << 5;
    // Without the type draw every attribute draw comes one step earlier.
    QTest::newRow("no types") << 0 << QList<int>{3, 5, 7, 2}
                              << QByteArrayList{"", "c1", "o3", "a2", "t0"} << 4;
    // The type takes 346 % 2 = 0 and the colors take nothing, so the odor gets 13854878 % 5 = 3,
    // the appearance 1621890440 % 7 = 2 and the translucency 816282396 % 2 = 0.
    QTest::newRow("empty colors") << 2 << QList<int>{0, 5, 7, 2}
                                  << QByteArrayList{"type0", "", "o3", "a2", "t0"} << 4;
    QTest::newRow("only translucencies")
        << 0 << QList<int>{0, 0, 0, 2} << QByteArrayList{"", "", "", "", "t0"} << 1;
    QTest::newRow("everything empty")
        << 0 << QList<int>{0, 0, 0, 0} << QByteArrayList{"", "", "", "", ""} << 0;
}

void DrawsTest::drawPotionSkipsEmptyLists()
{
    QFETCH(int, types);
    QFETCH(QList<int>, attributeCounts);
    QFETCH(QByteArrayList, expected);
    QFETCH(int, drawsTaken);

    const Catalogue catalogue =
        MakeCatalogue({Numbered("type", types), QList<qint32>(types, 1),
                       Numbered("c", attributeCounts[0]), Numbered("o", attributeCounts[1]),
                       Numbered("a", attributeCounts[2]), Numbered("t", attributeCounts[3])});
    RandomState state;
    SeedRandom(state, 0);
    const Potion potion = DrawPotion(catalogue, state, TotalWeight(catalogue));
    QCOMPARE(potion.type, expected[0]);
    QCOMPARE(potion.color, expected[1]);
    QCOMPARE(potion.odor, expected[2]);
    QCOMPARE(potion.appearance, expected[3]);
    QCOMPARE(potion.translucency, expected[4]);

    // Moves a fresh state on by the expected number of draws; equal states at the end prove the
    // count, even where a wrong count would give the same texts.
    RandomState replay;
    SeedRandom(replay, 0);
    for (int i = 0; i < drawsTaken; ++i)
        (void)NextRandom(replay);
    QVERIFY(SameState(state, replay));
}

void DrawsTest::countsBeyondCapacityStayInside()
{
    // The loader never leaves such a count; if one ever appeared, nothing past the arrays may
    // be read (the members after Weights would otherwise join the total).
    Catalogue catalogue;
    // With weights of 1 the total equals the number of weights read, so it must stop at
    // ListCapacity and not at the count 50 above it.
    catalogue.Weights.fill(1);
    catalogue.Counts.fill(ListCapacity + 50);
    QCOMPARE(TotalWeight(catalogue), ListCapacity);
}

QTEST_APPLESS_MAIN(DrawsTest)
#include "tst_draws.moc"
