#pragma once

class QObject;

namespace vialwright {

// Qt keeps the accessible interface it first made for an object until the object goes. One made
// before the object was ready for its own (while a base class was being built, or before a field
// was bound to its up-down) would stay: this drops it, so that the next request makes it afresh.
void ForgetAccessible(QObject* object);

} // namespace vialwright
