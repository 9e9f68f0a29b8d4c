/*
 * Turns command names into permission and set records and stores them in a manifest under their
 * identifiers. command_manifest chains the helpers for a whole plugin, while the fs manifest calls
 * them one by one. Sets hold identifiers as text, so nothing here checks that a member exists.
 */
#include "acl/manifest_builder.hpp"

#include <algorithm>

namespace quorvel::acl {

namespace {

// The command name with every "_" turned into "-".
std::string kebab(std::string_view command) {
    std::string out(command);
    std::replace(out.begin(), out.end(), '_', '-');
    return out;
}

}  // namespace

std::string allow_id(std::string_view command) {
    return "allow-" + kebab(command);
}

std::string deny_id(std::string_view command) {
    return "deny-" + kebab(command);
}

Permission allowing(std::string identifier, std::vector<std::string> commands) {
    Permission permission;
    permission.identifier = std::move(identifier);
    permission.commands.allow = std::move(commands);
    return permission;
}

Permission denying(std::string identifier, std::vector<std::string> commands) {
    Permission permission;
    permission.identifier = std::move(identifier);
    permission.commands.deny = std::move(commands);
    return permission;
}

PermissionSet make_set(std::string identifier, std::vector<std::string> members) {
    return PermissionSet{std::move(identifier), std::string(), std::move(members)};
}

void add(PermissionManifest& manifest, Permission permission) {
    // Copied first, because the next line moves the record that owns it.
    auto key = permission.identifier;
    // Replaces a record already stored under this identifier, so the last add wins.
    manifest.permissions.insert_or_assign(std::move(key), std::move(permission));
}

void add(PermissionManifest& manifest, PermissionSet set) {
    auto key = set.identifier;
    manifest.permission_sets.insert_or_assign(std::move(key), std::move(set));
}

PermissionManifest command_manifest(std::initializer_list<std::string_view> commands,
                                    std::initializer_list<std::string_view> default_commands) {
    PermissionManifest manifest;
    for (auto command : commands) {
        // The id is in kebab form, the command stays as typed: "open_url" gives "allow-open-url",
        // which allows "open_url".
        add(manifest, allowing(allow_id(command), {std::string(command)}));
        add(manifest, denying(deny_id(command), {std::string(command)}));
    }
    std::vector<std::string> members;
    // A name absent from `commands` would still be listed here, and expand would fail on it once
    // the set is granted.
    for (auto command : default_commands)
        members.push_back(allow_id(command));
    manifest.default_set = make_set("default", std::move(members));
    return manifest;
}

}  // namespace quorvel::acl
