#include "util/os_error.hpp"

#include <cstring>

namespace quorvel {

std::string os_error_text(int code) {
    char buffer[256];
    // The GNU strerror_r returns the text, which need not be in the buffer.
    return ::strerror_r(code, buffer, sizeof buffer);
}

}  // namespace quorvel
