// The file-system plugin's two commands the page uses: writing the report and removing an older
// file in its place. Both reach only paths that the scopes allow.
#pragma once

#include <string>

#include "shell/fs_scope.hpp"
#include "shell/host_context.hpp"
#include "util/json.hpp"
#include "util/result.hpp"

namespace quorvel::shell::fs {

// A path the global scope forbids is refused; else the global scope or the dialog-made scope
// must allow it. Fails with "forbidden path: {}".
Result<std::string> resolve_path(const FsScope& scope, const ScopeEntries& global, const Json& args,
                                 const char* command);

Result<Json> write_file(const FsScope& scope, const ScopeEntries& global, const Json& args,
                        const std::string& bytes);
Result<Json> remove(const FsScope& scope, const ScopeEntries& global, const Json& args);

}  // namespace quorvel::shell::fs
