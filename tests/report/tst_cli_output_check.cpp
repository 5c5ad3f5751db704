// vialwright-report never writes its output over a list file of the folder it reads, nor over
// the ".bak" of one, whatever the path that leads there: it refuses with 2 and writes nothing.
#include "support/ReportProcess.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace reportprocess;
using namespace testfiles;

namespace {

using FolderState = QMap<QString, QByteArray>;

// Takes a folder's entries by name, with the bytes of files and the targets of links, so that two
// states compare equal only if nothing was added, removed or changed. Subfolders are noted but not
// entered.
FolderState StateOf(const QString& folder)
{
    FolderState state;
    const QDir dir(folder);
    // QDir::System is needed for dangling links, which QDir leaves out otherwise; Hidden brings in
    // names that start with a dot.
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        // Asked before isDir(), which follows links and would take a link to a folder for the
        // folder itself.
        if (entry.isSymLink())
            state.insert(name, "-> " + entry.symLinkTarget().toUtf8());
        else if (entry.isDir())
            state.insert(name, "(folder)");
        else
            state.insert(name, ReadAll(entry.filePath()));
    }
    return state;
}

} // namespace

// Each row builds its own folders through setUp, so a file written in one row cannot change the
// next.
class OutputCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void outputOntoAList_data();
    void outputOntoAList();
    void otherNamesAreWritten_data();
    void otherNamesAreWritten();

private:
    // lists/ with the default lists, a backup of Types.pot, and the links and folders the
    // rows name; the report runs in lists/ unless a row gives --dir.
    void setUp(QTemporaryDir& dir);
};

void OutputCheckTest::setUp(QTemporaryDir& dir)
{
    const QDir root(dir.path());
    QVERIFY(root.mkpath("lists"));
    QVERIFY(root.mkpath("other"));
    for (const QString& name : ListFiles)
        QVERIFY(QFile::copy(DataFile(name), root.filePath("lists/" + name)));
    QVERIFY(WriteAll(root.filePath("lists/Types.pot.bak"), TypesHeader + "Older\xB7\t1\r\n"));
    // The target is relative and so counts from the link's own folder. The name speaks of Colors
    // but leads to Types.pot, which is the file the message must name.
    QVERIFY(QFile::link("Types.pot", root.filePath("lists/Colors-link.pot")));
    // Odors.pot.bak is never made, so this link dangles; writing through it would create the
    // backup's file.
    QVERIFY(QFile::link(root.filePath("lists/Odors.pot.bak"), root.filePath("other/dangling")));
    // A hard link has no target to follow: its path looks unrelated, and only the identity of the
    // file shows that it is Odors.pot. The copy above must exist first.
    QVERIFY(::link(QFile::encodeName(root.filePath("lists/Odors.pot")).constData(),
                   QFile::encodeName(root.filePath("other/odors-hard")).constData()) == 0);
    QVERIFY(QFile::link(root.filePath("lists"), root.filePath("other/lists-link")));
}

void OutputCheckTest::outputOntoAList_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // the list file the message names

    const QStringList report = {"--count", "5", "--seed", "1"};
    QTest::newRow("Types.pot") << report + QStringList{"--output", "Types.pot"} << "Types.pot";
    QTest::newRow("Colors.pot, as ./Colors.pot")
        << report + QStringList{"--output", "./Colors.pot"} << "Colors.pot";
    QTest::newRow("a link to Types.pot")
        << report + QStringList{"--output", "Colors-link.pot"} << "Types.pot";
    QTest::newRow("a hard link to Odors.pot")
        << report + QStringList{"--output", "../other/odors-hard"} << "Odors.pot";
    QTest::newRow("through a linked folder")
        << report + QStringList{"--output", "../other/lists-link/Appearances.pot"}
        << "Appearances.pot";
    QTest::newRow("the existing backup")
        << report + QStringList{"--output", "Types.pot.bak"} << "Types.pot.bak";
    // There is no file to compare with yet, so the refusal has to come from the folder and the
    // name. The path leaves lists/ and comes back to it.
    QTest::newRow("a backup not made yet")
        << report + QStringList{"--output", "../lists/Translucencies.pot.bak"}
        << "Translucencies.pot.bak";
    QTest::newRow("a dangling link to a backup not made yet")
        << report + QStringList{"--output", "../other/dangling"} << "Odors.pot.bak";
    // Leaves out the shared report arguments, since --odds is refused together with a count or a
    // seed, also with 2.
    QTest::newRow("odds onto Types.pot")
        << QStringList{"--odds", "--output", "Types.pot"} << "Types.pot";
    // The lists are read through the linked folder while the output is relative to lists/, where
    // the program runs. Both lead to the same Types.pot.
    QTest::newRow("a workbook onto the --dir folder's Types.pot")
        << QStringList{"--format", "xlsx", "--dir", "../other/lists-link", "--output", "Types.pot"}
        << "Types.pot";
}

void OutputCheckTest::outputOntoAList()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QTemporaryDir dir;
    setUp(dir);
    // Both folders are recorded before the run, because the links in other/ lead back to the lists
    // and could be replaced or written through.
    const FolderState lists = StateOf(dir.filePath("lists"));
    const FolderState other = StateOf(dir.filePath("other"));

    const Run run = RunReport(arguments, dir.filePath("lists"));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith("vialwright-report: --output '"), run.err.constData());
    // Exit code 2 alone could mean another usage error. The message must name the list file that
    // was reached, not just repeat the path as given.
    QVERIFY2(run.err.contains("' is " + named.toUtf8() + " of the list folder"),
             run.err.constData());
    QCOMPARE(StateOf(dir.filePath("lists")), lists);
    QCOMPARE(StateOf(dir.filePath("other")), other);
}

// The other side of the rule: names that only resemble a list's must still be written, so the
// check may not go by part of a name or by the name without its folder.
void OutputCheckTest::otherNamesAreWritten_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("a name like a list's") << "Types.pot.txt";
    QTest::newRow("Types.pot of another folder") << "../other/Types.pot";
    // File names on Linux usually differ by case, so types.pot is a new file beside Types.pot.
    QTest::newRow("another case of the name") << "types.pot";
}

void OutputCheckTest::otherNamesAreWritten()
{
    QFETCH(QString, output);
    QTemporaryDir dir;
    setUp(dir);
    const Run run =
        RunReport({"--count", "3", "--seed", "1", "--output", output}, dir.filePath("lists"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // The output path is relative to lists/, where the program ran, so it is resolved from there
    // again.
    QVERIFY(ReadAll(QDir(dir.filePath("lists")).filePath(output)).size() > 0);
}

QTEST_GUILESS_MAIN(OutputCheckTest)
#include "tst_cli_output_check.moc"
