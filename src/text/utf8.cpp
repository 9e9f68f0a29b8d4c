#include "text/utf8.hpp"

#include <cstdint>

#include "text/white_space.hpp"

namespace quorvel::text {

namespace {

// A decoded U+FFFD of length 1 is how decode_utf8 reports a byte outside any valid sequence.
bool is_invalid_at(std::string_view text, std::size_t pos, std::size_t& length) {
    char32_t c = decode_utf8(text, pos, length);
    return c == 0xFFFD && length == 1;
}

// The length of the maximal ill-formed subsequence at text[pos]: a sequence cut short is one
// unit however many of its bytes arrived, a byte that can start or continue nothing is one alone.
std::size_t ill_formed_length(std::string_view text, std::size_t pos) {
    auto lead = static_cast<uint8_t>(text[pos]);
    std::size_t need = 0;
    uint8_t low = 0x80;  // the range of the first continuation byte
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    }
    std::size_t end = pos + 1;
    for (std::size_t got = 0; got < need && end < text.size(); ++got, ++end) {
        auto next = static_cast<uint8_t>(text[end]);
        if (next < (got == 0 ? low : 0x80) || next > (got == 0 ? high : 0xBF))
            break;
    }
    return end - pos;
}

}  // namespace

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
            length = ill_formed_length(text, pos);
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

}  // namespace quorvel::text
