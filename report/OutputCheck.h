#pragma once

#include <QString>

namespace vialwright {

// Why the file named by --output must not be written: it is (or leads to, through a link, a
// hard link or another spelling of its path) one of the five list files of the folder the
// lists are read from, or the ".bak" of one, which the report would replace. Empty when it is
// none of them. A file that does not exist yet is compared by its real folder and its name.
[[nodiscard]] QString OutputNamesAList(const QString& output, const QString& listFolder);

} // namespace vialwright
