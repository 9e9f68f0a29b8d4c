#include "util/durable_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "util/file_descriptor.hpp"

namespace quorvel {

int sync_path(const std::filesystem::path& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!file.is_open())
        return errno;
    if (::fsync(file.get()) != 0)
        return errno;
    return 0;
}

int sync_tree(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(root, error)))
        return sync_path(root);
    std::vector<fs::path> folders{root};
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        fs::file_status status = it->symlink_status(error);
        if (error)
            break;
        if (fs::is_directory(status))
            folders.push_back(it->path());
        else if (fs::is_regular_file(status))
            if (int code = sync_path(it->path()))
                return code;
    }
    if (error)
        return error.value();
    // Deepest first, so a folder is flushed after the entries inside it.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        if (int code = sync_path(*folder))
            return code;
    return 0;
}

}  // namespace quorvel
