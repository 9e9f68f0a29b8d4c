#include "acl/grants.hpp"

#include <array>

#include "acl/manifests.hpp"

namespace quorvel::acl {

namespace {

constexpr std::array<GrantSource, 11> GRANT_SOURCES = {{
    {"core", "default"},
    {"deep-link", "default"},
    {"dialog", "default"},
    {"opener", "default"},
    {"fs", "default"},
    {"fs", "allow-write-file"},
    {"fs", "allow-remove"},
    {"store", "allow-get"},
    {"store", "allow-load"},
    {"store", "allow-set"},
    {"store", "allow-save"},
}};

// The plugins that read a global scope; each has one, even when nothing granted adds entries.
constexpr std::array<std::string_view, 2> GLOBAL_SCOPE_NAMESPACES = {"fs", "opener"};

constexpr std::string_view CORE_PREFIX = "core:";

// Every grant of the program: the app's own page in the window "main".
CommandGrant main_window_grant() {
    return CommandGrant{std::nullopt, {"main"}, {}, GrantContext::local()};
}

struct Granted {
    std::string_view ns;
    const Permission* permission;
};

// Sets nest at most a few levels; the depth limit only guards against a set naming itself.
Result<void> expand(const AccessControlTables& tables, std::string_view ns,
                    std::string_view identifier, std::vector<Granted>& out, int depth = 0) {
    if (depth > 8)
        return Error("permission sets nest too deep at " + std::string(ns) + ":" +
                     std::string(identifier));
    if (auto colon = identifier.rfind(':'); colon != std::string_view::npos)
        return expand(tables, identifier.substr(0, colon), identifier.substr(colon + 1), out,
                      depth + 1);
    if (const auto* permission = tables.find_permission(ns, identifier)) {
        out.push_back({ns, permission});
        return {};
    }
    const auto* set = tables.find_permission_set(ns, identifier);
    if (!set)
        return Error("unknown permission " + std::string(ns) + ":" + std::string(identifier));
    for (const auto& member : set->permissions)
        TRY(expand(tables, ns, member, out, depth + 1));
    return {};
}

void grant_once(KeyedMap<std::vector<CommandGrant>>& grants, std::string key) {
    grants.try_emplace(std::move(key), std::vector<CommandGrant>{main_window_grant()});
}

// Everything the page is granted: the default sets of core, deep-link, dialog, opener and fs, the
// fs writes for saving a report, and four single store permissions (not the store's default set).
std::span<const GrantSource> grant_sources() {
    return GRANT_SOURCES;
}

}  // namespace

std::string command_key(std::string_view ns, std::string_view command) {
    if (ns.starts_with(CORE_PREFIX))
        ns.remove_prefix(CORE_PREFIX.size());
    return "plugin:" + std::string(ns) + "|" + std::string(command);
}

Result<void> derive_grants(AccessControlTables& tables, std::span<const GrantSource> sources) {
    std::vector<Granted> granted;
    for (const auto& source : sources)
        TRY(expand(tables, source.ns, source.identifier, granted));

    for (auto ns : GLOBAL_SCOPE_NAMESPACES)
        tables.global_scopes.try_emplace(std::string(ns));
    for (const auto& [ns, permission] : granted) {
        for (const auto& command : permission->commands.allow)
            grant_once(tables.allowed, command_key(ns, command));
        for (const auto& command : permission->commands.deny)
            grant_once(tables.denied, command_key(ns, command));
        const auto& scope = permission->scope;
        if (!scope.allow && !scope.deny)
            continue;
        auto& entries = tables.global_scopes[std::string(ns)];
        if (scope.allow)
            entries.allow.insert(entries.allow.end(), scope.allow->begin(), scope.allow->end());
        if (scope.deny)
            entries.deny.insert(entries.deny.end(), scope.deny->begin(), scope.deny->end());
    }
    return {};
}

AccessControlTables built_in_tables() {
    AccessControlTables tables;
    tables.manifests = built_in_manifests();
    MUST(derive_grants(tables, grant_sources()));
    return tables;
}

KeyedMap<PermissionManifest> built_in_manifests() {
    KeyedMap<PermissionManifest> all;
    for (auto part : {core_manifests(), plugin_manifests(), window_manifests(), fs_manifests()})
        all.merge(part);
    return all;
}

}  // namespace quorvel::acl
