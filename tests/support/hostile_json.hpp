// JSON texts that a misbehaving server or page could send.
#pragma once

#include <cstddef>
#include <string>

namespace quorvel::testing {

// `depth` arrays, one inside the other.
inline std::string nested_arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// An object whose member "x" nests `depth` arrays deep, followed by `rest` (further members,
// each led by a comma). 100,000 levels once overflowed the stack of whatever read the reply.
inline std::string deep_member_object(const std::string& rest, std::size_t depth = 100000) {
    return R"({"x":)" + nested_arrays(depth) + rest + "}";
}

}  // namespace quorvel::testing
