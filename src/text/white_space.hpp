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

// The number of Unicode scalar values (not bytes) in valid UTF-8 text.
std::size_t count_chars(std::string_view text);

// The byte length of the first `limit` characters (all of it when it is shorter).
std::size_t prefix_bytes(std::string_view text, std::size_t limit);

// Decodes one UTF-8 character at text[pos]; sets `length` to its byte length. An invalid byte
// decodes as U+FFFD with length 1.
char32_t decode_utf8(std::string_view text, std::size_t pos, std::size_t& length);

}  // namespace quorvel::text
