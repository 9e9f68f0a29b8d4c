// Flushing what was written to the disk itself, so a power loss after a later step (a rename, a
// database commit that names the file) never finds the file or its folder entry missing or empty.
#pragma once

#include <filesystem>

namespace quorvel {

// fsync of a regular file or a folder: 0, or the errno value that opening or flushing failed with.
int sync_path(const std::filesystem::path& path);

// sync_path of every regular file and folder under `root` (`root` included), links not followed;
// the folders after their contents. 0 or the first errno value.
int sync_tree(const std::filesystem::path& root);

}  // namespace quorvel
