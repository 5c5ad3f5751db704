// vialwright-lists import run as a process: the list files it writes, what it refuses, and
// that it writes all of them or none.
#include "ListsProcess.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace listsprocess;
using namespace testfiles;

// Gives the converter text files, runs import as a child process and compares the whole list
// folder with what it should hold, byte for byte. Comparing through StateOf, which lists hidden
// names as well, also catches stray temporary files and unexpected backups. Tests of failures
// start from five good texts and spoil one thing, so any change in the list folder shows that the
// import was not all or nothing. Each test and data row gets its own folder from init().
class ListsImportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesTheProgramsOwnForm();
    void writesEachInTheCodePageOrUtf8_data();
    void writesEachInTheCodePageOrUtf8();
    void refusals_data();
    void refusals();
    void allOrNothing_data();
    void allOrNothing();
    void noTextFiles();
    void linkedListFileStaysALink_data();
    void linkedListFileStaysALink();

private:
    // Replaced before each test and data row; the QTemporaryDir it held then removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    [[nodiscard]] QString path(const QString& name) const { return m_dir->filePath(name); }
    [[nodiscard]] bool writeGoodTexts() const;
};

void ListsImportTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath("lists"));
    QVERIFY(QDir(m_dir->path()).mkpath("text"));
}

// One short entry for each list, paired with TextFiles by position, so the order of the literals
// must follow Colors, Odors, Appearances, Translucencies, Types. False means that a write failed
// and the set may be incomplete.
bool ListsImportTest::writeGoodTexts() const
{
    const QList<QByteArray> texts = {"new red\n", "new sweet\n", "new bubbling\n", "new clear\n",
                                     "New\t5\n"};
    for (qsizetype k = 0; k < texts.size(); ++k) {
        if (!WriteAll(path("text/") + TextFiles[k], texts[k]))
            return false;
    }
    return true;
}

void ListsImportTest::writesTheProgramsOwnForm()
{
    // A byte-order mark, a blank line, spaces around an entry, a lone "|" for an empty entry, a
    // "|" at the end of an entry, mixed line breaks and a last line without one. In the expected
    // file the mark, the blank line, the outer spaces and the closing "|" are gone, while the "|"
    // inside "two|lines" stays.
    QVERIFY(WriteAll(path("text/Colors.txt"), "\xEF\xBB\xBF"
                                              "deep red\r\n\r\n  caf\xC3\xA9 au lait \t\r\n|\r\n"
                                              "two|lines|\r\n\xE2\x82\xAC"
                                              "uro\n\xC5\x92uvre\xC2\x81\r\nlast"));
    // An empty text file is not a missing one: it empties its list, while the absent Odors.txt
    // leaves Odors.pot as it was.
    QVERIFY(WriteAll(path("text/Appearances.txt"), ""));
    // Spaces around names and weights are dropped and 007 becomes 7. The line that starts with a
    // tab is a type with an empty name, written as a lone middle dot.
    QVERIFY(WriteAll(path("text/Types.txt"),
                     "Small Healing\t 40 \nZeros\t007\n\n\t-5\n \xC5\x92uvre \t-2147483648\n"));
    QVERIFY(WriteAll(path("lists/Colors.pot"), "old\xB7\r\n"));
    QVERIFY(WriteAll(path("lists/Odors.pot"), "kept\xB7\r\n"));

    const Run run = RunLists({"import", "--dir", "lists", "text"}, m_dir->path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, QByteArray("lists/Colors.pot: written in Windows-1252\n"
                                 "lists/Appearances.pot: written in Windows-1252\n"
                                 "lists/Types.pot: written in Windows-1252\n"));

    FolderState expected;
    expected["Colors.pot"] = "deep\xB7red\xB7\r\ncaf\xE9\xB7"
                             "au\xB7lait\xB7\r\n\xB7\r\n"
                             "two|lines\xB7\r\n\x80uro\xB7\r\n\x8Cuvre\x81\xB7\r\nlast\xB7\r\n";
    // Only Colors.pot gets a backup, as the other two lists written here had no file before.
    expected["Colors.pot.bak"] = "old\xB7\r\n";
    // The text file that is missing leaves its list alone.
    expected["Odors.pot"] = "kept\xB7\r\n";
    expected["Appearances.pot"] = "";
    expected["Types.pot"] = TypesHeader + "Small\xB7Healing\xB7\t40\r\nZeros\xB7\t7\r\n"
                                          "\xB7\t-5\r\n\x8Cuvre\xB7\t-2147483648\r\n";
    QCOMPARE(StateOf(path("lists")), expected);
}

void ListsImportTest::writesEachInTheCodePageOrUtf8_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("said");
    QTest::addColumn<QByteArray>("colors");
    QTest::addColumn<QByteArray>("types");

    // The header is encoded in UTF-8 along with the entries, since the choice is made for the
    // whole file. The d is written as \x64 because a plain d after \xB3 would be read as part of
    // that escape.
    const QByteArray utf8Types = "Name\xC2\xB7\tWeight\xC2\xB7\r\n"
                                 "\xC5\x81\xC3\xB3\x64\xC5\xBA\xC2\xB7\t3\r\n"
                                 "\xF0\x9F\xA7\xAA\xC2\xB7\t1\r\n";
    // The message names the first entry that does not fit. Here that is the Polish name, so the
    // emoji after it is not mentioned; in the next row the Polish name fits and the emoji is named
    // instead.
    QTest::newRow("Windows-1252")
        << QStringList{"--code-page", "1252"}
        << QByteArray("lists/Colors.pot: written in Windows-1252\n"
                      "lists/Types.pot: written in UTF-8, as Windows-1252 cannot hold "
                      "\"\xC5\x81\xC3\xB3\x64\xC5\xBA\"\n")
        << QByteArray("caf\xE9\xB7\r\n") << utf8Types;
    // The emoji needs UTF-8 in any code page; Polish alone goes into Windows-1250.
    QTest::newRow("Windows-1250, one file each way")
        << QStringList{"--code-page=1250"}
        << QByteArray("lists/Colors.pot: written in Windows-1250\n"
                      "lists/Types.pot: written in UTF-8, as Windows-1250 cannot hold "
                      "\"\xF0\x9F\xA7\xAA\"\n")
        << QByteArray("caf\xE9\xB7\r\n") << utf8Types;
}

void ListsImportTest::writesEachInTheCodePageOrUtf8()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, said);
    QFETCH(QByteArray, colors);
    QFETCH(QByteArray, types);

    QVERIFY(WriteAll(path("text/Colors.txt"), "caf\xC3\xA9\n"));
    QVERIFY(WriteAll(path("text/Types.txt"), "\xC5\x81\xC3\xB3\x64\xC5\xBA\t3\n\xF0\x9F\xA7\xAA\t1\n"));
    const Run run = RunLists(QStringList{"import", "--dir", "lists"} + options + QStringList{"text"},
                             m_dir->path());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, said);
    // The same bytes in both rows, as é is 0xE9 and the middle dot 0xB7 in both code pages.
    QCOMPARE(ReadAll(path("lists/Colors.pot")), colors);
    QCOMPARE(ReadAll(path("lists/Types.pot")), types);
}

void ListsImportTest::refusals_data()
{
    QTest::addColumn<QString>("file");
    // An empty text makes a folder of the file instead.
    QTest::addColumn<QByteArray>("text");
    // Line and column, both counted from 1 and in characters, not bytes. The row helper puts the
    // program name and the file in front.
    QTest::addColumn<QByteArray>("where");
    QTest::addColumn<QByteArray>("why");

    const auto row = [](const char* name, const char* file, const QByteArray& text,
                        const char* where, const char* why) {
        QTest::newRow(name) << QString::fromLatin1(file) << text
                            << QByteArray("vialwright-lists: text/") + file + where
                            << QByteArray(why);
    };
    // On the second line c, a and f take columns 1 to 3, so the stray byte is at column 4.
    row("Windows-1252 text", "Colors.txt", "red\ncaf\xE9\n", ":2:4: ", "not UTF-8");
    row("overlong form", "Colors.txt", "a\xC0\xAF", ":1:2: ", "not UTF-8");
    row("surrogate", "Colors.txt", "ab\xED\xA0\x80", ":1:3: ", "not UTF-8");
    // Points at the first byte of the broken sequence, not at the end of the text where the
    // missing byte was expected.
    row("sequence cut off at the end", "Colors.txt", "ab\xE2\x82", ":1:3: ", "not UTF-8");
    row("beyond U+10FFFF", "Colors.txt", "\xF4\x90\x80\x80", ":1:1: ", "not UTF-8");
    // The letter é is column 1 and the emoji column 2, so the tab is at 3. Counting bytes would
    // give 7, counting UTF-16 units 4.
    row("emoji counts as one column", "Odors.txt", "\xC3\xA9\xF0\x9F\x98\x80\tx", ":1:3: ", "a tab");
    row("leading byte-order mark not counted", "Odors.txt",
        "\xEF\xBB\xBF"
        "ab\tc",
        ":1:3: ", "a tab");
    row("tab inside an attribute entry", "Appearances.txt", "thick\tgold", ":1:6: ", "a tab");
    row("middle dot typed", "Appearances.txt", "deep\xC2\xB7red", ":1:5: ", "middle dot");
    row("vertical tab inside", "Appearances.txt", "a\vb", ":1:2: ", "U+000B");
    row("form feed inside", "Appearances.txt", "a\fb", ":1:2: ", "U+000C");
    row("lone carriage return inside", "Translucencies.txt", "a\rb\n", ":1:2: ", "carriage return");
    row("end-of-file byte inside", "Translucencies.txt",
        "a\x1A"
        "b",
        ":1:2: ", "U+001A");
    row("101 entries", "Translucencies.txt", "\n" + QByteArray("clear\n").repeated(101),
        ":102:1: ", "at most 100");
    // The line has 10 characters; column 11 is just past its end, where the tab was looked for.
    row("type without a tab", "Types.txt", "Healing 50\n", ":1:11: ", "no tab");
    row("weight above the range", "Types.txt", "Healing\t2147483648", ":1:9: ", "2147483648");
    row("weight below the range", "Types.txt", "Healing\t-2147483649", ":1:9: ", "-2147483649");
    row("weight with a plus sign", "Types.txt", "Healing\t+5", ":1:9: ", "\"+5\"");
    // The name takes columns 1 to 7 and the tab column 8. The space at 9 is skipped, so the
    // position is that of the weight itself, at 10.
    row("weight with letters", "Types.txt", "Healing\t 5x", ":1:10: ", "\"5x\"");
    row("no weight after the tab", "Types.txt", "Healing\t", ":1:9: ", "no weight");
    row("second tab", "Types.txt", "Healing\t5\t6", ":1:10: ", "second tab");
    row("header of a list file", "Types.txt", "Name\tWeight\nHealing\t5\n", ":1:6: ", "\"Weight\"");
    row("101 types", "Types.txt", QByteArray("Healing\t5\n").repeated(101),
        ":101:1: ", "at most 100");
    // No position follows the file name, as there is no text to point into.
    row("a folder for a text file", "Colors.txt", QByteArray(), " ", "not a regular file");
}

void ListsImportTest::refusals()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, where);
    QFETCH(QByteArray, why);

    QVERIFY(writeGoodTexts());
    // Tests for null, not for empty, so that a row could still give an empty text file. The good
    // text has to be removed first, or mkdir would fail on the name already taken.
    if (text.isNull()) {
        QVERIFY(QFile::remove(path("text/") + file));
        QVERIFY(QDir(path("text")).mkdir(file));
    } else {
        QVERIFY(WriteAll(path("text/") + file, text));
    }
    const Run run = RunLists({"import", "--dir", "lists", "text"}, m_dir->path());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    const QByteArrayList lines = run.err.split('\n');
    // Two lines, each ended by a line feed, split into three parts with the last one empty; so
    // only the first fault is told.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].startsWith(where), lines[0].constData());
    QVERIFY2(lines[0].contains(why), lines[0].constData());
    QCOMPARE(lines[1], QByteArray("vialwright-lists: nothing was written"));
    QCOMPARE(StateOf(path("lists")), FolderState());
}

void ListsImportTest::allOrNothing_data()
{
    QTest::addColumn<int>("failure");
    QTest::newRow("refused text") << 0;
    QTest::newRow("folder in place of the list file") << 1;
    QTest::newRow("folder in place of its backup") << 2;
    QTest::newRow("write fails half-way") << 3;
}

// The fourth list fails: the first three, their backups and the file that was not there
// before are as they were.
void ListsImportTest::allOrNothing()
{
    QFETCH(int, failure);
    QVERIFY(writeGoodTexts());
    QVERIFY(WriteAll(path("lists/Colors.pot"), "old\xB7red\xB7\r\n"));
    QVERIFY(WriteAll(path("lists/Colors.pot.bak"), "older\xB7red\xB7\r\n"));
    QVERIFY(WriteAll(path("lists/Odors.pot"), "old\xB7sweet\xB7\r\n"));
    QVERIFY(WriteAll(path("lists/Types.pot"), TypesHeader + "Old\xB7\t1\r\n"));
    // With failure 1 the list file cannot be replaced because a folder has its name. In the other
    // cases an old list is there, which gives import a file to back up and so makes the folder at
    // the backup's name matter in case 2.
    if (failure == 1)
        QVERIFY(QDir(path("lists")).mkdir("Translucencies.pot"));
    else
        QVERIFY(WriteAll(path("lists/Translucencies.pot"), "old\xB7"
                                                           "clear\xB7\r\n"));
    if (failure == 2)
        QVERIFY(QDir(path("lists")).mkdir("Translucencies.pot.bak"));
    // The tab makes the text itself invalid, so this case fails before import touches the list
    // folder.
    if (failure == 0)
        QVERIFY(WriteAll(path("text/Translucencies.txt"), "clear\nmurky\tgrey\n"));
    // Beyond the size limit of the run, which every other file keeps within.
    constexpr qint64 Limit = 16 * 1024;
    if (failure == 3) {
        if (!CanLimitFileSize)
            QSKIP("no file size limit for a process on this system");
        // 100 lines of 501 bytes make 50100 bytes, about three times the limit. The count is
        // exactly the 100 entries a list may hold, so the text is accepted and only the writing
        // fails.
        QVERIFY(
            WriteAll(path("text/Translucencies.txt"), (QByteArray(500, 'm') + '\n').repeated(100)));
    }
    // Taken after all the setup above, so it includes the folders put in the way.
    const FolderState before = StateOf(path("lists"));

    const Run run =
        RunLists({"import", "--dir", "lists", "text"}, m_dir->path(), failure == 3 ? Limit : 0);
    QCOMPARE(run.exitCode, 1);
    // The dot at the end lets one check match the text file, the list file and its backup,
    // whichever the failure names.
    QVERIFY2(run.err.contains("Translucencies."), run.err.constData());
    // The two endings tell apart a text refused before any writing and a replacement that was
    // given up, with the old files kept or put back.
    QVERIFY2(
        run.err.endsWith(failure == 0 ? "nothing was written\n" : "no list file was changed\n"),
        run.err.constData());
    QCOMPARE(StateOf(path("lists")), before);
}

void ListsImportTest::noTextFiles()
{
    // Differs from Colors.txt only in the case of its first letter, which is enough for it not to
    // count.
    QVERIFY(WriteAll(path("text/colors.txt"), "red\n"));
    const Run run = RunLists({"import", "--dir", "lists", "text"}, m_dir->path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith("vialwright-lists: 'text' holds none of Colors.txt,"),
             run.err.constData());
    QCOMPARE(StateOf(path("lists")), FolderState());
}

void ListsImportTest::linkedListFileStaysALink_data()
{
    QTest::addColumn<QString>("hook");
    QTest::newRow("a whole import") << QString();
    // Colors.pot.bak, then Colors.pot: the next run finishes from the journal.
    QTest::newRow("killed after the link's file was replaced") << "kill-after:2";
}

// A list file kept in another folder, with a link to it in the list folder: the import writes
// the file the link leads to, and the link stays.
void ListsImportTest::linkedListFileStaysALink()
{
    QFETCH(QString, hook);
    QVERIFY(QDir(m_dir->path()).mkpath("elsewhere"));
    QVERIFY(WriteAll(path("elsewhere/colors.pot"), "old\xB7red\xB7\r\n"));
    QVERIFY(QFile::link(path("elsewhere/colors.pot"), path("lists/Colors.pot")));
    QVERIFY(WriteAll(path("text/Colors.txt"), "new red\n"));

    const Run run = RunListsHooked(hook, {"import", "--dir", "lists", "text"}, m_dir->path());
    // RunProgram gives -1 for a process ended by a signal, so 137 has to be an exit code the
    // program returned by itself. It is the number shells show for SIGKILL, 128 + 9.
    QCOMPARE(run.exitCode, hook.isEmpty() ? 0 : 137);
    if (!hook.isEmpty()) {
        // An export, not a second import: any finishing of the earlier work must come from the
        // recovery at the start of the run, as export writes no new lists.
        const Run next = RunLists({"export", "--dir", "lists", "out"}, m_dir->path());
        QVERIFY2(next.err.contains("left unfinished was finished"), next.err.constData());
    }

    // From here on both rows expect the same result, so an interrupted import that was finished
    // later must not differ from a whole one.
    QCOMPARE(QFileInfo(path("lists/Colors.pot")).symLinkTarget(), path("elsewhere/colors.pot"));
    QCOMPARE(ReadAll(path("elsewhere/colors.pot")), QByteArray("new\xB7red\xB7\r\n"));
    // The backup is a file in the list folder, beside the link, and not in the folder the link
    // leads to.
    QCOMPARE(ReadAll(path("lists/Colors.pot.bak")), QByteArray("old\xB7red\xB7\r\n"));
    QCOMPARE(QDir(path("elsewhere")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"colors.pot"});
    // The parentheses around the expected list are needed: the comma between its braces would
    // otherwise split the macro's arguments.
    QCOMPARE(QDir(path("lists")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                           QDir::Name),
             (QStringList{"Colors.pot", "Colors.pot.bak"}));
}

QTEST_GUILESS_MAIN(ListsImportTest)
#include "tst_lists_import.moc"
