/*
 * Checks how the list files of a folder are read into a Catalogue and how its potion types are
 * written back. The usual path is to write bytes into a temporary folder, load them with
 * ListFolder::LoadCatalogue, and compare the entries and the LoadReport with a row of a test
 * table. Save tests go on with SaveTypes on the same ListFolder, because that object carries what
 * the load found into the save: whether a backup is due and which version of the file was on disk.
 * One test drives the list readers directly, with a stream that fails halfway.
 */
#include "catalogue/ListFolder.h"
#include "catalogue/ListReading_p.h"
#include "catalogue/TokenCodec.h"
#include "catalogue/TypesReading.h"
#include "catalogue/TypesWriting.h"
#include "support/StateHome.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vialwright;
using namespace testfiles;

// Where a letter or digit follows a byte escape, the escape is octal (\267 is 0xB7, \032 is
// 0x1A): a hex escape would take the letter or digit in as well.

using PotionTypes = QList<QPair<Text, qint32>>;

// QTest keeps table cells as QVariant, so a type used with addColumn and QFETCH has to be a known
// metatype. The macro has to stand outside the namespaces and ahead of the first such use.
Q_DECLARE_METATYPE(LoadFinding)

namespace {

// Stops at Counts[list], so slots beyond the count do not show here; tests that care about those
// slots look at Lists directly.
[[nodiscard]] QByteArrayList Entries(const Catalogue& catalogue, int list)
{
    QByteArrayList entries;
    for (int i = 0; i < catalogue.Counts[list]; ++i)
        entries.append(catalogue.Lists[list][i]);
    return entries;
}

// Names and weights are parallel arrays joined by index: slot i of the type list belongs to
// Weights[i]. Pairing them lets one comparison catch a shift between the two.
[[nodiscard]] PotionTypes Types(const Catalogue& catalogue)
{
    PotionTypes types;
    for (int i = 0; i < catalogue.Counts[TypeList]; ++i)
        types.append({catalogue.Lists[TypeList][i], catalogue.Weights[i]});
    return types;
}

// The entries of a list; for the types each as "name=weight".
[[nodiscard]] QByteArrayList Loaded(const Catalogue& catalogue, int list)
{
    // An empty name stays visible this way: a type with the name "" and the weight 4 becomes "=4".
    // Lists other than the types have no weights and are returned as they are.
    QByteArrayList entries = Entries(catalogue, list);
    if (list == TypeList) {
        for (int i = 0; i < entries.size(); ++i)
            entries[i] += "=" + Text::number(catalogue.Weights[i]);
    }
    return entries;
}

[[nodiscard]] QByteArrayList Names(const Catalogue& catalogue)
{
    return Entries(catalogue, TypeList);
}

// Cuts the fixed array down to the types in use, so that the result has the same length and order
// as Names().
[[nodiscard]] QList<qint32> Weights(const Catalogue& catalogue)
{
    return QList<qint32>(catalogue.Weights.begin(),
                         catalogue.Weights.begin() + catalogue.Counts[TypeList]);
}

// The old count is the free slot and the raised count covers it, so name and weight land at the
// same index. With 2 types present, the new one goes to slot 2 and the count becomes 3.
void AddType(Catalogue& catalogue, const Text& name, qint32 weight)
{
    const int i = catalogue.Counts[TypeList]++;
    catalogue.Lists[TypeList].at(i) = name;
    catalogue.Weights.at(i) = weight;
}

// Lines("c", 2) gives c0 and c1, each followed by the byte 0xB7 and CR LF. Entry i stands on line
// i + 1, which the expected line numbers of the overflow rows rely on.
[[nodiscard]] Text Lines(const QString& prefix, int count)
{
    Text bytes;
    for (int i = 0; i < count; ++i)
        bytes += prefix.toLatin1() + Text::number(i) + "\xB7\r\n";
    return bytes;
}

[[nodiscard]] Text TypeLines(int count)
{
    Text bytes = TypesHeader;
    for (int i = 0; i < count; ++i)
        bytes += "t" + Text::number(i) + "\xB7\t" + Text::number(i) + "\r\n";
    return bytes;
}

// The path begins with ":/", so the bytes come from the Qt resources linked into the program and
// not from disk.
[[nodiscard]] Text BuiltIn(const char* name)
{
    return ReadAll(QStringLiteral(":/lists/") + QLatin1StringView(name));
}

#ifdef Q_OS_UNIX

// Every entry of a folder with what it is and where a link leads, to see that nothing changed.
[[nodiscard]] QStringList Listing(const QString& folder)
{
    // QDir::System is needed for pipes, devices and broken links to be listed at all, and sorting
    // by name makes two listings comparable as they are.
    QStringList listing;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        // isDir() and isFile() follow a link, so a link to a device is listed as "link" and
        // "other". The arguments are filled in by one call, so a percent sign in a file name is
        // not taken for a placeholder.
        listing.append(QStringLiteral("%1 %2 %3 %4")
                           .arg(entry.fileName(), entry.isSymLink() ? "link" : "",
                                entry.isDir()    ? "dir"
                                : entry.isFile() ? "file"
                                                 : "other",
                                entry.symLinkTarget()));
    }
    return listing;
}

// Puts something that is not a plain file at path.
[[nodiscard]] bool Place(const QString& thing, const QString& path)
{
    // mkfifo and symlink take bytes in the encoding of the file system, not a QString. A thing
    // that is unknown or cannot be made gives false, which stops the test before it runs without
    // its obstacle.
    const QByteArray native = QFile::encodeName(path);
    // Making the inner folder makes path as well, and leaves it non-empty, so that a plain rmdir
    // or a rename over it fails.
    if (thing == QStringLiteral("folder"))
        return QDir().mkpath(path + QStringLiteral("/inside"));
    if (thing == QStringLiteral("pipe"))
        return ::mkfifo(native.constData(), 0600) == 0;
    if (thing == QStringLiteral("zero"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (thing == QStringLiteral("urandom"))
        return QFile::link(QStringLiteral("/dev/urandom"), path);
    // The target with ".gone" is not created, so the link exists while opening it finds nothing.
    if (thing == QStringLiteral("dangling"))
        return QFile::link(path + QStringLiteral(".gone"), path);
    // The link names itself, so following it leads back to it until the system gives up with "too
    // many levels".
    if (thing == QStringLiteral("loop"))
        return ::symlink(native.constData(), native.constData()) == 0;
    // The target treats a plain file as if it were a folder, so resolving it fails with "not a
    // directory". The helper file stays in the test folder and is part of the listing taken before
    // the load.
    if (thing == QStringLiteral("through")) {
        const QString file = path + QStringLiteral(".file");
        return WriteAll(file, "red\xB7\r\n") &&
               QFile::link(file + QStringLiteral("/Colors.pot"), path);
    }
    return false;
}

// Opens the write side of the given pipes after a few seconds, which ends a read that blocks
// on one of them, and tells whether it had to: such an open succeeds only while a reader has
// the pipe open, which a load that never blocks has long stopped doing by then.
class PipeUnblocker
{
public:
    // With no pipes no thread is started: stop() then has nothing to join and acted() stays false.
    // This lets a test create the object for rows without pipes too.
    explicit PipeUnblocker(QStringList pipes)
    {
        if (pipes.isEmpty())
            return;
        // The list is captured by value because the parameter is gone once the constructor
        // returns. The thread also keeps this, so the object must stay where it is, hence the
        // deleted copies below.
        m_thread = std::thread([this, pipes] {
            // Three seconds pass in steps of 10 ms, so stop() takes effect after about one step
            // and a load that does not block costs no waiting.
            for (int waited = 0; waited < 3000 && !m_stop; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Goes on until stopped, because a reader freed from the first pipe can get stuck on
            // the second one right after.
            while (!m_stop) {
                for (const QString& pipe : pipes) {
                    // Without a reader this fails at once and leaves the pipe alone.
                    const int fd = ::open(QFile::encodeName(pipe).constData(),
                                          O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    // The open itself wakes a reader waiting for a writer, and closing at once
                    // gives that reader an end of file instead of data.
                    if (fd >= 0) {
                        m_acted = true;
                        ::close(fd);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    PipeUnblocker(const PipeUnblocker&) = delete;
    PipeUnblocker& operator=(const PipeUnblocker&) = delete;
    // A std::thread destroyed while joinable ends the program. A failed QVERIFY returns from the
    // test early, so the destructor has to join as well.
    ~PipeUnblocker() { stop(); }

    // Can be called twice: after the first join the thread is no longer joinable. Ask acted()
    // after this, since until the join the thread can still change the answer.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    // Whether a reader was found stuck on one of the pipes.
    [[nodiscard]] bool acted() const { return m_acted; }

private:
    // Both flags are shared between the test and the thread while it runs, so they are atomic.
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_acted{false};
    std::thread m_thread;
};

#endif

} // namespace

// QTest runs the private slots and pairs a test with its table by name, so counting_data() feeds
// counting(). The class holds no members: a test makes its own folder and catalogue and does not
// depend on the ones before it.
class ListFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void counting_data();
    void counting();
    void findings_data();
    void findings();
    void fillsFromCurrentCount();
    void utf8Lists_data();
    void utf8Lists();
    void weightFields_data();
    void weightFields();
    void readErrorDropsTheFile_data();
    void readErrorDropsTheFile();
    void missingFilesUseBuiltInLists();
    void notPlainFiles_data();
    void notPlainFiles();
    void linkToListFile();
    void tooLargeFiles();
    void fileOfTheLimitIsRead();
    void saveRoundTrip();
    void saveWithoutTypes();
    void mendedBytesKeepLaterTypes();
    void failedSaveLeavesOldFile_data();
    void failedSaveLeavesOldFile();
    void changedOnDiskIsKept_data();
    void changedOnDiskIsKept();
    void changedOnDiskWithoutACopyIsLeft();
    void backupRule_data();
    void backupRule();
    void defaultLists_data();
    void defaultLists();
};

// Inputs that load without a finding. Tokens end at whitespace; inside a token the byte 0xB7
// stands for a space and at its end it is trimmed, so the bytes of "sea", 0xB7, "green", 0xB7 are
// read as "sea green".
void ListFolderTest::counting_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<Text>("bytes");
    // The entries read, each type as "name=weight".
    QTest::addColumn<QByteArrayList>("loaded");

    // The list is turned into an int because the cells of a row must have exactly the type of
    // their column.
    const auto colors = [](const char* name, const Text& bytes, const QByteArrayList& entries) {
        QTest::newRow(name) << int(ColorList) << bytes << entries;
    };
    colors("last token without line end", "red\xB7\r\nsea\xB7green\xB7", {"red", "sea green"});
    // A run of whitespace of whatever kind ends a token, so blank lines add no empty entries and
    // one line can hold several.
    colors("blank lines, tabs, several on a line",
           "\r\n\r\nred\xB7\tblue\xB7  green\xB7\r\n\r\n\t\r\n\r\n", {"red", "blue", "green"});
    colors("bare words without dots", "red blue\ngreen", {"red", "blue", "green"});
    colors("empty attribute file", Text(), {});
    colors("whitespace only", " \r\n\t\v\f\r\n", {});
    // A lone 0xB7 is a token whose text is empty after trimming. It counts as an entry, unlike a
    // blank line.
    colors("empty text is an entry", "\xB7\r\nred\xB7\r\n", {"", "red"});
    // Entries c0 to c99 fill the list exactly. The finding about too many comes with the
    // hundred-and-first, which findings_data covers.
    colors("exactly a hundred entries", Lines(QStringLiteral("c"), 100), [] {
        QByteArrayList all;
        for (int i = 0; i < 100; ++i)
            all.append("c" + Text::number(i));
        return all;
    }());
    // 0x1A ends the data. Here nothing follows it, so nothing is lost and nothing is reported.
    colors("0x1A as the very last byte", "red\xB7\r\n\x1A", {"red"});
    // The file is read 64 KiB at a time.
    colors("an entry longer than a read, carriage returns inside",
           Text("ab\r").repeated(40000) + "\r\nred\xB7", {Text("ab").repeated(40000), "red"});
    // The first line takes 6 bytes and the x's 65529, which puts 0x1A at offset 65535. Whether
    // data follows it can be told only from the next read, so the reader must not report a cut too
    // early.
    colors("0x1A as the last byte of the first read", "red\xB7\r\n" + Text(65529, 'x') + "\x1A",
           {"red", Text(65529, 'x')});

    // For the types an entry is compared as name and weight together, so a pair that slipped by
    // one token shows up.
    const auto types = [](const char* name, const Text& bytes, const QByteArrayList& entries) {
        QTest::newRow(name) << int(TypeList) << bytes << entries;
    };
    types("header only", TypesHeader, {});
    types("header without line end", "Name\xB7\tWeight\xB7", {});
    types("empty types file", Text(), {});
    // A file that stops after the header's first word still passes as a header with no types.
    // Another single word is reported, as a row of findings_data shows.
    types("one token", "Name\xB7", {});
    types("as written", TypesHeader + "Mending\xB7\t5\r\nOwl\267Eyes\xB7\t12\r\n",
          {"Mending=5", "Owl Eyes=12"});
    types("last line without line end", TypesHeader + "Mending\xB7\t5\r\nFading\xB7\t7",
          {"Mending=5", "Fading=7"});
    // The sign and the zeros belong to the number and leave no trace in the value: +0012 is 12,
    // -007 is -7 and 000 is 0.
    types("plus sign and leading zeros",
          TypesHeader + "A\xB7\t+0012\r\nB\xB7\t-007\r\nC\xB7\t000\r\n", {"A=12", "B=-7", "C=0"});
    // These are the ends of the qint32 range and still valid; 2147483648, one more, is a finding.
    types("negative and extreme weights",
          TypesHeader + "A\xB7\t-1\r\nB\xB7\t-2147483648\r\nC\xB7\t2147483647\r\n",
          {"A=-1", "B=-2147483648", "C=2147483647"});
    // The name is a lone 0xB7, so it is empty, yet it takes its weight like another name.
    types("empty name", TypesHeader + "\xB7\t4\r\n", {"=4"});
    // Names and weights simply alternate, wherever the lines break: A gets the 5 from the next
    // line, and B stands on the same line as that 5.
    types("blank lines and tabs between", TypesHeader + "\r\n\r\nA\xB7\r\n\t 5 B\t\t6\r\n\r\n",
          {"A=5", "B=6"});
    types("header words without dots", "Name Weight\nA 5", {"A=5"});
    // With the header this file has 101 lines, but the header does not count towards the hundred.
    types("exactly a hundred types", TypeLines(100), [] {
        QByteArrayList all;
        for (int i = 0; i < 100; ++i)
            all.append("t" + Text::number(i) + "=" + Text::number(i));
        return all;
    }());
}

// The other four files are missing from the folder. They fall back to built-in lists without a
// finding, so clean() speaks for the file under test.
void ListFolderTest::counting()
{
    QFETCH(int, list);
    QFETCH(Text, bytes);
    QFETCH(QByteArrayList, loaded);

    QTemporaryDir dir;
    const QString file = QString::fromLatin1(ListFileNames[list]);
    QVERIFY(WriteAll(dir.filePath(file), bytes));
    ListFolder folder(dir.path());
    Catalogue catalogue;
    const LoadReport report = folder.LoadCatalogue(catalogue);

    QVERIFY(report.clean());
    // Shows that the entries come from the file itself, even an empty one, and not from the
    // built-in list of that name.
    QVERIFY(!report.builtInUsed.contains(file));
    QCOMPARE(Loaded(catalogue, list), loaded);
    // The slot after the last entry must be untouched, so a token that was dropped leaves no text
    // behind. A full list has no such slot, and index 100 would lie outside the array.
    if (loaded.size() < ListCapacity)
        QCOMPARE(catalogue.Lists[list][loaded.size()], Text());
}

// Damaged files that give exactly one finding each. The column "count" is how many entries are
// still kept, and lines are counted from 1.
void ListFolderTest::findings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Text>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<LoadFinding>("finding");

    const QString colors = QStringLiteral("Colors.pot");
    const QString types = QStringLiteral("Types.pot");
    const QString cut =
        QStringLiteral("the data end at a byte 0x1A on this line; what follows it was left out");
    // Goes with findings of the types file that lose something, since that file is the one a save
    // replaces.
    const QString backup = QStringLiteral("; the first save keeps the whole file as Types.pot.bak");
    const QString badWeight = QStringLiteral("the weight of \"%1\" is \"%2\", not a whole number "
                                             "from -2147483648 to 2147483647; the types from "
                                             "this line on were left out") +
                              backup;
    const QString noWeight =
        QStringLiteral("the last type, \"%1\", has no weight and was left out") + backup;
    const QString noHeader = QStringLiteral("the file does not begin with the header \"Name\" "
                                            "\"Weight\"; %1 skipped as the header") +
                             backup;

    QTest::newRow("more than a hundred entries")
        << colors << Lines(QStringLiteral("c"), 105) << 100
        << LoadFinding{colors, 101,
                       QStringLiteral("the list holds at most 100 entries; the entries from this "
                                      "line on were left out")};
    QTest::newRow("early 0x1A in an attribute file")
        << colors << Text("red\xB7\r\nblue\xB7\r\n\x1Agreen\xB7\r\n") << 2
        << LoadFinding{colors, 3, cut};
    QTest::newRow("more than a hundred types")
        << types << TypeLines(103) << 100
        << LoadFinding{types, 102,
                       QStringLiteral("the list holds at most 100 potion types; the types from "
                                      "this line on were left out") +
                           backup};
    // A bad weight ends the list: C has a good weight but comes after it, so A alone is kept.
    QTest::newRow("a weight that is a word")
        << types << TypesHeader + "A\xB7\t5\r\nB\xB7\tmany\r\nC\xB7\t3\r\n"
        << 1 << LoadFinding{types, 3, badWeight.arg("B", "many")};
    // One more than the largest qint32. It is refused instead of wrapping round or being clamped.
    QTest::newRow("a weight out of range")
        << types << TypesHeader + "A\xB7\t5\r\nB\xB7\t2147483648\r\nC\xB7\t3\r\n"
        << 1 << LoadFinding{types, 3, badWeight.arg("B", "2147483648")};
    // "Owl Eyes" has no weight, so the next token, C, is taken for it. The message quotes C
    // without its trailing 0xB7, as the reader hands it out.
    QTest::newRow("a weight missing between names")
        << types << TypesHeader + "A\xB7\t5\r\nOwl\267Eyes\xB7\r\nC\xB7\t3\r\n"
        << 1 << LoadFinding{types, 3, badWeight.arg("Owl Eyes", u"C")};
    // Of the 5000 digits the message shows 60 and three dots, so a damaged file cannot blow up the
    // message.
    QTest::newRow("a huge weight is quoted in part")
        << types << TypesHeader + "A\xB7\t" + Text(5000, '7') << 0
        << LoadFinding{types, 2, badWeight.arg("A", QString(60, u'7') + QStringLiteral("..."))};
    // A sign needs at least one digit after it to be a weight.
    QTest::newRow("a lone sign as the last weight")
        << types << TypesHeader + "Mending\xB7\t5\r\nFading\xB7\t-" << 1
        << LoadFinding{types, 3, badWeight.arg("Fading", "-")};
    // Here nothing follows the name, so the message is about a missing weight and not about a
    // wrong one. The line is that of the name.
    QTest::newRow("last name without weight")
        << types << TypesHeader + "Mending\xB7\t5\r\nBeta\xB7\t\r\n"
        << 1 << LoadFinding{types, 3, noWeight.arg("Beta")};
    QTest::newRow("last name without weight or line end")
        << types << TypesHeader + "Mending\xB7\t5\r\nOwl\267Eyes\xB7" << 1
        << LoadFinding{types, 3, noWeight.arg("Owl Eyes")};
    // The first two tokens are used up as the header even when they are a type. Healing is lost
    // that way and Mending is kept, hence the count of 1 and the backup.
    QTest::newRow("no header line")
        << types << Text("Healing\xB7\t5\r\nMending\xB7\t3\r\n") << 1
        << LoadFinding{types, 1, noHeader.arg("\"Healing\" \"5\" were")};
    // The line is where the first word stands, after two blank ones. Header and types need not be
    // on separate lines: Mending follows on the same one.
    QTest::newRow("another header, after blank lines")
        << types << Text("\r\n\r\nx y Mending\xB7\t5\r\n") << 1
        << LoadFinding{types, 3, noHeader.arg("\"x\" \"y\" were")};
    // Both words are right but the order counts as well.
    QTest::newRow("the header's words swapped")
        << types << Text("Weight\xB7\tName\xB7\r\n") << 0
        << LoadFinding{types, 1, noHeader.arg("\"Weight\" \"Name\" were")};
    QTest::newRow("the header's second word wrong")
        << types << Text("Name\xB7\tWrong\xB7\r\nA\xB7\t5\r\n") << 1
        << LoadFinding{types, 1, noHeader.arg("\"Name\" \"Wrong\" were")};
    // With one token in the file the message names one word and says "was" instead of "were".
    QTest::newRow("one word that is no header")
        << types << Text("Healing\xB7") << 0
        << LoadFinding{types, 1, noHeader.arg("\"Healing\" was")};
    QTest::newRow("early 0x1A in the types")
        << types << TypesHeader + "A\xB7\t5\r\nB\xB7\t6\r\n\032C\xB7\t7\r\n"
        << 2 << LoadFinding{types, 4, cut + backup};
    // B is already read when the data ends, but its weight lies behind the cut. The cut is
    // reported alone, without a second finding about the missing weight.
    QTest::newRow("0x1A between name and weight")
        << types << TypesHeader + "A\xB7\t5\r\nB\xB7\t\0326\r\n"
        << 1 << LoadFinding{types, 3, cut + backup};
    // The file is read 64 KiB at a time: byte 65535 is the last of the first read.
    QTest::newRow("0x1A ending the first read, more after it")
        << colors << "red\xB7\r\n" + Text(65529, 'x') + "\032green\xB7\r\n"
        << 2 << LoadFinding{colors, 2, cut};
    // The first hundred lines take 100490 bytes, so the list fills up during the second read. Both
    // the count and the line number have to carry over from the first.
    QTest::newRow("more than a hundred long entries")
        << colors << Lines(QString(1000, u'c'), 105) << 100
        << LoadFinding{colors, 101,
                       QStringLiteral("the list holds at most 100 entries; the entries from this "
                                      "line on were left out")};
}

void ListFolderTest::findings()
{
    QFETCH(QString, file);
    QFETCH(Text, bytes);
    QFETCH(int, count);
    QFETCH(LoadFinding, finding);

    QTemporaryDir dir;
    QVERIFY(WriteAll(dir.filePath(file), bytes));
    ListFolder folder(dir.path());
    Catalogue catalogue;
    const LoadReport report = folder.LoadCatalogue(catalogue);

    // The table uses two files, so whatever is not the types file is the colors file.
    const int list = file == QStringLiteral("Types.pot") ? TypeList : ColorList;
    QCOMPARE(catalogue.Counts[list], count);
    // Exactly one: neither a follow-up finding for the same damage nor one for the four missing
    // files.
    QCOMPARE(report.findings.size(), 1);
    QCOMPARE(report.findings[0].file, finding.file);
    QCOMPARE(report.findings[0].line, finding.line);
    QCOMPARE(report.findings[0].problem, finding.problem);
}

// None of these bytes may lead to a finding or an empty list, whichever encoding is chosen. In the
// row across two reads, 5 bytes and 65530 x's put 0xC3 at offset 65535 and its second byte at the
// start of the next read.
void ListFolderTest::utf8Lists_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<Text>("bytes");
    QTest::addColumn<QString>("finding"); // "line: problem", or empty for none

    const int c = ColorList;

    // A list in UTF-8 is read as UTF-8, the potion types too.
    QTest::newRow("UTF-8 with accents") << c << Text("deep red\ncaf\xC3\xA9 au lait\n")
                                        << QString();
    QTest::newRow("pure ASCII") << c << Text("deep red\ncafe au lait\n") << QString();
    // 0xE9 opens a sequence of three bytes in UTF-8, but after 0xB7 comes a carriage return, so
    // these bytes cannot be UTF-8.
    QTest::newRow("Windows-1252 with accents")
        << c << Text("deep\xB7red\xB7\r\ncaf\xE9\xB7\r\nna\xEFve\xB7\r\n") << QString();
    // The first word is valid UTF-8, but in the second 0xEF is followed by a plain letter, which
    // UTF-8 does not allow.
    QTest::newRow("UTF-8 and Windows-1252 in one file")
        << c << Text("caf\xC3\xA9\r\nna\xEFve\r\n") << QString();
    // Windows-1252 text can be UTF-8 too; no reader can tell, and UTF-8 is far the likelier.
    QTest::newRow("Windows-1252 that is also UTF-8")
        << c << Text("plain\r\n\xC3\xA9tude\r\n") << QString();
    // In UTF-8 the middle dot is two bytes, 0xC2 and 0xB7, and the second is the very byte that is
    // the dot in Windows-1252.
    QTest::newRow("a middle dot in UTF-8") << c << Text("sea\xC2\xB7green\n") << QString();
    QTest::newRow("a byte-order mark") << c << Text("\xEF\xBB\xBFred\r\nblue\r\n") << QString();
    // 0xC3 announces a second byte, but the file is over.
    QTest::newRow("a sequence cut off at the end") << c << Text("red\r\ncaf\xC3") << QString();
    // These two bytes would spell a slash, which fits in one byte; UTF-8 forbids the longer form.
    QTest::newRow("an overlong form") << c << Text("red\xC0\xAF\r\n") << QString();
    // The three bytes would encode U+D800, half of a UTF-16 pair, which is not valid in UTF-8.
    QTest::newRow("a surrogate") << c << Text("red\xED\xA0\x80\r\n") << QString();
    // The file is read 64 KiB at a time; the sequence begins in the first read.
    QTest::newRow("a sequence across two reads")
        << c << "red\r\n" + Text(65530, 'x') + "\xC3\xA9\r\n" << QString();
    QTest::newRow("potion types in UTF-8")
        << int(TypeList) << Text("Name Weight\n\xC3\x89lixir 5\n")
        << QString();
}

void ListFolderTest::utf8Lists()
{
    QFETCH(int, list);
    QFETCH(Text, bytes);
    QFETCH(QString, finding);

    QTemporaryDir dir;
    const QString file = QString::fromLatin1(ListFileNames[list]);
    QVERIFY(WriteAll(dir.filePath(file), bytes));
    ListFolder folder(dir.path());
    Catalogue catalogue;
    const LoadReport report = folder.LoadCatalogue(catalogue);

    // The findings are gathered as text first, so that a failure prints the unexpected message and
    // not just a wrong number.
    QStringList found;
    for (const LoadFinding& each : report.findings) {
        QCOMPARE(each.file, file);
        found.append(QStringLiteral("%1: %2").arg(each.line).arg(each.problem));
    }
    QCOMPARE(found, finding.isEmpty() ? QStringList() : QStringList{finding});
    QVERIFY(catalogue.Counts[list] > 0);
}

// Weights that touch other text or are missing. A weight is read up to its last digit and what is
// left becomes the next name, so one slip can shift the pairs that follow; the rows list the
// findings in order.
void ListFolderTest::weightFields_data()
{
    QTest::addColumn<Text>("bytes");
    QTest::addColumn<QByteArrayList>("loaded");
    // Each finding as "line: problem".
    QTest::addColumn<QStringList>("findings");

    const QString backup = QStringLiteral("; the first save keeps the whole file as Types.pot.bak");
    // Carries no note about a backup, unlike the two below: the text after the digits goes on as a
    // name, so at this point nothing of the file is lost.
    const auto readAs = [](int line, const QString& name, int weight, const QString& field,
                           const QString& rest) {
        return QStringLiteral("%1: the weight of \"%2\" is read as %3 from \"%4\"; \"%5\" is "
                              "taken as the next name")
            .arg(line)
            .arg(name)
            .arg(weight)
            .arg(field, rest);
    };
    const auto badWeight = [&](int line, const QString& name, const QString& field) {
        return QStringLiteral("%1: the weight of \"%2\" is \"%3\", not a whole number from "
                              "-2147483648 to 2147483647; the types from this line on were left "
                              "out")
                   .arg(line)
                   .arg(name, field) +
               backup;
    };
    const auto noWeight = [&](int line, const QString& name) {
        return QStringLiteral("%1: the last type, \"%2\", has no weight and was left out")
                   .arg(line)
                   .arg(name) +
               backup;
    };
    // The third argument is the spelling the message suggests, with the middle dot in place of
    // each plain space.
    const auto spacedName = [&](int line, const QString& name, const QString& dotted) {
        return QStringLiteral("%1: the name \"%2\" holds plain spaces, which end a name: spaces "
                              "in names are written \"\u00B7\" (\"%3\"); the types from this "
                              "line on were left out")
                   .arg(line)
                   .arg(name, dotted) +
               backup;
    };
    // A name typed with plain spaces, as in any editor: the finding says how to write it.
    QTest::newRow("a name with a plain space")
        << TypesHeader + "Mending\xB7\t5\r\nBig Sleep 10\r\n" << QByteArrayList{"Mending=5"}
        << QStringList{spacedName(3, "Big Sleep", "Big\u00B7Sleep")};
    // The words before the number on the line make up the name. The tabs around the number do not
    // matter, and the list ends here, so C is left out.
    QTest::newRow("a name of three words, tabs around the weight")
        << TypesHeader + "Big Deep Sleep\t10\t\r\nC\xB7\t1\r\n" << QByteArrayList{}
        << QStringList{spacedName(2, "Big Deep Sleep", "Big\u00B7Deep\u00B7Sleep")};
    // Without a number at the end of the line there is no sign of a spaced name, so this is an
    // ordinary bad weight: "Sleep" in the place of a number.
    QTest::newRow("two words and no weight on the line")
        << TypesHeader + "Big Sleep\r\nC\xB7\t1\r\n" << QByteArrayList{}
        << QStringList{badWeight(2, "Big", "Sleep")};
    // The integer field ends before the first byte that is not a digit; the rest of the token
    // is the next name. A text looked at ahead is quoted as it is read, as every other is: a
    // middle dot as the space it stands for, trimmed.
    QTest::newRow("letters after the digits")
        << TypesHeader + "A\xB7\t5B\xB7\t3" << QByteArrayList{"A=5", "B=3"}
        << QStringList{readAs(2, "A", 5, "5B", "B")};
    // The digits end at the x, so the weight is 0. The rest, "x10", becomes a name and takes the 7
    // as its weight.
    QTest::newRow("a hexadecimal prefix")
        << TypesHeader + "A\xB7\t0x10\t7" << QByteArrayList{"A=0", "x10=7"}
        << QStringList{readAs(2, "A", 0, "0x10", "x10")};
    // The sign and zeros belong to the number, so A weighs 7 and "Mending" begins at its first
    // letter.
    QTest::newRow("a sign, leading zeros and a name after them")
        << TypesHeader + "A\xB7\t+007Mending\xB7\t4" << QByteArrayList{"A=7", "Mending=4"}
        << QStringList{readAs(2, "A", 7, "+007Mending", "Mending")};
    // The 0xB7 after the 5 is a token of its own with an empty text. It becomes a name with no
    // weight, which is why one stray byte gives two findings.
    QTest::newRow("a middle dot after the weight")
        << TypesHeader + "A\xB7\t5\xB7" << QByteArrayList{"A=5"}
        << QStringList{readAs(2, "A", 5, "5", QString()), noWeight(2, QString())};
    // The names stay in step here: the 5 goes to B, and C finds its own 6 after the space.
    QTest::newRow("a weight that runs into the next name")
        << TypesHeader + "A\xB7\t7\r\nB\xB7\t5C\xB7 6" << QByteArrayList{"A=7", "B=5", "C=6"}
        << QStringList{readAs(3, "B", 5, "5C", "C")};
    // Where the pairs shift, the first name that is taken for a weight ends the list.
    QTest::newRow("an exponent") << TypesHeader + "A\xB7\t1e5\r\nB\xB7\t3\r\n"
                                 << QByteArrayList{"A=1"}
                                 << QStringList{readAs(2, "A", 1, "1e5", "e5"),
                                                badWeight(2, "e5", "B")};
    // As with the exponent, the rest ".5" becomes a name and then takes "B" for its weight, so the
    // list ends after A.
    QTest::newRow("a decimal point")
        << TypesHeader + "A\xB7\t5.5\r\nB\xB7\t3\r\n"
        << QByteArrayList{"A=5"}
        << QStringList{readAs(2, "A", 5, "5.5", ".5"), badWeight(2, ".5", "B")};
    // The header takes 15 bytes, the first type 6 and the long name 65512. With 0xB7 and the tab,
    // the digit 1 lands at offset 65535 and "e5" begins the second read, so the weight must not be
    // taken as finished when the buffer is.
    QTest::newRow("a weight split by the end of the first read")
        << TypesHeader + "A\xB7\t5\r\n" + Text(65512, 'n') + "\xB7\t1e5\r\n"
        << QByteArrayList{"A=5", Text(65512, 'n') + "=1"}
        << QStringList{readAs(3, QString(60, u'n') + QStringLiteral("..."), 1, "1e5", "e5"),
                       noWeight(3, "e5")};
}

void ListFolderTest::weightFields()
{
    QFETCH(Text, bytes);
    QFETCH(QByteArrayList, loaded);
    QFETCH(QStringList, findings);

    QTemporaryDir dir;
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("Types.pot")), bytes));
    ListFolder folder(dir.path());
    Catalogue catalogue;
    const LoadReport report = folder.LoadCatalogue(catalogue);

    QCOMPARE(Loaded(catalogue, TypeList), loaded);
    QStringList found;
    for (const LoadFinding& finding : report.findings) {
        QCOMPARE(finding.file, QStringLiteral("Types.pot"));
        found.append(QStringLiteral("%1: %2").arg(finding.line).arg(finding.problem));
    }
    QCOMPARE(found, findings);
}

void ListFolderTest::readErrorDropsTheFile_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<Text>("bytes");

    // Without the failure the first gives two entries, the second a finding about its header.
    QTest::newRow("attribute file") << int(ColorList) << Text("red\xB7\r\nblue\xB7\r\ngreen\xB7");
    QTest::newRow("types without header")
        << int(TypeList) << Text("Healing\xB7\t5\r\nMending\xB7\t3\r\nFading\xB7\t2\r\n");
}

// Calls the readers without ListFolder, since a real file cannot be made to fail halfway on
// demand. What was read before the failure must not stay in the catalogue.
void ListFolderTest::readErrorDropsTheFile()
{
    QFETCH(int, list);
    QFETCH(Text, bytes);

    const QString reason = QStringLiteral("cannot be read (Input/output error); its list stays "
                                          "empty");
    // Enough arrives for whole entries to be stored first: of the 19 bytes of colors 15 are
    // delivered, which is red, blue and the start of green.
    const qsizetype failAfter = bytes.size() - 4;
    TextInStream stream(
        [&, at = qsizetype(0)](char* data, qint64 maxBytes, QString& error) mutable {
            if (at >= failAfter) {
                error = reason;
                return qint64(-1);
            }
            // Stops exactly at the failure point, so the next call reports the error instead of an
            // end of data.
            const qsizetype got = qMin(qsizetype(maxBytes), failAfter - at);
            std::memcpy(data, bytes.constData() + at, size_t(got));
            at += got;
            return qint64(got);
        });
    Catalogue catalogue;
    // One entry is there beforehand, so the checks can tell a list put back to its old state from
    // one that was emptied.
    AddType(catalogue, "Kept", 4);
    catalogue.Lists[ColorList][0] = "kept";
    catalogue.Counts[ColorList] = 1;
    LoadReport report;
    const QString file = QString::fromLatin1(ListFileNames[list]);
    // The types reader tells of the failure in its result as well as in the report.
    if (list == TypeList)
        QVERIFY(!ReadTypesList(catalogue, stream, file, report));
    else
        ReadAttributeList(catalogue, list, stream, file, report);

    QCOMPARE(report.findings.size(), 1);
    QCOMPARE(report.findings[0].file, file);
    QCOMPARE(report.findings[0].line, 0);
    QCOMPARE(report.findings[0].problem, reason);
    QCOMPARE(Entries(catalogue, ColorList), QByteArrayList{"kept"});
    QCOMPARE(Types(catalogue), (PotionTypes{{"Kept", 4}}));
    // Slots behind the count must be blank again too. Slot 0 holds the old entry, and what was
    // read before the failure would have gone to slot 1 onwards.
    for (int i = 1; i < 4; ++i) {
        QCOMPARE(catalogue.Lists[list][i], Text());
        QCOMPARE(catalogue.Weights[i], 0);
    }
}

void ListFolderTest::fillsFromCurrentCount()
{
    QTemporaryDir dir;
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("Odors.pot")),
                     "sweet\xB7\r\nsour\xB7\r\nburnt\xB7\r\n"));
    Catalogue catalogue;
    catalogue.Counts[OdorList] = 98;
    ListFolder folder(dir.path());
    const LoadReport report = folder.LoadCatalogue(catalogue);

    QCOMPARE(catalogue.Counts[OdorList], ListCapacity);
    QCOMPARE(catalogue.Lists[OdorList][98], Text("sweet"));
    QCOMPARE(catalogue.Lists[OdorList][99], Text("sour"));
    QCOMPARE(report.findings.size(), 1);
    QCOMPARE(report.findings[0].file, QStringLiteral("Odors.pot"));
    QCOMPARE(report.findings[0].line, 3);
}

void ListFolderTest::missingFilesUseBuiltInLists()
{
    QTemporaryDir dir;
    ListFolder folder(dir.path());
    Catalogue catalogue;
    const LoadReport report = folder.LoadCatalogue(catalogue);

    // Falling back to a built-in list is not a finding; it is told apart in builtInUsed, in the
    // order of the lists.
    QVERIFY(report.clean());
    QCOMPARE(report.builtInUsed, QStringList({"Colors.pot", "Odors.pot", "Appearances.pot",
                                              "Translucencies.pot", "Types.pot"}));
    for (int k = 0; k < ListCount; ++k)
        QVERIFY(catalogue.Counts[k] > 0);

    // The first save of a new folder writes the built-in types out, and keeps no backup.
    QVERIFY(folder.SaveTypes(catalogue).has_value());
    // The types survive loading and saving byte for byte, so a user's new file starts out
    // identical to the built-in one.
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("Types.pot"))), BuiltIn("Types.pot"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Types.pot.bak"))));
    // SaveTypes writes the types alone: the attribute files do not appear in the folder.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Colors.pot"))));
}

// The column "problem" is what loading reports for both files, and "refusal" is the reason the
// later save gives.
void ListFolderTest::notPlainFiles_data()
{
    QTest::addColumn<QString>("thing");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("refusal");

    // These things exist and can be looked at, but reading them is no use: a pipe can block and
    // the two devices have no end. The kind goes into both messages.
    const auto add = [](const char* name, const char* thing, const QString& kind) {
        QTest::newRow(name)
            << QString::fromLatin1(thing)
            << QStringLiteral("is not a regular file (%1); its list stays empty").arg(kind)
            << QStringLiteral("Types.pot is not a regular file (%1), so it was "
                              "not written")
                   .arg(kind);
    };
    add("a folder", "folder", QStringLiteral("a folder"));
    add("a named pipe", "pipe", QStringLiteral("a named pipe"));
    add("a link to /dev/zero", "zero", QStringLiteral("a character device"));
    add("a link to /dev/urandom", "urandom", QStringLiteral("a character device"));

    // Here even looking at the target fails, so the messages quote the system's reason instead of
    // a kind.
    const auto unreadable = [](const char* name, const char* thing, const QString& reason) {
        QTest::newRow(name)
            << QString::fromLatin1(thing)
            << QStringLiteral("cannot be read (%1); its list stays empty").arg(reason)
            << QStringLiteral("Types.pot cannot be read (%1), so it was not written").arg(reason);
    };
    unreadable("a link to nothing", "dangling",
               QStringLiteral("a symbolic link to nothing: No such file or directory"));
    unreadable("a link to itself", "loop", QStringLiteral("Too many levels of symbolic links"));
    unreadable("a link through a file", "through", QStringLiteral("Not a directory"));
}

// Whatever stands in place of a list file, loading ends at once, tells what it found and
// leaves the list empty; a "Types.pot" of that kind is never written to or replaced.
void ListFolderTest::notPlainFiles()
{
#ifndef Q_OS_UNIX
    QSKIP("pipes, devices and symbolic links are made with POSIX calls");
#else
    QFETCH(QString, thing);
    QFETCH(QString, problem);
    QFETCH(QString, refusal);

    QTemporaryDir dir;
    // A good file whose turn comes between the two bad ones shows that loading goes on after a bad
    // one.
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("Odors.pot")), "sweet\xB7\r\n"));
    const QStringList places = {dir.filePath(QStringLiteral("Colors.pot")),
                                dir.filePath(QStringLiteral("Types.pot"))};
    for (const QString& place : places)
        QVERIFY2(Place(thing, place), qPrintable(place));
    // Taken after the obstacles are made, since some of them bring helper files of their own.
    const QStringList before = Listing(dir.path());

    // A reader that blocks on a pipe is set free after a while, so that the test fails
    // instead of hanging.
    PipeUnblocker unblocker(thing == QStringLiteral("pipe") ? places : QStringList());
    ListFolder folder(dir.path());
    Catalogue catalogue;
    const LoadReport report = folder.LoadCatalogue(catalogue);
    unblocker.stop();
    QVERIFY2(!unblocker.acted(), "loading waited on a pipe until a writer came");

    QCOMPARE(report.findings.size(), 2);
    QCOMPARE(report.findings[0].file, QStringLiteral("Colors.pot"));
    QCOMPARE(report.findings[1].file, QStringLiteral("Types.pot"));
    for (const LoadFinding& finding : report.findings) {
        QCOMPARE(finding.line, 0);
        QCOMPARE(finding.problem, problem);
    }
    // Something that is in the way is not the same as a missing file: Colors.pot and Types.pot get
    // no built-in list, only the two absent files do.
    QCOMPARE(report.builtInUsed, QStringList({"Appearances.pot", "Translucencies.pot"}));
    QCOMPARE(catalogue.Counts[ColorList], 0);
    QCOMPARE(catalogue.Counts[TypeList], 0);
    QCOMPARE(Entries(catalogue, OdorList), QByteArrayList{"sweet"});

    // Checks the other half of the rule: the save fails with a reason, and the listing afterwards
    // shows neither a backup nor a temporary file.
    const SaveResult saved = folder.SaveTypes(catalogue);
    QVERIFY(!saved);
    QCOMPARE(saved.error().reason, refusal);
    QCOMPARE(Listing(dir.path()), before);
#endif
}

void ListFolderTest::linkToListFile()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic links are made with POSIX calls");
#else
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("real")));
    const QString realTypes = dir.filePath(QStringLiteral("real/Types.pot"));
    QVERIFY(WriteAll(realTypes, TypesHeader + "Mending\xB7\t5\r\n"));
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("real/Colors.pot")), "red\xB7\r\n"));
    // The target is relative, so the system resolves it from the folder the link is in and not
    // from the working directory.
    QVERIFY(
        QFile::link(QStringLiteral("real/Types.pot"), dir.filePath(QStringLiteral("Types.pot"))));
    QVERIFY(
        QFile::link(QStringLiteral("real/Colors.pot"), dir.filePath(QStringLiteral("Colors.pot"))));

    ListFolder folder(dir.path());
    Catalogue catalogue;
    QVERIFY(folder.LoadCatalogue(catalogue).clean());
    QCOMPARE(Entries(catalogue, ColorList), QByteArrayList{"red"});
    QCOMPARE(Types(catalogue), (PotionTypes{{"Mending", 5}}));

    // The save goes to the file the link names, and the link stays.
    AddType(catalogue, "Owl Eyes", 12);
    QVERIFY(folder.SaveTypes(catalogue).has_value());
    // Putting a new file at the link's own path would leave a plain file here and the real one
    // unchanged, so both are checked.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Types.pot"))).isSymLink());
    QCOMPARE(ReadAll(realTypes), TypesHeader + "Mending\xB7\t5\r\nOwl\267Eyes\xB7\t12\r\n");
#endif
}

// Sizes above the limit are turned down before reading, and what was not read must survive the
// first save.
void ListFolderTest::tooLargeFiles()
{
    QTemporaryDir dir;
    const QString colors = dir.filePath(QStringLiteral("Colors.pot"));
    const QString types = dir.filePath(QStringLiteral("Types.pot"));
    // One byte above 64 MiB, the smallest size that is refused; fileOfTheLimitIsRead covers the
    // limit itself.
    constexpr qint64 Size = 64 * 1024 * 1024 + 1;
    for (const QString& path : {colors, types}) {
        QVERIFY(WriteAll(path, "red\xB7\r\n"));
        // Sparse, so that making it costs nothing.
        QVERIFY(QFile::resize(path, Size));
    }

    ListFolder folder(dir.path());
    Catalogue catalogue;
    const LoadReport report = folder.LoadCatalogue(catalogue);
    const QString problem = QStringLiteral("is larger than 64 MiB, far more than a list of at "
                                           "most 100 entries needs, and was not read; its list "
                                           "stays empty");
    QCOMPARE(report.findings.size(), 2);
    QCOMPARE(report.findings[0].file, QStringLiteral("Colors.pot"));
    QCOMPARE(report.findings[0].problem, problem);
    QCOMPARE(report.findings[1].file, QStringLiteral("Types.pot"));
    QCOMPARE(report.findings[1].problem, problem);
    QCOMPARE(catalogue.Counts[ColorList], 0);
    QCOMPARE(catalogue.Counts[TypeList], 0);

    // Nothing of it was read, so the first save keeps all of it.
    QVERIFY(folder.SaveTypes(catalogue).has_value());
    // The type list stayed empty, so the save writes just the header.
    QCOMPARE(ReadAll(types), TypesHeader);
    const QString bak = types + QStringLiteral(".bak");
    // The size and the first five bytes are enough to know the copy, without reading 64 MiB back.
    QCOMPARE(QFileInfo(bak).size(), Size);
    QFile copy(bak);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.read(5), Text("red\xB7\r"));
}

void ListFolderTest::fileOfTheLimitIsRead()
{
    QTemporaryDir dir;
    constexpr qsizetype Size = 64 * 1024 * 1024;
    Text bytes = "red\xB7\r\n";
    // The text before the spaces takes 6 bytes and "blue" with its 0xB7 takes 5. This puts the
    // second entry at the very end, so it is found only if the file is read to its last byte.
    bytes += Text(Size - bytes.size() - 5, ' ') + "blue\xB7";
    QCOMPARE(bytes.size(), Size);
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("Colors.pot")), bytes));

    ListFolder folder(dir.path());
    Catalogue catalogue;
    QVERIFY(folder.LoadCatalogue(catalogue).clean());
    QCOMPARE(Entries(catalogue, ColorList), (QByteArrayList{"red", "blue"}));
}

// Names with characters that need care in the file: spaces, a line break, accents, a zero byte,
// and an empty name. The expected bytes are written out by hand, so an error made alike in writing
// and reading cannot hide.
void ListFolderTest::saveRoundTrip()
{
    Catalogue catalogue;
    AddType(catalogue, "Mending", 120);
    AddType(catalogue, "Sky Walking", 0);
    AddType(catalogue, "two\nlines", -5);
    AddType(catalogue, "", 7);
    AddType(catalogue, "café €ÿ", std::numeric_limits<qint32>::min());
    // The length is given because a plain literal would end at the zero byte: "in", the zero and
    // "side" are 7 bytes.
    AddType(catalogue, Text("in\0side", 7), std::numeric_limits<qint32>::max());

    QTemporaryDir dir;
    ListFolder folder(dir.path());
    const SaveResult saved = folder.SaveTypes(catalogue);
    QVERIFY2(saved, qPrintable(saved.error().reason));
    QVERIFY(saved.error().reason.isEmpty());
    const Text bytes = ReadAll(dir.filePath(QStringLiteral("Types.pot")));
    // Spaces become 0xB7 and the line break becomes "|". The accented letters and the euro sign
    // are single Windows-1252 bytes: 0xE9, 0x80 and 0xFF.
    QCOMPARE(bytes, TypesHeader +
                        "Mending\xB7\t120\r\nSky\xB7Walking\xB7\t0\r\n"
                        "two|lines\267\t-5\r\n\xB7\t7\r\n"
                        "caf\xE9\xB7\x80\xFF\xB7\t-2147483648\r\n" +
                        Text("in\0side\xB7\t2147483647\r\n", 21));
    // TypesFileBytes gives the contents without touching the disk and must agree with what the
    // save wrote.
    QCOMPARE(TypesFileBytes(catalogue), bytes);

    Catalogue loaded;
    ListFolder again(dir.path());
    QVERIFY(again.LoadCatalogue(loaded).clean());
    // Reading undoes the spelling of the file, so "|" is a line break again and the names equal
    // the ones first put in.
    QCOMPARE(Types(loaded), Types(catalogue));
    QVERIFY(again.SaveTypes(loaded).has_value());
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("Types.pot"))), bytes);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Types.pot.bak"))));

    // Signs and leading zeros are read as values and written plainly.
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("Types.pot")),
                     TypesHeader + "A\xB7\t+0012\r\nB\xB7\t-007"));
    Catalogue signs;
    ListFolder third(dir.path());
    QVERIFY(third.LoadCatalogue(signs).clean());
    QVERIFY(third.SaveTypes(signs).has_value());
    // The value is kept but not its spelling, and the last line gains the line end it lacked.
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("Types.pot"))),
             TypesHeader + "A\xB7\t12\r\nB\xB7\t-7\r\n");
}

void ListFolderTest::saveWithoutTypes()
{
    QTemporaryDir dir;
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("Types.pot")), TypeLines(3)));
    ListFolder folder(dir.path());
    // Saves without a load before it. An empty catalogue is a valid one: the three old types go
    // and the header stays.
    QVERIFY(folder.SaveTypes(Catalogue{}).has_value());
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("Types.pot"))), TypesHeader);
    // Name and Weight are 10 bytes; two 0xB7, a tab and CR LF make 15. Other tests count on this
    // size to place bytes at the edge of a read.
    QCOMPARE(TypesHeader.size(), 15);
}

void ListFolderTest::mendedBytesKeepLaterTypes()
{
    // Written unchanged, any of these bytes would split the name or end the file on the next
    // load, and every later type would be misread or lost.
    Catalogue catalogue;
    // The whitespace bytes and 0x1A come back as a space, while the carriage return vanishes. The
    // weights 1 to 6 show that no pair has shifted.
    AddType(catalogue, "tab\there", 1);
    AddType(catalogue, "vertical\vtab", 2);
    AddType(catalogue, "form\ffeed", 3);
    AddType(catalogue, "sub\032stitute", 4);
    AddType(catalogue, "carriage\rreturn", 5);
    AddType(catalogue, "last", 6);

    QTemporaryDir dir;
    ListFolder folder(dir.path());
    QVERIFY(folder.SaveTypes(catalogue).has_value());
    Catalogue loaded;
    ListFolder again(dir.path());
    QVERIFY(again.LoadCatalogue(loaded).clean());
    QCOMPARE(Types(loaded), (PotionTypes{{"tab here", 1},
                                         {"vertical tab", 2},
                                         {"form feed", 3},
                                         {"sub stitute", 4},
                                         {"carriagereturn", 5},
                                         {"last", 6}}));
}

void ListFolderTest::failedSaveLeavesOldFile_data()
{
    QTest::addColumn<bool>("folderInPlace");
    QTest::newRow("a folder in the file's place") << true;
    QTest::newRow("a missing folder") << false;
}

void ListFolderTest::failedSaveLeavesOldFile()
{
    QFETCH(bool, folderInPlace);

    QTemporaryDir dir;
    // A folder below the temporary one, so that the second row can leave it out altogether.
    const QString listDir = dir.filePath(QStringLiteral("lists"));
    if (folderInPlace) {
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("lists")));
        QVERIFY(WriteAll(listDir + QStringLiteral("/Types.pot"), TypeLines(2)));
    }
    ListFolder folder(listDir);
    Catalogue catalogue;
    // Loads without a finding in both rows: a missing folder is like one with no files and gives
    // the built-in lists.
    QVERIFY(folder.LoadCatalogue(catalogue).clean());
    AddType(catalogue, "New", 9);

    // The swap happens after the load, so it is the save that first meets the folder. The file
    // inside keeps the folder from being simply removed or replaced.
    if (folderInPlace) {
        QVERIFY(QFile::remove(listDir + QStringLiteral("/Types.pot")));
        QVERIFY(QDir(listDir).mkpath(QStringLiteral("Types.pot")));
        QVERIFY(WriteAll(listDir + QStringLiteral("/Types.pot/keep"), "old"));
    }

    const SaveResult saved = folder.SaveTypes(catalogue);
    QVERIFY(!saved);
    QVERIFY(!saved.error().reason.isEmpty());
    if (folderInPlace) {
        QCOMPARE(ReadAll(listDir + QStringLiteral("/Types.pot/keep")), Text("old"));
        // No half-written file is left beside it either.
        QCOMPARE(QDir(listDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Types.pot")});
    } else {
        // A save does not create the folder of the lists when it is missing.
        QVERIFY(!QFileInfo::exists(listDir));
    }
}

// The column "kept" tells whether the save should put a copy aside. It should when the file holds
// something that neither the load has seen nor the save is about to write.
void ListFolderTest::changedOnDiskIsKept_data()
{
    QTest::addColumn<bool>("existsAtLoad");
    // What another program leaves in the file's place before the save: null for nothing.
    QTest::addColumn<std::optional<Text>>("meanwhile");
    QTest::addColumn<bool>("kept");

    const std::optional<Text> removed;
    QTest::newRow("edited by hand") << true << std::optional(TypeLines(3)) << true;
    QTest::newRow("made by another window") << false << std::optional(TypeLines(3)) << true;
    // t1 turns into u1, so the size stays the same and just the contents give the change away.
    QTest::newRow("same size, other content")
        << true << std::optional(TypeLines(2).replace("t1", "u1")) << true;
    // The file is written anew but holds what was loaded, so the comparison goes by contents and
    // not by time.
    QTest::newRow("written again with the same bytes")
        << true << std::optional(TypeLines(2)) << false;
    QTest::newRow("removed") << true << removed << false;
    // The types at load and the one the test adds, which is exactly what the save produces, so
    // replacing it loses nothing.
    QTest::newRow("already what the save writes")
        << true << std::optional(TypeLines(2) + "Mine\xB7\t7\r\n") << false;
}

// The close writes the window's types whatever is on disk, but a version it did not read or
// write itself is kept first.
void ListFolderTest::changedOnDiskIsKept()
{
    QFETCH(bool, existsAtLoad);
    QFETCH(std::optional<Text>, meanwhile);
    QFETCH(bool, kept);

    // The copies are looked up through this object, so it has to be installed before the save that
    // makes them.
    StateHome state;
    QVERIFY(state.install());
    QTemporaryDir dir;
    const QString types = dir.filePath(QStringLiteral("Types.pot"));
    if (existsAtLoad)
        QVERIFY(WriteAll(types, TypeLines(2)));
    ListFolder folder(dir.path());
    Catalogue catalogue;
    QVERIFY(folder.LoadCatalogue(catalogue).clean());
    AddType(catalogue, "Mine", 7);
    // The expected contents come from the catalogue alone, before the file is changed, since the
    // other version must not be merged in.
    const Text mine = TypesFile(Names(catalogue), Weights(catalogue));

    if (meanwhile)
        QVERIFY(WriteAll(types, *meanwhile));
    else
        QVERIFY(QFile::remove(types));
    const SaveResult saved = folder.SaveTypes(catalogue);
    QVERIFY2(saved, qPrintable(saved.error().reason));
    QCOMPARE(ReadAll(types), mine);
    if (kept) {
        // There is one file in the recovery folder, it is the one the save named, and it holds the
        // other program's bytes.
        QCOMPARE(state.recoveryFiles(), QStringList{saved->changedCopy});
        QCOMPARE(ReadAll(saved->changedCopy), *meanwhile);
    } else {
        QCOMPARE(saved->changedCopy, QString());
        QVERIFY(state.recoveryFiles().isEmpty());
    }

    // What this save wrote is the version the next one expects.
    AddType(catalogue, "Mine too", 8);
    const SaveResult again = folder.SaveTypes(catalogue);
    QVERIFY(again);
    QCOMPARE(again->changedCopy, QString());
    // The second save adds no copy, so the number stays where the first one left it.
    QCOMPARE(state.recoveryFiles().size(), kept ? 1 : 0);
}

void ListFolderTest::changedOnDiskWithoutACopyIsLeft()
{
    StateHome state;
    QVERIFY(state.install());
    // A file where the recovery folder should be.
    QVERIFY(WriteAll(state.recoveryFolder(), "in the way"));
    QTemporaryDir dir;
    const QString types = dir.filePath(QStringLiteral("Types.pot"));
    QVERIFY(WriteAll(types, TypeLines(2)));
    ListFolder folder(dir.path());
    Catalogue catalogue;
    QVERIFY(folder.LoadCatalogue(catalogue).clean());
    AddType(catalogue, "Mine", 1);
    // Changed after the load, so the save has something to keep and no place for it.
    QVERIFY(WriteAll(types, TypeLines(3)));

    const SaveResult saved = folder.SaveTypes(catalogue);
    QVERIFY(!saved);
    // The message shows the path with the separators of the platform, so the expected text has to
    // as well.
    const QString folderName = QDir::toNativeSeparators(state.recoveryFolder());
    // The name of the intended copy stands between the two checked parts. It is not known here, so
    // the start and the end are compared separately.
    QVERIFY2(
        saved.error().reason.startsWith(QStringLiteral("Types.pot was changed by another program "
                                                       "since it was read, and that version could "
                                                       "not be kept in ") +
                                        folderName),
        qPrintable(saved.error().reason));
    QVERIFY2(
        saved.error().reason.endsWith(
            QStringLiteral(".pot (%1 is not a folder), so it was not replaced").arg(folderName)),
        qPrintable(saved.error().reason));
    // Without a copy the other version would be lost, so the save gives up and leaves it in place.
    QCOMPARE(ReadAll(types), TypeLines(3));
}

// A backup is due when something in the file did not reach the catalogue, which is narrower than
// having a finding.
void ListFolderTest::backupRule_data()
{
    QTest::addColumn<Text>("bytes");
    QTest::addColumn<bool>("backup");

    QTest::newRow("read in full") << TypeLines(5) << false;
    QTest::newRow("last name without weight") << TypeLines(5) + "Fading\xB7\r\n" << true;
    // Without its header the file begins with t0 and its weight, which are skipped as the header
    // and so lost.
    QTest::newRow("no header") << TypeLines(5).sliced(TypesHeader.size()) << true;
    // A gets 1 and "e5" becomes a name with no weight. That name is left out, so the file was not
    // read in full.
    QTest::newRow("a weight with a letter") << TypeLines(5) + "A\xB7\t1e5\r\n" << true;
    // A gets 5 and B gets 3. This is reported, but nothing is left out, so no backup is made.
    QTest::newRow("a weight running into a name") << TypeLines(5) + "A\xB7\t5B\xB7\t3\r\n" << false;
    QTest::newRow("0x1A as the last byte") << TypeLines(5) + "\x1A" << false;
    QTest::newRow("more than a hundred types") << TypeLines(101) << true;
    QTest::newRow("a bad weight") << TypeLines(5) + "A\xB7\tmany\r\nB\xB7\t3\r\n" << true;
    QTest::newRow("an early 0x1A") << TypeLines(5) + "\032A\xB7\t3\r\n" << true;
}

void ListFolderTest::backupRule()
{
    QFETCH(Text, bytes);
    QFETCH(bool, backup);

    QTemporaryDir dir;
    const QString types = dir.filePath(QStringLiteral("Types.pot"));
    const QString bak = dir.filePath(QStringLiteral("Types.pot.bak"));
    QVERIFY(WriteAll(types, bytes));
    // An older backup is in place from the start, so the test sees both that a due one replaces it
    // and that it is left alone otherwise.
    QVERIFY(WriteAll(bak, "an older backup"));

    ListFolder folder(dir.path());
    Catalogue catalogue;
    const LoadReport report = folder.LoadCatalogue(catalogue);
    // Checked in one direction only: a file that needs no backup can still have a finding, as with
    // the weight running into a name.
    if (backup)
        QVERIFY(!report.clean());
    // Makes the saved bytes differ from the loaded ones, so a backup taken after the write would
    // not match.
    catalogue.Weights[0] = 999;

    QVERIFY(folder.SaveTypes(catalogue).has_value());
    QCOMPARE(ReadAll(types), TypesFile(Names(catalogue), Weights(catalogue)));
    QCOMPARE(ReadAll(bak), backup ? bytes : Text("an older backup"));

    // Only the first save of the run keeps a copy: later ones would copy our own output.
    catalogue.Weights[0] = 1000;
    QVERIFY(folder.SaveTypes(catalogue).has_value());
    QCOMPARE(ReadAll(types), TypesFile(Names(catalogue), Weights(catalogue)));
    QCOMPARE(ReadAll(types), TypesFileBytes(catalogue));
    QCOMPARE(ReadAll(bak), backup ? bytes : Text("an older backup"));
}

// The numbers are lower bounds, so a built-in list can grow without a change here.
void ListFolderTest::defaultLists_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("least");

    QTest::newRow("Colors.pot") << int(ColorList) << 40;
    QTest::newRow("Odors.pot") << int(OdorList) << 30;
    QTest::newRow("Appearances.pot") << int(AppearanceList) << 30;
    QTest::newRow("Translucencies.pot") << int(TranslucencyList) << 12;
    QTest::newRow("Types.pot") << int(TypeList) << 24;
}

void ListFolderTest::defaultLists()
{
    QFETCH(int, list);
    QFETCH(int, least);

    QTemporaryDir dir;
    ListFolder folder(dir.path());
    Catalogue catalogue;
    const LoadReport report = folder.LoadCatalogue(catalogue);
    // Holds for the built-in lists as a whole: none of them is too long, badly paired or without
    // its header.
    QVERIFY(report.clean());

    const int count = catalogue.Counts[list];
    QVERIFY2(count >= least, qPrintable(QString::number(count)));
    const Text original = BuiltIn(ListFileNames[list]);

    // The types have a save of their own, so they are checked through it; their weights must be
    // above zero.
    if (list == TypeList) {
        QVERIFY(folder.SaveTypes(catalogue).has_value());
        QCOMPARE(ReadAll(dir.filePath(QStringLiteral("Types.pot"))), original);
        for (int i = 0; i < count; ++i)
            QVERIFY(catalogue.Weights[i] > 0);
        return;
    }

    // The attribute files are written the way names are, so writing the entries gives the file.
    TextOutStream out;
    // Becomes true once an entry holds a space, which shows that the spelling with 0xB7 is really
    // put to use.
    bool spaced = false;
    for (int i = 0; i < count; ++i) {
        const Text& entry = catalogue.Lists[list][i];
        QVERIFY(!entry.isEmpty());
        spaced = spaced || entry.contains(' ');
        WriteToken(entry, out, true);
    }
    // Equal bytes mean that the file is spelled just as the writer would spell it, with no blank
    // lines, stray spaces or missing line ends.
    QCOMPARE(out.bytes(), original);
    if (list == ColorList)
        QVERIFY(spaced);
}

// The guiless main runs on QCoreApplication, so the test needs no display. The moc output is
// included below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(ListFolderTest)
#include "tst_listfolder.moc"
