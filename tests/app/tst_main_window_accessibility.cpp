#include "support/FakeDialogs.h"
#include "support/MainWindowProbe.h"
#include "support/TestFiles.h"
#include "support/WindowHints.h"
#include "widgets/ProgressDialog.h"
#include "widgets/ReportView.h"
#include "widgets/StringGrid.h"
#include "widgets/UpDown.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Qt tells screen readers nothing until the platform's accessibility is switched on, which
// normally follows a screen reader on the session's accessibility bus. The tests switch it on
// themselves and take the events from Qt before any bus would see them.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <memory>

using namespace vialwright;
using namespace testfiles;

namespace {

// The field takes its name from its label, colon and all, as Qt gives a buddy's text.
const QString NumberName = QStringLiteral("Number to generate:");

// What a screen reader was told: the event's kind, the object it is about, the name of what it
// is about (a cell's name is its text) and, for a value change, the new value.
struct Told
{
    QAccessible::Event type;
    QObject* object;
    QString name;
    QVariant value;
};

QList<Told>& Events()
{
    static QList<Told> events;
    return events;
}

void Record(QAccessibleEvent* event)
{
    Told told{event->type(), event->object(), {}, {}};
    if (event->type() == QAccessible::ObjectDestroyed) {
        Events() << told; // a widget in the middle of its destruction is asked nothing
        return;
    }
    if (QAccessibleInterface* about = event->accessibleInterface())
        told.name = about->text(QAccessible::Name);
    if (event->type() == QAccessible::ValueChanged)
        told.value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    Events() << told;
}

[[nodiscard]] bool SwitchOnAccessibility()
{
    QPlatformAccessibility* platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!platform)
        return false;
    QAccessible::installUpdateHandler(Record);
    platform->setActive(true);
    return QAccessible::isActive();
}

const QByteArrayList TypeNames = {"Mending", "Small Mending", "Deep Mending"};
const QList<qint32> TypeWeights = {120, 150, 40};

// A window on a folder with three types of its own; the attribute lists are the built-in ones.
struct Window
{
    Window()
    {
        if (WriteAll(folder.filePath("Types.pot"), TypesFile(TypeNames, TypeWeights)))
            mainWindow =
                std::make_unique<MainWindow>(WindowOptions{folder.path(), 1234u, &dialogs});
    }
    [[nodiscard]] bool showActive()
    {
        if (!mainWindow)
            return false;
        mainWindow->show();
        mainWindow->activateWindow();
        return QTest::qWaitForWindowActive(mainWindow.get());
    }
    QTemporaryDir folder;
    FakeDialogs dialogs;
    std::unique_ptr<MainWindow> mainWindow;
};

QWidget* Control(MainWindow& mainWindow, const QString& name)
{
    if (name == QLatin1String("GenerateBtn"))
        return Parts(mainWindow).generateButton;
    if (name == QLatin1String("Label2"))
        return Parts(mainWindow).countLabel;
    if (name == QLatin1String("NumGenerateEdit"))
        return Parts(mainWindow).countField;
    if (name == QLatin1String("UpDown1 up arrow"))
        return Parts(mainWindow).countStepper->upArrow();
    if (name == QLatin1String("UpDown1 down arrow"))
        return Parts(mainWindow).countStepper->downArrow();
    if (name == QLatin1String("Label1"))
        return Parts(mainWindow).typesLabel;
    if (name == QLatin1String("TypeGrid"))
        return Parts(mainWindow).typeGrid;
    if (name == QLatin1String("TypeGrid editor"))
        return Parts(mainWindow).typeGrid->editor();
    if (name == QLatin1String("EditCheck"))
        return Parts(mainWindow).editListCheck;
    if (name == QLatin1String("RichEdit1"))
        return Parts(mainWindow).reportBox;
    return nullptr;
}

QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString Name(QAccessibleInterface* iface)
{
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("(none)");
}

// Header cells come new and unregistered, for the caller to register as an accessibility bridge
// does; registered, they belong to Qt's cache of interfaces.
QStringList Names(const QList<QAccessibleInterface*>& cells)
{
    QStringList names;
    for (QAccessibleInterface* cell : cells) {
        QAccessible::uniqueId(cell);
        names << Name(cell);
    }
    return names;
}

// Waits until a click through an arrow's press action, which Qt animates, is over.
[[nodiscard]] bool PressThroughAccessibility(QAbstractButton* arrow)
{
    QAccessibleInterface* iface = Accessible(arrow);
    if (!iface || !iface->actionInterface())
        return false;
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return QTest::qWaitFor([arrow] { return !arrow->isDown(); });
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void controls_data();
    void controls();
    void arrowsPressStepTheCount_data();
    void arrowsPressStepTheCount();
    void countFieldIsASpinButton();
    void countFieldReadsAndEditsAsText();
    void treeIsConsistent_data();
    void treeIsConsistent();
    void gridCurrentCellReadsAsTheEditor();
    void gridCellsHaveTheirTitlesAsHeaders_data();
    void gridCellsHaveTheirTitlesAsHeaders();
    void gridTellsEachMoveAndTheEditorsText();
    void reportReadableAfterALongRun();
    void progressBoxTellsItsValue();
    void shortcutsAreToldAsKeyBindings_data();
    void shortcutsAreToldAsKeyBindings();
    void generateTellsWhatItMade_data();
    void generateTellsWhatItMade();
    void keyboardWalk();
};

void AccessibilityTest::initTestCase()
{
    QVERIFY(SwitchOnAccessibility());
}

void AccessibilityTest::init()
{
    Events().clear();
}

void AccessibilityTest::controls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("Generate button") << "GenerateBtn" << QAccessible::Button << "Generate"
                                     << "Push to generate potions.";
    QTest::newRow("count label") << "Label2" << QAccessible::StaticText << NumberName << NumberHint;
    // The field and its up-down are one spin button, the field.
    QTest::newRow("count field") << "NumGenerateEdit" << QAccessible::SpinBox << NumberName
                                 << NumberHint;
    QTest::newRow("up arrow") << "UpDown1 up arrow" << QAccessible::Button << "Increase"
                              << NumberHint;
    QTest::newRow("down arrow") << "UpDown1 down arrow" << QAccessible::Button << "Decrease"
                                << NumberHint;
    QTest::newRow("grid label") << "Label1" << QAccessible::StaticText << "Potion Types avaliable"
                                << "";
    QTest::newRow("grid") << "TypeGrid" << QAccessible::Table << "Potion Types avaliable"
                          << GridHint;
    // At the start the current cell is the first type's weight.
    QTest::newRow("grid editor") << "TypeGrid editor" << QAccessible::EditableText
                                 << "Mending, Weight" << GridHint;
    QTest::newRow("check box") << "EditCheck" << QAccessible::CheckBox << "Edit Potion List"
                               << "";
    QTest::newRow("report box") << "RichEdit1" << QAccessible::EditableText << "Report"
                                << "";
}

void AccessibilityTest::controls()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);

    Window window;
    QVERIFY(window.showActive());
    QAccessibleInterface* iface = Accessible(Control(*window.mainWindow, control));
    QVERIFY(iface);
    QVERIFY(iface->isValid());
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QVERIFY(!iface->state().invisible);
}

void AccessibilityTest::arrowsPressStepTheCount_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("count");

    QTest::newRow("Increase from 10") << "10" << true << "11" << 11;
    QTest::newRow("Decrease from 10") << "10" << false << "9" << 9;
    QTest::newRow("Increase at 500 stays") << "500" << true << "500" << 500;
    QTest::newRow("Decrease at 1 stays") << "1" << false << "1" << 1;
    QTest::newRow("Increase from a typed 750") << "750" << true << "500" << 500;
}

void AccessibilityTest::arrowsPressStepTheCount()
{
    QFETCH(QString, start);
    QFETCH(bool, up);
    QFETCH(QString, shown);
    QFETCH(int, count);

    Window window;
    QVERIFY(window.showActive());
    MainWindow& mainWindow = *window.mainWindow;
    Parts(mainWindow).countField->setText(start);
    QAbstractButton* arrow = up ? Parts(mainWindow).countStepper->upArrow()
                                : Parts(mainWindow).countStepper->downArrow();
    QVERIFY(PressThroughAccessibility(arrow));
    QCOMPARE(Parts(mainWindow).countField->text(), shown);
    QCOMPARE(Parts(mainWindow).catalogue().GenerateCount, count);
    QAccessibleValueInterface* value = Accessible(Parts(mainWindow).countField)->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), count);
}

void AccessibilityTest::countFieldIsASpinButton()
{
    Window window;
    QVERIFY(window.showActive());
    MainWindow& mainWindow = *window.mainWindow;
    QAccessibleInterface* spin = Accessible(Parts(mainWindow).countField);
    QVERIFY(spin);
    QAccessibleValueInterface* value = spin->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toInt(), 1);
    QCOMPARE(value->maximumValue().toInt(), 500);
    QCOMPARE(value->minimumStepSize().toInt(), 1);
    QCOMPARE(value->currentValue().toInt(), 10);
    QCOMPARE(spin->text(QAccessible::Value), QStringLiteral("10"));

    // A value set by a screen reader is the count, as a step writes it; beyond the range it
    // stops at the end, and each change is told.
    Events().clear();
    value->setCurrentValue(42);
    QCOMPARE(Parts(mainWindow).countField->text(), QStringLiteral("42"));
    QCOMPARE(Parts(mainWindow).catalogue().GenerateCount, 42);
    value->setCurrentValue(9000);
    QCOMPARE(Parts(mainWindow).countField->text(), QStringLiteral("500"));
    value->setCurrentValue(-4);
    QCOMPARE(Parts(mainWindow).countField->text(), QStringLiteral("1"));
    QList<int> told;
    for (const Told& event : Events()) {
        if (event.type == QAccessible::ValueChanged && event.object == Parts(mainWindow).countField)
            told << event.value.toInt();
    }
    QCOMPARE(told, (QList<int>{42, 500, 1}));

    // A count typed into the field is the value, as a step would start from it and Generate
    // uses it, told as it is typed; beyond the range it is the end, and a text that is no
    // number (the field keeps a lone minus sign) leaves the last position.
    Parts(mainWindow).countField->setText(QStringLiteral("50"));
    QCOMPARE(value->currentValue().toInt(), 50);
    QCOMPARE(spin->text(QAccessible::Value), QStringLiteral("50"));
    QCOMPARE(Parts(mainWindow).catalogue().GenerateCount, 50);
    Parts(mainWindow).countField->setText(QStringLiteral("750"));
    QCOMPARE(value->currentValue().toInt(), 500);
    QCOMPARE(spin->text(QAccessible::Value), QStringLiteral("500"));
    Parts(mainWindow).countField->setText(QStringLiteral("-"));
    QCOMPARE(window.dialogs.errors.size(), 1);
    QCOMPARE(value->currentValue().toInt(), 1);
    QCOMPARE(spin->text(QAccessible::Value), QStringLiteral("1"));
    told.clear();
    for (const Told& event : Events()) {
        if (event.type == QAccessible::ValueChanged && event.object == Parts(mainWindow).countField)
            told << event.value.toInt();
    }
    QCOMPARE(told, (QList<int>{42, 500, 1, 50, 500, 1}));
    Parts(mainWindow).countField->setText(QStringLiteral("1"));

    // The spin button's own actions are the arrows' clicks.
    QAccessibleActionInterface* actions = spin->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    actions->doAction(QAccessibleActionInterface::increaseAction());
    actions->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(Parts(mainWindow).countField->text(), QStringLiteral("3"));
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    QCOMPARE(Parts(mainWindow).catalogue().GenerateCount, 2);
}

void AccessibilityTest::countFieldReadsAndEditsAsText()
{
    Window window;
    QVERIFY(window.showActive());
    MainWindow& mainWindow = *window.mainWindow;
    QAccessibleInterface* spin = Accessible(Parts(mainWindow).countField);
    QAccessibleTextInterface* text = spin->textInterface();
    QAccessibleEditableTextInterface* edit = spin->editableTextInterface();
    QVERIFY(text);
    QVERIFY(edit);
    QCOMPARE(text->characterCount(), 2);
    QCOMPARE(text->text(0, 2), QStringLiteral("10"));
    QVERIFY(spin->state().editable);

    // An edit by a screen reader is an edit by hand: the count follows it.
    edit->replaceText(0, 2, QStringLiteral("25"));
    QCOMPARE(Parts(mainWindow).countField->text(), QStringLiteral("25"));
    QCOMPARE(Parts(mainWindow).catalogue().GenerateCount, 25);
    edit->insertText(2, QStringLiteral("0"));
    QCOMPARE(Parts(mainWindow).catalogue().GenerateCount, 250);
    edit->deleteText(0, 1);
    QCOMPARE(Parts(mainWindow).countField->text(), QStringLiteral("50"));
    QCOMPARE(Parts(mainWindow).catalogue().GenerateCount, 50);
    // A letter is refused as a typed one is: the field shows the count again.
    edit->insertText(1, QStringLiteral("x"));
    QCOMPARE(Parts(mainWindow).countField->text(), QStringLiteral("50"));

    text->setSelection(0, 1, 2);
    QCOMPARE(Parts(mainWindow).countField->selectedText(), QStringLiteral("0"));
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(QPair(start, end), QPair(1, 2));
    text->setCursorPosition(1);
    QCOMPARE(text->cursorPosition(), 1);
    QCOMPARE(text->selectionCount(), 0);

    // Characters lie left to right inside the field; a point outside it is no offset.
    const QRect field(Parts(mainWindow).countField->mapToGlobal(QPoint(0, 0)),
                      Parts(mainWindow).countField->size());
    const QRect first = text->characterRect(0);
    const QRect second = text->characterRect(1);
    QVERIFY(field.contains(first));
    QVERIFY(first.right() < second.left() + 1);
    QVERIFY(text->characterRect(2).isNull());
    QCOMPARE(text->offsetAtPoint(field.topLeft() - QPoint(5, 5)), -1);
}

void AccessibilityTest::treeIsConsistent_data()
{
    QTest::addColumn<bool>("listEdit");
    QTest::newRow("normal mode") << false;
    QTest::newRow("list-edit mode") << true;
}

// Every child that an object lists names that object as its parent and is found again at its
// index, from the window down to the grid's cells and its editor; the window is the one frame,
// and nothing on the way writes a warning.
void AccessibilityTest::treeIsConsistent()
{
    QFETCH(bool, listEdit);
    Window window;
    QVERIFY(window.showActive());
    MainWindow& mainWindow = *window.mainWindow;
    if (listEdit)
        Parts(mainWindow).editListCheck->click();
    Parts(mainWindow).typeGrid->setFocus();

    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings << message; });
    QAccessibleInterface* frame = Accessible(&mainWindow);
    QStringList wrong;
    QList<QAccessible::Role> roles;
    QList<QAccessibleInterface*> pending{frame};
    while (!pending.isEmpty()) {
        QAccessibleInterface* iface = pending.takeFirst();
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* child = iface->child(i);
            if (!child) {
                wrong << QStringLiteral("no child %1 of %2").arg(i).arg(Name(iface));
                continue;
            }
            roles << child->role();
            if (child->parent() != iface || iface->indexOfChild(child) != i)
                wrong << QStringLiteral("%1 in %2").arg(Name(child), Name(iface));
            pending << child;
        }
    }
    qInstallMessageHandler(previous);
    QCOMPARE(wrong, QStringList{});
    QCOMPARE(warnings, QStringList{});

    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(Name(frame), QStringLiteral("Vialwright 1.2"));
    QVERIFY(frame->state().active);
    QCOMPARE(Accessible(Parts(mainWindow).reportPanel)->role(), QAccessible::Pane);
    QCOMPARE(Accessible(Parts(mainWindow).controlPanel)->role(), QAccessible::Pane);
    QVERIFY(!roles.contains(QAccessible::Window));
    QVERIFY(!roles.contains(QAccessible::Border));
    QCOMPARE(roles.count(QAccessible::SpinBox), 1);
    QCOMPARE(Accessible(Parts(mainWindow).controlPanel)->indexOfChild(Accessible(Parts(mainWindow).countStepper)), -1);
    // The grid's editor is heard as the current cell, not as a child of its own.
    QCOMPARE(roles.count(QAccessible::EditableText), 1);
}

void AccessibilityTest::gridCurrentCellReadsAsTheEditor()
{
    Window window;
    QVERIFY(window.showActive());
    StringGrid* grid = Parts(*window.mainWindow).typeGrid;
    QAccessibleTableInterface* table = Accessible(grid)->tableInterface();
    grid->setFocus();
    QAccessibleInterface* first = table->cellAt(0, 1);
    QCOMPARE(Accessible(grid->editor())->parent(), first);
    QCOMPARE(first->childCount(), 0);
    QVERIFY(first->state().focused && first->state().editable);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QAccessibleInterface* second = table->cellAt(1, 1);
    QVERIFY(second->state().focused);
    QVERIFY(!first->state().focused);
    QCOMPARE(Accessible(grid)->focusChild(), second);

    // The current cell's text is the editor's, caret and selection included; typing shows there.
    QAccessibleTextInterface* text = second->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("150"));
    QCOMPARE(text->selectionCount(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(text->cursorPosition(), 3);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("1505"));
    // Another cell reads as its own text and takes no edit.
    QAccessibleTextInterface* other = table->cellAt(2, 1)->textInterface();
    QCOMPARE(other->text(0, other->characterCount()), QStringLiteral("40"));
    table->cellAt(2, 1)->editableTextInterface()->insertText(0, QStringLiteral("9"));
    QCOMPARE(grid->cell(1, 3), QStringLiteral("40"));

    // The selection a reader hears is what typing would replace: none while the focus is on
    // another control, though the cell's text stays selected there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QVERIFY(grid->editor()->hasSelectedText());
    Parts(*window.mainWindow).editListCheck->setFocus();
    Parts(*window.mainWindow).editListCheck->click();
    QVERIFY(grid->editor()->hasSelectedText());
    QAccessibleInterface* current = Accessible(grid)->tableInterface()->cellAt(0, 0);
    QCOMPARE(current->textInterface()->selectionCount(), 0);
    QVERIFY(!current->state().focused);
}

void AccessibilityTest::gridCellsHaveTheirTitlesAsHeaders_data()
{
    QTest::addColumn<bool>("listEdit");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rowHeader");
    QTest::addColumn<QString>("columnHeader");

    // Rows count from the first below the titles; the names are column 0, the row headers in
    // normal mode, so that a row read whole is read with its name.
    QTest::newRow("normal: first weight") << false << 3 << 2 << 0 << 1 << "120"
                                          << "Mending"
                                          << "Weight";
    QTest::newRow("normal: last weight") << false << 3 << 2 << 2 << 1 << "40"
                                         << "Deep Mending"
                                         << "Weight";
    // In list-edit mode the names are cells, with no title of a row but themselves, and the
    // spare row is one more row.
    QTest::newRow("list-edit: name") << true << 4 << 2 << 1 << 0 << "Small Mending"
                                     << ""
                                     << "Name";
    QTest::newRow("list-edit: weight") << true << 4 << 2 << 1 << 1 << "150"
                                       << "Small Mending"
                                       << "Weight";
    QTest::newRow("list-edit: spare weight") << true << 4 << 2 << 3 << 1 << ""
                                             << ""
                                             << "Weight";
}

void AccessibilityTest::gridCellsHaveTheirTitlesAsHeaders()
{
    QFETCH(bool, listEdit);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, rowHeader);
    QFETCH(QString, columnHeader);

    Window window;
    QVERIFY(window.showActive());
    if (listEdit)
        Parts(*window.mainWindow).editListCheck->click();
    QAccessibleTableInterface* table =
        Accessible(Parts(*window.mainWindow).typeGrid)->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), rows);
    QCOMPARE(table->columnCount(), columns);
    QAccessibleInterface* cell = table->cellAt(row, column);
    QVERIFY(cell);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(Name(cell), text);
    QAccessibleTableCellInterface* place = cell->tableCellInterface();
    QVERIFY(place);
    QCOMPARE(Names(place->rowHeaderCells()),
             rowHeader.isEmpty() && column == 0 ? QStringList{} : QStringList{rowHeader});
    QCOMPARE(Names(place->columnHeaderCells()), QStringList{columnHeader});
}

void AccessibilityTest::gridTellsEachMoveAndTheEditorsText()
{
    Window window;
    QVERIFY(window.showActive());
    StringGrid* grid = Parts(*window.mainWindow).typeGrid;
    QLineEdit* editor = grid->editor();
    grid->setFocus();
    QCOMPARE(QApplication::focusWidget(), editor);
    Events().clear();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(grid->row(), 2);
    // The cell moved to is told once, as the focus, with its whole text; the editor's own
    // changes on the way (its text replaced and selected) are not told at all.
    const auto aboutEditor = [&](const Told& e) { return e.object == editor; };
    const auto focusOnCell = [&](const Told& e) {
        return e.type == QAccessible::Focus && e.object == grid;
    };
    QCOMPARE(std::count_if(Events().cbegin(), Events().cend(), focusOnCell), 1);
    QCOMPARE(std::find_if(Events().cbegin(), Events().cend(), focusOnCell)->name,
             QStringLiteral("150"));
    QCOMPARE(std::count_if(Events().cbegin(), Events().cend(), aboutEditor), 0);

    // What is typed is told as an edit of the current cell, whose text it is at once.
    Events().clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("77"));
    QCOMPARE(Name(Accessible(grid)->tableInterface()->cellAt(1, 1)), QStringLiteral("77"));
    // Told as each key goes in, before the grid's own copy of the text has it.
    const QStringList inserted = {QStringLiteral("150"), QStringLiteral("7")};
    QStringList told;
    for (const Told& e : std::as_const(Events())) {
        if (e.type == QAccessible::TextInserted && !e.object)
            told << e.name;
    }
    QCOMPARE(told, inserted);
    QCOMPARE(std::count_if(Events().cbegin(), Events().cend(), aboutEditor), 0);

    // In list-edit mode the Name cells are named by their column alone.
    Parts(*window.mainWindow).editListCheck->click();
    grid->setFocus();
    QCOMPARE(grid->col(), 0);
    QCOMPARE(Accessible(editor)->text(QAccessible::Name), QStringLiteral("Name"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(Accessible(editor)->text(QAccessible::Name), QStringLiteral("Mending, Weight"));
}

void AccessibilityTest::reportReadableAfterALongRun()
{
    Window window;
    QVERIFY(window.showActive());
    MainWindow& mainWindow = *window.mainWindow;
    Parts(mainWindow).countField->setText(QStringLiteral("10000"));
    Parts(mainWindow).generateButton->click();
    QVERIFY(window.dialogs.errors.isEmpty());

    QAccessibleInterface* box = Accessible(Parts(mainWindow).reportBox);
    QAccessibleTextInterface* text = box->textInterface();
    QVERIFY(text);
    const int characters = text->characterCount();
    const QString all = text->text(0, characters);
    QCOMPARE(all, Parts(mainWindow).reportBox->toPlainText());
    QCOMPARE(all.count(QLatin1Char('\n')), 10000);
    QVERIFY(all.startsWith(QStringLiteral("1\t: ")));
    const QString lastLine = all.section(QLatin1Char('\n'), -2, -2);
    QVERIFY2(lastLine.startsWith(QStringLiteral("10000\t: ")), qPrintable(lastLine));
    // The caret at the start, where the report begins to be read.
    QCOMPARE(text->cursorPosition(), 0);
}

void AccessibilityTest::progressBoxTellsItsValue()
{
    QWidget parent;
    parent.setWindowTitle(QStringLiteral("Vialwright 1.2"));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const std::unique_ptr<Progress> progress =
        MakeProgressDialog(&parent, 1000, QStringLiteral("Generating potions..."));
    QTest::qWait(ProgressShowAfterMs + 100);
    progress->setValue(400);
    progress->setValue(650);

    auto* dialog = parent.findChild<QProgressDialog*>();
    QVERIFY(dialog);
    QAccessibleInterface* box = Accessible(dialog);
    QCOMPARE(box->role(), QAccessible::Dialog);
    QCOMPARE(Name(box), QStringLiteral("Vialwright 1.2"));
    QAccessibleInterface* bar = nullptr;
    QStringList texts;
    for (int i = 0; i < box->childCount(); ++i) {
        QAccessibleInterface* child = box->child(i);
        if (child->role() == QAccessible::ProgressBar)
            bar = child;
        else
            texts << Name(child);
    }
    QCOMPARE(texts, (QStringList{"Generating potions...", "Cancel"}));
    QVERIFY(bar);
    QVERIFY(bar->valueInterface());
    QCOMPARE(bar->valueInterface()->currentValue().toInt(), 650);
    QCOMPARE(bar->valueInterface()->maximumValue().toInt(), 1000);
    QList<int> told;
    for (const Told& event : Events()) {
        if (event.type == QAccessible::ValueChanged && event.object == bar->object())
            told << event.value.toInt();
    }
    QCOMPARE(told, (QList<int>{400, 650}));
}

void AccessibilityTest::shortcutsAreToldAsKeyBindings_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("keys");
    QTest::newRow("Generate") << "GenerateBtn" << "Alt+G";
    QTest::newRow("count field") << "NumGenerateEdit" << "Alt+N";
    QTest::newRow("grid") << "TypeGrid" << "Alt+P";
    QTest::newRow("check box") << "EditCheck" << "Alt+E";
    QTest::newRow("report box") << "RichEdit1" << "Alt+R";
}

// A control's shortcut is its first action's key binding: mnemonic (none), path and accelerator,
// the accelerator being what a screen reader says.
void AccessibilityTest::shortcutsAreToldAsKeyBindings()
{
    QFETCH(QString, control);
    QFETCH(QString, keys);
    Window window;
    QVERIFY(window.showActive());
    QAccessibleInterface* iface = Accessible(Control(*window.mainWindow, control));
    QVERIFY(iface);
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->keyBindingsForAction(actions->actionNames().value(0)),
             (QStringList{QString(), keys, keys}));
}

void AccessibilityTest::generateTellsWhatItMade_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("cancelAfterChecks"); // -1: never
    QTest::addColumn<QString>("told");          // %1: the potions in the report

    QTest::newRow("ten") << "10" << -1 << "10 potions";
    QTest::newRow("one") << "1" << -1 << "1 potion";
    QTest::newRow("none for zero") << "0" << -1 << "no potions";
    QTest::newRow("none for a negative count") << "-5" << -1 << "no potions";
    QTest::newRow("cancelled") << "100000" << 2 << "cancelled, %1 potions made";
}

// Each press says what it made, through a notification that a screen reader speaks as it shows,
// however often the same result comes; the focus stays on Generate.
void AccessibilityTest::generateTellsWhatItMade()
{
    QFETCH(QString, count);
    QFETCH(int, cancelAfterChecks);
    QFETCH(QString, told);
    Window window;
    QVERIFY(window.showActive());
    MainWindow& mainWindow = *window.mainWindow;
    window.dialogs.cancelAfterChecks = cancelAfterChecks;
    Parts(mainWindow).countField->setText(count);
    Parts(mainWindow).generateButton->setFocus();

    QAccessibleInterface* notification = nullptr;
    QList<QAccessibleInterface*> pending{Accessible(&mainWindow)};
    while (!pending.isEmpty() && !notification) {
        QAccessibleInterface* iface = pending.takeFirst();
        for (int i = 0; i < iface->childCount(); ++i) {
            if (iface->child(i)->role() == QAccessible::Notification)
                notification = iface->child(i);
            pending << iface->child(i);
        }
    }
    QVERIFY(notification);
    QCOMPARE(notification->parent()->role(), QAccessible::StatusBar);
    for (int press = 1; press <= 2; ++press) {
        Events().clear();
        window.dialogs.cancelChecks = 0;
        QTest::keyClick(Parts(mainWindow).generateButton, Qt::Key_Space);
        QVERIFY(window.dialogs.errors.isEmpty());
        const QString report = Parts(mainWindow).reportBox->toPlainText();
        const QString expected = told.contains(QLatin1String("%1"))
                                     ? told.arg(report.count(QLatin1Char('\n')))
                                     : told;
        // Told a moment after the window became active, at once afterwards.
        const auto shown = [&] {
            return std::count_if(Events().cbegin(), Events().cend(), [&](const Told& e) {
                return e.type == QAccessible::ObjectShow && e.object == notification->object();
            });
        };
        QTRY_COMPARE(shown(), 1);
        QCOMPARE(notification->childCount(), 1);
        QCOMPARE(Name(notification->child(0)), expected);
        QVERIFY(!notification->state().invisible);
        QCOMPARE(QApplication::focusWidget(), Parts(mainWindow).generateButton);
    }
}

void AccessibilityTest::keyboardWalk()
{
    Window window;
    QVERIFY(window.showActive());
    MainWindow& mainWindow = *window.mainWindow;
    QTRY_COMPARE(QApplication::focusWidget(), Parts(mainWindow).generateButton);

    // heard: what the focus is told of, by name; the grid's is its current cell.
    struct Stop
    {
        QWidget* focus;
        QAccessible::Role role;
        QString name;
        QString heard;
    };
    const QList<Stop> walk = {
        {Parts(mainWindow).countField, QAccessible::SpinBox, NumberName, NumberName},
        {Parts(mainWindow).typeGrid->editor(), QAccessible::EditableText,
         QStringLiteral("Mending, Weight"), QStringLiteral("120")},
        {Parts(mainWindow).editListCheck, QAccessible::CheckBox, QStringLiteral("Edit Potion List"),
         QStringLiteral("Edit Potion List")},
        {Parts(mainWindow).reportBox, QAccessible::EditableText, QStringLiteral("Report"),
         QStringLiteral("Report")},
        {Parts(mainWindow).generateButton, QAccessible::Button, QStringLiteral("Generate"),
         QStringLiteral("Generate")},
    };
    for (const Stop& stop : walk) {
        Events().clear();
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), stop.focus);
        QAccessibleInterface* iface = Accessible(stop.focus);
        QCOMPARE(iface->role(), stop.role);
        QCOMPARE(Name(iface), stop.name);
        QVERIFY(iface->state().focused);
        const bool told = std::any_of(Events().cbegin(), Events().cend(), [&](const Told& e) {
            return e.type == QAccessible::Focus && e.name == stop.heard;
        });
        QVERIFY2(told, qPrintable(stop.name));
    }

    // The keyboard alone works each control: Up in the count field, Space on the check box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Parts(mainWindow).countField);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(Parts(mainWindow).countField->text(), QStringLiteral("11"));
    QCOMPARE(Accessible(Parts(mainWindow).countField)->text(QAccessible::Value),
             QStringLiteral("11"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Parts(mainWindow).editListCheck);
    Events().clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(Parts(mainWindow).editListCheck->isChecked());
    QVERIFY(Accessible(Parts(mainWindow).editListCheck)->state().checked);
    QCOMPARE(Parts(mainWindow).typeGrid->rowCount(), 5);
    // The tick moves the grid's current cell, but the focus stays with the check box, and a
    // screen reader must not be sent into the grid.
    const bool gridTold = std::any_of(Events().cbegin(), Events().cend(), [&](const Told& e) {
        return e.type == QAccessible::Focus && e.object == Parts(mainWindow).typeGrid;
    });
    QVERIFY(!gridTold);
}

QTEST_MAIN(AccessibilityTest)
#include "tst_main_window_accessibility.moc"
