/*
 * Exercises how a copy of the potion types is named, written and reported when the normal save
 * fails. The path, name and message functions are compared with tables of expected values, while
 * the writing tests run in temporary folders and look at what is left on the disk. The writing
 * tests share one fixed time, so the expected file names can be spelled out in full. QtTest runs a
 * slot once per row of the slot with the same name and "_data" added, so the two must be renamed
 * together.
 */
#include "catalogue/Recovery.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace vialwright;
using namespace testfiles;

namespace {

// The hour and the second have one digit, so the name made from this time, "20261222-081502", also
// depends on zero padding.
const QDateTime Morning(QDate(2026, 12, 22), QTime(8, 15, 2));
// Bytes as "Types.pot" holds them, line ends and middle dots included.
const QByteArray SomeTypes = QByteArrayLiteral("Name\xB7\tWeight\xB7\r\nHealing\xB7\t5\r\n");

// Hidden and system entries are asked for too, so a leftover under an unexpected name still shows
// up. A folder that does not exist gives an empty list as well.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Ways to make the write fail. The first three spoil the folder's path, so no file can be created
// there; the last leaves the path usable and stops the write part way through the data.
enum class Breakage
{
    FileInTheFolderPlace,
    FileInAParentPlace,
    NameTooLong,
    FileSizeLimit
};

} // namespace

// The macro lets the type travel through a test's data columns. It has to stand outside every
// namespace, hence after the unnamed one is closed.
Q_DECLARE_METATYPE(Breakage)
Q_DECLARE_METATYPE(vialwright::RecoveryCopy)

class RecoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void folder_data();
    void folder();
    void fileName_data();
    void fileName();
    void writesANewFileInANewFolder();
    void neverWritesOverATakenName();
    void failureRemovesWhatItWrote_data();
    void failureRemovesWhatItWrote();
    void messages_data();
    void messages();
};

void RecoveryTest::folder_data()
{
    QTest::addColumn<QString>("stateHome");
    QTest::addColumn<QString>("expected");

    QTest::newRow("state home set") << "/srv/state"
                                    << "/srv/state/vialwright";
    QTest::newRow("state home with a closing slash") << "/srv/state/"
                                                     << "/srv/state/vialwright";
    QTest::newRow("state home unset") << ""
                                      << "/home/ann/.local/state/vialwright";
    // A relative path would depend on the folder the program was started in, so the expected
    // result falls back to the home folder.
    QTest::newRow("relative state home is ignored") << "state"
                                                    << "/home/ann/.local/state/vialwright";
}

void RecoveryTest::folder()
{
    QFETCH(QString, stateHome);
    QFETCH(QString, expected);
    // The home folder is passed in, so the result does not depend on the account that runs the
    // test.
    QCOMPARE(RecoveryFolder(stateHome, QStringLiteral("/home/ann")), expected);
}

void RecoveryTest::fileName_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<int>("attempt");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first") << Morning << 1 << "Types-20261222-081502.pot";
    // The first attempt adds no number to the name; later ones append theirs without padding, "-2"
    // here and "-12" in the last row.
    QTest::newRow("second in the same second") << Morning << 2 << "Types-20261222-081502-2.pot";
    QTest::newRow("single digits are padded")
        << QDateTime(QDate(2027, 1, 3), QTime(4, 5, 6)) << 1 << "Types-20270103-040506.pot";
    QTest::newRow("last second of the day") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))
                                            << 12 << "Types-20261231-235959-12.pot";
}

void RecoveryTest::fileName()
{
    QFETCH(QDateTime, when);
    QFETCH(int, attempt);
    QFETCH(QString, expected);
    QCOMPARE(RecoveryFileName(when, attempt), expected);
}

void RecoveryTest::writesANewFileInANewFolder()
{
    QTemporaryDir root;
    // Neither "state" nor "deeper" exists yet, so the call has to make three folders, "vialwright"
    // included.
    const QString stateHome = root.filePath("state/deeper");
    const QString folder = stateHome + "/vialwright";

    const RecoveryCopy kept = WriteRecoveryFile(SomeTypes, folder, Morning);
    QVERIFY2(kept, qPrintable(kept.error().reason));
    QCOMPARE(*kept, folder + "/Types-20261222-081502.pot");
    QCOMPARE(ReadAll(*kept), SomeTypes);
    // Comparing the whole listing also catches a temporary file left beside the copy.
    QCOMPARE(FilesIn(folder), QStringList{"Types-20261222-081502.pot"});

    constexpr auto OwnerAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    constexpr auto Others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // The parents are looked at as well as the last folder, since permissions given to the
    // innermost one say nothing about those made on the way to it.
    for (const QString& made : {root.filePath("state"), stateHome, folder}) {
        const QFile::Permissions permissions = QFileInfo(made).permissions();
        QVERIFY2((permissions & OwnerAll) == OwnerAll, qPrintable(made));
#ifdef Q_OS_UNIX
        // Windows keeps access in lists of its own, not in these bits.
        QVERIFY2(!(permissions & Others), qPrintable(made));
#endif
    }
#ifdef Q_OS_UNIX
    QVERIFY(!(QFileInfo(*kept).permissions() & Others));
#endif
}

void RecoveryTest::neverWritesOverATakenName()
{
    QTemporaryDir folder;
    // The names of attempts 1 and 2 are both taken, one by a file and one by a link, so the copy
    // has to end up under "-3".
    const QString first = folder.filePath("Types-20261222-081502.pot");
    const QString second = folder.filePath("Types-20261222-081502-2.pot");
    const QString linkTarget = folder.filePath("elsewhere.pot");
    QVERIFY(WriteAll(first, "an earlier copy"));
    // A dangling link would have the write land where it points.
    QVERIFY(QFile::link(linkTarget, second));

    const RecoveryCopy kept = WriteRecoveryFile(SomeTypes, folder.path(), Morning);
    QVERIFY2(kept, qPrintable(kept.error().reason));
    QCOMPARE(*kept, folder.filePath("Types-20261222-081502-3.pot"));
    QCOMPARE(ReadAll(*kept), SomeTypes);
    QCOMPARE(ReadAll(first), QByteArray("an earlier copy"));
    QVERIFY(!QFileInfo::exists(linkTarget));
}

void RecoveryTest::failureRemovesWhatItWrote_data()
{
    QTest::addColumn<Breakage>("breakage");
    QTest::newRow("a file in the folder's place") << Breakage::FileInTheFolderPlace;
    QTest::newRow("a file in a parent folder's place") << Breakage::FileInAParentPlace;
#ifdef Q_OS_UNIX
    QTest::newRow("a folder name too long") << Breakage::NameTooLong;
    QTest::newRow("file size limit") << Breakage::FileSizeLimit;
#endif
}

void RecoveryTest::failureRemovesWhatItWrote()
{
    QFETCH(Breakage, breakage);

    QTemporaryDir root;
    QString folder = root.filePath("vialwright");
    if (breakage == Breakage::FileInTheFolderPlace)
        QVERIFY(WriteAll(folder, "not a folder"));
    if (breakage == Breakage::FileInAParentPlace) {
        QVERIFY(WriteAll(root.filePath("state"), "not a folder"));
        folder = root.filePath("state/vialwright");
    }
    // 300 characters is more than the 255 bytes that common Unix file systems allow for one name.
    if (breakage == Breakage::NameTooLong)
        folder = root.filePath(QString(300, u's') + "/vialwright");

    // Optional, so that the result can be declared before the branch that produces it and checked
    // once after both.
    std::optional<RecoveryCopy> written;
#ifdef Q_OS_UNIX
    if (breakage == Breakage::FileSizeLimit) {
        // A write past the limit fails with EFBIG instead of the signal ending the test.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        // Copying the old limits keeps the hard limit as it was. Lowering that one could not be
        // undone without privileges, and the restore below would fail.
        rlimit tiny = previous;
        // SomeTypes is 27 bytes long, so the file can be created but the write cannot finish.
        tiny.rlim_cur = 10;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
        written = WriteRecoveryFile(SomeTypes, folder, Morning);
        // The limit holds for the whole process, so it is lifted before the checks, and before the
        // signal gets its old handling back.
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &previous), 0);
        std::signal(SIGXFSZ, previousHandler);
    } else
#endif
    {
        written = WriteRecoveryFile(SomeTypes, folder, Morning);
    }

    // The star reaches the result inside the optional; without it this would ask whether a result
    // had been stored at all.
    QVERIFY(!*written);
    const RecoveryFailure& failure = written->error();
    // The path is that of the first attempt, so these failures must not be taken for a name in use
    // and tried again under "-2".
    QCOMPARE(failure.path, folder + "/Types-20261222-081502.pot");
    QVERIFY(!failure.reason.isEmpty());
    // The system's own reason, not one left over from another call.
    if (breakage == Breakage::NameTooLong)
        QCOMPARE(failure.reason, QStringLiteral("File name too long"));
    QVERIFY(!QFileInfo::exists(failure.path));
    // The other breakages leave no folder to list. Here the partly written file must be gone,
    // under any name.
    if (breakage == Breakage::FileSizeLimit)
        QVERIFY(FilesIn(folder).isEmpty());
}

void RecoveryTest::messages_data()
{
    // One column carries both outcomes: a row holds either the path of the copy or the failure
    // with its path and reason.
    QTest::addColumn<RecoveryCopy>("kept");
    QTest::addColumn<QString>("terminal");

    QTest::newRow("copy kept")
        << RecoveryCopy{"/home/ann/.local/state/vialwright/Types-20261222-081502.pot"}
        << "vialwright: the potion types could not be saved to \"Types.pot\" (No space left on "
           "device); a copy of them is kept in "
           "/home/ann/.local/state/vialwright/Types-20261222-081502.pot.\n";
    // A reason with a place marker in it must come through as it is.
    QTest::newRow("no copy either")
        << RecoveryCopy{Unexpected{
               RecoveryFailure{"/s/vialwright/Types-20261222-081502.pot", "File %1 too large"}}}
        << "vialwright: the potion types could not be saved to \"Types.pot\" (No space left on "
           "device), and no copy of them could be kept in "
           "/s/vialwright/Types-20261222-081502.pot (File %1 too large).\n";
}

void RecoveryTest::messages()
{
    QFETCH(RecoveryCopy, kept);
    QFETCH(QString, terminal);
    // The path is shown as the system writes paths.
    QCOMPARE(UnsavedTypesMessage(QStringLiteral("No space left on device"), kept),
             QString(terminal).replace(u'/', QDir::separator()));
}

// The guiless main creates no GUI application, so the suite runs without a display. The moc file
// is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(RecoveryTest)
#include "tst_recovery.moc"
