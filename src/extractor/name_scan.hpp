// Recognising capitalised names of one to three words.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::extractor {

struct ScannedName {
    std::string_view text;  // a view into the scanned text
    std::size_t chars = 0;  // the number of characters the name takes
};

// At byte position `pos`: a word of an upper-case letter and at least two lower-case letters,
// followed by up to two more such words, each after exactly one space or tab.
std::optional<ScannedName> scan_capitalized_name(std::string_view text, std::size_t pos);

// A name holding a word that is never a name, or a one-word name with an adverb-like or
// French-looking ending ("-ment", "-mente", "-dré", "-bré", "-rré").
bool is_non_name(std::string_view name);

// The white-space-separated words of a text, as views into it.
std::vector<std::string_view> split_words(std::string_view text);
// The same into `words`, whose capacity is reused.
void split_words(std::string_view text, std::vector<std::string_view>& words);

// The text with 'A' to 'Z' mapped to 'a' to 'z' and every other byte kept.
std::string ascii_lowered(std::string_view text);

// Two texts of the same bytes once 'A' to 'Z' are mapped to 'a' to 'z'.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace quorvel::extractor
