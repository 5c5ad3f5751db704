// The recovery copy is on the disk, all of it, before it is reported kept: a copy still in the
// system's cache would be lost with the power, when the types it holds are nowhere else. The
// test stands in for the system's fsync, which it does for the whole executable; hence a suite
// of its own.
#include "catalogue/Recovery.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace vialwright;

namespace {

// A file as it stood when it was flushed.
struct Flushed
{
    QString path;
    qint64 size = 0;
};

QList<Flushed> g_flushed;

} // namespace

// Takes the place of the C library's, for the calls of the code linked into this executable.
extern "C" int fsync(int fd)
{
    char target[4096] = {};
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
    struct stat info = {};
    if (length > 0 && ::fstat(fd, &info) == 0)
        g_flushed.append({QFile::decodeName(QByteArray(target, length)), qint64(info.st_size)});
    return int(::syscall(SYS_fsync, fd));
}

class RecoveryFlushTest : public QObject
{
    Q_OBJECT

private slots:
    void copyIsFlushedWhole();
};

void RecoveryFlushTest::copyIsFlushedWhole()
{
    const QTemporaryDir root;
    const QByteArray types = QByteArrayLiteral("Name\xB7\tWeight\xB7\r\nHealing\xB7\t5\r\n");
    g_flushed.clear();
    const RecoveryCopy kept = WriteRecoveryFile(types, root.filePath("vialwright"),
                                                QDateTime(QDate(2026, 12, 22), QTime(8, 15, 2)));
    QVERIFY2(kept, qPrintable(kept.error().reason));
    QCOMPARE(g_flushed.size(), 1);
    QCOMPARE(g_flushed[0].path, *kept);
    QCOMPARE(g_flushed[0].size, types.size());
}

QTEST_GUILESS_MAIN(RecoveryFlushTest)
#include "tst_recovery_flush.moc"
