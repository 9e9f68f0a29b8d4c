/*
 * Decodes, checks, repairs and writes UTF-8 by byte arithmetic alone. Validation and repair share
 * one strict decoder, which signals failure by a replacement character of length 1; repair then
 * asks the sequence table how many bytes that failure covers. The functions that take a position
 * read the byte there at once, so it must lie inside the text. Counting and cutting only look for
 * bytes that are not continuations and rely on the text being valid already.
 */
#include "text/utf8.hpp"

#include <cstdint>

namespace quorvel::text {

namespace {

// A decoded U+FFFD of length 1 is how decode_utf8 reports a byte outside any valid sequence.
bool is_invalid_at(std::string_view text, std::size_t pos, std::size_t& length) {
    char32_t c = decode_utf8(text, pos, length);
    // The length matters because a genuine U+FFFD in the text is valid and takes three bytes.
    return c == 0xFFFD && length == 1;
}

}  // namespace

char32_t decode_utf8(std::string_view text, std::size_t pos, std::size_t& length) {
    auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t b0 = byte(pos);
    // Set before any check, so that each failing return below leaves a length of 1.
    length = 1;
    if (b0 < 0x80)
        return b0;
    std::size_t need;
    char32_t cp;
    // The smallest code point that needs this many bytes. C0 80 would decode to 0, below 0x80, and
    // is refused as overlong.
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        need = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0xFFFD;
    }
    // pos + need is the index of the last byte, so it must be below the size.
    if (pos + need >= text.size())
        return 0xFFFD;
    for (std::size_t i = 1; i <= need; ++i) {
        uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80)
            return 0xFFFD;
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFD;
    length = need + 1;
    return cp;
}

Utf8Sequence utf8_sequence_at(std::string_view text, std::size_t pos) {
    auto lead = static_cast<uint8_t>(text[pos]);
    Utf8Sequence sequence;
    uint8_t low = 0x80;  // the range of the second byte
    uint8_t high = 0xBF;
    if (lead < 0x80) {
        sequence.width = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        sequence.width = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        sequence.width = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        sequence.width = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    }
    // The lead byte is already counted in `valid`, so a width of 0 or 1 skips the loop. Only the
    // second byte has a narrowed range. E2 82 followed by "A" stops with width 3 and valid 2.
    while (sequence.valid < sequence.width && pos + sequence.valid < text.size()) {
        auto next = static_cast<uint8_t>(text[pos + sequence.valid]);
        if (next < (sequence.valid == 1 ? low : 0x80) || next > (sequence.valid == 1 ? high : 0xBF))
            break;
        ++sequence.valid;
    }
    return sequence;
}

bool is_valid_utf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        if (static_cast<uint8_t>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        std::size_t length;
        if (is_invalid_at(text, pos, length))
            return false;
        pos += length;
    }
    return true;
}

std::string to_utf8_lossy(std::string_view text) {
    if (is_valid_utf8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length;
        if (is_invalid_at(text, pos, length)) {
            out += "\xEF\xBF\xBD";
            // The decoder reports 1 for any failure, which would give E2 82 two replacements.
            // Skipping the fitting part gives one, and since it is at least 1 the loop always
            // advances.
            length = utf8_sequence_at(text, pos).valid;
        } else {
            out.append(text.substr(pos, length));
        }
        pos += length;
    }
    return out;
}

void append_utf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC splits into 2, 2 and 0x2C, giving E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t count_chars(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        count += !is_utf8_continuation(c);
    return count;
}

std::size_t prefix_bytes(std::string_view text, std::size_t limit) {
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!is_utf8_continuation(text[pos])) {
            // Returning only at the start of the next character keeps the last one whole: "aéb"
            // with limit 2 gives 3 bytes.
            if (chars == limit)
                return pos;
            ++chars;
        }
    }
    return text.size();
}

}  // namespace quorvel::text
