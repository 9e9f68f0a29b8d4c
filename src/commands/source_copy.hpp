// The kept copy of an imported source in the data folder.
#pragma once

#include <filesystem>

#include "util/result.hpp"

namespace quorvel::commands {

// Copies a file's bytes, or a folder tree, to `destination`. The source path itself is followed
// when it is a link; inside a folder, links are neither followed nor copied and anything that is
// not a regular file or a folder (pipes, sockets, devices) is skipped. The first failure ends
// the copy with the operating system's text; the caller removes what was copied.
Result<void> copy_dir_recursive(const std::filesystem::path& source,
                                const std::filesystem::path& destination);

// Removes a copy made by copy_dir_recursive, without following links; failures are ignored.
void remove_copy(const std::filesystem::path& destination);

}  // namespace quorvel::commands
