#include "text/case_map.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "text/utf8.hpp"
#include "text/white_space.hpp"

namespace quorvel::text {

void append_lower(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
        return;
    }
    // The simple mapping covers almost everything; only a few characters (such as U+0130)
    // lower-case to more than one code point, and only the string function gives those.
    UChar source[2];
    int32_t source_length = 0;
    UBool error = false;
    U16_APPEND(source, source_length, 2, static_cast<UChar32>(c), error);
    if (error) {
        append_utf8(c, out);
        return;
    }
    UChar mapped[8];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_strToLower(mapped, 8, source, source_length, "", &status);
    if (U_FAILURE(status) || length > 8) {
        append_utf8(static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))), out);
        return;
    }
    for (int32_t i = 0; i < length;) {
        UChar32 cp;
        U16_NEXT(mapped, i, length, cp);
        append_utf8(static_cast<char32_t>(cp), out);
    }
}

std::string to_lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        auto byte = static_cast<unsigned char>(text[pos]);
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
        for (std::size_t i = before; i < traced.lower.size(); ++i) {
            traced.origin.push_back(static_cast<uint32_t>(pos));
            traced.starts.push_back(i == before);
        }
        pos += length;
    }
    return traced;
}

}  // namespace quorvel::text
