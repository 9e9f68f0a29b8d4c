// A semantic version (major.minor.patch, optional pre-release and build parts).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/result.hpp"

namespace quorvel::config {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre_release;  // dot-separated identifiers after "-", or empty
    std::string build;        // dot-separated identifiers after "+", or empty

    bool operator==(const SemanticVersion&) const = default;

    // "1.0.0", "1.2.3-beta.1+build.5".
    static Result<SemanticVersion> parse(std::string_view text);
    std::string to_string() const;
};

}  // namespace quorvel::config
