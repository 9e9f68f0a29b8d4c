// The file-system plugin's two commands the page uses: writing the report and removing an older
// file in its place. Both reach only paths the scopes admit (acl/fs_scope.hpp).
#pragma once

#include <span>
#include <string>

#include "acl/fs_scope.hpp"
#include "util/json.hpp"
#include "util/result.hpp"

namespace quorvel::shell::fs {

struct FsAccess {
    const acl::AccessControlTables& tables;
    std::span<const acl::CommandGrant> grants;  // those that admitted the call
    acl::FsScope& scope;
};

// Replaces the file at once (util/durable_file.hpp): on failure the old file stays as it was and
// no temporary file is left, unless the reply says the new file was written and only its
// folder's flush failed.
Result<Json> write_file(const FsAccess& access, const Json& args, const std::string& bytes);
Result<Json> remove(const FsAccess& access, const Json& args);

}  // namespace quorvel::shell::fs
