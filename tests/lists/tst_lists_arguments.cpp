// The list converter's command line, without a process: what each form of it asks for, and the
// one line that refuses it.
#include "lists/ListsArguments.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace vialwright;

// Calls ParseListsArguments directly with rows of arguments and compares either the parsed fields
// or the exact error text. The parser also looks at the folders it is given, so the rows depend on
// the disk: initTestCase makes a temporary folder the current directory, and relative names in the
// rows resolve there.
class ListsArgumentsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();

private:
    // Shared by all rows, unlike a folder made anew for each test, so whatever one row creates is
    // still there for the next.
    QTemporaryDir m_root;
};

// Runs once, before any row. Only lists and text exist afterwards; new, gone and nowhere must stay
// missing for their rows to mean anything.
void ListsArgumentsTest::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY(QDir(m_root.path()).mkpath("lists"));
    QVERIFY(QDir(m_root.path()).mkpath("text"));
    QVERIFY(QDir::setCurrent(m_root.path()));
}

void ListsArgumentsTest::accepted_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("command");
    // Empty when the row gives no --dir.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("textFolder");
    QTest::addColumn<bool>("help");

    const int none = int(ListsCommand::None);
    const int exportCommand = int(ListsCommand::Export);
    const int importCommand = int(ListsCommand::Import);
    // Export takes a text folder that does not exist yet, while import refuses one, as the "gone"
    // row in refused_data shows.
    QTest::newRow("export to a folder still to make")
        << QStringList{"export", "new"} << exportCommand << ""
        << "new" << false;
    QTest::newRow("import with --dir")
        << QStringList{"import", "--dir", "lists", "text"} << importCommand << "lists"
        << "text" << false;
    QTest::newRow("--dir= after the folder")
        << QStringList{"import", "text", "--dir=lists"} << importCommand << "lists"
        << "text" << false;
    QTest::newRow("a folder named like an option after --")
        << QStringList{"export", "--", "-x"} << exportCommand << ""
        << "-x" << false;
    QTest::newRow("help alone") << QStringList{"--help"} << none << ""
                                << "" << true;
    // The folder nowhere does not exist, so this import would be refused if help did not switch
    // the folder checks off. The command and folder are still reported.
    QTest::newRow("-h with a command, folders unchecked")
        << QStringList{"-h", "import", "nowhere"} << importCommand << ""
        << "nowhere" << true;
}

void ListsArgumentsTest::accepted()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, command);
    QFETCH(QString, folder);
    QFETCH(QString, textFolder);
    QFETCH(bool, help);

    const Expected<ListsArguments> parsed = ParseListsArguments(arguments);
    QVERIFY2(parsed, qPrintable(parsed.error()));
    QCOMPARE(int(parsed->command), command);
    QCOMPARE(parsed->folder, folder);
    QCOMPARE(parsed->textFolder, textFolder);
    QCOMPARE(parsed->help, help);
}

void ListsArgumentsTest::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("nothing") << QStringList{} << "no command: give export or import (see --help)";
    QTest::newRow("unknown command")
        << QStringList{"convert", "text"} << "unknown command 'convert': give export or import";
    QTest::newRow("no text folder")
        << QStringList{"import"} << "import needs the folder of the text files";
    QTest::newRow("two text folders")
        << QStringList{"export", "a", "b"} << "unexpected argument 'b'";
    QTest::newRow("empty text folder")
        << QStringList{"export", ""} << "the folder of the text files needs a name";
    QTest::newRow("unknown option")
        << QStringList{"export", "text", "--count"} << "unknown option '--count'";
    QTest::newRow("--dir at the end")
        << QStringList{"export", "text", "--dir"} << "missing value after '--dir'";
    QTest::newRow("--dir empty") << QStringList{"export", "text", "--dir="}
                                 << "--dir needs a folder name";
    QTest::newRow("missing list folder")
        << QStringList{"export", "text", "--dir", "gone"} << "folder 'gone' does not exist";
    QTest::newRow("import from a missing folder")
        << QStringList{"import", "gone"} << "folder 'gone' does not exist";
    // The file is created by refused() itself before it parses.
    QTest::newRow("a file for the text folder")
        << QStringList{"export", "lists/Colors.pot"} << "'lists/Colors.pot' is not a folder";
}

void ListsArgumentsTest::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    // Opening for writing creates an empty file, enough for a path that exists and is no folder.
    QFile file(m_root.filePath("lists/Colors.pot"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const Expected<ListsArguments> parsed = ParseListsArguments(arguments);
    QVERIFY(!parsed);
    // The rows spell paths with forward slashes; the conversion matches messages that show them in
    // the system's own form, with backslashes on Windows.
    QCOMPARE(parsed.error(), QDir::toNativeSeparators(error));
}

QTEST_GUILESS_MAIN(ListsArgumentsTest)
#include "tst_lists_arguments.moc"
