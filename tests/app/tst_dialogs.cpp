/*
 * Puts the real widget dialogs on screen and answers them as a user would. A call such as
 * showError() does not return until its box is closed, so each test first starts a timer and then
 * makes the call: the timer fires inside the dialog's own event loop, notes what is shown and
 * presses a button. Once the call has returned, the test compares the notes and the answer. For
 * message boxes AnswerNextBox() does this; the file dialog test has a timer of its own.
 */
#include "app/ApplicationTitle.h"
#include "app/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace vialwright;

Q_DECLARE_METATYPE(vialwright::Dialogs::SaveFailedChoice)
Q_DECLARE_METATYPE(vialwright::Dialogs::ChangedFileChoice)

namespace {

struct BoxSeen
{
    // Tells a box that was answered from a call that returned without showing one.
    bool shown = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QString informativeText;
    QStringList buttons;
    QMessageBox::StandardButtons standardButtons;
};

// Waits for the next modal box, notes what it shows and presses the button that pick names.
void AnswerNextBox(BoxSeen& seen, std::function<QAbstractButton*(QMessageBox&)> pick)
{
    // The timer outlives this function and deletes itself once it has answered a box. Until then
    // it writes to seen through a reference, so the caller must keep seen alive; pick is copied.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen, pick] {
        // The box may not be up yet, or may be another kind of window, which makes the cast null.
        // Either way the next tick, 5 ms later, looks again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before the click, so that no later tick answers a second box. The timer is
        // deleted later because its own signal is still being handled.
        timer->stop();
        timer->deleteLater();
        seen.shown = true;
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        seen.standardButtons = box->standardButtons();
        // A '&' in a button's text marks its shortcut letter: "&Retry" is noted as "Retry".
        for (const QAbstractButton* button : box->buttons())
            seen.buttons << button->text().remove(QLatin1Char('&'));
        // Comes last, since the click closes the box and everything worth noting must have been
        // read by then.
        pick(*box)->click();
    });
    timer->start();
}

// Compares texts without '&', as AnswerNextBox() notes them; null if no button has this text.
QAbstractButton* ButtonNamed(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons()) {
        if (button->text().remove(QLatin1Char('&')) == text)
            return button;
    }
    return nullptr;
}

} // namespace

class DialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void errorBox();
    void saveFailedBox_data();
    void saveFailedBox();
    void changedFileBox_data();
    void changedFileBox();
    void saveFileDialog_data();
    void saveFileDialog();
};

void DialogsTest::errorBox()
{
    const std::unique_ptr<Dialogs> dialogs = MakeWidgetDialogs(nullptr);
    BoxSeen seen;
    AnswerNextBox(seen, [](QMessageBox& box) { return box.button(QMessageBox::Ok); });
    dialogs->showError(QStringLiteral("'x' is not a valid integer value."));

    QVERIFY(seen.shown);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.title, ApplicationTitle(QCoreApplication::applicationFilePath()));
    // Fixes the value itself, which the comparison above leaves open. It is the name of this
    // test's executable, so renaming that means changing this line.
    QCOMPARE(seen.title, QStringLiteral("app_dialogs"));
    QCOMPARE(seen.text, QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(seen.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.buttons.size(), 1);
}

void DialogsTest::saveFailedBox_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<Dialogs::SaveFailedChoice>("choice");

    QTest::newRow("retry") << "Retry" << Dialogs::SaveFailedChoice::Retry;
    QTest::newRow("close without saving")
        << "Close without saving" << Dialogs::SaveFailedChoice::CloseWithoutSaving;
}

void DialogsTest::saveFailedBox()
{
    QFETCH(QString, press);
    QFETCH(Dialogs::SaveFailedChoice, choice);

    const std::unique_ptr<Dialogs> dialogs = MakeWidgetDialogs(nullptr);
    BoxSeen seen;
    AnswerNextBox(seen, [press](QMessageBox& box) { return ButtonNamed(box, press); });
    const Dialogs::SaveFailedChoice answer = dialogs->askSaveFailed(QStringLiteral("Disk full"));

    QVERIFY(seen.shown);
    QCOMPARE(answer, choice);
    QCOMPARE(seen.title, ApplicationTitle());
    QVERIFY2(seen.text.contains(QStringLiteral("Types.pot")), qPrintable(seen.text));
    QCOMPARE(seen.informativeText, QStringLiteral("Disk full"));
    // Sorted, so that the check does not depend on the order in which the box lists its buttons.
    seen.buttons.sort();
    QCOMPARE(seen.buttons,
             (QStringList{QStringLiteral("Close without saving"), QStringLiteral("Retry")}));
}

void DialogsTest::changedFileBox_data()
{
    QTest::addColumn<QString>("press"); // empty: Escape
    QTest::addColumn<Dialogs::ChangedFileChoice>("choice");

    QTest::newRow("keep the file's version")
        << "Keep the file's version" << Dialogs::ChangedFileChoice::KeepFile;
    QTest::newRow("replace it") << "Replace it" << Dialogs::ChangedFileChoice::Replace;
    // Nothing is lost either way; leaving the box leaves the file.
    QTest::newRow("Escape") << QString() << Dialogs::ChangedFileChoice::KeepFile;
}

void DialogsTest::changedFileBox()
{
    QFETCH(QString, press);
    QFETCH(Dialogs::ChangedFileChoice, choice);

    const std::unique_ptr<Dialogs> dialogs = MakeWidgetDialogs(nullptr);
    BoxSeen seen;
    AnswerNextBox(seen, [press](QMessageBox& box) {
        // The escape button is the one that the Escape key presses, so a click on it gives the
        // same answer as the key.
        return press.isEmpty() ? box.escapeButton() : ButtonNamed(box, press);
    });
    const QString question = QStringLiteral("/home/ann/lists/Types.pot was changed");
    const Dialogs::ChangedFileChoice answer = dialogs->askFileChanged(question);

    QVERIFY(seen.shown);
    QCOMPARE(answer, choice);
    QCOMPARE(seen.title, ApplicationTitle());
    QCOMPARE(seen.text, question);
    QVERIFY(!seen.informativeText.isEmpty());
    seen.buttons.sort();
    QCOMPARE(seen.buttons, (QStringList{QStringLiteral("Keep the file's version"),
                                        QStringLiteral("Replace it")}));
}

void DialogsTest::saveFileDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");   // chosen in the dialog; -1 none
    QTest::addColumn<QString>("path"); // in the folder; empty for Cancel
    QTest::addColumn<qsizetype>("answeredFilter");

    // Nothing is typed and no filter is picked, so the offered name comes back with the first
    // filter, index 0.
    QTest::newRow("the offered name") << QString() << -1 << "potions.txt" << qsizetype(0);
    // Filter 2 is the CSV one, and its extension completes the name: "notes" becomes "notes.csv".
    QTest::newRow("a name without an extension gets the filter's")
        << "notes" << 2 << "notes.csv" << qsizetype(2);
    // The extension is not added twice: the answer is "notes.md", not "notes.md.md".
    QTest::newRow("a name's own extension stays") << "notes.md" << 1 << "notes.md" << qsizetype(1);
    // An empty path makes the timer reject the dialog. There is no answer then, so the last column
    // is not compared.
    QTest::newRow("cancel") << "notes" << -1 << QString() << qsizetype(0);
}

void DialogsTest::saveFileDialog()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, path);
    QFETCH(qsizetype, answeredFilter);

    const QTemporaryDir folder;
    // The last two lists run in parallel: index 1 pairs "Markdown (*.md)" with "md".
    const Dialogs::SaveFileQuestion question{"Save Potions As",
                                             folder.path(),
                                             "potions.txt",
                                             {"Text (*.txt)", "Markdown (*.md)", "CSV (*.csv)"},
                                             {"txt", "md", "csv"}};
    const std::unique_ptr<Dialogs> dialogs = MakeWidgetDialogs(nullptr);
    QString title;
    QStringList filters;
    QString directory;
    auto* timer = new QTimer;
    timer->setInterval(5);
    // Capturing the locals by reference works because askSaveFile() returns only after the dialog
    // has been answered, while they are still in scope. The timer pointer is copied, as in
    // AnswerNextBox().
    QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        directory = dialog->directory().absolutePath();
        if (filter >= 0) {
            // "fileTypeCombo" and "fileNameEdit" are object names inside Qt's own file dialog. A
            // native dialog has no such children, so the test needs the widget one.
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            // Setting the index from code emits neither of the two signals below, which QComboBox
            // keeps for a user's choice; hence they are emitted by hand.
            types->setCurrentIndex(filter);
            // As a user picks it from the list: the box tells both.
            emit types->activated(filter);
            emit types->textActivated(types->currentText());
        }
        // As a user types it (selectFile() leaves a name field that has the focus alone).
        if (!typed.isEmpty())
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object;
        // reject() can be called directly.
        if (path.isEmpty())
            dialog->reject();
        else
            QMetaObject::invokeMethod(dialog, "accept");
    });
    timer->start();
    const std::optional<Dialogs::SaveFileAnswer> answer = dialogs->askSaveFile(question);

    QCOMPARE(title, question.caption);
    QCOMPARE(filters, question.filters);
    QCOMPARE(directory, QDir(folder.path()).absolutePath());
    QCOMPARE(answer.has_value(), !path.isEmpty());
    if (answer) {
        // The answer must be the full path, with the folder put before the name: "notes" comes
        // back as the folder's "notes.csv".
        QCOMPARE(answer->path, QDir(folder.path()).filePath(path));
        QCOMPARE(answer->filter, answeredFilter);
    }
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
