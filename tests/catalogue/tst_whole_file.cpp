// A file read whole, for the converter and the comparison before a save: only a regular file of
// at most the list files' limit, read to its end even when the system does not know its size.
#include "catalogue/Catalogue.h"
#include "catalogue/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vialwright;

namespace {

// A file of `size` bytes that takes no room on the disk, its last byte set.
bool MakeSparse(const QString& path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size) && file.seek(size - 1) &&
           file.write("z", 1) == 1;
}

} // namespace

class WholeFileTest : public QObject
{
    Q_OBJECT

private slots:
    void readsWhole();
    void refusals();
    void limit();
    void sizeTheSystemDoesNotKnow();
};

void WholeFileTest::readsWhole()
{
    const QTemporaryDir root;
    const QByteArray bytes = QByteArray("deep\xB7red\xB7\r\n").repeated(5000);
    QFile file(root.filePath("Colors.pot"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    const Expected<WholeFile> whole = ReadWholeFile(file.fileName());
    QVERIFY2(whole, qPrintable(whole.error()));
    QVERIFY(!whole->missing);
    QCOMPARE(whole->bytes, bytes);

    QFile empty(root.filePath("Odors.pot"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    const Expected<WholeFile> nothing = ReadWholeFile(empty.fileName());
    QVERIFY2(nothing, qPrintable(nothing.error()));
    QVERIFY(!nothing->missing);
    QVERIFY(nothing->bytes.isEmpty());
}

void WholeFileTest::refusals()
{
    const QTemporaryDir root;
    const Expected<WholeFile> missing = ReadWholeFile(root.filePath("Colors.pot"));
    QVERIFY2(missing, qPrintable(missing.error()));
    QVERIFY(missing->missing);

    QVERIFY(QDir(root.path()).mkdir("Odors.pot"));
    const Expected<WholeFile> folder = ReadWholeFile(root.filePath("Odors.pot"));
    QVERIFY(!folder);
    QCOMPARE(folder.error(), QStringLiteral("is not a regular file (a folder)"));
}

void WholeFileTest::limit()
{
    const QTemporaryDir root;
    const QString atLimit = root.filePath("Colors.pot");
    QVERIFY(MakeSparse(atLimit, ListFileByteLimit));
    const Expected<WholeFile> read = ReadWholeFile(atLimit);
    QVERIFY2(read, qPrintable(read.error()));
    QCOMPARE(read->bytes.size(), ListFileByteLimit);
    QCOMPARE(read->bytes.back(), 'z');

    const QString past = root.filePath("Odors.pot");
    QVERIFY(MakeSparse(past, ListFileByteLimit + 1));
    const Expected<WholeFile> refused = ReadWholeFile(past);
    QVERIFY(!refused);
    QCOMPARE(refused.error(), QStringLiteral("is larger than 64 MiB, far more than a list needs"));
}

// The system gives such files as size 0, and their bytes only to a read.
void WholeFileTest::sizeTheSystemDoesNotKnow()
{
#ifdef Q_OS_LINUX
    QFile proc(QStringLiteral("/proc/self/status"));
    QVERIFY(proc.open(QIODevice::ReadOnly));
    const Expected<WholeFile> whole = ReadWholeFile(proc.fileName());
    QVERIFY2(whole, qPrintable(whole.error()));
    QVERIFY(whole->bytes.startsWith("Name:"));
    QVERIFY(whole->bytes.endsWith('\n'));
#else
    QSKIP("only Linux has files whose size the system does not know");
#endif
}

QTEST_GUILESS_MAIN(WholeFileTest)
#include "tst_whole_file.moc"
