/*
 * Checks the wording shown when Types.pot could not be saved or was changed by another program, by
 * comparing whole strings. The functions take either the path of a kept copy or a RecoveryFailure
 * with the path tried and the reason, and choose their sentence by which one it is. Paths go in
 * with forward slashes and are expected back with the system's separators. No window or file is
 * needed.
 */
#include "app/SaveNotices.h"

#include <QDir>
#include <QtTest>

using namespace vialwright;

// QTest::addColumn and QFETCH carry values through the meta-type system, which needs this
// declaration for a type of its own.
Q_DECLARE_METATYPE(vialwright::RecoveryCopy)

class SaveNoticesTest : public QObject
{
    Q_OBJECT

private slots:
    void unsavedTypesBoxText_data();
    void unsavedTypesBoxText();
    void changedAndKeptTexts();
};

void SaveNoticesTest::unsavedTypesBoxText_data()
{
    QTest::addColumn<RecoveryCopy>("kept");
    QTest::addColumn<QString>("text");

    // A RecoveryCopy built from a path means the copy was made; one built from Unexpected means
    // that failed as well.
    QTest::newRow("copy kept")
        << RecoveryCopy{"/home/ann/.local/state/vialwright/Types-20261222-081502.pot"}
        << "The potion types were not saved to \"Types.pot\". A copy of them is kept in "
           "/home/ann/.local/state/vialwright/Types-20261222-081502.pot.";
    // A reason with a place marker in it must come through as it is.
    QTest::newRow("no copy either")
        << RecoveryCopy{Unexpected{
               RecoveryFailure{"/s/vialwright/Types-20261222-081502.pot", "File %1 too large"}}}
        << "The potion types were not saved to \"Types.pot\", and no copy of them could be kept "
           "in /s/vialwright/Types-20261222-081502.pot (File %1 too large).";
}

void SaveNoticesTest::unsavedTypesBoxText()
{
    QFETCH(RecoveryCopy, kept);
    QFETCH(QString, text);
    // The path is shown as the system writes paths.
    QCOMPARE(UnsavedTypesBoxText(kept), QString(text).replace(u'/', QDir::separator()));
}

// Each names this window by its program and process, so that the messages of two windows on
// one folder tell which window's types are where.
void SaveNoticesTest::changedAndKeptTexts()
{
    // The process number differs on each run, so the expected text is put together here rather
    // than written out.
    const QString window = QStringLiteral("this window (app_save_notices, process %1)")
                               .arg(QCoreApplication::applicationPid());
    const QString copy = QDir::toNativeSeparators(QStringLiteral("/s/vialwright/Types-1.pot"));
    QCOMPARE(ChangedTypesBoxText(QStringLiteral("/s/vialwright/Types-1.pot")),
             "Types.pot was changed by another program since it was read; that version is kept "
             "in " +
                 copy + ", and Types.pot now holds the potion types of " + window + ".");
    // The message is the box text with the program's name in front and a line feed at the end.
    QCOMPARE(ChangedTypesMessage(QStringLiteral("/s/vialwright/Types-1.pot")),
             "vialwright: " + ChangedTypesBoxText(QStringLiteral("/s/vialwright/Types-1.pot")) +
                 "\n");
    QCOMPARE(KeptFileBoxText(QStringLiteral("/s/vialwright/Types-1.pot")),
             "\"Types.pot\" keeps the other program's version. The potion types of " + window +
                 " are kept in " + copy + ".");
    // With a failure the path is still named, now as the place where no copy could be kept, and
    // the reason follows in brackets.
    QCOMPARE(
        KeptFileBoxText(Unexpected{RecoveryFailure{QStringLiteral("/s/vialwright/Types-1.pot"),
                                                   QStringLiteral("No space left on device")}}),
        "\"Types.pot\" keeps the other program's version. No copy of the potion types of " +
            window + " could be kept in " + copy + " (No space left on device).");
    // This text names the whole path of the file, where the others say only "Types.pot".
    QCOMPARE(ChangedFileQuestion(QStringLiteral("/home/ann/lists/Types.pot")),
             QDir::toNativeSeparators(QStringLiteral("/home/ann/lists/Types.pot")) +
                 " was changed by another program since this window read it, and this window's "
                 "potion types were changed too.");
}

QTEST_MAIN(SaveNoticesTest)
#include "tst_save_notices.moc"
