// Which paths the file-system commands that change files (write_file, remove) may touch.
//
// Two scopes decide together:
// - the tables' scope for "fs": its global scope and the command scopes of the grants that
//   admitted the call (entries {"path": glob}); empty in the built-in tables;
// - FsScope, the plugin's own scope kept for this run: exactly the files the user chose in the
//   save dialog. Paths picked in the open dialog are never added (the import reads them in the
//   back end), so the page can never overwrite or delete a writer's source file.
//
// A path either scope forbids is refused; otherwise a path either scope allows is admitted;
// anything else is refused. Refusal text: "forbidden path: {}" with the path as the page sent it.
//
// How the hosts use it:
//     FsScope fs_scope;                                      // one per process, starts empty
//     on a save dialog answer:  fs_scope.allow_saved_file(chosen_path);    // not on cancel
//     in fs write_file/remove:  TRY(check_fs_path(tables, checked.grants, fs_scope, path));
//
// Paths are compared as absolute, lexically normal paths: one that holds ".", ".." or doubled
// separators is refused, so a link inside the path cannot lead a write out of the chosen file.
#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>

#include "acl/tables.hpp"
#include "util/guarded.hpp"
#include "util/result.hpp"

namespace quorvel::acl {

class FsScope {
public:
    // Makes one file, as returned by the save dialog, writable and removable for the rest of the
    // run. Fails for a path that is not absolute. Adding a path twice changes nothing.
    Result<void> allow_saved_file(std::string_view path);

    // Whether `path` names, exactly, a file added above.
    bool allows(std::string_view path);

private:
    Guarded<std::set<std::string, std::less<>>> m_files;
};

// Admits `path` for fs write_file and remove, or fails with "forbidden path: {}". `grants` are
// the grants that admitted the call (CheckedCommand::grants).
Result<void> check_fs_path(const AccessControlTables& tables, std::span<const CommandGrant> grants,
                           FsScope& runtime, std::string_view path);

}  // namespace quorvel::acl
