#pragma once

#include "catalogue/Recovery.h"

#include <QString>

namespace vialwright {

// What the window tells after "Close without saving": where the types are kept, or why no
// copy could be kept.
[[nodiscard]] QString UnsavedTypesBoxText(const RecoveryCopy& kept);

// What the window tells when the "Types.pot" it replaced had been changed by another program,
// and that version was kept at copyPath: that the file now holds this window's types (the
// window named by its program and process, so that two windows' messages tell apart), in a
// box, and as a line on standard error.
[[nodiscard]] QString ChangedTypesBoxText(const QString& copyPath);
[[nodiscard]] QString ChangedTypesMessage(const QString& copyPath);

// The question at a close when both the file, at typesPath, and the window's types changed.
[[nodiscard]] QString ChangedFileQuestion(const QString& typesPath);
[[nodiscard]] QString ChangedFileDetails();
inline constexpr const char* KeepFileButton = "Keep the file's version";
inline constexpr const char* ReplaceFileButton = "Replace it";

// What the window tells when the user kept the file's version: where this window's types are
// kept instead, or why no copy could be kept; in a box, and on standard error.
[[nodiscard]] QString KeptFileBoxText(const RecoveryCopy& kept);
[[nodiscard]] QString KeptFileMessage(const RecoveryCopy& kept);

} // namespace vialwright
