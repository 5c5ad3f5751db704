#pragma once

#include "widgets/LineEditAccessible.h"

#include <QAccessibleValueInterface>

namespace vialwright {

class UpDown;

// What a screen reader sees of an UpDown and its field: one spin button, the field, that takes
// the focus, reads and edits as text, and whose value is the number a step would start from, so
// that a count typed into the field is heard as it is used. Its actions Increase and Decrease
// click the arrows. The up-down itself is left out of its panel's children
// (HeardThroughItsField), so that a reader meets the count once.
class UpDownFieldAccessible : public LineEditAccessible, public QAccessibleValueInterface
{
public:
    UpDownFieldAccessible(QLineEdit* field, UpDown* upDown);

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
    UpDown* m_upDown;
};

// Whether a widget is heard as part of another control rather than on its own: an UpDown bound
// to a field is heard as that field.
[[nodiscard]] bool HeardThroughItsField(const QWidget* widget);

// An UpDownFieldAccessible for a field that an UpDown is bound to; null for any other object.
[[nodiscard]] QAccessibleInterface* MakeUpDownFieldAccessible(const QString& className,
                                                              QObject* object);

} // namespace vialwright
