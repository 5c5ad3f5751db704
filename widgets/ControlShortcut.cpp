#include "widgets/ControlShortcut.h"

#include "widgets/AccessibleCache.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QEvent>
#include <QShortcut>
#include <QWidget>

namespace vialwright {

namespace {

constexpr char ShortcutProperty[] = "vialwrightShortcut";

// Turns a checkable button's shortcut into a move of the focus, so that the shortcut goes to the
// control as it does for every other one and the state changes only by Space.
class FocusOnShortcut : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        static_cast<QWidget*>(watched)->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
};

// A push button or check box with a shortcut, as a screen reader meets it: Qt's own interface
// would tell the shortcut as the path of its action, which Orca does not say; told as the action's
// accelerator, it is said with the control.
class ShortcutButtonAccessible : public QAccessibleWidget
{
public:
    explicit ShortcutButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, button->isCheckable() ? QAccessible::CheckBox
                                                          : QAccessible::Button)
    {
    }

    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty())
            return QString(button()->text()).remove(u'&');
        if (t == QAccessible::Accelerator)
            return ControlKeyBindings(button()).value(1);
        return QAccessibleWidget::text(t);
    }

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
        state.pressed = button()->isDown();
        return state;
    }

    [[nodiscard]] QStringList actionNames() const override
    {
        return QStringList{button()->isCheckable() ? toggleAction() : pressAction()} +
               QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction() || name == toggleAction())
            button()->click();
        else
            QAccessibleWidget::doAction(name);
    }

    [[nodiscard]] QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name != actionNames().value(0))
            return QAccessibleWidget::keyBindingsForAction(name);
        return ControlKeyBindings(button());
    }

private:
    [[nodiscard]] QAbstractButton* button() const
    {
        return static_cast<QAbstractButton*>(widget());
    }
};

} // namespace

QAccessibleInterface* MakeShortcutButtonAccessible(const QString&, QObject* object)
{
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (!button || ControlKeyBindings(button).isEmpty())
        return nullptr;
    return new ShortcutButtonAccessible(button);
}

void SetControlShortcut(QWidget* control, const QKeySequence& keys)
{
    control->setProperty(ShortcutProperty, keys);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // Qt's own button interface tells the button's shortcut as its key binding.
        button->setShortcut(keys);
        if (button->isCheckable())
            button->installEventFilter(new FocusOnShortcut(button));
        ForgetAccessible(button);
        return;
    }
    auto* shortcut = new QShortcut(keys, control->window());
    QObject::connect(shortcut, &QShortcut::activated, control,
                     [control] { control->setFocus(Qt::ShortcutFocusReason); });
}

QStringList ControlKeyBindings(const QWidget* control)
{
    const QKeySequence keys = control->property(ShortcutProperty).value<QKeySequence>();
    if (keys.isEmpty())
        return {};
    // Mnemonic, path and accelerator, as AT-SPI spells a key binding: Orca says the accelerator.
    const QString text = keys.toString(QKeySequence::PortableText);
    return {QString(), text, text};
}

} // namespace vialwright
