// The tables' scope entries as a plugin command reads them: the global scope of its namespace
// and the command scopes of the grants that admitted the call, each entry an object whose one
// member (for example "path" or "url") holds a glob pattern.
#pragma once

#include <span>
#include <string_view>

#include "acl/glob.hpp"
#include "acl/tables.hpp"
#include "util/result.hpp"

namespace quorvel::acl {

enum class ScopeVerdict { Unmatched, Allowed, Forbidden };

// Forbidden when a deny entry of any scope matches `text`, else Allowed when an allow entry
// does. Fails when an entry is not an object with the text member `member`. A pattern that starts
// with "$" (a base-directory variable, which nothing here resolves) matches nothing.
Result<ScopeVerdict> scope_verdict(const AccessControlTables& tables, std::string_view ns,
                                   std::span<const CommandGrant> grants, std::string_view member,
                                   std::string_view text, GlobMode mode);

}  // namespace quorvel::acl
