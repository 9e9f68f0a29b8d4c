// Whole-text wildcard matching for scope patterns.
#pragma once

#include <string_view>
#include <vector>

#include "util/json.hpp"

namespace quorvel::shell {

// "*" matches any run of characters (a "/" too unless stop_at_slash), "?" any one character;
// everything else matches itself, byte for byte.
bool glob_matches(std::string_view pattern, std::string_view text, bool stop_at_slash = false);

// Whether one scope entry ({member: pattern}) matches; entries of another shape match nothing.
bool any_entry_matches(const std::vector<Json>& entries, std::string_view member,
                       std::string_view text, bool stop_at_slash);

}  // namespace quorvel::shell
