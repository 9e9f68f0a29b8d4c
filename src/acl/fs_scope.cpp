#include "acl/fs_scope.hpp"

#include <filesystem>

#include "acl/glob.hpp"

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
    if (normal != path)
        return std::nullopt;
    return normal;
}

enum class Verdict { Unmatched, Allowed, Forbidden };

// Base-directory variables ("$APPDATA/*") are not resolved here: no such entry is in force, so
// one matches nothing rather than something unintended.
Result<bool> entries_match(const std::vector<Json>& entries, std::string_view path) {
    for (const auto& entry : entries) {
        if (!entry.is_object() || !entry.contains("path") || !entry.at("path").is_string())
            return Error("invalid fs scope entry: " + entry.dump());
        const auto& pattern = entry.at("path").get_ref<const std::string&>();
        if (!pattern.starts_with('$') && glob_match(pattern, path, GlobMode::Path))
            return true;
    }
    return false;
}

Result<Verdict> table_verdict(const AccessControlTables& tables,
                              std::span<const CommandGrant> grants, std::string_view path) {
    std::vector<const ScopeEntries*> scopes;
    if (const auto* global = tables.global_scope("fs"))
        scopes.push_back(global);
    for (const auto& grant : grants) {
        if (grant.scope_id) {
            if (const auto* scope = tables.command_scope(*grant.scope_id))
                scopes.push_back(scope);
        }
    }
    bool allowed = false;
    for (const auto* scope : scopes) {
        if (TRY(entries_match(scope->deny, path)))
            return Verdict::Forbidden;
        allowed = allowed || TRY(entries_match(scope->allow, path));
    }
    return allowed ? Verdict::Allowed : Verdict::Unmatched;
}

}  // namespace

Result<void> FsScope::allow_saved_file(std::string_view path) {
    if (path.empty() || path.front() != '/')
        return Error("not an absolute path: " + std::string(path));
    auto files = TRY(m_files.lock());
    files->insert(std::filesystem::path(path).lexically_normal().string());
    return {};
}

bool FsScope::allows(std::string_view path) {
    auto normal = normal_absolute(path);
    if (!normal)
        return false;
    auto files = m_files.lock();
    return !files.is_error() && files.value()->contains(*normal);
}

Result<void> check_fs_path(const AccessControlTables& tables, std::span<const CommandGrant> grants,
                           FsScope& runtime, std::string_view path) {
    if (!normal_absolute(path))
        return Error(forbidden(path));
    auto verdict = TRY(table_verdict(tables, grants, path));
    if (verdict == Verdict::Forbidden)
        return Error(forbidden(path));
    if (verdict == Verdict::Allowed || runtime.allows(path))
        return {};
    return Error(forbidden(path));
}

}  // namespace quorvel::acl
