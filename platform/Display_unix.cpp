/*
 * Judges from the arguments, then the environment, whether a window may open, without connecting
 * to any display server.
 */
#include "platform/Display.h"

#include <QByteArrayView>
#include <QtGlobal>

namespace vialwright {

bool DisplayMayOpen(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView arg(argv[i]);
        if (arg == "-platform" || arg == "--platform" || arg.startsWith("-platform="))
            return true;
    }
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        // A variable set to an empty string counts as unset.
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    return false;
}

} // namespace vialwright
