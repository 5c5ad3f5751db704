#include "app/SaveNotices.h"

#include <QDir>
#include <QtTest>

using namespace vialwright;

Q_DECLARE_METATYPE(vialwright::RecoveryResult)

class SaveNoticesTest : public QObject
{
    Q_OBJECT

private slots:
    void unsavedTypesBoxText_data();
    void unsavedTypesBoxText();
};

void SaveNoticesTest::unsavedTypesBoxText_data()
{
    QTest::addColumn<RecoveryResult>("kept");
    QTest::addColumn<QString>("text");

    QTest::newRow("copy kept")
        << RecoveryResult{true, "/home/ann/.local/state/vialwright/Types-20261222-081502.pot", ""}
        << "The potion types were not saved to \"Types.pot\". A copy of them is kept in "
           "/home/ann/.local/state/vialwright/Types-20261222-081502.pot.";
    // A reason with a place marker in it must come through as it is.
    QTest::newRow("no copy either")
        << RecoveryResult{false, "/s/vialwright/Types-20261222-081502.pot", "File %1 too large"}
        << "The potion types were not saved to \"Types.pot\", and no copy of them could be kept "
           "in /s/vialwright/Types-20261222-081502.pot (File %1 too large).";
}

void SaveNoticesTest::unsavedTypesBoxText()
{
    QFETCH(RecoveryResult, kept);
    QFETCH(QString, text);
    // The path is shown as the system writes paths.
    QCOMPARE(UnsavedTypesBoxText(kept), QString(text).replace(u'/', QDir::separator()));
}

QTEST_MAIN(SaveNoticesTest)
#include "tst_save_notices.moc"
