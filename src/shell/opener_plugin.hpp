// The opener plugin: a URL in the system's handler, only within the opener's scope.
#pragma once

#include <string>

#include "commands/shell.hpp"
#include "shell/host_context.hpp"
#include "util/json.hpp"
#include "util/result.hpp"

namespace quorvel::shell::opener {

// An allow entry ({"url": pattern}, "*" any run) must match and no deny entry may.
bool url_allowed(const ScopeEntries& scope, const std::string& url);

// {url}: refused with "Not allowed to open url {}" outside the scope; opened through the host.
Result<Json> open_url(Shell& shell, const ScopeEntries& scope, const Json& args);

}  // namespace quorvel::shell::opener
