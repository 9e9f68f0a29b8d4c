/*
 * Carries out the page's write and remove commands on disk. Both first go through admitted_path,
 * which takes the path from the arguments and has it checked against the tables, the grants and
 * the scope, so a refused path returns before the disk is changed. Failures come back as text with
 * the system's error code.
 */
#include "shell/fs_plugin.hpp"

#include <cerrno>
#include <cstdio>

#include "util/durable_file.hpp"
#include "util/os_error.hpp"

namespace quorvel::shell::fs {
namespace {

std::string os_error(int code) {
    return os_error_text(code) + " (os error " + std::to_string(code) + ")";
}

Result<std::string> admitted_path(const FsAccess& access, const Json& args, const char* command) {
    auto path = string_member(args, "path");
    if (!path)
        return Error(std::string("invalid args `path` for command `") + command +
                     "`: expected a path");
    TRY(acl::check_fs_path(access.tables, access.grants, access.scope, *path));
    return std::move(*path);
}

}  // namespace

Result<Json> write_file(const FsAccess& access, const Json& args, const std::string& bytes) {
    std::string path = TRY(admitted_path(access, args, "write_file"));
    auto failed = replace_file(path, bytes);
    if (!failed)
        return Json(nullptr);
    switch (failed->stage) {
        case ReplaceStage::Opening:
            return Error("failed to open file at path: " + path +
                         " with error: " + os_error(failed->code));
        case ReplaceStage::Writing:
            return Error("failed to write file at path: " + path +
                         " with error: " + os_error(failed->code));
        // By this stage the new content is in place, so the code leaves the switch for a message
        // that says so instead of reporting a failed write.
        case ReplaceStage::Flushing:
            break;
    }
    // The new file is there; only its folder entry may not survive a power loss.
    return Error("wrote file at path: " + path +
                 " but failed to flush its folder with error: " + os_error(failed->code));
}

Result<Json> remove(const FsAccess& access, const Json& args) {
    std::string path = TRY(admitted_path(access, args, "remove"));
    // A file that is already gone counts as a failure, not as success.
    if (std::remove(path.c_str()) != 0)
        return Error("failed to remove path: " + path + " with error: " + os_error(errno));
    return Json(nullptr);
}

}  // namespace quorvel::shell::fs
