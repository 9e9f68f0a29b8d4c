#include "shell/fs_plugin.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "util/durable_file.hpp"
#include "util/file_descriptor.hpp"
#include "util/os_error.hpp"
#include "util/random.hpp"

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

// The new bytes under a temporary name beside the target, removed unless they replaced it: the old
// file stays as it was until the new one is whole on the disk.
class StagedFile {
public:
    static Result<StagedFile> create(const std::filesystem::path& folder, const std::string& name,
                                     const std::string& shown_path) {
        for (int attempt = 0;; ++attempt) {
            std::filesystem::path stage = folder / ("." + name + "." + new_uuid_v4() + ".tmp");
            FileDescriptor file(
                ::open(stage.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
            if (file.is_open())
                return StagedFile(std::move(stage), std::move(file), shown_path);
            if (errno != EEXIST || attempt == 2)
                return Error("failed to open file at path: " + shown_path +
                             " with error: " + os_error(errno));
        }
    }

    StagedFile(StagedFile&&) = default;
    StagedFile& operator=(StagedFile&&) = delete;
    ~StagedFile() {
        m_file.close();
        if (!m_stage.empty())
            ::unlink(m_stage.c_str());
    }

    Result<void> write(const std::string& bytes) {
        std::size_t written = 0;
        while (written < bytes.size()) {
            ssize_t n = ::write(m_file.get(), bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return failure(errno);
            written += static_cast<std::size_t>(n);
        }
        if (::fsync(m_file.get()) != 0)
            return failure(errno);
        if (int code = m_file.close(); code != 0)
            return failure(code);
        return {};
    }

    Result<void> replace(const std::filesystem::path& target) {
        if (::rename(m_stage.c_str(), target.c_str()) != 0)
            return failure(errno);
        m_stage.clear();
        return {};
    }

private:
    StagedFile(std::filesystem::path stage, FileDescriptor file, std::string shown_path)
        : m_stage(std::move(stage)), m_file(std::move(file)), m_shown_path(std::move(shown_path)) {}

    Error failure(int code) const {
        return Error("failed to write file at path: " + m_shown_path +
                     " with error: " + os_error(code));
    }

    std::filesystem::path m_stage;  // empty once renamed
    FileDescriptor m_file;
    std::string m_shown_path;
};

}  // namespace

Result<Json> write_file(const FsAccess& access, const Json& args, const std::string& bytes) {
    std::string path = TRY(admitted_path(access, args, "write_file"));
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    StagedFile staged = TRY(StagedFile::create(folder, target.filename().string(), path));
    TRY(staged.write(bytes));
    TRY(staged.replace(target));
    // The rename is only durable once the folder's entry is.
    if (int code = sync_path(folder))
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
