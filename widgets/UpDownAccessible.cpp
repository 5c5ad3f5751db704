/*
 * Presents a line edit and the up-down bound to it as one spin box to assistive technology. The
 * factory looks for the up-down among the field's siblings and, when it finds one, joins both in
 * one interface. That interface takes value, range and steps from the up-down and leaves other
 * questions to the line edit's interface. It holds the up-down by a plain pointer, so the up-down
 * must outlive its use.
 */
#include "widgets/UpDownAccessible.h"

#include "widgets/UpDown.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <algorithm>

namespace vialwright {

namespace {

UpDown* BoundUpDown(QLineEdit* field)
{
    if (!field->parentWidget())
        return nullptr;
    // Direct children only: a field is paired with an up-down that shares its parent, and with the
    // first found if several are bound to it.
    const auto siblings = field->parentWidget()->findChildren<UpDown*>(Qt::FindDirectChildrenOnly);
    for (UpDown* upDown : siblings) {
        if (upDown->associate() == field)
            return upDown;
    }
    return nullptr;
}

} // namespace

QAccessibleInterface* MakeUpDownFieldAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("QLineEdit"))
        return nullptr;
    auto* field = qobject_cast<QLineEdit*>(object);
    UpDown* upDown = field ? BoundUpDown(field) : nullptr;
    return upDown ? new UpDownFieldAccessible(field, upDown) : nullptr;
}

UpDownFieldAccessible::UpDownFieldAccessible(QLineEdit* field, UpDown* upDown)
    : LineEditAccessible(field, QAccessible::SpinBox), m_upDown(upDown)
{
}

QString UpDownFieldAccessible::text(QAccessible::Text t) const
{
    // The same number as currentValue(), so the spoken text and the numeric value agree even while
    // the field holds no number.
    if (t == QAccessible::Value)
        return QString::number(m_upDown->startingPosition());
    return LineEditAccessible::text(t);
}

void* UpDownFieldAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast matters: the value interface is a second base at its own address, which a void
    // pointer to the whole object would miss.
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return LineEditAccessible::interface_cast(t);
}

QStringList UpDownFieldAccessible::actionNames() const
{
    return QStringList{increaseAction(), decreaseAction()} + LineEditAccessible::actionNames();
}

QString UpDownFieldAccessible::localizedActionDescription(const QString& name) const
{
    if (name == increaseAction())
        return m_upDown->upArrow()->accessibleName();
    if (name == decreaseAction())
        return m_upDown->downArrow()->accessibleName();
    return LineEditAccessible::localizedActionDescription(name);
}

void UpDownFieldAccessible::doAction(const QString& name)
{
    if (name == increaseAction())
        m_upDown->upArrow()->click();
    else if (name == decreaseAction())
        m_upDown->downArrow()->click();
    else
        LineEditAccessible::doAction(name);
}

QVariant UpDownFieldAccessible::currentValue() const
{
    return m_upDown->startingPosition();
}

void UpDownFieldAccessible::setCurrentValue(const QVariant& value)
{
    bool ok = false;
    const qlonglong wanted = value.toLongLong(&ok);
    if (!ok)
        return;
    // Clamped while still 64 bits wide: with a range of 0 to 100, 4294967301 becomes 100, where
    // narrowing to int first would make it 5.
    m_upDown->setPosition(int(std::clamp<qlonglong>(wanted, m_upDown->min(), m_upDown->max())));
}

QVariant UpDownFieldAccessible::maximumValue() const
{
    return m_upDown->max();
}

QVariant UpDownFieldAccessible::minimumValue() const
{
    return m_upDown->min();
}

QVariant UpDownFieldAccessible::minimumStepSize() const
{
    return 1;
}

bool HeardThroughItsField(const QWidget* widget)
{
    // The cast gives null for a null or other widget; an up-down without a field also yields false
    // and stays a child in its own right.
    const auto* upDown = qobject_cast<const UpDown*>(widget);
    return upDown && upDown->associate();
}

} // namespace vialwright
