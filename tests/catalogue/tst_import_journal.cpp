// An import cut short anywhere (killed before or after any of its replacements, stopped at any
// look, killed again while it is put back or finished) ends, after the next run, with the
// folder all old or all new, never a mix, and with nothing of the import's own left in it.
#include "ImportPlan.h"

#include "catalogue/ImportJournal.h"
#include "catalogue/ListFolder.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace vialwright;
using namespace importplan;
using namespace testfiles;

namespace {

FolderState StateOf(const QString& folder)
{
    FolderState state;
    const QDir dir(folder);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        state.insert(entry.fileName(), entry.isFile() ? ReadAll(entry.filePath()) : "(folder)");
    return state;
}

struct HelperRun
{
    int exitCode = -1;
    QByteArray out;
};

HelperRun RunHelper(const QStringList& arguments, const QString& hook)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (hook.isEmpty())
        environment.remove(QStringLiteral("VIALWRIGHT_TEST_REPLACEMENT"));
    else
        environment.insert(QStringLiteral("VIALWRIGHT_TEST_REPLACEMENT"), hook);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(IMPORT_HELPER), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput()};
}

// A kill somewhere among the replacements of a run that makes at most count of them.
QString RandomKill(QRandomGenerator& random, int count)
{
    const char* when = random.bounded(2) == 0 ? "kill-before:" : "kill-after:";
    return QString::fromLatin1(when) + QString::number(random.bounded(1, count + 1));
}

#ifdef Q_OS_WIN
constexpr int Rounds = 16; // each process start under Wine is slow
#else
constexpr int Rounds = 80;
#endif

} // namespace

class ImportJournalTest : public QObject
{
    Q_OBJECT

private slots:
    void anyCutLeavesAllOrNone();
    void journalOfALiveImportIsLeftToIt();
    void foreignJournalTouchesNothing();
};

void ImportJournalTest::anyCutLeavesAllOrNone()
{
    // JOURNAL_SEED draws other rounds, for a longer hunt by hand.
    const int seedAsked = qEnvironmentVariableIntValue("JOURNAL_SEED");
    QRandomGenerator random(seedAsked != 0 ? quint32(seedAsked) : 20270103u);
    const QDeadlineTimer deadline(120 * 1000);
    int mixed = 0;
    int finishedNew = 0;
    for (int round = 0; round < Rounds && !deadline.hasExpired(); ++round) {
        const quint32 seed = random.generate();
        const Plan plan = MakePlan(seed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (auto it = plan.before.cbegin(); it != plan.before.cend(); ++it)
            QVERIFY(WriteAll(dir.filePath(it.key()), it.value()));
        // The first look is after every file is staged, then one after each replacement.
        const int stopAt = random.bounded(3) == 0 ? random.bounded(1, plan.replacements + 2) : 0;
        const QString importKill =
            random.bounded(4) == 0 ? QString() : RandomKill(random, plan.replacements * 2);
        const QStringList base = {dir.path(), QString::number(seed)};
        const HelperRun imported =
            RunHelper(base + QStringList{"import", QString::number(stopAt)}, importKill);
        QVERIFY2(imported.exitCode == 0 || imported.exitCode == 3 || imported.exitCode == 137,
                 qPrintable(QString::number(imported.exitCode)));
        // The next run may be killed too, and the one after it finishes.
        (void)RunHelper(base + QStringList{"finish"}, RandomKill(random, plan.replacements));
        const HelperRun finished = RunHelper(base + QStringList{"finish"}, QString());
        QCOMPARE(finished.exitCode, 0);

        const FolderState now = StateOf(dir.path());
        const QString context = QStringLiteral("seed %1, stop at %2, %3: %4")
                                    .arg(seed)
                                    .arg(stopAt)
                                    .arg(importKill, QString::fromUtf8(imported.out));
        if (now != plan.before && now != After(plan)) {
            ++mixed;
            qWarning("mixed: %s; names %s", qPrintable(context), qPrintable(now.keys().join(u' ')));
            continue;
        }
        if (imported.exitCode == 0)
            QVERIFY2(now == After(plan), qPrintable(context));
        if (imported.exitCode == 3)
            QVERIFY2(now == plan.before, qPrintable(context));
        finishedNew += now == After(plan) && imported.exitCode == 137;
    }
    QCOMPARE(mixed, 0);
    // Kills after the journal was written were finished, not undone.
    QVERIFY(finishedNew > 0);
}

void ImportJournalTest::journalOfALiveImportIsLeftToIt()
{
    const quint32 seed = 7;
    const Plan plan = MakePlan(seed);
    QTemporaryDir dir;
    QTemporaryDir barrier;
    for (auto it = plan.before.cbegin(); it != plan.before.cend(); ++it)
        QVERIFY(WriteAll(dir.filePath(it.key()), it.value()));
    QProcess importer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VIALWRIGHT_TEST_REPLACEMENT"),
                       QStringLiteral("wait:") + barrier.path());
    importer.setProcessEnvironment(environment);
    importer.start(QStringLiteral(IMPORT_HELPER),
                   {dir.path(), QString::number(seed), QStringLiteral("import"), "0"});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(barrier.filePath(QStringLiteral("ready-1"))), 30000);

    const FolderState during = StateOf(dir.path());
    QVERIFY(during.contains(QString::fromLatin1(ImportJournalName)));
    const UnfinishedImport found = FinishUnfinishedImport(dir.path(), ListFileNameList());
    QVERIFY(found.found);
    QVERIFY2(found.message.contains(QStringLiteral("is under way")), qPrintable(found.message));
    QCOMPARE(StateOf(dir.path()), during);

    for (int n = 1; n <= plan.replacements; ++n)
        QVERIFY(WriteAll(barrier.filePath(QStringLiteral("go-%1").arg(n)), ""));
    QVERIFY(importer.waitForFinished(30000));
    QCOMPARE(importer.exitCode(), 0);
    QCOMPARE(StateOf(dir.path()), After(plan));
}

// A journal whose files are not of our naming (written by hand, or by another program) could
// otherwise be made to replace or remove any file of the folder.
void ImportJournalTest::foreignJournalTouchesNothing()
{
    QTemporaryDir dir;
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("Colors.pot")), "old"));
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("notes.txt")), "new"));
    ImportJournal journal{QStringLiteral("vialwright-lists"), 2147483641, true, {}};
    journal.entries.append({QStringLiteral("Colors.pot"), QStringLiteral("notes.txt"),
                            QStringLiteral("Colors.pot.~x-1-1-old~"), VersionOfBytes("new"),
                            VersionOfBytes("old")});
    QVERIFY(WriteImportJournal(dir.path(), journal));
    const FolderState before = StateOf(dir.path());

    const UnfinishedImport found = FinishUnfinishedImport(dir.path(), ListFileNameList());
    QVERIFY(found.found);
    QVERIFY2(found.message.contains(QStringLiteral("not a journal this program wrote")),
             qPrintable(found.message));
    QCOMPARE(StateOf(dir.path()), before);
}

QTEST_GUILESS_MAIN(ImportJournalTest)
#include "tst_import_journal.moc"
