#pragma once

#include <QString>

#include <optional>

namespace vialwright {

// Which file a path leads to, whatever the name: two paths that lead to the same identity
// (through links, another spelling of a folder, a second hard link) are the same file.
struct FileIdentity
{
    quint64 volume = 0;
    quint64 index = 0;
    [[nodiscard]] bool operator==(const FileIdentity&) const = default;
};

// The file the path leads to, links followed; none when nothing can be reached there.
[[nodiscard]] std::optional<FileIdentity> IdentifyFile(const QString& path);

// How this system compares the names in a folder.
[[nodiscard]] Qt::CaseSensitivity FileNameCase();

} // namespace vialwright
