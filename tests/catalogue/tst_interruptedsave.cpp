/*
 * Checks that a save of Types.pot leaves either the old file or the whole new one, whatever stops
 * it. Most of the tests start a helper program with a mode word and a folder, wait for it to end,
 * and judge its exit, its output and what is left in the folder. The expected bytes come from two
 * helper catalogues, whose encoding the first test checks against names and weights built by hand.
 * Exit status is compared before exit code, because the code means nothing after a crash.
 */
#include "catalogue/ListFolder.h"
#include "catalogue/TypesWriting.h"
#include "SaveHelperCatalogues.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace vialwright;
using namespace testfiles;

class InterruptedSaveTest : public QObject
{
    Q_OBJECT

private slots:
    void helperCataloguesAsWritten();
    void killedMidSaveLeavesWholeFile();
    void killedAtTheReplacementLeavesOnlyOurLeftover_data();
    void killedAtTheReplacementLeavesOnlyOurLeftover();
    void failedWriteLeavesOldFile();
    void failedRenameLeavesOldFile();
    void readOnlyFileSystemGivesSystemReason_data();
    void readOnlyFileSystemGivesSystemReason();
    void unsearchableFolderIsNoFirstStart();
};

// Only the number of entries is taken from the catalogue; names and weights are rebuilt here.
// Entry 3 is 200 times "a", then " 3", with weight 3000 in the first catalogue; in the second it
// is 120 times "b", then " 3", with weight -3.
void InterruptedSaveTest::helperCataloguesAsWritten()
{
    // The bytes that the other tests expect on disk, spelled out independently of the codec.
    for (const bool second : {false, true}) {
        const Catalogue catalogue = testing::SaveHelperCatalogue(second);
        QByteArrayList names;
        QList<qint32> weights;
        for (int i = 0; i < catalogue.Counts[TypeList]; ++i) {
            names.append(Text(second ? 120 : 200, second ? 'b' : 'a') + ' ' + Text::number(i));
            weights.append(second ? -i : i * 1000);
        }
        QCOMPARE(TypesFileBytes(catalogue), TypesFile(names, weights));
    }
}

// Each round starts a new child on the same folder, kills it after another wait and demands one of
// the two complete files. What a kill leaves behind stays for the next round, so later children
// also save beside older leftovers.
void InterruptedSaveTest::killedMidSaveLeavesWholeFile()
{
    const Text first = TypesFileBytes(testing::SaveHelperCatalogue(false));
    const Text second = TypesFileBytes(testing::SaveHelperCatalogue(true));
    // With two different sizes, the byte count in the failure message can be told from both whole
    // saves.
    QVERIFY(first.size() != second.size());

    QTemporaryDir dir;
    const QString types = dir.filePath(QStringLiteral("Types.pot"));
    QVERIFY(WriteAll(types, first));

    constexpr int Rounds = 40;
    // The wait grows by 733 microseconds a round and wraps at 4000: round 5 waits 3665, round 6
    // waits 4398 - 4000 = 398.
    for (int round = 0; round < Rounds; ++round) {
        QProcess child;
        child.start(QStringLiteral(SAVE_HELPER), {QStringLiteral("loop"), dir.path()});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        // Output shows that the helper's own code is running, not just that a process exists; a
        // kill before that would interrupt no save.
        QVERIFY2(child.waitForReadyRead(30000), qPrintable(child.readAllStandardError()));
        // The child saves without pause, so the kill lands somewhere inside a save; varying
        // the wait moves that place around.
        QThread::usleep((round * 733) % 4000);
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        // A killed process counts as crashed. A normal exit would mean that the child ended by
        // itself and the kill interrupted nothing.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const Text bytes = ReadAll(types);
        if (bytes != first && bytes != second)
            QFAIL(qPrintable(QStringLiteral("round %1: Types.pot holds %2 bytes, neither save")
                                 .arg(round)
                                 .arg(bytes.size())));
    }
}

// The file starts as the first catalogue, the child's first save turns it into the second, and its
// next save turns it back. So replaced is true from just after the first replacement until just
// before the second, and false again after that.
void InterruptedSaveTest::killedAtTheReplacementLeavesOnlyOurLeftover_data()
{
    QTest::addColumn<QString>("hook");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("killed just before the first replacement") << "kill-before:1" << false;
    QTest::newRow("killed just after the first replacement") << "kill-after:1" << true;
    QTest::newRow("killed just before the second") << "kill-before:2" << true;
    QTest::newRow("killed just after the second") << "kill-after:2" << false;
}

// A save killed at its replacement leaves a whole Types.pot and one leftover of our naming,
// which the next save removes at once, the process being gone; the user's own files beside it
// stay.
void InterruptedSaveTest::killedAtTheReplacementLeavesOnlyOurLeftover()
{
    QFETCH(QString, hook);
    QFETCH(bool, replaced);
    const Text first = TypesFileBytes(testing::SaveHelperCatalogue(false));
    const Text second = TypesFileBytes(testing::SaveHelperCatalogue(true));
    QTemporaryDir dir;
    const QString types = dir.filePath(QStringLiteral("Types.pot"));
    QVERIFY(WriteAll(types, first));
    // These names share the "Types.pot." beginning with the leftovers, so a cleanup that matched
    // by that beginning alone would delete them.
    const QStringList users = {"Types.pot.Backup", "Types.pot.MyCopy", "Types.pot.qWxErT"};
    for (const QString& name : users)
        QVERIFY(WriteAll(dir.filePath(name), "the user's own"));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The hook is added to a copy of the system's environment, because setProcessEnvironment
    // replaces the child's whole environment.
    environment.insert(QStringLiteral("VIALWRIGHT_TEST_REPLACEMENT"), hook);
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(SAVE_HELPER), {QStringLiteral("loop"), dir.path()});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 137);
    QCOMPARE(ReadAll(types), replaced ? second : first);
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // Three user files, Types.pot and one leftover make five; hidden files are listed too, so a
    // leftover under a dotted name would be counted.
    QCOMPARE(left.size(), users.size() + 2);
    const QStringList ours = left.filter(QStringLiteral("Types.pot.~catalogue_save_helper-"));
    QCOMPARE(ours.size(), 1);

    QVERIFY(SaveAtomically(types, "new", false));
    QStringList expected = users + QStringList{QStringLiteral("Types.pot")};
    // entryList returns the names sorted, and the lists are compared in order.
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// The helper judges the failed save itself and exits with 0 when satisfied; its output is shown if
// not. The folder is then listed with hidden entries and subfolders, so a half-written file left
// beside Types.pot would fail the test.
void InterruptedSaveTest::failedWriteLeavesOldFile()
{
    QTemporaryDir dir;
    const QString types = dir.filePath(QStringLiteral("Types.pot"));
    const Text old = TypesFileBytes(testing::SaveHelperCatalogue(false));
    QVERIFY(WriteAll(types, old));

    QProcess child;
    child.start(QStringLiteral(SAVE_HELPER), {QStringLiteral("limit"), dir.path()});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());

    QCOMPARE(ReadAll(types), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Types.pot")});
}

void InterruptedSaveTest::failedRenameLeavesOldFile()
{
    QTemporaryDir dir;
    const QString types = dir.filePath(QStringLiteral("Types.pot"));
    const Text old = TypesFile({"Mending"}, {5});
    QVERIFY(WriteAll(types, old));

    QProcess child;
    child.start(QStringLiteral(SAVE_HELPER), {QStringLiteral("busy"), dir.path()});
    QVERIFY(child.waitForFinished(30000));
    // Reading empties the process's buffer, so the output is kept once for the skip, the failure
    // message and the check on its text.
    const QString said = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // 77 is the helper's answer where it cannot set up the mount it needs; that skips the test
    // instead of failing it.
    if (child.exitCode() == 77)
        QSKIP(
            qPrintable(QStringLiteral("needs a mount namespace (root, or unshare -rm): ") + said));
    // The save must say that it failed, even though every byte was written.
    QVERIFY2(child.exitCode() == 0, qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("busy")), qPrintable(said));

    QCOMPARE(ReadAll(types), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Types.pot")});
}

// A save takes one path over an existing file and another where there is none; both must report
// the same reason.
void InterruptedSaveTest::readOnlyFileSystemGivesSystemReason_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("Types.pot replaced") << true;
    QTest::newRow("Types.pot made") << false;
}

void InterruptedSaveTest::readOnlyFileSystemGivesSystemReason()
{
    QFETCH(bool, fileExists);
    QTemporaryDir dir;
    const QString types = dir.filePath(QStringLiteral("Types.pot"));
    const Text old = TypesFile({"Mending"}, {5});
    if (fileExists)
        QVERIFY(WriteAll(types, old));

    QProcess child;
    child.start(QStringLiteral(SAVE_HELPER), {QStringLiteral("readonly"), dir.path()});
    QVERIFY(child.waitForFinished(30000));
    const QString said = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    if (child.exitCode() == 77)
        QSKIP(qPrintable(QStringLiteral("needs a mount namespace: ") + said));
    QVERIFY2(child.exitCode() == 0, qPrintable(said));
    // The whole output must be the system's text for the error, with nothing before or after it.
    QCOMPARE(said, QStringLiteral("Read-only file system"));
    // A failed save may neither create the file nor remove it.
    QCOMPARE(QFileInfo::exists(types), fileExists);
    if (fileExists)
        QCOMPARE(ReadAll(types), old);
}

void InterruptedSaveTest::unsearchableFolderIsNoFirstStart()
{
    QTemporaryDir dir;
    const QString lists = dir.filePath(QStringLiteral("lists"));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("lists")));
    QVERIFY(CopyDefaultLists(lists));
    // For a user other than root; the helper drops root's rights, and then the temporary
    // folder, open to its owner alone, cannot be searched either.
    QVERIFY(QFile::setPermissions(lists, QFileDevice::Permissions()));

    QProcess child;
    child.start(QStringLiteral(SAVE_HELPER), {QStringLiteral("nobody"), lists});
    QVERIFY(child.waitForFinished(30000));
    // The rights come back before the comparisons: a failing comparison returns at once, and the
    // temporary folder could then not be cleared.
    QVERIFY(QFile::setPermissions(lists, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    // One line for each list file, in the order of ListFiles, then a "built-in: " line with
    // nothing after it.
    QStringList expected;
    for (const QString& file : ListFiles)
        expected.append(file + QStringLiteral(": cannot be read (Permission denied); its list "
                                              "stays empty"));
    expected.append(QStringLiteral("built-in: "));
    QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
             expected);
}

QTEST_GUILESS_MAIN(InterruptedSaveTest)
#include "tst_interruptedsave.moc"
