// UTF-8 checks and repair for text that comes from files and paths the user picked.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::text {

bool is_valid_utf8(std::string_view text);

// Replaces each maximal ill-formed subsequence with one U+FFFD: a sequence cut short counts
// once, a stray byte once by itself.
std::string to_utf8_lossy(std::string_view text);

// Appends the UTF-8 form of a Unicode scalar value.
void append_utf8(char32_t c, std::string& out);

}  // namespace quorvel::text
