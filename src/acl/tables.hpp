// The built-in access-control tables: which plugin commands the page may call, and the permission
// manifests that those grants stem from.
//
// The tables are plain data, built once at start-up (see built_in_tables()) and never changed
// afterwards, so any number of threads may read them without a lock. Every map is ordered by key
// in byte order; every list keeps its order. "Absent" (std::nullopt) and "empty" are different
// values throughout and are kept apart.
//
// Command key: "plugin:" + namespace + "|" + command. The shell's own namespaces ("core:app",
// "core:event", ...) drop their "core:" prefix in the key ("plugin:app|version"); plugin
// namespaces keep theirs ("plugin:dialog|open"). Keys compare byte for byte, case-sensitively.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/json.hpp"

namespace quorvel::acl {

template <typename T>
using KeyedMap = std::map<std::string, T, std::less<>>;

struct CommandLists {
    std::vector<std::string> allow;
    std::vector<std::string> deny;

    bool operator==(const CommandLists&) const = default;
};

struct ScopeLists {
    std::optional<std::vector<Json>> allow;
    std::optional<std::vector<Json>> deny;

    bool operator==(const ScopeLists&) const = default;
};

// One named grant of commands and scope entries.
struct Permission {
    std::optional<std::uint64_t> version;  // never 0
    std::string identifier;                // equals its key in the manifest
    std::optional<std::string> description;
    CommandLists commands;
    ScopeLists scope;
    std::optional<std::vector<std::string>> platforms;

    bool operator==(const Permission&) const = default;
};

// A named bundle of permissions (or of other sets) of the same manifest; in "core" the members
// name other namespaces' default sets as "<namespace>:default".
struct PermissionSet {
    std::string identifier;
    std::string description;               // empty, never absent
    std::vector<std::string> permissions;  // member order is data, never sorted

    bool operator==(const PermissionSet&) const = default;
};

// The permission table of one namespace.
struct PermissionManifest {
    std::optional<PermissionSet> default_set;  // identifier "default"
    KeyedMap<Permission> permissions;          // by identifier
    KeyedMap<PermissionSet> permission_sets;   // by identifier; the default set is not here
    std::optional<Json> global_scope_schema;

    bool operator==(const PermissionManifest&) const = default;
};

// The scope entries of a namespace (global scope) or of a scope id (command scope). The shape of
// each entry belongs to the plugin that reads it: {"path": ...} for fs, {"url": ...} for opener.
struct ScopeEntries {
    std::vector<Json> allow;
    std::vector<Json> deny;

    bool operator==(const ScopeEntries&) const = default;
};

// From where a call comes: the app's own page (served from the embedded assets), or a page at
// another address.
class CallOrigin {
public:
    static CallOrigin local() { return CallOrigin(std::nullopt); }
    static CallOrigin remote(std::string url) { return CallOrigin(std::move(url)); }

    bool is_local() const { return !m_url.has_value(); }
    // The page's URL of a remote call; empty for a local one.
    std::string_view url() const { return m_url ? std::string_view(*m_url) : std::string_view(); }

    bool operator==(const CallOrigin&) const = default;

private:
    explicit CallOrigin(std::optional<std::string> url) : m_url(std::move(url)) {}
    std::optional<std::string> m_url;
};

// From where a grant may be used: local, or remote pages whose URL matches a glob pattern.
class GrantContext {
public:
    static GrantContext local() { return GrantContext(std::nullopt); }
    static GrantContext remote(std::string url_pattern) {
        return GrantContext(std::move(url_pattern));
    }

    bool is_local() const { return !m_url_pattern.has_value(); }
    std::string_view url_pattern() const {
        return m_url_pattern ? std::string_view(*m_url_pattern) : std::string_view();
    }
    bool fits(const CallOrigin& origin) const;

    bool operator==(const GrantContext&) const = default;

private:
    explicit GrantContext(std::optional<std::string> url_pattern)
        : m_url_pattern(std::move(url_pattern)) {}
    std::optional<std::string> m_url_pattern;
};

// One resolved grant of one command key.
struct CommandGrant {
    std::optional<std::uint64_t> scope_id;  // key into command_scopes
    std::vector<std::string> windows;       // glob patterns over window labels
    std::vector<std::string> webviews;      // glob patterns over webview labels
    GrantContext context = GrantContext::local();

    bool operator==(const CommandGrant&) const = default;
};

struct AccessControlTables {
    KeyedMap<PermissionManifest> manifests;       // by namespace key
    KeyedMap<std::vector<CommandGrant>> allowed;  // by command key
    KeyedMap<std::vector<CommandGrant>> denied;   // by command key
    std::map<std::uint64_t, ScopeEntries> command_scopes;
    KeyedMap<ScopeEntries> global_scopes;  // by namespace key
    bool checks_app_commands = false;

    bool operator==(const AccessControlTables&) const = default;

    const PermissionManifest* find_manifest(std::string_view ns) const;
    const Permission* find_permission(std::string_view ns, std::string_view identifier) const;
    // A set of the manifest, or its default set for "default".
    const PermissionSet* find_permission_set(std::string_view ns,
                                             std::string_view identifier) const;
    const ScopeEntries* global_scope(std::string_view ns) const;
    const ScopeEntries* command_scope(std::uint64_t scope_id) const;

    // The grants of `key` that fit the calling window, webview and origin (copies, in list
    // order), or nothing when the key is denied for that origin or no grant fits.
    std::optional<std::vector<CommandGrant>> match_grants(std::string_view key,
                                                          std::string_view window,
                                                          std::string_view webview,
                                                          const CallOrigin& origin) const;
};

}  // namespace quorvel::acl
