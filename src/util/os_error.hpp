// The operating system's words for an errno value, the one source of every such text the
// program shows ("No such file or directory").
#pragma once

#include <string>

namespace quorvel {

// Safe on any thread, unlike std::strerror.
std::string os_error_text(int code);

}  // namespace quorvel
