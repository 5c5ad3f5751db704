// The strict conversion of typed integers, both ways.
#include "catalogue/IntegerText.h"

#include <QTest>

#include <limits>
#include <optional>

using namespace vialwright;

// Qt Test pairs each slot with the slot of the same name plus _data: textToInteger runs once per
// row, with strict and clamped holding what the two conversions must give for that row's text.
class IntegerTextTest : public QObject
{
    Q_OBJECT

private slots:
    void textToInteger_data();
    void textToInteger();
    void integerToText();
};

void IntegerTextTest::textToInteger_data()
{
    QTest::addColumn<Text>("text");
    QTest::addColumn<std::optional<qint32>>("strict");
    QTest::addColumn<std::optional<qint32>>("clamped");

    const std::optional<qint32> none;
    const std::optional<qint32> largest(2147483647);
    const std::optional<qint32> smallest(std::numeric_limits<qint32>::min());
    // For rows where both conversions agree. Only well-formed numbers outside the 32-bit range set
    // them apart, so those rows are written out.
    const auto both = [](const char* name, const Text& text, std::optional<qint32> value) {
        QTest::newRow(name) << text << value << value;
    };
    both("zero", "0", 0);
    both("minus zero", "-0", 0);
    both("leading zeros", "007", 7);
    both("negative with leading zeros", "-0042", -42);
    // More digits than a 32-bit number has, yet the value is -12: range must be judged by value,
    // not by length.
    both("many leading zeros", "-00000000000000000000012", -12);
    both("largest", "2147483647", largest);
    both("smallest", "-2147483648", smallest);
    // 2147483648 is one above the largest qint32: the strict conversion gives nothing, the clamped
    // one 2147483647.
    QTest::newRow("one past the largest") << Text("2147483648") << none << largest;
    QTest::newRow("one past the smallest") << Text("-2147483649") << none << smallest;
    QTest::newRow("far above") << Text("99999999999999999999999999") << none << largest;
    QTest::newRow("far below") << Text("-99999999999999999999999999") << none << smallest;
    both("empty", Text(), none);
    both("lone minus", "-", none);
    both("minus after first place", "1-2", none);
    both("trailing minus", "12-", none);
    both("two minus signs", "--1", none);
    // Malformed text wins over clamping: the characters after the overflow must still be checked.
    both("far out with a minus inside", "99999999999-9", none);
    both("far out with a letter", "99999999999a", none);
    both("plus sign", "+1", none);
    both("leading space", " 1", none);
    both("trailing space", "1 ", none);
}

void IntegerTextTest::textToInteger()
{
    QFETCH(Text, text);
    QFETCH(std::optional<qint32>, strict);
    QFETCH(std::optional<qint32>, clamped);
    QCOMPARE(TextToInteger(text), strict);
    QCOMPARE(TextToClampedInteger(text), clamped);
}

void IntegerTextTest::integerToText()
{
    QCOMPARE(IntegerToText(0), Text("0"));
    QCOMPARE(IntegerToText(10), Text("10"));
    QCOMPARE(IntegerToText(-5), Text("-5"));
    QCOMPARE(IntegerToText(1234567), Text("1234567"));
    // The smallest value has no positive counterpart in 32 bits, so negating it before writing the
    // digits would overflow.
    QCOMPARE(IntegerToText(std::numeric_limits<qint32>::min()), Text("-2147483648"));
    QCOMPARE(IntegerToText(std::numeric_limits<qint32>::max()), Text("2147483647"));
}

QTEST_GUILESS_MAIN(IntegerTextTest)
#include "tst_integer_text.moc"
