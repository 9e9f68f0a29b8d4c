// Flushing what was written to the disk itself, so a power loss after a later step (a rename, a
// database commit that names the file) never finds the file or its folder entry missing or empty,
// and replacing a file so that it is the old one or the new one, whole, at every instant.
#pragma once

#include <sys/types.h>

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

// fchmod of a file this process made, where the file system keeps permission bits: one that
// keeps none of its own (FAT answers EPERM, many FUSE mounts ENOTSUP) is no failure, its files
// have the bits it gives them. 0 or the errno value.
int set_mode_where_kept(int fd, mode_t mode);

// How far replace_file got when it failed.
enum class ReplaceStage {
    Opening,   // the target, its folder or the new file could not be opened
    Writing,   // the new file was not put in place: the old one stays as it was
    Flushing,  // the new file is in place, but its folder's flush failed, so a power loss may
               // still bring the old one back
};

struct ReplaceFailure {
    ReplaceStage stage;
    int code;  // errno
};

// Puts a file with exactly `bytes` at `path` in one step: the bytes go to a file without a name
// in the target's folder, flushed, then linked in place of the target and the folder flushed.
// Where the file system makes no unnamed files, or one cannot be given its name (no /proc, and a
// kernel that links by descriptor only for the privileged), the bytes go to a private file under
// a short temporary name instead. A link at `path` stays and the file it points to is replaced;
// the new file keeps the old one's permission bits where the file system keeps them. A target the
// caller may not write to is refused as an open for writing would be. Unless the new file is in
// place, a failure leaves the old file as it was and no temporary file.
std::optional<ReplaceFailure> replace_file(const std::filesystem::path& path,
                                           std::string_view bytes);

}  // namespace quorvel
