// Encoding and repairing UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::text {

// Appends the UTF-8 form of one Unicode scalar value.
void append_utf8(char32_t c, std::string& out);

// Bytes read as UTF-8, each maximal invalid subsequence replaced by U+FFFD (the WHATWG decoder's
// rule, so a truncated three-byte sequence gives one replacement character, not two).
std::string utf8_lossy(std::string_view bytes);

}  // namespace quorvel::text
