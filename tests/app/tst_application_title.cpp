/*
 * Checks the title derived from a program's path, one table row per case. The rows expect the file
 * name after the last slash or backslash, cut at its first dot, with the first letter kept and the
 * rest in lower case.
 */
#include "app/ApplicationTitle.h"

#include <QtTest>

using namespace vialwright;

class ApplicationTitleTest : public QObject
{
    Q_OBJECT

private slots:
    void applicationTitle_data();
    void applicationTitle();
};

void ApplicationTitleTest::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("unix path") << "/usr/bin/vialwright"
                               << "vialwright";
    QTest::newRow("windows path in capitals") << "C:\\Program Files\\Vialwright\\VIALWRIGHT.EXE"
                                              << "Vialwright";
    QTest::newRow("forward slashes on windows") << "C:/Games/Vialwright.exe"
                                                << "Vialwright";
    // Cutting at the last dot would give "vial.wright" instead.
    QTest::newRow("cut before the first dot") << "/opt/vial.wright.exe"
                                              << "vial";
    QTest::newRow("dots in folders do not count") << "/opt/my.apps/PotionMaker"
                                                  << "Potionmaker";
    // The small first letter must not be raised, while the capitals after it are lowered.
    QTest::newRow("first letter unchanged") << "/bin/vIALWRIGHT"
                                            << "vialwright";
    QTest::newRow("bare name") << "Vialwright.exe"
                               << "Vialwright";
    QTest::newRow("one letter") << "/bin/V.exe"
                                << "V";
    // Nothing stands before the first dot, so the title is empty.
    QTest::newRow("name starting with a dot") << "/bin/.vialwright"
                                              << "";
    // The capital Æ is kept as the first letter.
    QTest::newRow("letters beyond ASCII")
        << QString::fromUtf8("/bin/ÆBLEMOST.EXE") << QString::fromUtf8("Æblemost");
}

void ApplicationTitleTest::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
}

QTEST_MAIN(ApplicationTitleTest)
#include "tst_application_title.moc"
