// White space is the Unicode White_Space property throughout the importer and the library
// commands; these helpers work on UTF-8 text without a Unicode library.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel::text {

bool is_white_space(char32_t c);

// Removes White_Space characters at both ends.
std::string_view trim(std::string_view text);

// The number of maximal runs of characters that are not white space.
std::size_t count_words(std::string_view text);

}  // namespace quorvel::text
