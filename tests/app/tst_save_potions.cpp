// Save Potions As, driven through the real window: its place in the report box's context menu
// and on Ctrl+S, the question it asks, and the files it writes, held against vialwright-report's
// for the same seed and count.

#include "app/SavePotions.h"
#include "support/CsvRows.h"
#include "support/FakeDialogs.h"
#include "support/MainWindowProbe.h"
#include "support/TestFiles.h"
#include "widgets/ReportView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <memory>

using namespace vialwright;
using namespace csvrows;
using namespace testfiles;

namespace {

// Both the window and vialwright-report are given these two values; their output can be compared
// byte for byte only while the two agree.
constexpr quint32 Seed = 4711;
constexpr qint32 Count = 37;

// Entries with a line break (a bar in the file), a no-break space, a quote and a comma.
bool WriteLists(const QString& folder)
{
    // The entries are ones that need quoting or escaping in some format: "q,uote" holds the CSV
    // separator inside quotes, and the type "=2*3" must stay text where a spreadsheet could take
    // it for a formula.
    return WriteAll(folder + "/Colors.pot", "red\r\nsea|green\r\n\"q,uote\"\r\n") &&
           WriteAll(folder + "/Odors.pot", "sweet\r\nbitter\xA0herb\r\n") &&
           WriteAll(folder + "/Types.pot", TypesFile({"Elixir", "=2*3", "Lore"}, {5, 3, 2}));
}

// What vialwright-report prints for the same lists, seed and count; empty when it failed.
QByteArray ReportBytes(const QString& folder, const QStringList& more)
{
    QProcess process;
    process.start(QStringLiteral(VIALWRIGHT_REPORT_EXECUTABLE),
                  QStringList{"--dir", folder, "--seed", QString::number(Seed), "--count",
                              QString::number(Count)} +
                      more);
    // A program that does not start, runs past two minutes or exits with another code than 0 gives
    // an empty array. Callers have to check for that, or compare with something that cannot be
    // empty.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// Two workbooks with the same parts: every part but the one that holds the time it was made.
bool SameWorkbooks(const QString& a, const QString& b)
{
    // Without python3 the answer is false, the same as for different workbooks, so a test has to
    // skip beforehand.
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        return false;
    QProcess compare;
    // The parts are compared unpacked and by name, so packing and order in the archive do not
    // matter. The sheet must be among them, so two archives without one do not count as equal. A
    // file that cannot be opened ends the script with an error, which also gives false.
    compare.start(
        python, {"-c",
                 "import sys, zipfile\n"
                 "def parts(path):\n"
                 "    with zipfile.ZipFile(path) as z:\n"
                 "        return {n: z.read(n) for n in z.namelist() if n != 'docProps/core.xml'}\n"
                 "a, b = parts(sys.argv[1]), parts(sys.argv[2])\n"
                 "sys.exit(0 if a == b and 'xl/worksheets/sheet1.xml' in a else 1)\n",
                 a, b});
    return compare.waitForFinished(60000) && compare.exitCode() == 0;
}

// The "text" of each potion of a JSON Lines file, each followed by its line feed.
QString JsonLinesTexts(const QByteArray& jsonl, qsizetype& potions)
{
    QString texts;
    potions = 0;
    // The last line feed leaves an empty piece after it, which is not a potion: "a\nb\n" splits
    // into three pieces and counts as 2.
    for (const QByteArray& line : jsonl.split('\n')) {
        if (line.isEmpty())
            continue;
        texts += QJsonDocument::fromJson(line).object()["text"].toString() + u'\n';
        ++potions;
    }
    return texts;
}

QString BoxText(const ReportView& box)
{
    return box.toPlainText();
}

// One real window with its folders and its scripted dialogs. The form is declared last and so
// destroyed first, while the dialogs it points to and the lists folder still exist. Apart from the
// dialogs and folders, nothing here may be used before open() has returned true.
struct Window
{
    QTemporaryDir lists;
    QTemporaryDir out;
    FakeDialogs dialogs;
    std::unique_ptr<MainWindow> form;

    bool open()
    {
        // The lists have to be in the folder before the window is made on it.
        if (!lists.isValid() || !out.isValid() || !WriteLists(lists.path()))
            return false;
        form = std::make_unique<MainWindow>(WindowOptions{lists.path(), Seed, &dialogs});
        form->show();
        form->activateWindow();
        // Key presses and focus need an active window, so a window that never becomes active
        // counts as a failure to open.
        return QTest::qWaitForWindowActive(form.get());
    }

    ReportView* box() const { return Parts(*form).reportBox; }

    void generate(qint32 count = Count)
    {
        // The count goes in through the field and the run starts from the button, the way a user
        // does it, so the window's own handling of both is part of each test.
        Parts(*form).countField->setText(QString::number(count));
        QTest::mouseClick(Parts(*form).generateButton, Qt::LeftButton);
    }

    // Ctrl+S in the report box, the dialog answered with the file.
    void saveAs(const QString& path, qsizetype filter = 0)
    {
        // The answer is queued before the key press because the question is asked while the key is
        // handled. If the action is disabled, nothing is asked and the answer stays in the queue.
        dialogs.saveFileAnswers << Dialogs::SaveFileAnswer{path, filter};
        box()->setFocus();
        QTest::keyClick(box(), Qt::Key_S, Qt::ControlModifier);
    }
};

} // namespace

// Each test opens a Window of its own, so the random source starts from Seed again and the first
// press of the button gives the batch vialwright-report prints.
class SavePotionsTest : public QObject
{
    Q_OBJECT

private slots:
    void sameBytesAsTheProgram_data();
    void sameBytesAsTheProgram();
    void workbookAsTheProgram();
    void libreOfficeOpensTheWorkbook();
    void theQuestion();
    void typedChangesGoOnlyIntoText();
    void laterPressesAreTheirOwnBatch();
    void cancelledRunSavesWhatTheBoxHolds();
    void runCutByTheBoxLimit();
    void itemInTheContextMenu();
    void emptyReportDisables();
    void shortcutOnlyInTheReport();
    void cancelWritesNothing();
    void failureIsToldAndKeepsTheFile_data();
    void failureIsToldAndKeepsTheFile();
};

void SavePotionsTest::sameBytesAsTheProgram_data()
{
    QTest::addColumn<QString>("fileName");
    // It counts from 0 in the order of the question's filters: 0 is Text, 2 is CSV and 6 is JSON
    // Lines.
    QTest::addColumn<qsizetype>("filter"); // the dialog's, which the extension overrides
    QTest::addColumn<QString>("format");

    QTest::newRow("text") << "batch.txt" << qsizetype(0) << "text";
    QTest::newRow("csv, the extension over the filter") << "batch.csv" << qsizetype(0) << "csv";
    QTest::newRow("tsv in capitals") << "batch.TSV" << qsizetype(0) << "tsv";
    QTest::newRow("markdown") << "batch.md" << qsizetype(0) << "markdown";
    QTest::newRow("json") << "batch.json" << qsizetype(0) << "json";
    QTest::newRow("jsonl") << "batch.jsonl" << qsizetype(0) << "jsonl";
    // Without an extension it names, the chosen filter decides.
    QTest::newRow("no extension, the CSV filter") << "batch" << qsizetype(2) << "csv";
    QTest::newRow("another extension, JSON Lines") << "batch.out" << qsizetype(6) << "jsonl";
}

void SavePotionsTest::sameBytesAsTheProgram()
{
    QFETCH(QString, fileName);
    QFETCH(qsizetype, filter);
    QFETCH(QString, format);

    Window window;
    QVERIFY(window.open());
    window.generate();
    const QString path = window.out.filePath(fileName);
    window.saveAs(path, filter);
    QCOMPARE(window.dialogs.errors, QStringList());
    const QByteArray expected = ReportBytes(window.lists.path(), {"--format", format});
    // An empty result means the program failed, and comparing with it would say nothing about the
    // saved file.
    QVERIFY(!expected.isEmpty());
    QVERIFY(ReadAll(path) == expected);
    // The name must be exactly the one chosen: "batch" with the CSV filter gets no extension
    // added, and no other file may be left beside it.
    QCOMPARE(FileNamesIn(window.out.path()), QStringList{fileName});
}

void SavePotionsTest::workbookAsTheProgram()
{
    if (QStandardPaths::findExecutable("python3").isEmpty())
        QSKIP("no python3 here to compare the workbooks' parts");
    Window window;
    QVERIFY(window.open());
    window.generate();
    const QString path = window.out.filePath("batch.xlsx");
    window.saveAs(path);
    QCOMPARE(window.dialogs.errors, QStringList());
    const QString expected = window.out.filePath("expected.xlsx");
    (void)ReportBytes(window.lists.path(), {"--output", expected});
    // A workbook is a ZIP archive, and these four bytes open its first entry.
    QVERIFY(ReadAll(path).startsWith("PK\x03\x04"));
    // The result of ReportBytes is dropped above because the program writes to a file there; if it
    // failed, the missing workbook makes this comparison fail.
    QVERIFY(SameWorkbooks(path, expected));
}

void SavePotionsTest::libreOfficeOpensTheWorkbook()
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    const QString python = QStandardPaths::findExecutable("python3");
    if (soffice.isEmpty() || python.isEmpty())
        QSKIP("LibreOffice (soffice) or python3 is not installed");
    Window window;
    QVERIFY(window.open());
    window.generate();
    const QString path = window.out.filePath("batch.xlsx");
    window.saveAs(path);
    QCOMPARE(window.dialogs.errors, QStringList());

    QProcess convert;
    // A profile inside the output folder keeps the conversion apart from the user's own
    // LibreOffice settings and from an instance already running.
    convert.start(soffice,
                  {"-env:UserInstallation=file://" + window.out.filePath("profile"), "--headless",
                   "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
                   window.out.path(), path});
    QVERIFY(convert.waitForFinished(120000));
    QCOMPARE(convert.exitCode(), 0);
    const QByteArray converted = ReadAll(window.out.filePath("batch.csv"));
    QVERIFY2(!converted.isEmpty(), convert.readAllStandardError().constData());
    // The potions the report shows, each line's fields as the program's CSV has them.
    const QJsonArray expected =
        CsvRows(python, ReportBytes(window.lists.path(), {"--format", "csv"}));
    // Checking for 37 rows first keeps a failed report program from passing as two empty arrays
    // that are equal.
    QCOMPARE(expected.size(), Count);
    // Parsed rows are compared rather than bytes, since two CSV writers may quote the same field
    // differently.
    QCOMPARE(CsvRows(python, converted), expected);
}

void SavePotionsTest::theQuestion()
{
    Window window;
    QVERIFY(window.open());
    window.generate();
    window.saveAs({}); // cancelled
    QCOMPARE(window.dialogs.saveFileQuestions.size(), 1);
    const Dialogs::SaveFileQuestion& question = window.dialogs.saveFileQuestions.first();
    QCOMPARE(question.caption, QStringLiteral("Save Potions As"));
    // The dialog is to open in the folder of the lists, given as an absolute path.
    QCOMPARE(question.folder, QDir(window.lists.path()).absolutePath());
    QCOMPARE(question.fileName, QStringLiteral("potions.txt"));
    // The order is part of the contract: the dialog answers with an index into this list, and the
    // extensions checked next follow the same order.
    QCOMPARE(question.filters, QStringList({"Text (*.txt)", "Spreadsheet (xlsx) (*.xlsx)",
                                            "CSV (*.csv)", "TSV (*.tsv)", "Markdown (*.md)",
                                            "JSON (*.json)", "JSON Lines (*.jsonl)"}));
    QCOMPARE(question.extensions,
             QStringList({"txt", "xlsx", "csv", "tsv", "md", "json", "jsonl"}));
}

void SavePotionsTest::typedChangesGoOnlyIntoText()
{
    Window window;
    QVERIFY(window.open());
    window.generate();
    window.box()->setFocus();
    // These are seven characters, which the undo loop further down takes back one call at a time.
    QTest::keyClicks(window.box(), "Notes: ");
    window.saveAs(window.out.filePath("typed.txt"));
    window.saveAs(window.out.filePath("batch.csv"));
    QCOMPARE(window.dialogs.errors, QStringList());

    QCOMPARE(window.dialogs.saveFileQuestions.size(), 2);
    // The caption warns of typed changes for both files, since the question is asked before the
    // format is known.
    for (const Dialogs::SaveFileQuestion& question : window.dialogs.saveFileQuestions)
        QCOMPARE(question.caption, QString::fromUtf16(SaveTypedPotionsCaption));
    // The caret was at the start of the report.
    QVERIFY(ReadAll(window.out.filePath("typed.txt")) ==
            "Notes: " + ReportBytes(window.lists.path(), {}));
    // The CSV comes from the batch and not from the box's text, so "Notes: " is missing from it.
    QVERIFY(ReadAll(window.out.filePath("batch.csv")) ==
            ReportBytes(window.lists.path(), {"--format", "csv"}));

    // Typing undone is no change.
    for (int i = 0; i < 7; ++i)
        window.box()->undo();
    window.saveAs({});
    QCOMPARE(window.dialogs.saveFileQuestions.last().caption, QStringLiteral("Save Potions As"));
}

void SavePotionsTest::laterPressesAreTheirOwnBatch()
{
    // A second press goes on from where the first left the random source: the batch saved is
    // the one in the box, each potion's JSON text its line there.
    Window window;
    QVERIFY(window.open());
    // The box and the file must hold 12 potions, not 17. vialwright-report cannot serve for
    // comparison here, because it would start at the seed and print the first batch again.
    window.generate(5);
    window.generate(12);
    const QString path = window.out.filePath("second.jsonl");
    window.saveAs(path);
    QCOMPARE(window.dialogs.errors, QStringList());
    qsizetype potions = 0;
    QCOMPARE(JsonLinesTexts(ReadAll(path), potions), BoxText(*window.box()));
    QCOMPARE(potions, 12);
}

void SavePotionsTest::cancelledRunSavesWhatTheBoxHolds()
{
    Window window;
    QVERIFY(window.open());
    // This has to be set before the run starts, so that the run of 100000 is stopped on the way.
    window.dialogs.cancelAfterChecks = 2;
    window.generate(100000);
    const QString path = window.out.filePath("cancelled.jsonl");
    window.saveAs(path);
    QCOMPARE(window.dialogs.errors, QStringList());
    // A cancelled run leaves a shorter but unedited report, so the plain caption is expected.
    QCOMPARE(window.dialogs.saveFileQuestions.last().caption, QStringLiteral("Save Potions As"));
    qsizetype potions = 0;
    QCOMPARE(JsonLinesTexts(ReadAll(path), potions), BoxText(*window.box()));
    // The bounds show that the run really stopped midway: with 0 potions two empty texts would
    // match, and with 100000 nothing would have been cancelled.
    QVERIFY(potions > 0 && potions < 100000);
}

void SavePotionsTest::runCutByTheBoxLimit()
{
    // The box refuses the line past its limit and keeps those before it, some of a piece the
    // batch does not count: the batch is the pieces the box took whole, and the report counts
    // as changed.
    Window window;
    QVERIFY(window.open());
    // 20000 potions need at least as many lines, far beyond 3000, so the run is sure to meet the
    // limit and report one error.
    window.box()->setLineLimit(3000);
    window.generate(20000);
    QCOMPARE(window.dialogs.errors.size(), 1);
    const QString path = window.out.filePath("cut.jsonl");
    window.saveAs(path);
    // Still the one error from the run; the save itself adds none.
    QCOMPARE(window.dialogs.errors.size(), 1);
    QCOMPARE(window.dialogs.saveFileQuestions.last().caption,
             QString::fromUtf16(SaveTypedPotionsCaption));
    qsizetype potions = 0;
    const QString texts = JsonLinesTexts(ReadAll(path), potions);
    // Only a common beginning can be asked for, since the box may end with lines of the piece that
    // was cut off.
    QVERIFY(BoxText(*window.box()).startsWith(texts));
    QVERIFY(potions <= window.box()->lineCount());
}

void SavePotionsTest::itemInTheContextMenu()
{
    Window window;
    QVERIFY(window.open());
    window.generate();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            window.box()->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(window.box()->viewport(), &event);
    // The menu has to be open once sendEvent returns. If it ran an event loop of its own, the test
    // would hang in the line before.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList texts;
    QAction* save = nullptr;
    for (QAction* action : menu->actions()) {
        // The mnemonic mark and a shortcut after a tab are cut off, so that "&Copy\tCtrl+C" is
        // listed as "Copy".
        if (!action->isSeparator())
            texts << action->text().remove(u'&').section(u'\t', 0, 0);
        if (action->text() == u"Save Potions As...")
            save = action;
    }
    // The box's own items first, then Save Potions As.
    QVERIFY2(texts.contains("Select All") && texts.contains("Copy"), qPrintable(texts.join(", ")));
    QCOMPARE(texts.last(), QStringLiteral("Save Potions As..."));
    QVERIFY(save && save->isEnabled());
    QCOMPARE(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // No answer is queued, so the question counts as cancelled and only the fact that it was asked
    // is checked.
    save->trigger();
    QCOMPARE(window.dialogs.saveFileQuestions.size(), 1);
    menu->close();
}

void SavePotionsTest::emptyReportDisables()
{
    Window window;
    QVERIFY(window.open());
    const QList<QAction*> actions = window.box()->actions();
    // The box carries a single action of its own, which lets the rest of the test follow its state
    // through the first entry.
    QCOMPARE(actions.size(), 1);
    QVERIFY(!actions.first()->isEnabled());
    window.saveAs(window.out.filePath("none.txt"));
    QCOMPARE(window.dialogs.saveFileQuestions.size(), 0);
    window.generate();
    QVERIFY(actions.first()->isEnabled());
    // Emptying the box by hand must disable the action too, although a batch had been generated.
    window.box()->selectAll();
    QTest::keyClick(window.box(), Qt::Key_Delete);
    QVERIFY(!actions.first()->isEnabled());
}

void SavePotionsTest::shortcutOnlyInTheReport()
{
    Window window;
    QVERIFY(window.open());
    window.generate();
    // An empty answer cancels the one question expected, so nothing is written.
    window.dialogs.saveFileAnswers << Dialogs::SaveFileAnswer{};
    Parts(*window.form).countField->setFocus();
    QTest::keyClick(Parts(*window.form).countField, Qt::Key_S, Qt::ControlModifier);
    // The report is not empty at this point, so the action is enabled and only the focus keeps the
    // shortcut from working.
    QCOMPARE(window.dialogs.saveFileQuestions.size(), 0);
    window.box()->setFocus();
    QTest::keyClick(window.box(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(window.dialogs.saveFileQuestions.size(), 1);
}

void SavePotionsTest::cancelWritesNothing()
{
    Window window;
    QVERIFY(window.open());
    window.generate();
    window.box()->setFocus();
    QTest::keyClick(window.box(), Qt::Key_S, Qt::ControlModifier); // no answer: Cancel
    QCOMPARE(window.dialogs.saveFileQuestions.size(), 1);
    QCOMPARE(window.dialogs.errors, QStringList());
    QCOMPARE(FileNamesIn(window.out.path()), QStringList());
}

void SavePotionsTest::failureIsToldAndKeepsTheFile_data()
{
    QTest::addColumn<QString>("target"); // inside the output folder
    // Where this is empty the last check on the message holds for any text, so only its beginning
    // with the path is tested.
    QTest::addColumn<QString>("reason");

    QTest::newRow("a folder in the file's place") << "taken.csv"
                                                  << "(a folder)";
    QTest::newRow("a missing folder") << "missing/batch.csv"
                                      << "";
    QTest::newRow("a workbook into a missing folder") << "missing/batch.xlsx"
                                                      << "";
    QTest::newRow("text into a missing folder") << "missing/batch.txt"
                                                << "";
}

void SavePotionsTest::failureIsToldAndKeepsTheFile()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);

    Window window;
    QVERIFY(window.open());
    // The folder is made for every row, not just the first, so that the listing at the end expects
    // the same single entry each time.
    QVERIFY(QDir(window.out.path()).mkdir("taken.csv"));
    window.generate();
    const QString path = window.out.filePath(target);
    window.saveAs(path);
    QCOMPARE(window.dialogs.errors.size(), 1);
    const QString error = window.dialogs.errors.first();
    QVERIFY2(error.startsWith("The potions could not be saved to \"" +
                              QDir::toNativeSeparators(path) + "\": "),
             qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // Nothing new beside the folder, not even a part of the file.
    QCOMPARE(
        QDir(window.out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{"taken.csv"});
    // The report is as it was, and a second try works.
    window.saveAs(window.out.filePath("batch.csv"));
    // The count stays at 1, so the second save reported nothing.
    QCOMPARE(window.dialogs.errors.size(), 1);
    QVERIFY(ReadAll(window.out.filePath("batch.csv")) ==
            ReportBytes(window.lists.path(), {"--format", "csv"}));
}

QTEST_MAIN(SavePotionsTest)
#include "tst_save_potions.moc"
