/*
 * Looks up entries in the access-control tables and decides which grants admit a plugin command
 * call. A call's key is tested against the denials first; only then are the allowed grants
 * filtered by origin and by webview or window label. The single-entry lookups return null for a
 * missing entry and otherwise point into the tables' own maps, so a result is valid only while the
 * tables exist.
 */
#include "acl/tables.hpp"

#include "acl/glob.hpp"

namespace quorvel::acl {

namespace {

// KeyedMap orders with std::less<>, so a string_view key is compared directly, without building a
// std::string.
template <typename Map, typename Key>
const typename Map::mapped_type* find_in(const Map& map, const Key& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// An empty list matches nothing, so a grant with neither window nor webview patterns is never
// kept.
bool any_matches(const std::vector<std::string>& patterns, std::string_view label) {
    for (const auto& pattern : patterns) {
        if (glob_match(pattern, label))
            return true;
    }
    return false;
}

}  // namespace

// Local and remote never mix: a remote grant with the pattern "*" still does not fit the app's own
// page.
bool GrantContext::fits(const CallOrigin& origin) const {
    if (is_local())
        return origin.is_local();
    return !origin.is_local() && glob_match(url_pattern(), origin.url());
}

const PermissionManifest* AccessControlTables::find_manifest(std::string_view ns) const {
    return find_in(manifests, ns);
}

const Permission* AccessControlTables::find_permission(std::string_view ns,
                                                       std::string_view identifier) const {
    const auto* manifest = find_manifest(ns);
    return manifest ? find_in(manifest->permissions, identifier) : nullptr;
}

const PermissionSet* AccessControlTables::find_permission_set(std::string_view ns,
                                                              std::string_view identifier) const {
    const auto* manifest = find_manifest(ns);
    if (!manifest)
        return nullptr;
    // "default" is answered from default_set alone; an entry under that key in permission_sets
    // would not be found.
    if (identifier == "default")
        return manifest->default_set ? &*manifest->default_set : nullptr;
    return find_in(manifest->permission_sets, identifier);
}

const ScopeEntries* AccessControlTables::global_scope(std::string_view ns) const {
    return find_in(global_scopes, ns);
}

const ScopeEntries* AccessControlTables::command_scope(std::uint64_t scope_id) const {
    return find_in(command_scopes, scope_id);
}

std::optional<std::vector<CommandGrant>> AccessControlTables::match_grants(
    std::string_view key, std::string_view window, std::string_view webview,
    const CallOrigin& origin) const {
    // A denial is judged by origin only. Its window and webview patterns are not read, so one
    // fitting denial refuses the key in every window.
    if (const auto* denials = find_in(denied, key)) {
        for (const auto& grant : *denials) {
            if (grant.context.fits(origin))
                return std::nullopt;
        }
    }
    const auto* grants = find_in(allowed, key);
    if (!grants)
        return std::nullopt;
    std::vector<CommandGrant> kept;
    for (const auto& grant : *grants) {
        // One matching label is enough: windows ["main"] with no webview patterns admits any
        // webview inside "main".
        if (grant.context.fits(origin) &&
            (any_matches(grant.webviews, webview) || any_matches(grant.windows, window)))
            kept.push_back(grant);
    }
    if (kept.empty())
        return std::nullopt;
    return kept;
}

}  // namespace quorvel::acl
