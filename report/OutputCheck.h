#pragma once

#include "platform/Expected.h"

#include <QString>

namespace vialwright {

// Refuses the file named by --output, with the reason, when it is (or leads to, through a link,
// a hard link or another spelling of its path) one of the five list files of the folder the
// lists are read from, or the ".bak" of one, which the report would replace. A file that does
// not exist yet is compared by its real folder and its name.
Expected<void> OutputNamesNoList(const QString& output, const QString& listFolder);

} // namespace vialwright
