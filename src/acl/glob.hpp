// Glob patterns over labels, URLs and paths: "*" any run of characters, "?" any one character.
#pragma once

#include <string_view>

namespace quorvel::acl {

enum class GlobMode {
    // "*" and "?" match any character: labels and URLs.
    Text,
    // "*" and "?" stay within one path segment; "**" crosses "/".
    Path,
};

// Whether `pattern` matches the whole of `text`.
bool glob_match(std::string_view pattern, std::string_view text, GlobMode mode = GlobMode::Text);

}  // namespace quorvel::acl
