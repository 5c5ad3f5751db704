/*
 * Checks how an error in a handler becomes the text of an error box. boxText() tries
 * ErrorBoxText() alone, while the other tests pass throwing handlers to RunHandler() with a
 * FakeDialogs that records the messages instead of showing them. They expect one message for each
 * error, no exception that gets past RunHandler(), and later handlers that run as usual.
 */
#include "app/ErrorDisplay.h"
#include "support/FakeDialogs.h"

#include <QPushButton>
#include <QtTest>

#include <functional>
#include <new>
#include <stdexcept>

using namespace vialwright;

// Lets a data row carry the code that throws, so one test serves every kind of error.
Q_DECLARE_METATYPE(std::function<void()>)

class ErrorDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void boxText_data();
    void boxText();
    void handlerErrors_data();
    void handlerErrors();
    void handlerErrorFromAConnectedSignal();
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
    // This row and "minus" below mark the limit. The stop is added after a character that sorts
    // above '.' (0x2E): '/' is 0x2F and gets one, '-' is 0x2D and does not. That is also why '!',
    // a space and a line feed stay bare.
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

void ErrorDisplayTest::handlerErrors_data()
{
    QTest::addColumn<std::function<void()>>("raise");
    QTest::addColumn<QString>("shown");

    using Raise = std::function<void()>;
    QTest::newRow("conversion error")
        << Raise([] { throw EConvertError(QStringLiteral("'-' is not a valid integer value")); })
        << "'-' is not a valid integer value.";
    QTest::newRow("report box refusing a line")
        << Raise([] { throw EOutOfResources(QStringLiteral("RichEdit line insertion error")); })
        << "RichEdit line insertion error.";
    QTest::newRow("own base class")
        << Raise([] { throw Exception(QStringLiteral("Ends with a stop.")); })
        << "Ends with a stop.";
    // A standard exception is shown by its what() text, completed with a stop like the others.
    QTest::newRow("standard error")
        << Raise([] { throw std::runtime_error("disk on fire"); }) << "disk on fire.";
    // Has a text of its own: what() of a bad_alloc would show something like "std::bad_alloc".
    QTest::newRow("out of memory") << Raise([] { throw std::bad_alloc(); }) << "Out of memory.";
    // An int is no exception class and carries no message, so a fixed text stands in.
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
    QCOMPARE(dialogs.errors, QStringList{shown});
    // What the handler did before the error stays done; only the rest of it is skipped.
    QCOMPARE(changedBefore, 1);
    QVERIFY(!reachedAfter);

    // The display is done with it: the next handler runs as usual.
    RunHandler(dialogs, [&] { reachedAfter = true; });
    QVERIFY(reachedAfter);
    QCOMPARE(dialogs.errors.size(), 1);
}

void ErrorDisplayTest::handlerErrorFromAConnectedSignal()
{
    FakeDialogs dialogs;
    QPushButton button;
    int clicks = 0;
    // RunHandler() sits inside the slot because Qt does not support exceptions that leave a slot
    // and pass through the signal's emission.
    QObject::connect(&button, &QPushButton::clicked, &button, [&] {
        RunHandler(dialogs, [&] {
            ++clicks;
            throw EConvertError(QStringLiteral("'1-' is not a valid integer value"));
        });
    });
    button.click();
    button.click();
    QCOMPARE(clicks, 2);
    // The same error twice is told twice; repeated messages are not merged.
    QCOMPARE(dialogs.errors, QStringList(2, QStringLiteral("'1-' is not a valid integer value.")));
}

QTEST_MAIN(ErrorDisplayTest)
#include "tst_error_display.moc"
