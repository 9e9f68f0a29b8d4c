/*
 * Judges one text, such as a path or URL, against the scopes of a plugin. scope_verdict gathers
 * the global scope and the command scopes of the grants, entries_match tests their entries, and a
 * deny match in one scope outranks an allow match in another.
 */
#include "acl/plugin_scope.hpp"

#include <vector>

namespace quorvel::acl {

namespace {

// Every entry is read before any is matched, so one unreadable entry fails the command whatever
// the order of the entries.
Result<bool> entries_match(const std::vector<Json>& entries, std::string_view ns,
                           std::string_view member, std::string_view text, GlobMode mode) {
    bool matched = false;
    for (const auto& entry : entries) {
        auto pattern = string_member(entry, member);
        if (!pattern)
            return Error("invalid " + std::string(ns) + " scope entry: " + entry.dump());
        // A pattern that starts with "$" must be readable but matches nothing, as no variable is
        // expanded here.
        matched = matched || (!pattern->starts_with('$') && glob_match(*pattern, text, mode));
    }
    return matched;
}

}  // namespace

Result<ScopeVerdict> scope_verdict(const AccessControlTables& tables, std::string_view ns,
                                   std::span<const CommandGrant> grants, std::string_view member,
                                   std::string_view text, GlobMode mode) {
    std::vector<const ScopeEntries*> scopes;
    if (const auto* global = tables.global_scope(ns))
        scopes.push_back(global);
    for (const auto& grant : grants) {
        if (!grant.scope_id)
            continue;
        if (const auto* scope = tables.command_scope(*grant.scope_id))
            scopes.push_back(scope);
    }
    bool allowed = false, forbidden = false;
    for (const auto* scope : scopes) {
        // The call stands left of ||, so later scopes are still read, and bad entries reported,
        // after a match.
        forbidden = TRY(entries_match(scope->deny, ns, member, text, mode)) || forbidden;
        allowed = TRY(entries_match(scope->allow, ns, member, text, mode)) || allowed;
    }
    if (forbidden)
        return ScopeVerdict::Forbidden;
    // Unmatched is kept apart from Forbidden so that check_fs_path can go on to its runtime files.
    return allowed ? ScopeVerdict::Allowed : ScopeVerdict::Unmatched;
}

}  // namespace quorvel::acl
