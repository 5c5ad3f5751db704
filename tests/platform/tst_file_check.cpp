// What stands at a path on Linux, in the one set of words every caller builds on: each kind of
// file the system has, a link to nothing or in a circle (never taken for a missing file), and a
// regular file read through RegularFile, which never blocks on a pipe.
#include "platform/FileCheck.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vialwright;

// The folder is filled once, in initTestCase, and only read afterwards, so no row depends on what
// another row did.
class FileCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void kinds_data();
    void kinds();
    void unreadable_data();
    void unreadable();
    void regularFileIsRead();

private:
    QTemporaryDir m_root;
    // Joins the name to the folder without looking for it, so it also serves for missing.pot and
    // gone.pot, which are never made.
    QString path(const char* name) const { return m_root.filePath(QString::fromLatin1(name)); }
};

void FileCheckTest::initTestCase()
{
    QVERIFY(m_root.isValid());
    QFile file(path("file.pot"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Six bytes: three letters, 0xB7, CR and LF. The file is opened without QIODevice::Text, so
    // they land unchanged, and regularFileIsRead counts on that size.
    QCOMPARE(file.write("red\xB7\r\n"), 6);
    file.close();
    QVERIFY(QDir(m_root.path()).mkdir("folder"));
    // No one ever opens the other end, so a plain blocking open for reading would hang kinds() at
    // this path.
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(listening >= 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(path("socket"));
    // Strictly less, so that at least one of the zeros set above stays behind the copied path and
    // ends it.
    QVERIFY(socketPath.size() < qsizetype(sizeof address.sun_path));
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    // bind is what makes the socket's file. Closing the descriptor does not remove it, so the path
    // still shows a socket when the rows are checked.
    QCOMPARE(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(listening);
    QVERIFY(QFile::link(path("file.pot"), path("link.pot")));
    QVERIFY(QFile::link(path("gone.pot"), path("dangling.pot")));
    // A link may be made before its target is there. Once both stand, following either name leads
    // to the other without end.
    QVERIFY(QFile::link(path("loop-b.pot"), path("loop-a.pot")));
    QVERIFY(QFile::link(path("loop-a.pot"), path("loop-b.pot")));
}

void FileCheckTest::kinds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("description");

    using Kind = FileCheck::Kind;
    QTest::newRow("regular file") << path("file.pot") << int(Kind::Regular) << "is a regular file";
    // The kind is that of the link's target, so a sound link cannot be told from the file itself.
    QTest::newRow("link to a regular file")
        << path("link.pot") << int(Kind::Regular) << "is a regular file";
    QTest::newRow("nothing there") << path("missing.pot") << int(Kind::Missing) << "does not exist";
    QTest::newRow("folder") << path("folder") << int(Kind::Folder)
                            << "is not a regular file (a folder)";
    QTest::newRow("named pipe") << path("pipe") << int(Kind::NamedPipe)
                                << "is not a regular file (a named pipe)";
    QTest::newRow("socket") << path("socket") << int(Kind::Socket)
                            << "is not a regular file (a socket)";
    QTest::newRow("character device") << "/dev/null" << int(Kind::CharacterDevice)
                                      << "is not a regular file (a character device)";
}

void FileCheckTest::kinds()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    QFETCH(QString, description);

    const FileCheck check = CheckFile(path);
    QCOMPARE(int(check.kind), kind);
    QCOMPARE(check.description(), description);
    // A missing file is neither regular nor "not regular": for missing.pot isMissing() is true, so
    // isNotRegular() must be false, while for the folder it must be true.
    QCOMPARE(check.isNotRegular(), !check.isRegular() && !check.isMissing());
    // Opening checks the same way, and never blocks: a pipe without a writer included.
    RegularFile file(path);
    QCOMPARE(int(file.check().kind), kind);
    QCOMPARE(file.isOpen(), check.isRegular());
}

void FileCheckTest::unreadable_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("description");

    // Following this link fails with the same system error as a name that is not there. Only the
    // link itself tells this row from missing.pot, which counts as Missing.
    QTest::newRow("link to nothing")
        << path("dangling.pot")
        << "cannot be read (a symbolic link to nothing: No such file or directory)";
    QTest::newRow("links in a circle")
        << path("loop-a.pot") << "cannot be read (Too many levels of symbolic links)";
    // file.pot is a regular file, so the lookup stops there and never gets to Colors.pot.
    QTest::newRow("below a file") << path("file.pot/Colors.pot")
                                  << "cannot be read (Not a directory)";
}

void FileCheckTest::unreadable()
{
    QFETCH(QString, path);
    QFETCH(QString, description);

    const FileCheck check = CheckFile(path);
    QVERIFY(check.isUnreadable());
    QCOMPARE(check.description(), description);
    QVERIFY(!RegularFile(path).isOpen());
}

void FileCheckTest::regularFileIsRead()
{
    RegularFile file(path("file.pot"));
    QVERIFY(file.isOpen());
    QCOMPARE(file.check().size, 6);
    char bytes[16] = {};
    // The buffer has room for 16 bytes, so a read gives the count it found, 6, and the next one
    // gives 0 for the end of the file.
    QCOMPARE(file.read(bytes, sizeof bytes), 6);
    QCOMPARE(QByteArray(bytes, 6), QByteArray("red\xB7\r\n"));
    QCOMPARE(file.read(bytes, sizeof bytes), 0);
}

QTEST_GUILESS_MAIN(FileCheckTest)
#include "tst_file_check.moc"
