/*
 * Turns "%hh" escapes back into bytes in one left-to-right pass, with a shared helper that
 * recognises an escape for both decoders. They part on a "%" that starts none: one stops with an
 * error, the other copies it. Decoded bytes are not scanned again, so "%2541" gives "%41".
 */
#include "text/percent_decode.hpp"

#include "text/utf8.hpp"
#include "util/hex.hpp"

namespace quorvel::text {
namespace {

// The byte of "%hh" at text[i], or -1 when text[i] starts no such escape.
int escaped_byte(std::string_view text, std::size_t i) {
    // i + 2 is the index of the second digit: "%41" passes with 2 < 3, while "%4" ends too early.
    if (text[i] != '%' || i + 2 >= text.size())
        return -1;
    int high = hex_digit_value(text[i + 1]);
    int low = hex_digit_value(text[i + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

Result<std::string> percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        int byte = escaped_byte(text, i);
        if (byte < 0)
            return Error("invalid percent-encoding");
        out.push_back(static_cast<char>(byte));
        i += 2;
    }
    return out;
}

std::string form_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        int byte = escaped_byte(text, i);
        if (byte >= 0) {
            bytes.push_back(static_cast<char>(byte));
            i += 2;
        } else {
            bytes.push_back(text[i] == '+' ? ' ' : text[i]);
        }
    }
    // Repair waits for all the bytes, since one character may span several escapes, as in
    // "%C3%A9".
    return to_utf8_lossy(bytes);
}

}  // namespace quorvel::text
