// Reading JSON Web Tokens in their compact form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/json.hpp"
#include "util/result.hpp"

namespace quorvel::auth {

// The "sub" claim of a token's payload, without checking anything else. Every defect gives
// nothing, and so does an empty "sub": an empty user id must never scope the library.
std::optional<std::string> decode_jwt_subject(std::string_view token);

// The three parts of a compact JSON Web Signature, decoded.
struct CompactJws {
    Json header;                // a JSON object
    Json payload;               // a JSON object
    std::string signing_input;  // the first two parts as sent, joined by "."
    std::string signature;      // raw bytes
};

// Exactly three base64url parts, header and payload JSON objects; fails with a short reason.
Result<CompactJws> split_compact_jws(std::string_view token);

}  // namespace quorvel::auth
