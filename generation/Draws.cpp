#include "Draws.h"

namespace vialwright {

qint32 TotalWeight(const Catalogue&) { return 0; }
Text PickType(const Catalogue&, RandomState&, qint32) { return {}; }
int PickTypeIndex(const Catalogue&, RandomState&, qint32) { return -1; }
Potion DrawPotion(const Catalogue&, RandomState&, qint32) { return {}; }

} // namespace vialwright
