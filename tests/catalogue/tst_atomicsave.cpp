/*
 * Tests that a save replaces a file whole or leaves it as it was. One test saves over an existing
 * file with and without a backup, one feeds the writer a source that breaks off, and one plants a
 * file beside the target and looks whether the save clears it away. Each run works in a temporary
 * folder of its own. The first two tests also compare the folder's full listing, so that a
 * temporary file left behind fails them.
 */
#include "catalogue/AtomicSave.h"
#include "catalogue/SaveNames.h"
#include "platform/FileIdentity.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vialwright;
using namespace testfiles;

namespace {

// Hidden and system entries are listed too, so that a stray temporary file cannot escape the
// comparison; the order by name lets the result be compared with a fixed list.
[[nodiscard]] QStringList Names(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

[[nodiscard]] bool SetAge(const QString& path, qint64 seconds)
{
    QFile file(path);
    // Opening for reading and writing keeps the content, where write-only would truncate it. An
    // age of 0 sets the time to now.
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                            QFileDevice::FileModificationTime);
}

} // namespace

class AtomicSaveTest : public QObject
{
    Q_OBJECT

private slots:
    void backupKeepsTheReplacedFile_data();
    void backupKeepsTheReplacedFile();
    void failingSourceLeavesTheOldFile();
    void leftoversOfKilledSaves_data();
    void leftoversOfKilledSaves();
};

void AtomicSaveTest::backupKeepsTheReplacedFile_data()
{
    QTest::addColumn<bool>("keepBackup");
    QTest::addColumn<bool>("folderInBackupPlace");

    QTest::newRow("no backup asked") << false << false;
    QTest::newRow("backup replaces an older one") << true << false;
    QTest::newRow("backup impossible, nothing written") << true << true;
}

void AtomicSaveTest::backupKeepsTheReplacedFile()
{
    QFETCH(bool, keepBackup);
    QFETCH(bool, folderInBackupPlace);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Colors.pot"));
    const QString bak = path + QStringLiteral(".bak");
    QVERIFY(WriteAll(path, "old\xB7\r\n"));
    if (folderInBackupPlace)
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Colors.pot.bak")));
    else
        QVERIFY(WriteAll(bak, "an older backup"));

    const Expected<void> saved = SaveAtomically(path, "new\xB7\r\n", keepBackup);
    // A backup that cannot be made fails the whole save, and the target must then still hold its
    // old bytes.
    QCOMPARE(saved.has_value(), !folderInBackupPlace);
    QCOMPARE(ReadAll(path), QByteArray(folderInBackupPlace ? "old\xB7\r\n" : "new\xB7\r\n"));
    if (folderInBackupPlace) {
        QCOMPARE(saved.error(), QStringLiteral("could not keep the old file as Colors.pot.bak "
                                               "(Colors.pot.bak is not a regular file (a folder), "
                                               "so it was not written)"));
    } else {
        // When no backup is asked for, an older one stays as it was, neither removed nor
        // refreshed.
        QCOMPARE(ReadAll(bak), QByteArray(keepBackup ? "old\xB7\r\n" : "an older backup"));
    }
    QCOMPARE(Names(dir.path()), (QStringList{"Colors.pot", "Colors.pot.bak"}));
}

// A source that fails after its first piece, as a disk does that fails while a backup is
// copied: the cut-off copy must not replace the whole one.
void AtomicSaveTest::failingSourceLeavesTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Types.pot.bak"));
    QVERIFY(WriteAll(path, "the whole older copy"));

    int calls = 0;
    // Returning true hands over a chunk, returning false ends the write with the reason in error.
    // The chunk is only a view, so it points to a literal, which outlives the call.
    const Expected<void> saved = WriteAtomically(path, [&](QByteArrayView& chunk, QString& error) {
        if (++calls == 1) {
            chunk = "the first piece";
            return true;
        }
        error = QStringLiteral("Input/output error");
        return false;
    });
    QVERIFY(!saved);
    QCOMPARE(saved.error(), QStringLiteral("Input/output error"));
    QCOMPARE(ReadAll(path), QByteArray("the whole older copy"));
    // The partly written new file must be gone as well, not just kept from replacing the old one.
    QCOMPARE(Names(dir.path()), QStringList{"Types.pot.bak"});
}

void AtomicSaveTest::leftoversOfKilledSaves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("age");
    QTest::addColumn<bool>("removed");

    constexpr qint64 Hour = 3600;
    // No process has this id: above Linux's largest, and not a multiple of 4 as Windows's are.
    const QString gone = QStringLiteral("2147483641");
    // This process is certainly running, so with its id the program name decides: under our own
    // name the file counts as in use and stays, under another name the id has passed to a
    // different program and the file goes.
    const QString here = QString::number(QCoreApplication::applicationPid());
    const QString us = SavingProgramName();
    QTest::newRow("ours, its process gone")
        << "Types.pot.~vialwright-" + gone + "-1-new~" << qint64(0) << true;
    // A save of Types.pot also clears leftovers of its backup's name, even though the save here
    // asks for no backup.
    QTest::newRow("ours, of the backup")
        << "Types.pot.bak.~vialwright-lists-" + gone + "-3-old~" << qint64(0) << true;
    QTest::newRow("ours, its id now another program's")
        << "Types.pot.~vialwright-report-" + here + "-2-new~" << qint64(0) << true;
    QTest::newRow("ours, its process still saving")
        << "Types.pot.~" + us + "-" + here + "-9-new~" << Hour << false;
    QTest::newRow("named as QSaveFile names them")
        << "Types.pot.qWxErT" << Hour << false;
    QTest::newRow("the user's backup") << "Types.pot.Backup" << Hour << false;
    QTest::newRow("the user's copy") << "Types.pot.MyCopy" << Hour << false;
    QTest::newRow("almost our pattern, no number")
        << "Types.pot.~vialwright-" + gone + "~" << Hour << false;
    QTest::newRow("almost our pattern, words")
        << QStringLiteral("Types.pot.~my notes~") << Hour << false;
    QTest::newRow("another file's")
        << "Colors.pot.~vialwright-" + gone + "-1-new~" << qint64(0) << false;
    QTest::newRow("another case of the name")
        << "types.pot.~vialwright-" + gone + "-1-new~" << qint64(0)
        << (FileNameCase() == Qt::CaseInsensitive);
}

void AtomicSaveTest::leftoversOfKilledSaves()
{
    QFETCH(QString, name);
    QFETCH(qint64, age);
    QFETCH(bool, removed);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Types.pot"));
    const QString leftover = dir.filePath(name);
    QVERIFY(WriteAll(path, "old"));
    QVERIFY(WriteAll(leftover, "a whole file of an earlier save"));
    // Has to follow the write, which sets the modification time to now.
    QVERIFY(SetAge(leftover, age));

    QVERIFY(SaveAtomically(path, "new", false));
    QCOMPARE(ReadAll(path), QByteArray("new"));
    QCOMPARE(QFileInfo::exists(leftover), !removed);
}

QTEST_GUILESS_MAIN(AtomicSaveTest)
#include "tst_atomicsave.moc"
