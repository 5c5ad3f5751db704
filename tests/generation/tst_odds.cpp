#include "CatalogueFixture.h"
#include "generation/Draws_p.h"
#include "generation/Odds.h"
#include "generation/Random.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

using namespace vialwright;
using namespace vialwright::test;

namespace {

constexpr quint64 All = quint64(1) << 31;

// A state whose next draw is r: the generator's step run backwards, its multiplier being odd
// and so invertible modulo 2^64.
RandomState StateDrawing(qint32 r)
{
    constexpr quint64 Multiplier = 0x0000015A00004E35ULL;
    quint64 inverse = Multiplier; // Newton's iteration doubles the correct low bits each time
    for (int i = 0; i < 6; ++i)
        inverse *= 2 - Multiplier * inverse;
    const quint64 after = (quint64(r) << 32) | 0x9E3779B9u;
    const quint64 before = (after - 1) * inverse;
    return {quint32(before), quint32(before >> 32)};
}

// Every remainder b the type draw can give, each with the number of draw values that give it,
// walked through PickTypeIndex itself.
struct Counted
{
    QList<quint64> types;
    quint64 none = 0;
};

Counted CountByPickType(const Catalogue& catalogue)
{
    const qint32 total = TotalWeight(catalogue);
    const quint64 m = total == 0 ? 1 : quint64(std::abs(qint64(total)));
    Counted counted;
    counted.types.fill(0, catalogue.Counts[TypeList]);
    for (quint64 b = 0; b < m; ++b) {
        // r = b leaves b as the remainder; the draw values r with r % m == b number
        // floor(2^31 / m), one more for the first 2^31 % m remainders.
        const quint64 values = All / m + (b < All % m ? 1 : 0);
        RandomState state = StateDrawing(qint32(b));
        const int index = PickTypeIndex(catalogue, state, total);
        if (index < 0)
            counted.none += values;
        else
            counted.types[index] += values;
    }
    return counted;
}

// Weights of every kind: small ones of either sign, zero, and ones near the ends of the range.
qint32 AnyWeight(QRandomGenerator& random)
{
    switch (random.bounded(4)) {
    case 0:
        return qint32(random.bounded(-6, 7));
    case 1:
        return qint32(random.bounded(-3000, 3000));
    case 2:
        return MaxInt - qint32(random.bounded(1000));
    default:
        return MinInt + qint32(random.bounded(1000));
    }
}

} // namespace

class OddsTest : public QObject
{
    Q_OBJECT

private slots:
    void handWorked_data();
    void handWorked();
    void matchesEveryDrawValue_data();
    void matchesEveryDrawValue();
    void matchesSeededDraws_data();
    void matchesSeededDraws();
    void stateDrawingGivesTheDraw();
};

void OddsTest::handWorked_data()
{
    QTest::addColumn<QList<qint32>>("weights");
    QTest::addColumn<qint32>("total");
    QTest::addColumn<QList<quint64>>("types");
    QTest::addColumn<quint64>("none");

    const quint64 eighth = All / 8;
    QTest::newRow("no types") << QList<qint32>{} << 0 << QList<quint64>{} << All;
    QTest::newRow("all weights zero: no draw, no pick")
        << QList<qint32>{0, 0} << 0 << QList<quint64>{0, 0} << All;
    QTest::newRow("3, 0, 5: the zero is never drawn")
        << QList<qint32>{3, 0, 5} << 8 << QList<quint64>{3 * eighth, 0, 5 * eighth} << 0ull;
    // 2^31 = 3 * 715827882 + 2: remainders 0 and 1 take one draw value more than 2.
    QTest::newRow("1, 1, 1: uneven remainders")
        << QList<qint32>{1, 1, 1} << 3 << QList<quint64>{715827883, 715827883, 715827882} << 0ull;
    QTest::newRow("5, -5: total 0, first always")
        << QList<qint32>{5, -5} << 0 << QList<quint64>{All, 0} << 0ull;
    QTest::newRow("-3, 4: the negative pushes to the second")
        << QList<qint32>{-3, 4} << 1 << QList<quint64>{0, All} << 0ull;
    QTest::newRow("-3, 2: the walk passes the end")
        << QList<qint32>{-3, 2} << -1 << QList<quint64>{0, 0} << All;
    QTest::newRow("two largest: total wraps to -2")
        << QList<qint32>{MaxInt, MaxInt} << -2 << QList<quint64>{All, 0} << 0ull;
    QTest::newRow("halves of a total wrapping to the smallest int")
        << QList<qint32>{1 << 30, 1 << 30} << MinInt << QList<quint64>{All / 2, All / 2} << 0ull;
    QTest::newRow("smallest int alone: b wraps negative")
        << QList<qint32>{MinInt} << MinInt << QList<quint64>{0} << All;
    // Total 10: 2^31 = 10 * 214748364 + 8. b of 0 to 7 climbs to at most 2^31 - 1 at the first
    // type and is picked by the third; b of 8 and 9 wrap negative and pick nothing.
    QTest::newRow("a negative weight wraps the walk")
        << QList<qint32>{-2147483640, 10, 2147483640} << 10
        << QList<quint64>{0, 0, 8 * 214748365ull} << 2 * 214748364ull;
    // The total wraps to -1594967296: 2^31 = 1594967296 + 552516352, so remainders below
    // 552516352 take two draw values. b below 10^9 picks the first type; above, the negative
    // weight lifts b by 5 * 10^8, and b from 10^9 to 1.2 * 10^9 picks the third type.
    QTest::newRow("large wrapped total, uneven remainders")
        << QList<qint32>{1000000000, -500000000, 700000000, 1500000000} << -1594967296
        << QList<quint64>{1552516352, 0, 200000000, 394967296} << 0ull;
}

void OddsTest::handWorked()
{
    QFETCH(QList<qint32>, weights);
    QFETCH(qint32, total);
    QFETCH(QList<quint64>, types);
    QFETCH(quint64, none);

    const Odds odds = ComputeOdds(TypesOnly(weights));
    QCOMPARE(odds.totalWeight, total);
    QCOMPARE(odds.typeDraws, types);
    QCOMPARE(odds.noneDraws, none);
}

void OddsTest::matchesEveryDrawValue_data()
{
    QTest::addColumn<QList<qint32>>("weights");

    QTest::newRow("single positive") << QList<qint32>{7};
    QTest::newRow("zeros between") << QList<qint32>{0, 2, 0, 0, 3, 0};
    QTest::newRow("negative first") << QList<qint32>{-4, 1, 9};
    QTest::newRow("negatives everywhere") << QList<qint32>{3, -2, 5, -1, 4, -6, 2};
    QTest::newRow("negative total") << QList<qint32>{2, -9, 1};
    QTest::newRow("wrap up and back") << QList<qint32>{MaxInt, 5, MaxInt, 3}; // total 6
    QTest::newRow("wrap through the walk")
        << QList<qint32>{MinInt + 5, 100, MaxInt - 200, 120}; // total 24
    QTest::newRow("1024 remainders") << QList<qint32>{256, 256, 256, 256};

    // Catalogues of any weights, the last one chosen so that the total is small enough to try
    // every remainder.
    QRandomGenerator random(20240601);
    for (int c = 0; c < 120; ++c) {
        QList<qint32> weights;
        const int types = int(random.bounded(1, 9));
        qint32 sum = 0;
        for (int i = 0; i + 1 < types; ++i) {
            weights.append(AnyWeight(random));
            sum = WrappingAdd(sum, weights.back());
        }
        weights.append(WrappingSub(qint32(random.bounded(-2000, 2001)), sum));
        QTest::addRow("random %d", c) << weights;
    }
}

void OddsTest::matchesEveryDrawValue()
{
    QFETCH(QList<qint32>, weights);

    const Catalogue catalogue = TypesOnly(weights);
    const Counted expected = CountByPickType(catalogue);
    const Odds odds = ComputeOdds(catalogue);
    QCOMPARE(odds.typeDraws, expected.types);
    QCOMPARE(odds.noneDraws, expected.none);
}

void OddsTest::matchesSeededDraws_data()
{
    QTest::addColumn<QList<qint32>>("weights");
    QTest::addColumn<quint32>("seed");

    QTest::newRow("large wrapped total")
        << QList<qint32>{1000000000, -500000000, 700000000, 1500000000} << 7u;
    // Total 4 * 10^8; past the first type the negative weight wraps most walks negative.
    QTest::newRow("large total, walks that wrap")
        << QList<qint32>{150000000, -2100000000, 300000000, 2050000000} << 99u;
    QTest::newRow("built-in sized weights") << QList<qint32>{50, 30, 10, 5, 3, 1, 1} << 1u;
}

void OddsTest::matchesSeededDraws()
{
    QFETCH(QList<qint32>, weights);
    QFETCH(quint32, seed);

    const Catalogue catalogue = TypesOnly(weights);
    const qint32 total = TotalWeight(catalogue);
    const Odds odds = ComputeOdds(catalogue);
    constexpr int Draws = 1'000'000;
    QList<qint64> seen(weights.size() + 1, 0); // the last for no pick
    RandomState state;
    SeedRandom(state, seed);
    for (int i = 0; i < Draws; ++i) {
        const int index = PickTypeIndex(catalogue, state, total);
        ++seen[index < 0 ? weights.size() : index];
    }

    QList<quint64> exact = odds.typeDraws;
    exact.append(odds.noneDraws);
    for (qsizetype i = 0; i < seen.size(); ++i) {
        const double p = Chance(exact[i]);
        // Six standard deviations: a wrong chance of a percent or more falls far outside.
        const double bound = 6 * std::sqrt(Draws * p * (1 - p)) + 1;
        QVERIFY2(std::abs(double(seen[i]) - Draws * p) <= bound,
                 qPrintable(QStringLiteral("outcome %1: %2 seen, %3 expected")
                                .arg(i)
                                .arg(seen[i])
                                .arg(Draws * p)));
    }
}

void OddsTest::stateDrawingGivesTheDraw()
{
    for (const qint32 r : {0, 1, 12345, MaxInt}) {
        RandomState state = StateDrawing(r);
        QCOMPARE(NextRandom(state), r);
    }
}

QTEST_GUILESS_MAIN(OddsTest)
#include "tst_odds.moc"
