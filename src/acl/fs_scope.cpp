/*
 * Decides whether a file command may touch a path. check_fs_path first demands an absolute, normal
 * path, then asks the granted scope tables, and only then the files recorded by allow_saved_file.
 */
#include "acl/fs_scope.hpp"

#include <filesystem>

#include "acl/plugin_scope.hpp"

namespace quorvel::acl {

namespace {

std::string forbidden(std::string_view path) {
    return "forbidden path: " + std::string(path);
}

// An absolute path already in its lexically normal form, or nothing.
std::optional<std::string> normal_absolute(std::string_view path) {
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    // Refused rather than repaired: "/a//b" normalises to "/a/b", differs from the input and
    // yields nothing.
    if (normal != path)
        return std::nullopt;
    return normal;
}

}  // namespace

Result<void> FsScope::allow_saved_file(std::string_view path) {
    if (path.empty() || path.front() != '/')
        return Error("not an absolute path: " + std::string(path));
    auto files = TRY(m_files.lock());
    // Stored in normal form, because allows looks up normal paths only: "/a/./b" is kept as
    // "/a/b".
    files->insert(std::filesystem::path(path).lexically_normal().string());
    return {};
}

bool FsScope::allows(std::string_view path) {
    auto normal = normal_absolute(path);
    if (!normal)
        return false;
    // A lock that fails counts as not allowed.
    auto files = m_files.lock();
    return !files.is_error() && files.value()->contains(*normal);
}

Result<void> check_fs_path(const AccessControlTables& tables, std::span<const CommandGrant> grants,
                           FsScope& runtime, std::string_view path) {
    if (!normal_absolute(path))
        return Error(forbidden(path));
    auto verdict = TRY(scope_verdict(tables, "fs", grants, "path", path, GlobMode::Path));
    // Tested before the runtime set, so a deny entry beats a file chosen in the save dialog.
    if (verdict == ScopeVerdict::Forbidden)
        return Error(forbidden(path));
    if (verdict == ScopeVerdict::Allowed || runtime.allows(path))
        return {};
    return Error(forbidden(path));
}

}  // namespace quorvel::acl
