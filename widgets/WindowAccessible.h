#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace vialwright {

// What a screen reader sees of the plain widgets a window is built from. Qt presents a top-level
// plain QWidget as a filler and a plain QFrame as a frame, so a reader that follows the focus
// only inside the active top-level frame takes a panel for a window that is never active and
// stays silent. Here the window is a frame, named by its title and active while it is active,
// and a QFrame inside it a panel; a panel leaves out the widgets heard as part of another
// control (an up-down, heard through its field).
// Null for any other object; Qt's factory list calls it (InstallAccessibility).
[[nodiscard]] QAccessibleInterface* MakeWindowAccessible(const QString& className,
                                                         QObject* object);

} // namespace vialwright
