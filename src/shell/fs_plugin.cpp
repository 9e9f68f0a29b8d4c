#include "shell/fs_plugin.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "util/file_descriptor.hpp"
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
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.is_open())
        return Error("failed to open file at path: " + path + " with error: " + os_error(errno));
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Error("failed to write file at path: " + path +
                         " with error: " + os_error(errno));
        written += static_cast<std::size_t>(n);
    }
    if (int code = file.close(); code != 0)
        return Error("failed to write file at path: " + path + " with error: " + os_error(code));
    return Json(nullptr);
}

Result<Json> remove(const FsAccess& access, const Json& args) {
    std::string path = TRY(admitted_path(access, args, "remove"));
    if (std::remove(path.c_str()) != 0)
        return Error("failed to remove path: " + path + " with error: " + os_error(errno));
    return Json(nullptr);
}

}  // namespace quorvel::shell::fs
