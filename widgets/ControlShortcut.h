#pragma once

#include <QKeySequence>
#include <QStringList>

class QAccessibleInterface;
class QObject;
class QString;
class QWidget;

namespace vialwright {

// Gives a control a keyboard shortcut of its window without a mnemonic in its caption: the
// shortcut presses a push button and takes the focus to any other control (a check box is
// focused, not ticked). A screen reader is told the shortcut as the control's key binding.
void SetControlShortcut(QWidget* control, const QKeySequence& keys);

// The key binding a screen reader is told for the control's first action: none, or its shortcut
// as the binding's path and accelerator.
[[nodiscard]] QStringList ControlKeyBindings(const QWidget* control);

// The interface of a push button or check box that has a shortcut; null for any other object.
[[nodiscard]] QAccessibleInterface* MakeShortcutButtonAccessible(const QString& className,
                                                                 QObject* object);

} // namespace vialwright
