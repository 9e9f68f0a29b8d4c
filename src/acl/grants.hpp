// The grants: which command keys the page may call, derived from the permissions and sets that
// the application grants rather than typed out a second time.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "acl/tables.hpp"
#include "util/result.hpp"

namespace quorvel::acl {

// A permission or set the application grants in the window "main", named by its manifest.
struct GrantSource {
    std::string_view ns;
    std::string_view identifier;
};

// "plugin:" + namespace (without a "core:" prefix) + "|" + command.
std::string command_key(std::string_view ns, std::string_view command);

// Fills `allowed`, `denied` and `global_scopes` of `tables` from the sources, expanding sets
// (members of the same manifest, or "<namespace>:default" for another manifest's default set)
// down to permissions. Fails on a member that names nothing.
Result<void> derive_grants(AccessControlTables& tables, std::span<const GrantSource> sources);

// The complete built-in tables: the seventeen manifests and the grants derived from them.
AccessControlTables built_in_tables();

}  // namespace quorvel::acl
