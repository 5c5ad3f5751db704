#pragma once

#include "app/Dialogs.h"
#include "app/Errors.h"

#include <QString>

#include <exception>

namespace vialwright {

// The error box's text: the message, with "." appended when it is not empty and its last
// character sorts above ".".
[[nodiscard]] QString ErrorBoxText(const QString& message);

// The message an error carries to the error display.
[[nodiscard]] QString ErrorMessage(const std::exception& error);

// Runs one event handler. An error it raises ends the handler there, keeps what it changed,
// and goes to the error display; nothing unwinds through Qt's own frames.
template <typename Handler>
void RunHandler(Dialogs& dialogs, Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        dialogs.showError(ErrorBoxText(ErrorMessage(e)));
    } catch (...) {
        dialogs.showError(ErrorBoxText(QStringLiteral("Unknown error")));
    }
}

} // namespace vialwright
