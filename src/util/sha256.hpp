#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The raw 32-byte digest.
std::string sha256(std::string_view data);
// The digest in 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view data);

}  // namespace quorvel
