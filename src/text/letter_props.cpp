/*
 * Compares ASCII code points against plain ranges and passes the rest to ICU, whose binary
 * properties reach beyond the letter categories: U+2160, a Roman numeral, counts as uppercase.
 */
#include "text/letter_props.hpp"

#include <unicode/uchar.h>

namespace quorvel::text {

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

}  // namespace quorvel::text
