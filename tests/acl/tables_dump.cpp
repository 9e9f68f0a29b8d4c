/*
 * Turns the access-control tables into text with one record to a line, for comparison as a whole.
 * dump_tables writes the manifests first, then the grants, the scopes and the final flag, and the
 * helpers all append to its one stream. Records follow the iteration order of their maps and lists
 * keep their stored order, so a reordered list shows up as a difference.
 */
#include "acl/tables_dump.hpp"

#include <sstream>

namespace quorvel::acl {

namespace {

// JSON quoting keeps items apart whatever they contain: a comma stays inside its quotes and a line
// break is escaped, so a record cannot spill onto a second line. An empty list prints as `[]`.
std::string list(const std::vector<std::string>& items) {
    return Json(items).dump();
}

std::string list(const std::vector<Json>& items) {
    return Json(items).dump();
}

void dump_permission(std::ostringstream& out, const Permission& permission) {
    out << "  permission " << permission.identifier;
    if (permission.version)
        out << " version=" << *permission.version;
    // Quoted as JSON because free text may contain spaces or line breaks, which would blur the
    // fields of the record.
    if (permission.description)
        out << " description=" << Json(*permission.description).dump();
    out << " allow=" << list(permission.commands.allow)
        << " deny=" << list(permission.commands.deny);
    if (permission.scope.allow)
        out << " scope.allow=" << list(*permission.scope.allow);
    if (permission.scope.deny)
        out << " scope.deny=" << list(*permission.scope.deny);
    if (permission.platforms)
        out << " platforms=" << list(*permission.platforms);
    out << "\n";
}

// `kind` tells a manifest's default set from its other sets, which share this layout.
void dump_set(std::ostringstream& out, std::string_view kind, const PermissionSet& set) {
    out << "  " << kind << " " << set.identifier << " description=" << Json(set.description).dump()
        << " members=" << list(set.permissions) << "\n";
}

void dump_grants(std::ostringstream& out, std::string_view kind,
                 const KeyedMap<std::vector<CommandGrant>>& grants) {
    // The count is written even when it is 0, so an empty table still leaves a line such as
    // `denied 0`.
    out << kind << " " << grants.size() << "\n";
    for (const auto& [key, list_of_grants] : grants) {
        out << "  " << key;
        // All grants of a key share its line, each in its own braces, for example
        // `plugin:app|version {windows=["main"] webviews=[] context=local}`. The URL pattern is
        // read only for a context that is not local.
        for (const auto& grant : list_of_grants) {
            out << " {";
            if (grant.scope_id)
                out << "scope_id=" << *grant.scope_id << " ";
            out << "windows=" << list(grant.windows) << " webviews=" << list(grant.webviews)
                << " context="
                << (grant.context.is_local() ? std::string("local")
                                             : "remote " + std::string(grant.context.url_pattern()))
                << "}";
        }
        out << "\n";
    }
}

// `name` is a namespace for global scopes and a decimal id for command scopes.
void dump_scope(std::ostringstream& out, const std::string& name, const ScopeEntries& entries) {
    out << "  " << name << " allow=" << list(entries.allow) << " deny=" << list(entries.deny)
        << "\n";
}

}  // namespace

std::string dump_tables(const AccessControlTables& tables) {
    std::ostringstream out;
    for (const auto& [ns, manifest] : tables.manifests) {
        out << "manifest " << ns << "\n";
        if (manifest.default_set)
            dump_set(out, "default_set", *manifest.default_set);
        // Prints each record by its own identifier; the map key serves only for the order.
        for (const auto& [id, permission] : manifest.permissions)
            dump_permission(out, permission);
        for (const auto& [id, set] : manifest.permission_sets)
            dump_set(out, "set", set);
        if (manifest.global_scope_schema)
            out << "  global_scope_schema " << manifest.global_scope_schema->dump() << "\n";
    }
    dump_grants(out, "allowed", tables.allowed);
    dump_grants(out, "denied", tables.denied);
    out << "command_scopes " << tables.command_scopes.size() << "\n";
    for (const auto& [id, entries] : tables.command_scopes)
        dump_scope(out, std::to_string(id), entries);
    out << "global_scopes " << tables.global_scopes.size() << "\n";
    for (const auto& [ns, entries] : tables.global_scopes)
        dump_scope(out, ns, entries);
    // Spelled out because a stream prints a bool as 1 or 0 by default.
    out << "checks_app_commands " << (tables.checks_app_commands ? "true" : "false") << "\n";
    return out.str();
}

}  // namespace quorvel::acl
