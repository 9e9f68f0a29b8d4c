// UTF-8 without a Unicode library: decoding, checks and repair for text that comes from files and
// paths the user picked, and the byte arithmetic that must never cut a character in two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::text {

// Decodes one UTF-8 character at text[pos]; sets `length` to its byte length. An invalid byte
// decodes as U+FFFD with length 1.
char32_t decode_utf8(std::string_view text, std::size_t pos, std::size_t& length);

// The well-formed part of the sequence starting at text[pos], by the table of well-formed byte
// sequences: `width` is the length its lead byte calls for (0 when the byte can start nothing),
// `valid` how many bytes from pos fit that table (at least 1). The sequence is whole when the two
// are equal; when they differ, it was cut short by the end of the text or by a byte that does not
// fit.
struct Utf8Sequence {
    std::size_t width = 0;
    std::size_t valid = 1;
};
Utf8Sequence utf8_sequence_at(std::string_view text, std::size_t pos);

bool is_valid_utf8(std::string_view text);

// Replaces each maximal ill-formed subsequence with one U+FFFD: a sequence cut short counts
// once, a stray byte once by itself.
std::string to_utf8_lossy(std::string_view text);

// Appends the UTF-8 form of a Unicode scalar value.
void append_utf8(char32_t c, std::string& out);

inline bool is_utf8_continuation(char byte) {
    return (static_cast<uint8_t>(byte) & 0xC0) == 0x80;
}

// Where the character holding byte text[pos] starts: pos itself, or a step back over continuation
// bytes, never before `floor`.
inline std::size_t char_start(std::string_view text, std::size_t pos, std::size_t floor = 0) {
    while (pos > floor && is_utf8_continuation(text[pos]))
        --pos;
    return pos;
}

// The number of Unicode scalar values (not bytes) in valid UTF-8 text.
std::size_t count_chars(std::string_view text);

// The byte length of the first `limit` characters (all of it when it is shorter).
std::size_t prefix_bytes(std::string_view text, std::size_t limit);

}  // namespace quorvel::text
