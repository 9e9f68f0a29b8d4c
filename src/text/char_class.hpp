// Unicode properties of single code points, through ICU.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::text {

// True when text[pos] is the end of the text, or starts a white-space or punctuation character.
// Used after a matched number so that "Chapter 12:" ends the number but "Chapter Introduction" does
// not end at "I".
bool ends_token_at(std::string_view text, std::size_t pos);

// The Uppercase, Lowercase and Alphabetic properties.
bool is_uppercase(char32_t c);
bool is_lowercase(char32_t c);
bool is_alphabetic(char32_t c);

// The full (possibly multi-character) upper- and lower-case mappings of one code point, as UTF-8.
void append_upper(char32_t c, std::string& out);
void append_lower(char32_t c, std::string& out);

}  // namespace quorvel::text
