// The up-down's steps from the number its owner reads in the field.

#include "widgets/UpDown.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>

using namespace vialwright;

namespace {

// A reading unlike any the widget could make up itself, so that a step from it shows whose
// reading was used.
std::optional<qint64> ReadWords(QStringView text)
{
    // Both words lie far outside the range of 1 to 500, one on each side, so the step must first
    // bring them to the nearer end.
    if (text == u"many")
        return 1'000'000;
    if (text == u"few")
        return -1'000'000;
    // Digits are refused as well. A widget that read "7" by itself would step to 8, while the test
    // expects 11, one up from the last position.
    return std::nullopt;
}

std::optional<qint64> ReadDecimal(QStringView text)
{
    // The flag is needed because a failed conversion also returns 0. Empty text and "abc" fail and
    // give no value, while a typed "0" is a real reading.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

// Checks an UpDown bound to a line edit from two sides: the number a step starts from, and what
// assistive technology is told about the field.
class UpDownTest : public QObject
{
    Q_OBJECT

private slots:
    void stepStartsFromTheOwnersReading_data();
    void stepStartsFromTheOwnersReading();
    void fieldIsASpinButtonWhileBound();
};

void UpDownTest::stepStartsFromTheOwnersReading_data()
{
    // Picks the conversion given to the arrows: "decimal" for ReadDecimal, "words" for ReadWords,
    // anything else for none.
    QTest::addColumn<QString>("reading");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("text");

    // The range is 1 to 500 and the last position 10 throughout.
    QTest::newRow("typed number") << "decimal" << false << "7"
                                  << "up"
                                  << "8";
    // 750 is first brought to the end of the range, 500, and then stepped down to 499. Stepping
    // before limiting would give 749 and end at 500.
    QTest::newRow("above the range") << "decimal" << false << "750"
                                     << "down"
                                     << "499";
    // The same at the lower end: -3 becomes 1 and the step up gives 2.
    QTest::newRow("below the range") << "decimal" << false << "-3"
                                     << "up"
                                     << "2";
    // Limiting comes before wrapping: 750 counts as 500, and one step up from there wraps to 1.
    QTest::newRow("above the range, wrapping") << "decimal" << true << "750"
                                               << "up"
                                               << "1";
    QTest::newRow("below the range, wrapping") << "decimal" << true << "-3"
                                               << "down"
                                               << "500";
    QTest::newRow("arrow from a typed number") << "decimal" << false << "7"
                                               << "clickDown"
                                               << "6";
    // Text without a reading leaves the last position, 10, as the start, so up gives 11.
    QTest::newRow("refused text") << "decimal" << false << "abc"
                                  << "up"
                                  << "11";
    QTest::newRow("empty field") << "decimal" << false << ""
                                 << "down"
                                 << "9";
    // Without a conversion even plain digits are not read, and the step starts from 10 again.
    QTest::newRow("no reading") << "none" << false << "7"
                                << "up"
                                << "11";
    QTest::newRow("owner's far-out word") << "words" << false << "many"
                                          << "down"
                                          << "499";
    QTest::newRow("owner's far-below word") << "words" << false << "few"
                                            << "up"
                                            << "2";
    QTest::newRow("owner refuses digits") << "words" << false << "7"
                                          << "up"
                                          << "11";
}

// Types a text into the bound field, makes one step by key or by arrow, and expects the field and
// the position to agree on the result.
void UpDownTest::stepStartsFromTheOwnersReading()
{
    QFETCH(QString, reading);
    QFETCH(bool, wrap);
    QFETCH(QString, typed);
    QFETCH(QString, step);
    QFETCH(QString, text);

    QWidget window;
    auto* field = new QLineEdit(&window);
    field->setGeometry(10, 10, 80, 21);
    auto* arrows = new UpDown(&window);
    if (reading == u"decimal")
        arrows->setConversion(ReadDecimal);
    else if (reading == u"words")
        arrows->setConversion(ReadWords);
    arrows->setAssociate(field);
    arrows->setRange(1, 500);
    arrows->setPosition(10);
    arrows->setWrap(wrap);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    // Waits for the focus to arrive, since the arrow keys are sent to whichever widget has it.
    QTRY_COMPARE(QApplication::focusWidget(), field);

    // The text goes in after the position is set, so that it replaces the 10 the step would
    // otherwise start from.
    field->setText(typed);
    if (step == u"clickDown") {
        QTest::mouseClick(arrows->downArrow(), Qt::LeftButton);
    } else {
        QWidget* focused = QApplication::focusWidget();
        QCOMPARE(focused, field);
        QTest::keyClick(focused, step == u"up" ? Qt::Key_Up : Qt::Key_Down);
    }

    QCOMPARE(field->text(), text);
    QCOMPARE(arrows->position(), text.toInt());
    // A click on an arrow must leave the focus in the field, so the user can go on typing.
    QCOMPARE(QApplication::focusWidget(), field);
}

// Qt keeps the interface it made first: a field asked for before it is bound, as a field whose
// text the layout sets is, must still become the spin button, and a plain field again once let go.
void UpDownTest::fieldIsASpinButtonWhileBound()
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    auto* arrows = new UpDown(&window);
    arrows->setRange(1, 500);
    // Asks for the interface anew on each call, so a change of role after binding or letting go is
    // seen.
    const auto role = [](QObject* object) {
        return QAccessible::queryAccessibleInterface(object)->role();
    };
    // This query makes Qt create the field's interface before the binding. Without it the test
    // would cover only a field that is first asked for once bound.
    QCOMPARE(role(field), QAccessible::EditableText);

    arrows->setAssociate(field);
    QCOMPARE(role(field), QAccessible::SpinBox);
    // Fetched before the position changes and read afterwards, so it must give the live position
    // and not a copy from the time of the query.
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(field)->valueInterface();
    QVERIFY(value);
    arrows->setPosition(42);
    QCOMPARE(value->currentValue().toInt(), 42);

    // Binding another field must release the first one by itself, with no call to let go in
    // between.
    arrows->setAssociate(other);
    QCOMPARE(role(field), QAccessible::EditableText);
    QCOMPARE(role(other), QAccessible::SpinBox);
    arrows->setAssociate(nullptr);
    QCOMPARE(role(other), QAccessible::EditableText);
}

QTEST_MAIN(UpDownTest)
#include "tst_up_down.moc"
