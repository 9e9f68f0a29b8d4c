// Building blocks for the manifests: most records follow from a command list by one rule, so the
// manifests are generated from short lists and only the exceptions are written out.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "acl/tables.hpp"

namespace quorvel::acl {

// "allow-" / "deny-" + kebab form.
std::string allow_id(std::string_view command);
std::string deny_id(std::string_view command);

// A permission that allows (or denies) exactly the listed commands and has no scope.
Permission allowing(std::string identifier, std::vector<std::string> commands);
Permission denying(std::string identifier, std::vector<std::string> commands);

PermissionSet make_set(std::string identifier, std::vector<std::string> members);

// Stores the record under its identifier.
void add(PermissionManifest& manifest, Permission permission);
void add(PermissionManifest& manifest, PermissionSet set);

// The "allow-"/"deny-" pair of every command, and a default set naming the allow permissions of
// `default_commands` in that order.
PermissionManifest command_manifest(std::initializer_list<std::string_view> commands,
                                    std::initializer_list<std::string_view> default_commands);

}  // namespace quorvel::acl
