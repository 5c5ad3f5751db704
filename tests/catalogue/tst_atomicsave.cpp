#include "catalogue/AtomicSave.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vialwright;
using namespace testfiles;

namespace {

[[nodiscard]] QStringList Names(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

[[nodiscard]] bool SetAge(const QString& path, qint64 seconds)
{
    QFile file(path);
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
    QCOMPARE(saved.has_value(), !folderInBackupPlace);
    QCOMPARE(ReadAll(path), QByteArray(folderInBackupPlace ? "old\xB7\r\n" : "new\xB7\r\n"));
    if (folderInBackupPlace) {
        QCOMPARE(saved.error(), QStringLiteral("could not keep the old file as Colors.pot.bak "
                                               "(Colors.pot.bak is not a regular file (a folder), "
                                               "so it was not written)"));
    } else {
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
    QCOMPARE(Names(dir.path()), QStringList{"Types.pot.bak"});
}

void AtomicSaveTest::leftoversOfKilledSaves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("age");
    QTest::addColumn<bool>("removed");

    constexpr qint64 Hour = 3600;
    QTest::newRow("an old leftover") << "Types.pot.qWxErT" << Hour << true;
    QTest::newRow("an old leftover of the backup") << "Types.pot.bak.AbCdEf" << Hour << true;
    QTest::newRow("a save that may be in flight") << "Types.pot.qWxErT" << qint64(5) << false;
    QTest::newRow("a word of one case") << "Types.pot.backup" << Hour << false;
    QTest::newRow("capitals only") << "Types.pot.BACKUP" << Hour << false;
    QTest::newRow("a digit inside") << "Types.pot.qWx3rT" << Hour << false;
    QTest::newRow("seven letters") << "Types.pot.qWxErTy" << Hour << false;
    QTest::newRow("another file's") << "Colors.pot.qWxErT" << Hour << false;
    QTest::newRow("another case of the name") << "types.pot.qWxErT" << Hour << false;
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
    QVERIFY(SetAge(leftover, age));

    QVERIFY(SaveAtomically(path, "new", false));
    QCOMPARE(ReadAll(path), QByteArray("new"));
    QCOMPARE(QFileInfo::exists(leftover), !removed);
}

QTEST_GUILESS_MAIN(AtomicSaveTest)
#include "tst_atomicsave.moc"
