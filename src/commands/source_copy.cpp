/*
 * Copies file contents with plain system calls and makes folders with std::filesystem.
 * copy_dir_recursive looks at the source once and hands a folder to copy_folder or a regular file
 * to copy_bytes; copy_folder calls itself for subfolders and copy_bytes for files. Each step
 * returns at its first failure and leaves what it has written, which is why remove_copy exists for
 * the caller.
 */
#include "commands/source_copy.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "util/durable_file.hpp"
#include "util/file_descriptor.hpp"
#include "util/os_error.hpp"

namespace quorvel::commands {
namespace {

namespace fs = std::filesystem;

Error os_failure(int code) {
    return Error(os_error_text(code));
}

// The bytes and permission bits of one file (where the file system keeps them), over any file at
// `destination`. Written here rather than by the library, whose copy answers a full disk with
// a generic input/output error.
Result<void> copy_bytes(const fs::path& source, const fs::path& destination) {
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.is_open())
        return os_failure(errno);
    // Asked of the open descriptor, not the path, so the mode belongs to the very file being read
    // even if the path is replaced meanwhile.
    struct stat status {};
    if (::fstat(in.get(), &status) != 0)
        return os_failure(errno);
    // O_NOFOLLOW makes the open fail when the last part of the destination is a link, instead of
    // overwriting the link's target. A new file starts readable and writable by its owner alone.
    FileDescriptor out(::open(destination.c_str(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                              S_IRUSR | S_IWUSR));
    if (!out.is_open())
        return os_failure(errno);
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return os_failure(errno);
        if (got == 0)
            break;
        if (int code = write_all(out.get(), {buffer.data(), static_cast<std::size_t>(got)}))
            return os_failure(code);
    }
    // st_mode also carries the file type, which the mask drops: 0100644 becomes 0644.
    if (int code = set_mode_where_kept(out.get(), status.st_mode & 07777))
        return os_failure(code);
    // Closed by hand because some file systems report a failed write only here.
    if (int code = out.close())
        return os_failure(code);
    return {};
}

Result<void> copy_folder(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    fs::create_directories(destination, error);
    if (error)
        return Error(error.message());
    fs::directory_iterator entries(source, error);
    if (error)
        return Error(error.message());
    for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error)
            return Error(error.message());
        const fs::directory_entry& entry = *entries;
        // Describes a link itself, not its target, so a link back to a parent folder cannot make
        // the recursion endless.
        fs::file_status status = entry.symlink_status(error);
        if (error)
            return Error(error.message());
        fs::path target = destination / entry.path().filename();
        if (fs::is_directory(status))
            TRY(copy_folder(entry.path(), target));
        else if (fs::is_regular_file(status))
            TRY(copy_bytes(entry.path(), target));
        // Links and special files stay behind.
    }
    // A failed increment turns the iterator into the end one and stops the loop as if finished;
    // this check tells the two apart.
    if (error)
        return Error(error.message());
    return {};
}

}  // namespace

Result<void> copy_dir_recursive(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    fs::file_status status = fs::status(source, error);
    if (error)
        return Error(error.message());
    if (fs::is_directory(status))
        return copy_folder(source, destination);
    if (!fs::is_regular_file(status))
        return Error(std::make_error_code(std::errc::invalid_argument).message());
    fs::create_directories(destination.parent_path(), error);
    if (error)
        return Error(error.message());
    return copy_bytes(source, destination);
}

void remove_copy(const fs::path& destination) {
    std::error_code ignored;
    fs::remove_all(destination, ignored);
}

}  // namespace quorvel::commands
