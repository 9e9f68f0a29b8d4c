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

}  // namespace quorvel
