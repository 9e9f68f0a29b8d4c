// The opener plugin: a URL in the system's handler, only within the opener's scope
// (acl/opener_scope.hpp).
#pragma once

#include <span>

#include "acl/tables.hpp"
#include "commands/shell.hpp"
#include "util/json_fwd.hpp"
#include "util/result.hpp"

namespace quorvel::shell::opener {

// {url}: refused with "Not allowed to open url {}" outside the scope; opened through the host.
Result<Json> open_url(Shell& shell, const acl::AccessControlTables& tables,
                      std::span<const acl::CommandGrant> grants, const Json& args);

}  // namespace quorvel::shell::opener
