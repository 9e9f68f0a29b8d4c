#pragma once

#include <cstddef>
#include <string>

#include "util/result.hpp"

namespace quorvel {

// Bytes from the system's secure random source.
Result<std::string> secure_random_bytes(std::size_t count);

// A random version-4 UUID in its 36-character lower-case hyphenated form.
std::string new_uuid_v4();

}  // namespace quorvel
