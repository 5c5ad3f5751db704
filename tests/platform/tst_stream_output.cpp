// Writing to a stream as it stands on Linux: a named pipe or a device is written to, neither
// created nor emptied; a regular file, a folder or nothing at all is refused with a reason, and a
// write that fails says why.
#include "platform/StreamOutput.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vialwright;

class StreamOutputTest : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void pipeGetsEveryByte();
    void failedWriteSaysWhy();
};

void StreamOutputTest::refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("regular file") << "file.txt"
                                  << "it is a regular file";
    QTest::newRow("folder") << "folder"
                            << "it is a folder";
    QTest::newRow("nothing there") << "missing"
                                   << "No such file or directory";
}

void StreamOutputTest::refused()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    const QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir("folder"));
    QFile file(root.filePath("file.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write("kept"), 4);
    file.close();

    StreamOutput output;
    QVERIFY(!output.open(root.filePath(name)));
    QCOMPARE(output.errorString(), reason);
    QVERIFY(output.close());
    QVERIFY(QFile::exists(root.filePath("file.txt")));
    QCOMPARE(QFileInfo(root.filePath("file.txt")).size(), 4);
    QVERIFY(!QFile::exists(root.filePath("missing")));
}

void StreamOutputTest::pipeGetsEveryByte()
{
    const QTemporaryDir root;
    const QByteArray pipe = QFile::encodeName(root.filePath("pipe"));
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    // The reader first, so that the writer's open does not wait.
    const int reader = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    StreamOutput output;
    QVERIFY2(output.open(QFile::decodeName(pipe)), qPrintable(output.errorString()));
    QVERIFY(!output.isTerminal());
    QVERIFY(output.write("potion\n"));
    QVERIFY(output.write(QByteArray("\0\x1B\xFF", 3)));
    QVERIFY(output.close());
    char bytes[32] = {};
    QCOMPARE(::read(reader, bytes, sizeof bytes), 10);
    QCOMPARE(QByteArray(bytes, 10), QByteArray("potion\n\0\x1B\xFF", 10));
    ::close(reader);
}

void StreamOutputTest::failedWriteSaysWhy()
{
    StreamOutput output;
    QVERIFY(output.open(QStringLiteral("/dev/full")));
    QVERIFY(!output.write("potion\n"));
    QCOMPARE(output.errorString(), QStringLiteral("No space left on device"));
}

QTEST_GUILESS_MAIN(StreamOutputTest)
#include "tst_stream_output.moc"
