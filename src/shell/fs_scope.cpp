/*
 * Keeps a mutex-guarded set of absolute paths, normalised alike on insert and lookup, so
 * "/a/x/../r.txt" matches "/a/r.txt"; the disk is not consulted, so symbolic links stay
 * unresolved.
 */
#include "shell/fs_scope.hpp"

namespace quorvel::shell {

void FsScope::allow_file(const std::filesystem::path& path) {
    if (!path.is_absolute())
        return;
    std::lock_guard lock(m_mutex);
    m_files.insert(path.lexically_normal());
}

bool FsScope::allows(const std::filesystem::path& path) const {
    if (!path.is_absolute())
        return false;
    std::lock_guard lock(m_mutex);
    return m_files.contains(path.lexically_normal());
}

}  // namespace quorvel::shell
