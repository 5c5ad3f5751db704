// The program output without a terminal: a file gets the bytes unchanged, and a failed write
// says why.
#include "cli/ProgramOutput.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vialwright;

class ProgramOutputTest : public QObject
{
    Q_OBJECT

private slots:
    void fileGetsTheBytesUnchanged();
    void failedWriteSaysWhy();
};

void ProgramOutputTest::fileGetsTheBytesUnchanged()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("report.txt");
    QVERIFY(testfiles::WriteAll(path, "an older report\n"));
    // Larger than a block, so that gathered and direct writes both take place.
    const QByteArray big(200'000, 'x');
    {
        ProgramOutput output;
        QVERIFY(output.writeTo(path));
        QVERIFY(output.write("\x1B[2J"));
        QVERIFY(output.write(big));
        QVERIFY(output.write("\xC2"));
        QVERIFY(output.write("\x9B\n"));
        QVERIFY(output.finish());
        QVERIFY(output.errorString().isEmpty());
    }
    QCOMPARE(testfiles::ReadAll(path), "\x1B[2J" + big + "\xC2\x9B\n");
}

void ProgramOutputTest::failedWriteSaysWhy()
{
    ProgramOutput output;
    QVERIFY(output.writeTo(QStringLiteral("/dev/full")));
    // A small write is only gathered; the failure shows when it goes out.
    QVERIFY(output.write("potion\n"));
    QVERIFY(!output.finish());
    QVERIFY(!output.errorString().isEmpty());
    QVERIFY(!output.write("more"));

    ProgramOutput missing;
    QVERIFY(!missing.writeTo(QStringLiteral("/no-such-folder/report.txt")));
    QVERIFY(!missing.errorString().isEmpty());

    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ProgramOutput folder;
    QVERIFY(!folder.writeTo(dir.path()));
    QCOMPARE(folder.errorString(), QStringLiteral("it is a folder"));
    QVERIFY(!folder.write("potion\n"));
    QVERIFY(!folder.finish());
}

QTEST_GUILESS_MAIN(ProgramOutputTest)
#include "tst_program_output.moc"
