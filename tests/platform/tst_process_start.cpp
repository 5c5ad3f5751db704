// What a program does first on Linux: a standard stream closed at start is opened on the null
// device, before anything else can take its number and receive what was meant for it. Each
// case runs in a child process, since it changes the streams for good.
#include "platform/ProcessStart.h"

#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vialwright;

namespace {

// Bits of the child's exit status, each a check that failed.
enum Failed
{
    NotNullDevice = 1,
    ClosedNotTold = 2,
    OpenTold = 4,
    NumberTaken = 8,
};

[[nodiscard]] bool IsNullDevice(int fd)
{
    struct stat stream = {};
    struct stat null = {};
    return ::fstat(fd, &stream) == 0 && ::stat("/dev/null", &null) == 0 &&
           S_ISCHR(stream.st_mode) && stream.st_rdev == null.st_rdev;
}

// Closes the streams of `closed` (a bit per descriptor) in a child, prepares the process there
// and gives the bits of the checks that failed.
[[nodiscard]] int RunClosed(unsigned closed)
{
    const pid_t child = ::fork();
    if (child == 0) {
        for (int fd = 0; fd <= 2; ++fd) {
            if (closed & (1u << fd))
                ::close(fd);
        }
        PrepareProcess();
        int failed = 0;
        for (int fd = 0; fd <= 2; ++fd) {
            const bool wasClosed = closed & (1u << fd);
            const bool told = ClosedAtStart(StandardStream(fd));
            if (wasClosed && !IsNullDevice(fd))
                failed |= NotNullDevice;
            if (wasClosed && !told)
                failed |= ClosedNotTold;
            if (!wasClosed && told)
                failed |= OpenTold;
        }
        // The next file opened takes a number past the standard streams.
        const int next = ::open("/dev/null", O_RDONLY);
        if (next <= 2)
            failed |= NumberTaken;
        ::_exit(failed);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

class ProcessStartTest : public QObject
{
    Q_OBJECT

private slots:
    void closedStreamsOpenOnTheNullDevice_data();
    void closedStreamsOpenOnTheNullDevice();
};

void ProcessStartTest::closedStreamsOpenOnTheNullDevice_data()
{
    QTest::addColumn<unsigned>("closed");

    QTest::newRow("none") << 0u;
    QTest::newRow("standard error alone") << 4u;
    QTest::newRow("standard output alone") << 2u;
    QTest::newRow("standard input and error") << 5u;
    QTest::newRow("all three") << 7u;
}

void ProcessStartTest::closedStreamsOpenOnTheNullDevice()
{
    QFETCH(unsigned, closed);
    QCOMPARE(RunClosed(closed), 0);
}

QTEST_GUILESS_MAIN(ProcessStartTest)
#include "tst_process_start.moc"
