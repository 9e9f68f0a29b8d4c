/*
 * Lower-cases UTF-8 by decoding a character, appending its mapping and advancing by its byte
 * length; the traced form also records which character each output byte came from.
 */
#include "text/case_map.hpp"

#include "text/char_class.hpp"
#include "text/utf8.hpp"

namespace quorvel::text {

std::string to_lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        auto byte = static_cast<unsigned char>(text[pos]);
        // ASCII needs neither decoding nor append_lower, and gives the same result: 'A' (65)
        // becomes 'a' (97).
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte));
            ++pos;
            continue;
        }
        std::size_t length;
        append_lower(decode_utf8(text, pos, length), out);
        pos += length;
    }
    return out;
}

LoweredText to_lower_traced(std::string_view text) {
    LoweredText traced;
    traced.lower.reserve(text.size());
    traced.origin.reserve(text.size());
    traced.starts.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length;
        char32_t c = decode_utf8(text, pos, length);
        std::size_t before = traced.lower.size();
        append_lower(c, traced.lower);
        // A mapping may differ in length from its character: U+0130 at byte 5 becomes three bytes,
        // all with origin 5, and starts reads true, false, false.
        for (std::size_t i = before; i < traced.lower.size(); ++i) {
            traced.origin.push_back(static_cast<uint32_t>(pos));
            traced.starts.push_back(i == before);
        }
        pos += length;
    }
    return traced;
}

}  // namespace quorvel::text
