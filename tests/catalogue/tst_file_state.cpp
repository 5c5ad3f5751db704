// What a file held when it was read, to tell at a save whether another program changed it: the
// same state however the bytes came in, another state for other bytes of the same size, and the
// file as it is now with its bytes.
#include "catalogue/FileState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vialwright;

namespace {

FileState StateInPieces(const QByteArray& bytes, qsizetype piece)
{
    FileStateReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        reader.feed(QByteArrayView(bytes).sliced(at, qMin(piece, bytes.size() - at)));
    reader.finish();
    return reader.state();
}

} // namespace

class FileStateTest : public QObject
{
    Q_OBJECT

private slots:
    void sameStateInAnyPieces();
    void unknownUntilTheEnd();
    void otherBytesOtherState();
    void fileNow();
};

// More than two of the hash's blocks, fed in pieces that fall across their edges.
void FileStateTest::sameStateInAnyPieces()
{
    QByteArray bytes;
    for (int i = 0; i < 150'000; ++i)
        bytes.append(char(i * 7 + i / 251));
    const FileState whole = StateOfBytes(bytes);
    QCOMPARE(whole.kind, FileState::Kind::Known);
    QCOMPARE(whole.size, bytes.size());
    for (const qsizetype piece : {1, 7, 4096, 65'535, 65'536, 65'537, 100'000})
        QVERIFY2(StateInPieces(bytes, piece) == whole, qPrintable(QString::number(piece)));
}

void FileStateTest::unknownUntilTheEnd()
{
    FileStateReader reader;
    reader.feed("Name\xB7\tWeight\xB7\r\n");
    QCOMPARE(reader.state().kind, FileState::Kind::Unknown);
    reader.finish();
    const FileState done = reader.state();
    QCOMPARE(done, StateOfBytes("Name\xB7\tWeight\xB7\r\n"));
    reader.finish();
    QCOMPARE(reader.state(), done);
    QCOMPARE(StateOfBytes(QByteArray()).kind, FileState::Kind::Known);
}

void FileStateTest::otherBytesOtherState()
{
    const QByteArray bytes = QByteArray("Healing\xB7\t5\r\n").repeated(10'000);
    QByteArray edited = bytes;
    edited[edited.size() - 3] = '6';
    QCOMPARE(edited.size(), bytes.size());
    QVERIFY(StateOfBytes(edited) != StateOfBytes(bytes));
    QVERIFY(StateOfBytes(bytes + "x") != StateOfBytes(bytes));
    QCOMPARE(StateOfBytes(QByteArray(bytes)), StateOfBytes(bytes));
}

void FileStateTest::fileNow()
{
    const QTemporaryDir root;
    const QByteArray bytes = "Name\xB7\tWeight\xB7\r\nSleep\xB7\t1\r\n";
    QFile file(root.filePath("Types.pot"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    const FileNow now = ReadFileNow(file.fileName());
    QCOMPARE(now.state, StateOfBytes(bytes));
    QCOMPARE(now.bytes, bytes);
    QVERIFY(now.error.isEmpty());

    const FileNow missing = ReadFileNow(root.filePath("Odors.pot"));
    QCOMPARE(missing.state.kind, FileState::Kind::Missing);
    QVERIFY(missing.error.isEmpty());

    QVERIFY(QDir(root.path()).mkdir("Colors.pot"));
    const FileNow folder = ReadFileNow(root.filePath("Colors.pot"));
    QCOMPARE(folder.state.kind, FileState::Kind::Unknown);
    QCOMPARE(folder.error, QStringLiteral("is not a regular file (a folder)"));
}

QTEST_GUILESS_MAIN(FileStateTest)
#include "tst_file_state.moc"
