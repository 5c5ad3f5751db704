#pragma once

#include "Dialogs.h"
#include "Errors.h"

#include <QString>

namespace vialwright {

// The error box's text: the message, with "." appended when it is not empty and its last
// character sorts above ".".
[[nodiscard]] QString ErrorBoxText(const QString& message);

// The application title: the executable's file name without its folder, cut before its first
// ".", every letter after the first in lower case.
[[nodiscard]] QString ApplicationTitle(const QString& executablePath);

// Runs one event handler. An error it raises ends the handler there, keeps what it changed,
// and goes to the error display; nothing unwinds through Qt's own frames.
template <typename Handler>
void RunHandler(Dialogs& dialogs, Handler&& handler)
{
    try {
        handler();
    } catch (const Exception& e) {
        dialogs.showError(ErrorBoxText(e.message()));
    } catch (const std::exception& e) {
        dialogs.showError(ErrorBoxText(QString::fromLocal8Bit(e.what())));
    }
}

} // namespace vialwright
