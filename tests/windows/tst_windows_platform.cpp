// The Windows half of the platform layer, run under Wine: what is not a regular file is refused
// as on Linux, devices are written to as they stand, and the state folder is the user's local
// application data.
#include "platform/RegularFile.h"
#include "platform/StateFolder.h"
#include "platform/StreamOutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <windows.h>

using namespace vialwright;

class WindowsPlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void notRegular_data();
    void notRegular();
    void consoleIsRefused();
    void linkToNothingIsNoFirstStart();
    void regularFileIsRead();
    void writesToDevicesAsTheyStand();
    void stateHomeIsLocalAppData();
};

void WindowsPlatformTest::notRegular_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("detail");
    QTest::newRow("NUL") << "NUL"
                         << "a character device";
    QTest::newRow("nul in a folder") << "lists/nul"
                                     << "a character device";
    QTest::newRow("a folder") << "lists"
                              << "a folder";
}

void WindowsPlatformTest::notRegular()
{
    QFETCH(QString, path);
    QFETCH(QString, detail);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir("lists"));
    QVERIFY(QDir::setCurrent(root.path()));
    const FileCheck check = CheckFile(path);
    QVERIFY2(check.isNotRegular(), qPrintable(check.description()));
    QCOMPARE(KindName(check.kind), detail);
    RegularFile file(path);
    QVERIFY(!file.isOpen());
    QCOMPARE(file.check().kind, check.kind);
}

// The console is a device where there is one; without one it cannot be opened at all. Either
// way it is refused with a reason, never read nor taken for a missing file.
void WindowsPlatformTest::consoleIsRefused()
{
    const FileCheck check = CheckFile(QStringLiteral("CON"));
    if (!check.isUnreadable())
        QCOMPARE(check.kind, FileCheck::Kind::CharacterDevice);
    else
        QVERIFY(!check.reason.isEmpty());
    QVERIFY(!RegularFile(QStringLiteral("CON")).isOpen());
}

void WindowsPlatformTest::linkToNothingIsNoFirstStart()
{
    QTemporaryDir root;
    const QString link = QDir::toNativeSeparators(root.filePath("Types.pot"));
    const QString gone = QDir::toNativeSeparators(root.filePath("gone.pot"));
    if (!::CreateSymbolicLinkW(reinterpret_cast<const wchar_t*>(link.utf16()),
                               reinterpret_cast<const wchar_t*>(gone.utf16()), 0))
        QSKIP("This system makes no symbolic links here");
    WIN32_FIND_DATAW found = {};
    const HANDLE search = ::FindFirstFileW(reinterpret_cast<const wchar_t*>(link.utf16()), &found);
    if (search == INVALID_HANDLE_VALUE)
        QSKIP("This system does not show a link to nothing (Wine hides them)");
    ::FindClose(search);
    const FileCheck check = CheckFile(root.filePath("Types.pot"));
    QCOMPARE(check.kind, FileCheck::Kind::Unreadable);
    QVERIFY2(check.reason.startsWith("a symbolic link to nothing: "), qPrintable(check.reason));
    QCOMPARE(CheckFile(root.filePath("missing.pot")).kind, FileCheck::Kind::Missing);
}

void WindowsPlatformTest::regularFileIsRead()
{
    QTemporaryDir root;
    const QByteArray bytes("Name\xB7\tWeight\xB7\r\nHealing\xB7\t5\r\n\x1A");
    QFile written(root.filePath("Types.pot"));
    QVERIFY(written.open(QIODevice::WriteOnly) && written.write(bytes) == bytes.size());
    written.close();
    RegularFile file(root.filePath("Types.pot"));
    QVERIFY(file.isOpen());
    QCOMPARE(file.check().size, bytes.size());
    QByteArray read(bytes.size() + 8, '\0');
    QCOMPARE(file.read(read.data(), read.size()), bytes.size());
    read.truncate(bytes.size());
    QCOMPARE(read, bytes); // no text mode: CR and the end-of-file byte stay
}

void WindowsPlatformTest::writesToDevicesAsTheyStand()
{
    QTemporaryDir root;
    StreamOutput device;
    QVERIFY2(device.open("NUL"), qPrintable(device.errorString()));
    QVERIFY(!device.isTerminal());
    QVERIFY(device.write("1\t: Healing\r\n"));
    QVERIFY(device.close());
    StreamOutput folder;
    QVERIFY(!folder.open(root.path()));
    QCOMPARE(folder.errorString(), QStringLiteral("it is a folder"));
    QFile regular(root.filePath("batch.txt"));
    QVERIFY(regular.open(QIODevice::WriteOnly));
    regular.close();
    StreamOutput file;
    QVERIFY(!file.open(regular.fileName()));
    QCOMPARE(file.errorString(), QStringLiteral("it is a regular file"));
}

void WindowsPlatformTest::stateHomeIsLocalAppData()
{
    const QByteArray saved = qgetenv("LOCALAPPDATA");
    const auto restore = qScopeGuard([&saved] { qputenv("LOCALAPPDATA", saved); });
    qputenv("LOCALAPPDATA", "C:\\Users\\ann\\AppData\\Local");
    QCOMPARE(StateHome(), QStringLiteral("C:/Users/ann/AppData/Local"));
    // A relative one is nobody's folder: the shell's own answer is taken instead.
    qputenv("LOCALAPPDATA", "AppData");
    QVERIFY(QDir::isAbsolutePath(StateHome()));
}

QTEST_GUILESS_MAIN(WindowsPlatformTest)
#include "tst_windows_platform.moc"
