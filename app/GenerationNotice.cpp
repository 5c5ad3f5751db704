/*
 * Words a run's outcome, taking zero and negative counts as "no potions"; a cancelled run of 1
 * gives "Cancelled, 1 potion".
 */
#include "app/GenerationNotice.h"

namespace vialwright {

QString GenerationNotice(qint64 potions, bool cancelled)
{
    const QString made = potions <= 0   ? QStringLiteral("no potions")
                         : potions == 1 ? QStringLiteral("1 potion")
                                        : QStringLiteral("%1 potions").arg(potions);
    return cancelled ? QStringLiteral("Cancelled, %1").arg(made) : made;
}

} // namespace vialwright
