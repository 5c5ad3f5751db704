#include "widgets/UpDownAccessible.h"

#include "widgets/UpDown.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <algorithm>

namespace vialwright {

namespace {

QAccessibleInterface* MakeUpDownAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(UpDown::staticMetaObject.className()))
        return nullptr;
    auto* upDown = qobject_cast<UpDown*>(object);
    return upDown ? new UpDownAccessible(upDown) : nullptr;
}

} // namespace

UpDownAccessible::UpDownAccessible(UpDown* upDown) : QAccessibleWidget(upDown, QAccessible::SpinBox)
{
}

UpDown* UpDownAccessible::upDown() const
{
    return static_cast<UpDown*>(widget());
}

QString UpDownAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name: {
        const QString own = QAccessibleWidget::text(t);
        if (!own.isEmpty() || !upDown()->associate())
            return own;
        const QAccessibleInterface* field =
            QAccessible::queryAccessibleInterface(upDown()->associate());
        return field ? field->text(QAccessible::Name) : QString();
    }
    case QAccessible::Value:
        return QString::number(upDown()->startingPosition());
    default:
        return QAccessibleWidget::text(t);
    }
}

void* UpDownAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QStringList UpDownAccessible::actionNames() const
{
    return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
}

QString UpDownAccessible::localizedActionDescription(const QString& name) const
{
    if (name == increaseAction())
        return upDown()->upArrow()->accessibleName();
    if (name == decreaseAction())
        return upDown()->downArrow()->accessibleName();
    return QAccessibleWidget::localizedActionDescription(name);
}

void UpDownAccessible::doAction(const QString& name)
{
    if (name == increaseAction())
        upDown()->upArrow()->click();
    else if (name == decreaseAction())
        upDown()->downArrow()->click();
    else
        QAccessibleWidget::doAction(name);
}

QVariant UpDownAccessible::currentValue() const
{
    return upDown()->startingPosition();
}

void UpDownAccessible::setCurrentValue(const QVariant& value)
{
    bool ok = false;
    const qlonglong wanted = value.toLongLong(&ok);
    if (!ok)
        return;
    upDown()->setPosition(int(std::clamp<qlonglong>(wanted, upDown()->min(), upDown()->max())));
}

QVariant UpDownAccessible::maximumValue() const
{
    return upDown()->max();
}

QVariant UpDownAccessible::minimumValue() const
{
    return upDown()->min();
}

QVariant UpDownAccessible::minimumStepSize() const
{
    return 1;
}

void InstallUpDownAccessible()
{
    // Qt keeps a list, not a set, of factories: one entry is enough.
    static const bool installed = [] {
        QAccessible::installFactory(MakeUpDownAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace vialwright
