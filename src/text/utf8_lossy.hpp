#pragma once

#include <string>
#include <string_view>

namespace quorvel::text {

// Bytes read as UTF-8, each maximal invalid subsequence replaced by U+FFFD (the WHATWG decoder's
// rule, so a truncated three-byte sequence gives one replacement character, not two).
std::string utf8_lossy(std::string_view bytes);

}  // namespace quorvel::text
