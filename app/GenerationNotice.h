#pragma once

#include <QString>

namespace vialwright {

// What a screen reader says once a run of Generate is over: how many potions the report holds,
// and whether Cancel ended the run before all were made.
[[nodiscard]] QString GenerationNotice(qint64 potions, bool cancelled);

} // namespace vialwright
