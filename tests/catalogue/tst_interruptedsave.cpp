#include "ListFolder.h"
#include "SaveHelperCatalogues.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace vialwright;
using namespace testfiles;

namespace {

[[nodiscard]] Text ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot read: " + file.errorString().toUtf8() + ">";
    return file.readAll();
}

} // namespace

class InterruptedSaveTest : public QObject
{
    Q_OBJECT

private slots:
    void killedMidSaveLeavesWholeFile();
    void failedWriteLeavesOldFile();
};

void InterruptedSaveTest::killedMidSaveLeavesWholeFile()
{
    const Text first = TypesFileBytes(testing::SaveHelperCatalogue(false));
    const Text second = TypesFileBytes(testing::SaveHelperCatalogue(true));
    QVERIFY(first.size() != second.size());

    QTemporaryDir dir;
    const QString types = dir.filePath(QStringLiteral("Types.pot"));
    QVERIFY(WriteAll(types, first));

    constexpr int Rounds = 40;
    for (int round = 0; round < Rounds; ++round) {
        QProcess child;
        child.start(QStringLiteral(SAVE_HELPER), {QStringLiteral("loop"), dir.path()});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        QVERIFY2(child.waitForReadyRead(30000), qPrintable(child.readAllStandardError()));
        // The child saves without pause, so the kill lands somewhere inside a save; varying
        // the wait moves that place around.
        QThread::usleep((round * 733) % 4000);
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const Text bytes = ReadFile(types);
        if (bytes != first && bytes != second)
            QFAIL(qPrintable(QStringLiteral("round %1: Types.pot holds %2 bytes, neither save")
                                 .arg(round)
                                 .arg(bytes.size())));
    }
}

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

    QCOMPARE(ReadFile(types), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Types.pot")});
}

QTEST_GUILESS_MAIN(InterruptedSaveTest)
#include "tst_interruptedsave.moc"
