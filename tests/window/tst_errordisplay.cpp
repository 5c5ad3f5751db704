/*
 * Checks the texts, titles, error boxes and window position that the application shows around
 * failures. The table-driven tests compare small functions with fixed expected values, while the
 * handler tests pass throwing callbacks to RunHandler and read what FakeDialogs recorded. The box
 * tests open real message boxes through MakeWidgetDialogs. Those calls block until a button is
 * pressed, so AnswerNextBox has to be armed first; it fills a BoxSeen that the test reads once the
 * call returns.
 */
#include "app/ApplicationTitle.h"
#include "app/ErrorDisplay.h"
#include "support/FakeDialogs.h"
#include "app/LoadWarning.h"
#include "app/SaveNotices.h"
#include "app/WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <new>
#include <stdexcept>

using namespace vialwright;

// Qt Test stores table cells by meta type, so the column types Qt does not know are declared here,
// at global scope, ahead of the addColumn and QFETCH calls that use them.
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(vialwright::Dialogs::SaveFailedChoice)

namespace {

// Snapshot of a message box, copied out while the box is still open so that a test can compare it
// after the blocking call has returned.
struct BoxSeen
{
    // Stays false when no box was answered, which lets a test tell that case from a box whose
    // fields happen to match the defaults.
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
    // The timer has no parent and deletes itself once it has answered a box. The callback writes
    // through a reference, so seen must outlive the wait.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen, pick] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A tick that finds no visible message box does nothing, and the next one tries again 5 ms
        // later. These ticks are delivered by the event loop the modal box runs.
        if (!box || !box->isVisible())
            return;
        // Stopped before the click, so that one call answers one box and a later box is left
        // alone. Deletion is deferred because this callback is still running on the timer's own
        // signal.
        timer->stop();
        timer->deleteLater();
        seen.shown = true;
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        seen.standardButtons = box->standardButtons();
        // Button texts can carry an ampersand marking the keyboard shortcut; without it "&Retry"
        // is noted as "Retry" whatever the platform style adds.
        for (const QAbstractButton* button : box->buttons())
            seen.buttons << button->text().remove(QLatin1Char('&'));
        // The result of pick is clicked directly, so it must be a button of this box. The click
        // ends the modal loop and lets the call under test return.
        pick(*box)->click();
    });
    timer->start();
}

// Compares the texts without shortcut ampersands, as BoxSeen records them, and returns null when
// no button has that text.
QAbstractButton* ButtonNamed(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons()) {
        if (button->text().remove(QLatin1Char('&')) == text)
            return button;
    }
    return nullptr;
}

} // namespace

// Qt Test calls each private slot as a test, except that a slot ending in _data first fills the
// table for its namesake, which then runs once per row.
class ErrorDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void boxText_data();
    void boxText();
    void applicationTitle_data();
    void applicationTitle();
    void handlerErrors_data();
    void handlerErrors();
    void handlerErrorFromAConnectedSignal();
    void errorBox();
    void saveFailedBox_data();
    void saveFailedBox();
    void loadWarningText();
    void unsavedTypesBoxText_data();
    void unsavedTypesBoxText();
    void desktopCentre_data();
    void desktopCentre();
};

void ErrorDisplayTest::boxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("letter gets a full stop") << "Out of memory"
                                             << "Out of memory.";
    QTest::newRow("conversion error") << "'-' is not a valid integer value"
                                      << "'-' is not a valid integer value.";
    QTest::newRow("full stop is kept single") << "Done."
                                              << "Done.";
    // The rows around here pin the boundary: a stop is added only when the last character sorts
    // above '.'. The slash is code 47, one above the stop at 46, and gets one; the minus is 45 and
    // does not.
    QTest::newRow("slash, just above the stop") << "a/"
                                                << "a/.";
    QTest::newRow("digit") << "line 9"
                           << "line 9.";
    QTest::newRow("minus, just below the stop") << "a-"
                                                << "a-";
    QTest::newRow("exclamation mark") << "Stop!"
                                      << "Stop!";
    QTest::newRow("trailing space") << "a "
                                    << "a ";
    QTest::newRow("trailing line feed") << "a\n"
                                        << "a\n";
    QTest::newRow("letter beyond ASCII")
        << QString::fromUtf8("Fehlschlag: Größe") << QString::fromUtf8("Fehlschlag: Größe.");
}

void ErrorDisplayTest::boxText()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(ErrorBoxText(message), text);
}

void ErrorDisplayTest::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    // The expected title is the part after the last slash or backslash, cut before its first dot,
    // with everything but the first letter in lower case. So "VIALWRIGHT.EXE" becomes "VIALWRIGHT"
    // and then "Vialwright".
    QTest::newRow("unix path") << "/usr/bin/vialwright"
                               << "vialwright";
    QTest::newRow("windows path in capitals") << "C:\\Program Files\\Vialwright\\VIALWRIGHT.EXE"
                                              << "Vialwright";
    QTest::newRow("forward slashes on windows") << "C:/Games/Vialwright.exe"
                                                << "Vialwright";
    QTest::newRow("cut before the first dot") << "/opt/vial.wright.exe"
                                              << "vial";
    QTest::newRow("dots in folders do not count") << "/opt/my.apps/PotionMaker"
                                                  << "Potionmaker";
    QTest::newRow("first letter unchanged") << "/bin/vIALWRIGHT"
                                            << "vialwright";
    QTest::newRow("bare name") << "Vialwright.exe"
                               << "Vialwright";
    QTest::newRow("one letter") << "/bin/V.exe"
                                << "V";
    // The cut falls before the very first character here, so the title is empty.
    QTest::newRow("name starting with a dot") << "/bin/.vialwright"
                                              << "";
    QTest::newRow("letters beyond ASCII")
        << QString::fromUtf8("/bin/ÆBLEMOST.EXE") << QString::fromUtf8("Æblemost");
}

void ErrorDisplayTest::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
}

void ErrorDisplayTest::handlerErrors_data()
{
    QTest::addColumn<std::function<void()>>("raise");
    QTest::addColumn<QString>("shown");

    using Raise = std::function<void()>;
    // Each lambda is wrapped in Raise because a cell's type must match the column's type exactly,
    // and a bare lambda has a type of its own.
    QTest::newRow("conversion error")
        << Raise([] { throw EConvertError(QStringLiteral("'-' is not a valid integer value")); })
        << "'-' is not a valid integer value.";
    QTest::newRow("report box refusing a line")
        << Raise([] { throw EOutOfResources(QStringLiteral("RichEdit line insertion error")); })
        << "RichEdit line insertion error.";
    QTest::newRow("own base class")
        << Raise([] { throw Exception(QStringLiteral("Ends with a stop.")); })
        << "Ends with a stop.";
    QTest::newRow("standard error")
        << Raise([] { throw std::runtime_error("disk on fire"); }) << "disk on fire.";
    // The text expected here is a fixed one, not whatever the library's what() returns, which
    // differs between implementations.
    QTest::newRow("out of memory") << Raise([] { throw std::bad_alloc(); }) << "Out of memory.";
    // An int carries no message and derives from no exception class, so this row covers the
    // fallback for arbitrary thrown values.
    QTest::newRow("anything else") << Raise([] { throw 42; }) << "Unknown error.";
}

void ErrorDisplayTest::handlerErrors()
{
    QFETCH(std::function<void()>, raise);
    QFETCH(QString, shown);

    FakeDialogs dialogs;
    int changedBefore = 0;
    bool reachedAfter = false;
    RunHandler(dialogs, [&] {
        changedBefore = 1;
        raise();
        reachedAfter = true;
    });
    // Comparing the whole list also proves that the error was shown exactly once.
    QCOMPARE(dialogs.errors, QStringList{shown});
    // Work done before the throw stays done: the handler is abandoned at that point, not rolled
    // back.
    QCOMPARE(changedBefore, 1);
    QVERIFY(!reachedAfter);

    // The display is done with it: the next handler runs as usual.
    RunHandler(dialogs, [&] { reachedAfter = true; });
    QVERIFY(reachedAfter);
    // Still one entry, so the handler that succeeded reported nothing.
    QCOMPARE(dialogs.errors.size(), 1);
}

void ErrorDisplayTest::handlerErrorFromAConnectedSignal()
{
    FakeDialogs dialogs;
    QPushButton button;
    int clicks = 0;
    // Qt does not support exceptions leaving a slot, so RunHandler sits inside the connected
    // lambda and has to stop them there.
    QObject::connect(&button, &QPushButton::clicked, &button, [&] {
        RunHandler(dialogs, [&] {
            ++clicks;
            throw EConvertError(QStringLiteral("'1-' is not a valid integer value"));
        });
    });
    button.click();
    // The second click shows that the connection and the display both survive a failed handler.
    button.click();
    QCOMPARE(clicks, 2);
    QCOMPARE(dialogs.errors, QStringList(2, QStringLiteral("'1-' is not a valid integer value.")));
}

void ErrorDisplayTest::errorBox()
{
    const std::unique_ptr<Dialogs> dialogs = MakeWidgetDialogs(nullptr);
    BoxSeen seen;
    AnswerNextBox(seen, [](QMessageBox& box) { return box.button(QMessageBox::Ok); });
    dialogs->showError(QStringLiteral("'x' is not a valid integer value."));

    QVERIFY(seen.shown);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.title, ApplicationTitle(QCoreApplication::applicationFilePath()));
    // The literal ties this test to its executable's file name: renaming the test program means
    // changing this line too.
    QCOMPARE(seen.title, QStringLiteral("window_errors"));
    QCOMPARE(seen.text, QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(seen.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.buttons.size(), 1);
}

void ErrorDisplayTest::saveFailedBox_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<Dialogs::SaveFailedChoice>("choice");

    QTest::newRow("retry") << "Retry" << Dialogs::SaveFailedChoice::Retry;
    QTest::newRow("close without saving")
        << "Close without saving" << Dialogs::SaveFailedChoice::CloseWithoutSaving;
}

void ErrorDisplayTest::saveFailedBox()
{
    QFETCH(QString, press);
    QFETCH(Dialogs::SaveFailedChoice, choice);

    const std::unique_ptr<Dialogs> dialogs = MakeWidgetDialogs(nullptr);
    BoxSeen seen;
    // Armed before askSaveFailed, which does not return until a button is pressed; press is
    // captured by value for the later callback.
    AnswerNextBox(seen, [press](QMessageBox& box) { return ButtonNamed(box, press); });
    const Dialogs::SaveFailedChoice answer = dialogs->askSaveFailed(QStringLiteral("Disk full"));

    QVERIFY(seen.shown);
    QCOMPARE(answer, choice);
    QCOMPARE(seen.title, ApplicationTitle());
    QVERIFY2(seen.text.contains(QStringLiteral("Types.pot")), qPrintable(seen.text));
    QCOMPARE(seen.informativeText, QStringLiteral("Disk full"));
    // Sorted so that the comparison does not depend on the order in which the box lists its
    // buttons.
    seen.buttons.sort();
    QCOMPARE(seen.buttons,
             (QStringList{QStringLiteral("Close without saving"), QStringLiteral("Retry")}));
}

void ErrorDisplayTest::loadWarningText()
{
    // A line number of 0 stands for a finding about the whole file, and the text then leaves out
    // the ", line N" part. The "%1x" would be altered if the message were put through another
    // round of QString::arg.
    const QList<LoadFinding> findings = {
        {QStringLiteral("Colors.pot"), 0,
         QStringLiteral("more than 100 entries; the rest was left out")},
        {QStringLiteral("Types.pot"), 3, QStringLiteral("weight \"%1x\" is not a number")},
        {QStringLiteral("Odors.pot"), 0, QStringLiteral("could not be read")},
    };
    const QStringList lines = LoadWarningText(findings).split(QLatin1Char('\n'));
    // One heading line plus three findings. A mismatch ends the test here, before the indexing
    // below could run past the list.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[1], QStringLiteral("Colors.pot: more than 100 entries; the rest was left out"));
    QCOMPARE(lines[2], QStringLiteral("Types.pot, line 3: weight \"%1x\" is not a number"));
    QCOMPARE(lines[3], QStringLiteral("Odors.pot: could not be read"));
}

Q_DECLARE_METATYPE(vialwright::RecoveryResult)

void ErrorDisplayTest::unsavedTypesBoxText_data()
{
    // The flag picks the wording. Both texts name the path, but only the one for a copy that could
    // not be kept adds the reason in brackets.
    QTest::addColumn<RecoveryResult>("kept");
    QTest::addColumn<QString>("text");

    QTest::newRow("copy kept")
        << RecoveryResult{true, "/home/ann/.local/state/vialwright/Types-20261222-081502.pot", ""}
        << "The potion types were not saved to \"Types.pot\". A copy of them is kept in "
           "/home/ann/.local/state/vialwright/Types-20261222-081502.pot.";
    // A reason with a place marker in it must come through as it is.
    QTest::newRow("no copy either")
        << RecoveryResult{false, "/s/vialwright/Types-20261222-081502.pot", "File %1 too large"}
        << "The potion types were not saved to \"Types.pot\", and no copy of them could be kept "
           "in /s/vialwright/Types-20261222-081502.pot (File %1 too large).";
}

void ErrorDisplayTest::unsavedTypesBoxText()
{
    QFETCH(RecoveryResult, kept);
    QFETCH(QString, text);
    // The path is shown as the system writes paths.
    QCOMPARE(UnsavedTypesBoxText(kept), QString(text).replace(u'/', QDir::separator()));
}

void ErrorDisplayTest::desktopCentre_data()
{
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QPoint>("corner");

    // For the 800 by 604 window used in the test, the corner is half the spare space: (1920 - 800)
    // / 2 = 560 and (1080 - 604) / 2 = 238.
    QTest::newRow("one full-HD screen") << QRect(0, 0, 1920, 1080) << QPoint(560, 238);
    QTest::newRow("odd space rounds down") << QRect(0, 0, 1025, 769) << QPoint(112, 82);
    QTest::newRow("two screens side by side") << QRect(0, 0, 3840, 1080) << QPoint(1520, 238);
    // The desktop's own origin is added to the offset: -1920 + (3840 - 800) / 2 = -400.
    QTest::newRow("screen left of the primary") << QRect(-1920, 0, 3840, 1080) << QPoint(-400, 238);
    QTest::newRow("desktop smaller than the window") << QRect(0, 0, 640, 480) << QPoint(0, 0);
    // With negative spare space the corner stays at the desktop's top left, so the window's upper
    // left part remains visible instead of being centred off screen.
    QTest::newRow("too small, offset desktop") << QRect(-100, -50, 700, 500) << QPoint(-100, -50);
}

void ErrorDisplayTest::desktopCentre()
{
    QFETCH(QRect, desktop);
    QFETCH(QPoint, corner);
    QCOMPARE(DesktopCentre(desktop, QSize(800, 604)), corner);
}

// Supplies a main with a QApplication, which the real message boxes and the push button need.
QTEST_MAIN(ErrorDisplayTest)
#include "tst_errordisplay.moc"
