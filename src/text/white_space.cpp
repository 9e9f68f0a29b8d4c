#include "text/white_space.hpp"

#include "text/utf8.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

namespace quorvel::text {

bool is_white_space(char32_t c) {
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x85)
        return false;
    switch (c) {
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

std::string_view trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t len;
        if (!is_white_space(decode_utf8(text, begin, len)))
            break;
        begin += len;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // Step back to the start of the last character.
        std::size_t start = char_start(text, end - 1, begin);
        std::size_t len;
        if (!is_white_space(decode_utf8(text, start, len)) || start + len != end)
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

namespace {

constexpr uint64_t ONES = 0x0101010101010101;
constexpr uint64_t HIGH = 0x8080808080808080;

// The high bit of each byte of `block`, eight ASCII bytes, is set where the byte is white space:
// a space, or a control character from tab to carriage return. Each sum stays below 0x100, so no
// byte carries into the next.
uint64_t ascii_space_bits(uint64_t block) {
    uint64_t spaces = block ^ (ONES * 0x20);
    uint64_t is_space = ~(((spaces & ~HIGH) + ~HIGH) | spaces) & HIGH;
    uint64_t at_least_tab = block + ONES * (0x80 - 0x09);
    uint64_t past_return = block + ONES * (0x80 - 0x0E);
    return is_space | (at_least_tab & ~past_return & HIGH);
}

}  // namespace

std::size_t count_words(std::string_view text) {
    std::size_t words = 0;
    bool in_word = false;
    const std::size_t size = text.size();
    std::size_t pos = 0;
    while (pos < size) {
        // Most of any manuscript is ASCII: eight bytes at a time, a word starting at every byte
        // that is not white space after one that is.
        if constexpr (std::endian::native == std::endian::little) {
            for (; pos + 8 <= size; pos += 8) {
                uint64_t block;
                std::memcpy(&block, text.data() + pos, 8);
                if (block & HIGH)
                    break;
                uint64_t space = ascii_space_bits(block);
                uint64_t space_before = (space << 8) | (in_word ? 0 : 0x80);
                uint64_t starts = (~space & space_before & HIGH) >> 7;
                // One bit per byte: the multiplication sums the eight bytes into the top one.
                words += static_cast<std::size_t>((starts * ONES) >> 56);
                in_word = !(space >> 63);
            }
        }
        if (pos == size)
            break;
        std::size_t len = 1;
        bool space = is_white_space(decode_utf8(text, pos, len));
        words += static_cast<std::size_t>(!space & !in_word);
        in_word = !space;
        pos += len;
    }
    return words;
}

}  // namespace quorvel::text
