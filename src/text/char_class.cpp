#include "text/char_class.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "text/utf8.hpp"
#include "text/white_space.hpp"

namespace quorvel::text {

namespace {

// General category P* (connector, dash, open, close, initial, final, other punctuation).
bool is_punctuation(char32_t c) {
    return u_ispunct(static_cast<UChar32>(c));
}

}  // namespace

bool ends_token_at(std::string_view text, std::size_t pos) {
    if (pos >= text.size())
        return true;
    std::size_t length;
    char32_t c = decode_utf8(text, pos, length);
    return is_white_space(c) || is_punctuation(c);
}

bool is_uppercase(char32_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z';
    return u_isUUppercase(static_cast<UChar32>(c));
}

bool is_lowercase(char32_t c) {
    if (c < 0x80)
        return c >= 'a' && c <= 'z';
    return u_isULowercase(static_cast<UChar32>(c));
}

bool is_alphabetic(char32_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return u_isUAlphabetic(static_cast<UChar32>(c));
}

namespace {

using StringCaseMap = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// The string functions give the full mappings (U+0130 lower-cases to two code points, U+00DF
// upper-cases to "SS"); applied to one code point they use no context.
void append_mapped(char32_t c, std::string& out, StringCaseMap map) {
    UChar in[2];
    int32_t in_length = 0;
    UBool error = false;
    U16_APPEND(in, in_length, 2, static_cast<UChar32>(c), error);
    if (error) {
        append_utf8(0xFFFD, out);
        return;
    }
    // No single code point maps to more than three.
    UChar mapped[8];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = map(mapped, 8, in, in_length, "", &status);
    if (U_FAILURE(status) || length > 8) {
        append_utf8(c, out);
        return;
    }
    for (int32_t i = 0; i < length;) {
        UChar32 cp;
        U16_NEXT(mapped, i, length, cp);
        append_utf8(static_cast<char32_t>(cp), out);
    }
}

}  // namespace

void append_upper(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
        return;
    }
    append_mapped(c, out, u_strToUpper);
}

void append_lower(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        return;
    }
    append_mapped(c, out, u_strToLower);
}

}  // namespace quorvel::text
