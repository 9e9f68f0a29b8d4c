// Lower-casing with the full Unicode mapping, one character at a time.
//
// Each character is mapped on its own (no context rules such as the final sigma), so a text and
// any of its pieces lower-case the same way and byte positions can be traced back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::text {

// The full lower-case mapping of every character of UTF-8 text.
std::string to_lower(std::string_view text);

// A lower-cased text that remembers where each of its pieces came from.
struct LoweredText {
    std::string lower;
    // For each byte of `lower`: the byte position in the original of the character it came from.
    std::vector<uint32_t> origin;
    // For each byte of `lower`: whether it begins the mapping of an original character.
    std::vector<bool> starts;
};

LoweredText to_lower_traced(std::string_view text);

}  // namespace quorvel::text
