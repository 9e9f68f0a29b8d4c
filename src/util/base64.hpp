#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/result.hpp"

namespace quorvel {

// Base64url (RFC 4648 section 5) without padding.
std::string base64url_encode(std::string_view bytes);

// Strict decoding: a "=", any character outside the URL-safe alphabet, an impossible length or
// non-zero leftover bits in the last character give nothing.
std::optional<std::string> base64url_decode(std::string_view text);

// Standard Base64 with padding (content-security hashes).
std::string base64_encode(std::string_view bytes);

// Standard Base64 with padding, strictly: "invalid Base64 data" for anything else.
Result<std::string> decode_base64(std::string_view text);

}  // namespace quorvel
