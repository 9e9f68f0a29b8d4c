#include "util/file_descriptor.hpp"

#include <unistd.h>

#include <cerrno>

namespace quorvel {

int FileDescriptor::close() {
    if (m_fd < 0)
        return 0;
    // Linux frees the descriptor even when close() fails, so it is never retried.
    return ::close(release()) == 0 ? 0 : errno;
}

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace quorvel
