// A result told to a screen reader without moving the focus: as a screen reader finds it (a
// notification in a status region, its message a label inside), when it is shown (at once in a
// window active for a while, a moment after the window becomes active otherwise), and told again
// when it repeats.

#include "widgets/Announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace vialwright;

namespace {

// The objects that Qt told a screen reader had come into view.
QList<QObject*>& Shown()
{
    static QList<QObject*> shown;
    return shown;
}

void Record(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::ObjectShow)
        Shown() << event->object();
}

QAccessibleInterface* FindRole(QAccessibleInterface* root, QAccessible::Role role)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child)
            continue;
        if (child->role() == role)
            return child;
        if (QAccessibleInterface* found = FindRole(child, role))
            return found;
    }
    return nullptr;
}

// What a screen reader reads of the window's notification: the labels inside it.
QString NotificationText(QWidget* window)
{
    QAccessibleInterface* notification =
        FindRole(QAccessible::queryAccessibleInterface(window), QAccessible::Notification);
    if (!notification || notification->state().invisible)
        return QStringLiteral("(not showing)");
    QStringList labels;
    for (int i = 0; i < notification->childCount(); ++i) {
        if (notification->child(i)->role() == QAccessible::StaticText)
            labels << notification->child(i)->text(QAccessible::Name);
    }
    return labels.join(QLatin1Char('|'));
}

int TimesShown(QWidget* window)
{
    QAccessibleInterface* notification =
        FindRole(QAccessible::queryAccessibleInterface(window), QAccessible::Notification);
    return notification ? int(Shown().count(notification->object())) : -1;
}

// A window with a button that keeps the focus, and the announcer in it.
struct Scene
{
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Generate"), &window);
    Announcer* announcer = new Announcer(&window);

    Scene()
    {
        window.resize(200, 100);
        window.show();
        window.activateWindow();
    }
};

} // namespace

class AnnouncerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { Shown().clear(); }
    void toldAtOnceInAWindowActiveForAWhile();
    void sameResultIsToldAgain();
    void toldAfterAMomentInAWindowJustActive();
    void toldOnceTheWindowIsActiveAgain();
    void toldLateWhenTheWindowStaysInactive();
};

void AnnouncerTest::initTestCase()
{
    QPlatformAccessibility* platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    QAccessible::installUpdateHandler(Record);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void AnnouncerTest::toldAtOnceInAWindowActiveForAWhile()
{
    Scene scene;
    QVERIFY(QTest::qWaitForWindowActive(&scene.window));
    QTest::qWait(AnnouncerSettleMs + 50);
    scene.button->setFocus();
    QCOMPARE(NotificationText(&scene.window), QStringLiteral("(not showing)"));

    scene.announcer->announce(QStringLiteral("10 potions"));
    QCOMPARE(NotificationText(&scene.window), QStringLiteral("10 potions"));
    QCOMPARE(TimesShown(&scene.window), 1);
    // Inside a status region, which a reader speaks without the notification's role name; and
    // the focus stays where it was.
    QAccessibleInterface* notification = FindRole(
        QAccessible::queryAccessibleInterface(&scene.window), QAccessible::Notification);
    QCOMPARE(notification->parent()->role(), QAccessible::StatusBar);
    QCOMPARE(QApplication::focusWidget(), scene.button);
    QVERIFY(!scene.announcer->focusPolicy());
}

void AnnouncerTest::sameResultIsToldAgain()
{
    Scene scene;
    QVERIFY(QTest::qWaitForWindowActive(&scene.window));
    QTest::qWait(AnnouncerSettleMs + 50);
    scene.announcer->announce(QStringLiteral("10 potions"));
    scene.announcer->announce(QStringLiteral("10 potions"));
    QCOMPARE(TimesShown(&scene.window), 2);
    QCOMPARE(NotificationText(&scene.window), QStringLiteral("10 potions"));
}

void AnnouncerTest::toldAfterAMomentInAWindowJustActive()
{
    Scene scene;
    QVERIFY(QTest::qWaitForWindowActive(&scene.window));
    scene.announcer->announce(QStringLiteral("10 potions"));
    QCOMPARE(TimesShown(&scene.window), 0);
    QTRY_COMPARE_WITH_TIMEOUT(TimesShown(&scene.window), 1, AnnouncerSettleMs + 500);
    QCOMPARE(NotificationText(&scene.window), QStringLiteral("10 potions"));
}

void AnnouncerTest::toldOnceTheWindowIsActiveAgain()
{
    Scene scene;
    QVERIFY(QTest::qWaitForWindowActive(&scene.window));
    QWidget box;
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));

    scene.announcer->announce(QStringLiteral("cancelled, 5 potions made"));
    QTest::qWait(50);
    QCOMPARE(TimesShown(&scene.window), 0);
    box.hide();
    scene.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&scene.window));
    QCOMPARE(TimesShown(&scene.window), 0);
    // Well before the longest wait, after which it would be told anyway.
    QTRY_COMPARE_WITH_TIMEOUT(TimesShown(&scene.window), 1, AnnouncerSettleMs + 500);
    QCOMPARE(NotificationText(&scene.window), QStringLiteral("cancelled, 5 potions made"));
}

void AnnouncerTest::toldLateWhenTheWindowStaysInactive()
{
    Scene scene;
    QVERIFY(QTest::qWaitForWindowActive(&scene.window));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    scene.announcer->announce(QStringLiteral("no potions"));
    QTRY_COMPARE_WITH_TIMEOUT(TimesShown(&scene.window), 1, 5000);
    QCOMPARE(NotificationText(&scene.window), QStringLiteral("no potions"));
}

QTEST_MAIN(AnnouncerTest)
#include "tst_announcer.moc"
