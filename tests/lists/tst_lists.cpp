// vialwright-lists run as a process: export, the round trip through the text files, and the
// command line itself.
#include "ListsProcess.h"
#include "catalogue/ListFolder.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace vialwright;
using namespace listsprocess;
using namespace testfiles;

namespace {

// Pairs files with ListFiles by position, so the caller gives the contents in list order and never
// more of them than there are list names. It stops at the first failed write, and the files
// written before that stay in the folder.
[[nodiscard]] bool WriteLists(const QString& folder, const QList<QByteArray>& files)
{
    for (qsizetype k = 0; k < files.size(); ++k) {
        if (!WriteAll(folder + '/' + ListFiles[k], files[k]))
            return false;
    }
    return true;
}

// Lists the program never writes itself: Windows-1252 letters (among them 0x81, which the code
// page leaves undefined), line breaks, an empty entry, control bytes inside entries, a long
// entry, exactly 100 appearances, tokens side by side, and 100 types with the extreme weights.
[[nodiscard]] bool WriteUnusualLists(const QString& folder)
{
    // Nine lines, nine entries, the count roundTrip checks after loading. The literal is cut after
    // \xB7 and \xA0 because a hex escape takes in every hex digit that follows: "\xB7au" would
    // swallow the a, "\xA0break" the b.
    const QByteArray colors = "caf\xE9\xB7"
                              "au\xB7lait\xB7\r\n\x80uro\xB7gold\r\n\x8Cuvre\r\n"
                              "two|lines\xB7\r\n\x81odd\r\n\xB7\r\nbell\x07inside\r\n"
                              "no\xA0"
                              "break\r\n|leading|and|trailing|\r\n";
    // The long entry is 6 bytes taken 50000 times, 300000 bytes on one line. "sour" ends the file
    // without a line break, so the last entry is one that nothing terminates.
    QByteArray odors = "sweet\r\n" + QByteArray("smoky\xB7", 6).repeated(50000) + "\r\nsour";
    QByteArray appearances;
    for (int i = 0; i < ListCapacity; ++i)
        appearances += "look" + QByteArray::number(i) + "\xB7\r\n";
    // Parts the entries by a tab, two spaces, an empty line and a vertical tab in turn, with bare
    // line feeds instead of \r\n.
    const QByteArray translucencies = "clear\tmurky  hazy\n\n\x0B"
                                      "opaque";
    QByteArrayList names;
    QList<qint32> weights;
    for (int i = 0; i < ListCapacity; ++i) {
        names.append("type \xE9|" + QByteArray::number(i));
        // Climbs in steps of 1000 from -50000 at index 0, so negative weights, a zero at index 50
        // and positive ones all take part.
        weights.append(i * 1000 - 50000);
    }
    names[0] = "";
    // The smallest qint32, written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    weights[1] = -2147483647 - 1;
    weights[2] = 2147483647;
    return WriteLists(folder,
                      {colors, odors, appearances, translucencies, TypesFile(names, weights)});
}

// A failed QCOMPARE returns from this helper only, not from the test that called it, so the caller
// has to look at QTest::currentTestFailed() afterwards.
void CompareCatalogues(const Catalogue& got, const Catalogue& expected)
{
    for (int k = 0; k < ListCount; ++k) {
        // The counts come first: once they are equal, the index below is good for both catalogues.
        // The weights loop further down leans on the same check of the type count.
        QCOMPARE(got.Counts[k], expected.Counts[k]);
        for (int i = 0; i < expected.Counts[k]; ++i)
            QCOMPARE(got.Lists[k][i], expected.Lists[k][i]);
    }
    for (int i = 0; i < expected.Counts[TypeList]; ++i)
        QCOMPARE(got.Weights[i], expected.Weights[i]);
}

} // namespace

// Runs the converter as a child process in a fresh temporary folder for each test and data row,
// then checks the exit code, both output streams and the files left behind. The folder is the
// child's working directory, so arguments and expected messages use short relative names such as
// lists/Colors.pot, while the test itself reaches the same files through path(). Exit code 0
// stands for success, 1 for a run that could not do its work and 2 for a command line that is
// refused.
class ListsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTrip_data();
    void roundTrip();
    void exportWritesTheWindowsEntries();
    void exportTellsTheLoadFindings();
    void exportWritesAllOrNone();
    void usageErrors_data();
    void usageErrors();
    void helpAndVersion();

private:
    // Owns the folder of the current test. Replacing it in init() destroys the previous
    // QTemporaryDir, which removes that folder from the disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    [[nodiscard]] QString path(const QString& name) const { return m_dir->filePath(name); }
};

// Qt Test calls this before each test function and again before each data row, so no row sees the
// files of another. Only the two list folders are made here; the text folder is left for export to
// create.
void ListsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath("lists"));
    QVERIFY(QDir(m_dir->path()).mkpath("imported"));
}

// The number picks what roundTrip puts into the list folder: 0 copies the default lists, 1 writes
// the unusual ones, and 2 leaves the folder empty.
void ListsTest::roundTrip_data()
{
    QTest::addColumn<int>("lists");
    QTest::newRow("default lists") << 0;
    QTest::newRow("unusual entries and 100 types") << 1;
    QTest::newRow("empty folder, built-in lists") << 2;
}

// Export then import gives list files that load as the originals do, and a seeded report
// prints the same bytes from both folders.
void ListsTest::roundTrip()
{
    QFETCH(int, lists);
    if (lists == 0)
        QVERIFY(CopyDefaultLists(path("lists")));
    if (lists == 1)
        QVERIFY(WriteUnusualLists(path("lists")));

    // The text goes from lists to text and from there into a second list folder, so the original
    // files stay untouched for the comparison. Empty error output means that neither step had a
    // warning to give.
    Run run = RunLists({"export", "--dir", "lists", "text"}, m_dir->path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    run = RunLists({"import", "--dir=imported", "text"}, m_dir->path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // One line for each list, in list order. Windows-1252 is expected in every case, so the
    // unusual letters must come back from UTF-8 text without forcing a list into another encoding.
    QByteArray written;
    for (const char* name : {"Colors", "Odors", "Appearances", "Translucencies", "Types"})
        written += QByteArray("imported/") + name + ".pot: written in Windows-1252\n";
    QCOMPARE(run.out, written);

    Catalogue original;
    Catalogue imported;
    QVERIFY(ListFolder(path("lists")).LoadCatalogue(original).clean());
    const LoadReport importedLoad = ListFolder(path("imported")).LoadCatalogue(imported);
    QVERIFY(importedLoad.clean());
    // Without this check the empty-folder case would prove nothing: had import written no files,
    // both loads would fall back to the same built-in lists and compare equal.
    QVERIFY(importedLoad.builtInUsed.isEmpty());
    if (lists == 1) {
        QCOMPARE(original.Counts[ColorList], 9);
        QCOMPARE(original.Counts[AppearanceList], ListCapacity);
        QCOMPARE(original.Counts[TypeList], ListCapacity);
    }
    CompareCatalogues(imported, original);
    // Ends the test here if CompareCatalogues failed, since its own return did not.
    QVERIFY(!QTest::currentTestFailed());

    const QStringList report = {"--seed", "4242", "--count", "100", "--dir"};
    const Run fromOriginal = RunReport(report + QStringList{"lists"}, m_dir->path());
    const Run fromImported = RunReport(report + QStringList{"imported"}, m_dir->path());
    QCOMPARE(fromOriginal.exitCode, 0);
    QCOMPARE(fromImported.exitCode, 0);
    // Makes sure there is a report at all; two empty outputs would also be equal.
    QVERIFY(fromOriginal.out.startsWith("1\t: "));
    QVERIFY(fromImported.out == fromOriginal.out);

    // The default lists are in the program's own form already, byte for byte.
    if (lists != 1) {
        // The unusual lists are left out because import puts entries into one fixed form, so
        // "sour" gains a middle dot and a line break. For the empty folder this also shows that
        // the built-in lists match the default files.
        for (const QString& name : ListFiles)
            QCOMPARE(ReadAll(path("imported/") + name), ReadAll(DataFile(name)));
    }
}

void ListsTest::exportWritesTheWindowsEntries()
{
    // A middle dot stands for a space inside an entry, and the one at the end is dropped. The tab
    // parts two entries, so the second line gives both "café au lait" and "one|two". The lone dot
    // is an empty entry, written as "|" in the text.
    QVERIFY(WriteAll(path("lists/Colors.pot"), "deep\xB7red\xB7\r\ncaf\xE9\xB7"
                                               "au\xB7lait\tone|two\xB7\r\n\xB7\r\n"));
    // An empty type name needs no "|" in the text, as the tab before its weight already marks the
    // line: it comes out as a tab and -5.
    QVERIFY(WriteAll(path("lists/Types.pot"), TypesHeader + "Small\xB7Healing\xB7\t40\r\n"
                                                            "\xB7\t-5\r\n\x80\xB7\t0\r\n"));
    QVERIFY(QDir().mkpath(path("text/nested")));
    QVERIFY(WriteAll(path("text/nested/Colors.txt"), "an edit that export replaces\n"));

    // Byte-order mark, then s, w, é, carriage return and line feed in two bytes each: 12 bytes.
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    QVERIFY(WriteAll(path("lists/Translucencies.pot"), QByteArray("\xFF\xFEs\0w\0\xE9\0\r\0\n\0", 12)));
    QVERIFY(WriteAll(path("lists/Appearances.pot"), "thick\xC2\xB7\xC5\x82\r\n"));
    const Run run = RunLists({"export", "--dir", "lists", "text/nested"}, m_dir->path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, QByteArray("lists/Colors.pot: read as Windows-1252\n"
                                 "lists/Odors.pot: missing, the built-in list\n"
                                 "lists/Appearances.pot: read as UTF-8\n"
                                 "lists/Translucencies.pot: read as UTF-16 (little-endian)\n"
                                 "lists/Types.pot: read as Windows-1252\n"));
    QCOMPARE(ReadAll(path("text/nested/Translucencies.txt")), QByteArray("sw\xC3\xA9\n"));
    QCOMPARE(ReadAll(path("text/nested/Appearances.txt")), QByteArray("thick \xC5\x82\n"));
    QCOMPARE(ReadAll(path("text/nested/Colors.txt")),
             QByteArray("deep red\ncaf\xC3\xA9 au lait\none|two\n|\n"));
    QCOMPARE(ReadAll(path("text/nested/Types.txt")),
             QByteArray("Small Healing\t40\n\t-5\n\xE2\x82\xAC\t0\n"));
    // A missing list file gives its built-in list, one entry a line. The default lists are
    // plain ASCII, one entry a line in the program's form, so their text is plain to spell.
    QByteArray odors = ReadAll(DataFile("Odors.pot"));
    QVERIFY(odors.endsWith("\xB7\r\n"));
    // The order matters: the dot and line break that end an entry go first. Were the single dots
    // replaced before them, each line would end in a space.
    odors.replace("\xB7\r\n", "\n").replace('\xB7', ' ');
    QCOMPARE(ReadAll(path("text/nested/Odors.txt")), odors);
    QCOMPARE(QDir(path("text/nested")).entryList(QDir::Files),
             QStringList({"Appearances.txt", "Colors.txt", "Odors.txt", "Translucencies.txt",
                          "Types.txt"}));
}

void ListsTest::exportTellsTheLoadFindings()
{
    QVERIFY(WriteAll(path("lists/Types.pot"), TypesHeader + "A\xB7\t5\r\nB\xB7\tx\r\n"));
    const Run run = RunLists({"export", "--dir", "lists", "text"}, m_dir->path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.startsWith("vialwright-lists: warning: lists/Types.pot:3: the weight of "
                                "\"B\" is \"x\""),
             run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(ReadAll(path("text/Types.txt")), QByteArray("A\t5\n"));
}

void ListsTest::exportWritesAllOrNone()
{
    // A folder takes the name of the last text file. Colors.txt comes first in list order, so its
    // edit would be lost if files were replaced one by one before the obstacle was met.
    QVERIFY(QDir().mkpath(path("text/Types.txt")));
    QVERIFY(WriteAll(path("text/Colors.txt"), "an edit\n"));
    const Run run = RunLists({"export", "text"}, m_dir->path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith("vialwright-lists: cannot write text/Types.txt: Types.txt is not "
                                "a regular file"),
             run.err.constData());
    QVERIFY(run.err.endsWith("; no text file was changed\n"));
    QCOMPARE(QDir(path("text")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"Colors.txt", "Types.txt"}));
    QCOMPARE(ReadAll(path("text/Colors.txt")), QByteArray("an edit\n"));
}

void ListsTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    // A piece of the message that names the culprit; the full wording is checked in
    // tst_lists_arguments.cpp.
    QTest::addColumn<QString>("named");

    QTest::newRow("nothing") << QStringList{} << "no command";
    QTest::newRow("unknown command") << QStringList{"convert", "text"} << "'convert'";
    QTest::newRow("no text folder") << QStringList{"export"} << "export needs";
    QTest::newRow("empty text folder name") << QStringList{"import", ""} << "needs a name";
    QTest::newRow("unknown option") << QStringList{"export", "--force", "text"} << "'--force'";
    QTest::newRow("no value after --dir") << QStringList{"export", "text", "--dir"} << "'--dir'";
    QTest::newRow("empty --dir") << QStringList{"export", "--dir=", "text"} << "--dir needs";
    QTest::newRow("stray argument") << QStringList{"import", "lists", "more"} << "'more'";
    QTest::newRow("missing list folder")
        << QStringList{"export", "--dir", "no-such", "text"} << "'no-such'";
    QTest::newRow("file for list folder")
        << QStringList{"export", "--dir", "a-file", "text"} << "'a-file'";
    QTest::newRow("missing text folder on import")
        << QStringList{"import", "no-such"} << "'no-such'";
    QTest::newRow("file for text folder on export")
        << QStringList{"export", "a-file"} << "'a-file'";
}

void ListsTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);

    // Made for every row, though only the rows that give a file where a folder belongs use it.
    QVERIFY(WriteAll(path("a-file"), "x"));
    const Run run = RunLists(arguments, m_dir->path());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY(run.err.startsWith("vialwright-lists: "));
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.endsWith('\n'));
    QVERIFY2(run.err.contains(named.toUtf8()), run.err.constData());
    // A refused command line must leave the list folder as empty as init() made it.
    QCOMPARE(QDir(path("lists")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void ListsTest::helpAndVersion()
{
    Run run = RunLists({"--version"}, m_dir->path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // Holds the whole version string, so it has to change together with the program's version.
    QCOMPARE(run.out, QByteArray("vialwright-lists 1.2.0\n"));

    // --help wins over whatever else is given, and touches nothing.
    run = RunLists({"import", "--help", "lists"}, m_dir->path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    for (const char* word : {"export", "import", "--dir", "--help", "--version", ".pot.bak"})
        QVERIFY2(run.out.contains(word), word);
}

QTEST_GUILESS_MAIN(ListsTest)
#include "tst_lists.moc"
