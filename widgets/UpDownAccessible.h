#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace vialwright {

class UpDown;

// What a screen reader sees of an UpDown: a spin button stepped by its arrows, whose value is the
// number a step would start from, so that a count typed into the field is heard as it is used.
// Without a name of its own it takes its field's, since the two work as one control.
class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit UpDownAccessible(UpDown* upDown);

    [[nodiscard]] QString text(QAccessible::Text t) const override;
    [[nodiscard]] void* interface_cast(QAccessible::InterfaceType t) override;

    [[nodiscard]] QStringList actionNames() const override;
    [[nodiscard]] QString localizedActionDescription(const QString& name) const override;
    // Increase and Decrease click the arrow, so that they step exactly as a click does.
    void doAction(const QString& name) override;

    [[nodiscard]] QVariant currentValue() const override;
    // Brought into the range and written into the field, as a step would write it.
    void setCurrentValue(const QVariant& value) override;
    [[nodiscard]] QVariant maximumValue() const override;
    [[nodiscard]] QVariant minimumValue() const override;
    [[nodiscard]] QVariant minimumStepSize() const override;

private:
    [[nodiscard]] UpDown* upDown() const;
};

// Lets Qt build an UpDownAccessible for every UpDown. Safe to call more than once; an UpDown
// calls it when it is made, before anything can ask for its interface.
void InstallUpDownAccessible();

} // namespace vialwright
