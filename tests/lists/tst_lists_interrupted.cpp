// vialwright-lists import ended from outside: by a signal at any moment, by a kill at any
// moment or at each of its replacements. The folder is never left with a mix of old and new
// lists: a signal puts every file back, and a kill is finished by the next run, which says so.
#include "ListsProcess.h"
#include "support/TestFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

#include <sys/types.h>
#include <unistd.h>

using namespace listsprocess;
using namespace testfiles;

namespace {

// The five lists and their backups are replaced: ten replacements.
constexpr int Replacements = 10;

// The ways a run is ended from outside.
enum class Ending
{
    Terminate,
    Interrupt,
    Kill,
};

} // namespace

class ListsInterruptedTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void killAtEachReplacement_data();
    void killAtEachReplacement();
    void endedAtRandomMoments_data();
    void endedAtRandomMoments();

private:
    [[nodiscard]] QString path(const QString& name) const { return m_dir->filePath(name); }
    // The lists as the test starts them, and as a whole import leaves them.
    void setUpFolder(qsizetype entryBytes);
    FolderState m_old;
    FolderState m_new;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ListsInterruptedTest::initTestCase()
{
    std::signal(SIGPIPE, SIG_IGN);
}

void ListsInterruptedTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath("lists"));
    QVERIFY(QDir(m_dir->path()).mkpath("text"));
}

void ListsInterruptedTest::setUpFolder(qsizetype entryBytes)
{
    for (int k = 0; k < ListFiles.size(); ++k) {
        const QByteArray name = ListFiles[k].toLatin1();
        QByteArray text;
        for (int i = 0; i < 100; ++i) {
            QByteArray entry = "new " + name + ' ' + QByteArray::number(i) + ' ';
            entry += QByteArray(entryBytes, char('a' + i % 26));
            text += k == 4 ? entry + '\t' + QByteArray::number(i) + '\n' : entry + '\n';
        }
        QVERIFY(WriteAll(path("text/") + TextFiles[k], text));
        QVERIFY(WriteAll(path("lists/") + ListFiles[k],
                         k == 4 ? TypesHeader + "Old\xB7\t1\r\n" : "old\xB7" + name + "\r\n"));
    }
    m_old = StateOf(path("lists"));
    // A clean import into a copy gives the folder's new state.
    QVERIFY(QDir(m_dir->path()).mkpath("reference"));
    QVERIFY(WriteState(path("reference"), m_old));
    const Run clean = RunLists({"import", "--dir", "reference", "text"}, m_dir->path());
    QCOMPARE(clean.exitCode, 0);
    m_new = StateOf(path("reference"));
    QCOMPARE(m_new.size(), 2 * ListFiles.size());
}

void ListsInterruptedTest::killAtEachReplacement_data()
{
    QTest::addColumn<QString>("hook");
    for (int n = 1; n <= Replacements; ++n) {
        for (const char* when : {"kill-before", "kill-after"}) {
            const QString hook = QStringLiteral("%1:%2").arg(QLatin1String(when)).arg(n);
            QTest::newRow(qPrintable(hook)) << hook;
        }
    }
}

// Every replacement happens after the journal is written, so the next run finishes the import.
void ListsInterruptedTest::killAtEachReplacement()
{
    QFETCH(QString, hook);
    setUpFolder(40);
    QCOMPARE(RunListsHooked(hook, {"import", "--dir", "lists", "text"}, m_dir->path()).exitCode,
             137);

    const Run next = RunLists({"export", "--dir", "lists", "out"}, m_dir->path());
    QCOMPARE(next.exitCode, 0);
    QVERIFY2(next.err.contains("left unfinished was finished: "), next.err.constData());
    QCOMPARE(StateOf(path("lists")), m_new);
    QCOMPARE(RunLists({"export", "--dir", "lists", "out"}, m_dir->path()).err, QByteArray());
}

void ListsInterruptedTest::endedAtRandomMoments_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::newRow("SIGTERM") << Ending::Terminate;
    QTest::newRow("SIGINT") << Ending::Interrupt;
    QTest::newRow("SIGKILL") << Ending::Kill;
}

// Large lists, so that an import takes long enough to be hit in the middle; the moment is drawn
// over the time a whole import takes. A signal leaves the old lists or, when it came too late,
// the new ones; a kill is finished by the next run.
void ListsInterruptedTest::endedAtRandomMoments()
{
    QFETCH(Ending, ending);
    setUpFolder(24 * 1024);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(RunLists({"import", "--dir", "reference", "text"}, m_dir->path()).exitCode, 0);
    const qint64 wholeRun = qMax(timer.elapsed(), qint64(20));

    const int signalNumber = ending == Ending::Terminate   ? SIGTERM
                             : ending == Ending::Interrupt ? SIGINT
                                                           : SIGKILL;
    QRandomGenerator random(quint32(0x5157 + signalNumber));
    const QDeadlineTimer deadline(60 * 1000);
    int cut = 0;
    int rounds = 0;
    for (; rounds < 10 && !deadline.hasExpired(); ++rounds) {
        QVERIFY(QDir(path("lists")).removeRecursively());
        QVERIFY(QDir(m_dir->path()).mkpath("lists"));
        QVERIFY(WriteState(path("lists"), m_old));
        QProcess run;
        run.setWorkingDirectory(m_dir->path());
        run.start(QStringLiteral(VIALWRIGHT_LISTS_EXECUTABLE),
                  {"import", "--dir", "lists", "text"});
        QVERIFY(run.waitForStarted());
        QThread::msleep(quint64(random.bounded(int(wholeRun))));
        ::kill(pid_t(run.processId()), signalNumber);
        QVERIFY(run.waitForFinished(60000));
        // As a shell reports it: 128 and the signal's number for a run the signal ended.
        const int status =
            run.exitStatus() == QProcess::CrashExit ? 128 + run.exitCode() : run.exitCode();

        if (ending == Ending::Kill) {
            QVERIFY2(status == 0 || status == 128 + SIGKILL, qPrintable(QString::number(status)));
            QCOMPARE(RunLists({"export", "--dir", "lists", "out"}, m_dir->path()).exitCode, 0);
        }
        const FolderState now = StateOf(path("lists"));
        QVERIFY2(now == m_old || now == m_new,
                 qPrintable(QStringLiteral("round %1: %2").arg(rounds).arg(now.keys().join(u' '))));
        if (ending != Ending::Kill) {
            QCOMPARE(status == 0 ? m_new : m_old, now);
            if (status != 0)
                QCOMPARE(status, 128 + signalNumber);
        }
        cut += status != 0;
    }
    qInfo("%d of %d runs cut short", cut, rounds);
}

QTEST_GUILESS_MAIN(ListsInterruptedTest)
#include "tst_lists_interrupted.moc"
