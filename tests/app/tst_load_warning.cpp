/*
 * Checks that LoadWarningText() gives a heading line and then one line per finding, in the order
 * given.
 */
#include "app/LoadWarning.h"

#include <QtTest>

using namespace vialwright;

class LoadWarningTest : public QObject
{
    Q_OBJECT

private slots:
    void loadWarningText();
};

void LoadWarningTest::loadWarningText()
{
    // A line number of 0 stands for the whole file and is left out of the text. The "%1x" must
    // come through unchanged, which a later arg() on the finished text would spoil.
    const QList<LoadFinding> findings = {
        {QStringLiteral("Colors.pot"), 0,
         QStringLiteral("more than 100 entries; the rest was left out")},
        {QStringLiteral("Types.pot"), 3, QStringLiteral("weight \"%1x\" is not a number")},
        {QStringLiteral("Odors.pot"), 0, QStringLiteral("could not be read")},
    };
    const QStringList lines = LoadWarningText(findings).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[1], QStringLiteral("Colors.pot: more than 100 entries; the rest was left out"));
    QCOMPARE(lines[2], QStringLiteral("Types.pot, line 3: weight \"%1x\" is not a number"));
    QCOMPARE(lines[3], QStringLiteral("Odors.pot: could not be read"));
}

QTEST_MAIN(LoadWarningTest)
#include "tst_load_warning.moc"
