/*
 * Applies the shared XDG rule to the environment; an unset variable reads as empty and gives the
 * default under the home folder.
 */
#include "platform/StateFolder.h"

namespace vialwright {

QString StateHome()
{
    return XdgStateHome(qEnvironmentVariable("XDG_STATE_HOME"), QDir::homePath());
}

} // namespace vialwright
