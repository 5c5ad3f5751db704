// Two windows on one folder, each with a type of its own, ended together as at a logout, and
// another program's save landing at the same moment: no version is lost. Each version is in
// Types.pot or in a recovery file, and a window that kept another's version says so, naming
// the window whose types Types.pot holds and where the other's are.
#include "support/StateHome.h"
#include "support/TestFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

using namespace testfiles;

// The state home that install() put into this process's environment goes to the children too.

namespace {

// How the saves are brought together.
enum class Meeting
{
    SignalsAtOnce,    // both windows get SIGTERM at the same moment, nothing else
    ReleasedTogether, // both wait at their replacement, and are let go together
    WriterBetween,    // as above, with another program's save landing just before
};

struct Helper
{
    std::unique_ptr<QProcess> process;
    std::unique_ptr<QTemporaryDir> barrier;
    QByteArray marker; // the type the window added, as the file holds it
    qint64 pid = 0;
};

// Another program's save: a whole new file renamed over the old one.
bool SaveAsAnotherProgram(const QString& path, const QByteArray& bytes)
{
    const QString temporary = path + QStringLiteral(".other-program");
    return WriteAll(temporary, bytes) && ::rename(QFile::encodeName(temporary).constData(),
                                                  QFile::encodeName(path).constData()) == 0;
}

} // namespace

Q_DECLARE_METATYPE(Meeting)

class TwoWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noVersionIsLost_data();
    void noVersionIsLost();

private:
    StateHome m_stateHome;
};

void TwoWindowsTest::initTestCase()
{
    QVERIFY(m_stateHome.install());
}

void TwoWindowsTest::noVersionIsLost_data()
{
    QTest::addColumn<Meeting>("meeting");
    QTest::newRow("SIGTERM to both at once") << Meeting::SignalsAtOnce;
    QTest::newRow("both released at their replacement") << Meeting::ReleasedTogether;
    QTest::newRow("another program's save just before") << Meeting::WriterBetween;
}

void TwoWindowsTest::noVersionIsLost()
{
    QFETCH(Meeting, meeting);
    QRandomGenerator random(quint32(meeting) * 77 + 5);
    const QDeadlineTimer deadline(60 * 1000);
    int rounds = 0;
    for (; rounds < 6 && !deadline.hasExpired(); ++rounds) {
        QVERIFY(m_stateHome.clear());
        QTemporaryDir folder;
        QVERIFY(CopyDefaultLists(folder.path()));
        const QString types = folder.filePath("Types.pot");

        std::vector<Helper> windows;
        for (const char* name : {"Alpha", "Beta"}) {
            Helper helper{std::make_unique<QProcess>(), std::make_unique<QTemporaryDir>(),
                          QByteArray(name) + "\xB7\t" + QByteArray::number(rounds + 1), 0};
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            if (meeting != Meeting::SignalsAtOnce)
                environment.insert("VIALWRIGHT_TEST_REPLACEMENT", "wait:" + helper.barrier->path());
            helper.process->setProcessEnvironment(environment);
            helper.process->start(QStringLiteral(WINDOW_HELPER),
                                  {folder.path(), name, QString::number(rounds + 1)});
            windows.push_back(std::move(helper));
        }
        for (Helper& window : windows) {
            QVERIFY(window.process->waitForReadyRead(30000));
            QCOMPARE(window.process->readLine(), QByteArray("ready\n"));
            window.pid = window.process->processId();
        }
        for (Helper& window : windows)
            ::kill(pid_t(window.pid), SIGTERM);

        QByteArray other;
        if (meeting != Meeting::SignalsAtOnce) {
            for (Helper& window : windows)
                QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(window.barrier->filePath("ready-1")), 30000);
            if (meeting == Meeting::WriterBetween) {
                other = ReadAll(types) + "Gamma\xB7\t9\r\n";
                QVERIFY(SaveAsAnotherProgram(types, other));
            }
            // In either order, the second at once after the first.
            const int first = random.bounded(2);
            for (int i : {first, 1 - first})
                QVERIFY(WriteAll(windows[i].barrier->filePath("go-1"), ""));
        }
        QStringList errors;
        for (Helper& window : windows) {
            QVERIFY(window.process->waitForFinished(30000));
            QCOMPARE(window.process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(window.process->exitCode(), 0);
            errors.append(QString::fromLocal8Bit(window.process->readAllStandardError()));
        }

        // Every version is somewhere.
        QList<QByteArray> versions = {ReadAll(types)};
        const QStringList kept = m_stateHome.recoveryFiles();
        for (const QString& file : kept)
            versions.append(ReadAll(file));
        const auto holds = [&versions](const QByteArray& marker) {
            return std::count_if(versions.cbegin(), versions.cend(),
                                 [&](const QByteArray& v) { return v.contains(marker); });
        };
        const QString context = QStringLiteral("round %1: %2").arg(rounds).arg(errors.join(" | "));
        for (const Helper& window : windows)
            QVERIFY2(holds(window.marker) == 1, qPrintable(context));
        if (!other.isEmpty())
            QVERIFY2(holds("Gamma\xB7\t9") == 1, qPrintable(context));

        // A window that kept another version names it, and says Types.pot held its own then;
        // every copy kept is told so.
        int toldCopies = 0;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            static const QRegularExpression told(QStringLiteral(
                "that version is kept in (\\S+), and Types.pot now holds the potion types of "
                "this window \\(app_window_helper, process (\\d+)\\)\\."));
            QRegularExpressionMatchIterator it = told.globalMatch(errors[qsizetype(i)]);
            while (it.hasNext()) {
                const QRegularExpressionMatch match = it.next();
                QVERIFY2(kept.contains(match.captured(1)), qPrintable(context));
                QCOMPARE(match.captured(2).toLongLong(), windows[i].pid);
                ++toldCopies;
            }
        }
        QCOMPARE(toldCopies, kept.size());
        // Two versions, or three with the other program's, and only one file: the others are
        // kept.
        QCOMPARE(kept.size(), other.isEmpty() ? 1 : 2);
    }
    QVERIFY(rounds > 0);
}

QTEST_GUILESS_MAIN(TwoWindowsTest)
#include "tst_two_windows.moc"
