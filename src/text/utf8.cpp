#include "text/utf8.hpp"

#include <cstdint>

namespace quorvel::text {
void append_utf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string utf8_lossy(std::string_view bytes) {
    constexpr char32_t REPLACEMENT = 0xFFFD;
    std::string out;
    out.reserve(bytes.size());
    char32_t cp = 0;
    int needed = 0;
    int seen = 0;
    uint8_t lower = 0x80;
    uint8_t upper = 0xBF;
    for (std::size_t i = 0; i < bytes.size();) {
        auto b = static_cast<uint8_t>(bytes[i]);
        if (needed == 0) {
            ++i;
            if (b < 0x80) {
                out.push_back(static_cast<char>(b));
            } else if (b >= 0xC2 && b <= 0xDF) {
                needed = 1, cp = b & 0x1F;
            } else if (b >= 0xE0 && b <= 0xEF) {
                lower = b == 0xE0 ? 0xA0 : 0x80;
                upper = b == 0xED ? 0x9F : 0xBF;
                needed = 2, cp = b & 0x0F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                lower = b == 0xF0 ? 0x90 : 0x80;
                upper = b == 0xF4 ? 0x8F : 0xBF;
                needed = 3, cp = b & 0x07;
            } else {
                append_utf8(REPLACEMENT, out);
            }
            continue;
        }
        if (b < lower || b > upper) {
            // The broken sequence ends before this byte, which starts afresh.
            needed = seen = 0, lower = 0x80, upper = 0xBF;
            append_utf8(REPLACEMENT, out);
            continue;
        }
        ++i;
        lower = 0x80, upper = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
        if (++seen == needed) {
            append_utf8(cp, out);
            needed = seen = 0;
        }
    }
    if (needed != 0)
        append_utf8(REPLACEMENT, out);
    return out;
}

}  // namespace quorvel::text
