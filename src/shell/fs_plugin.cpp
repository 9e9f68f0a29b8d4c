#include "shell/fs_plugin.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/glob.hpp"

namespace quorvel::shell::fs {
namespace {

std::string os_error(int code) {
    return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

}  // namespace

Result<std::string> resolve_path(const FsScope& scope, const ScopeEntries& global, const Json& args,
                                 const char* command) {
    auto member = args.is_object() ? args.find("path") : args.end();
    if (!args.is_object() || member == args.end() || !member->is_string())
        return Error(std::string("invalid args `path` for command `") + command +
                     "`: expected a path");
    std::string path = member->get<std::string>();
    std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    if (!normal.is_absolute() || any_entry_matches(global.deny, "path", normal.string(), true))
        return Error("forbidden path: " + path);
    if (!scope.allows(normal) && !any_entry_matches(global.allow, "path", normal.string(), true))
        return Error("forbidden path: " + path);
    return normal.string();
}

Result<Json> write_file(const FsScope& scope, const ScopeEntries& global, const Json& args,
                        const std::string& bytes) {
    std::string path = TRY(resolve_path(scope, global, args, "write_file"));
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Error("failed to open file at path: " + path + " with error: " + os_error(errno));
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int code = errno;
            ::close(fd);
            return Error("failed to write file at path: " + path +
                         " with error: " + os_error(code));
        }
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0)
        return Error("failed to write file at path: " + path + " with error: " + os_error(errno));
    return Json(nullptr);
}

Result<Json> remove(const FsScope& scope, const ScopeEntries& global, const Json& args) {
    std::string path = TRY(resolve_path(scope, global, args, "remove"));
    if (std::remove(path.c_str()) != 0)
        return Error("failed to remove path: " + path + " with error: " + os_error(errno));
    return Json(nullptr);
}

}  // namespace quorvel::shell::fs
