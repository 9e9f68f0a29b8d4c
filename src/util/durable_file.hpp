// Flushing what was written to the disk itself, so a power loss after a later step (a rename, a
// database commit that names the file) never finds the file or its folder entry missing or empty,
// and replacing a file so that it is the old one or the new one, whole, at every instant.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace quorvel {

// fsync of a folder, reached through links as any path to it is: 0, or the errno value that
// opening or flushing failed with.
int sync_folder(const std::filesystem::path& folder);

// fsync of every regular file and folder under `root` (`root` included), links not followed;
// the folders after their contents. 0 or the first errno value.
int sync_tree(const std::filesystem::path& root);

// Why replace_file failed: before any new bytes were written (the target, its folder or the new
// file could not be opened) or after, with the errno value.
struct ReplaceFailure {
    bool opening;
    int code;
};

// Puts a file with exactly `bytes` at `path` in one step: the bytes go to a file without a name
// in the target's folder (a short temporary name where the file system cannot make one
// without), flushed, then linked in place of the target and the folder flushed. A link at `path`
// stays and the file it points to is replaced; the new file keeps the old one's permission bits.
// A target the caller may not write to is refused as an open for writing would be. On failure
// the old file stays as it was and no temporary file is left.
std::optional<ReplaceFailure> replace_file(const std::filesystem::path& path,
                                           std::string_view bytes);

}  // namespace quorvel
