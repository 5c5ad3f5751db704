/*
 * Looks up an object's accessible interface and deletes it from Qt's cache by its id.
 */
#include "widgets/AccessibleCache.h"

#include <QAccessible>

namespace vialwright {

void ForgetAccessible(QObject* object)
{
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

} // namespace vialwright
