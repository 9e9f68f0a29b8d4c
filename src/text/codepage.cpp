/*
 * Turns legacy bytes into UTF-8 one at a time through an ICU converter that the decoder owns and
 * that holds a half-read character between calls. The factories try names in order, with
 * windows-1252 as the last resort.
 */
#include "text/codepage.hpp"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <string>

#include "text/utf8.hpp"

namespace quorvel::text {

void CodePageDecoder::Close::operator()(UConverter* converter) const {
    ucnv_close(converter);
}

CodePageDecoder CodePageDecoder::open_or_1252(const char* const* names) {
    // The list ends with a null pointer; the first name ICU can open wins.
    for (; *names; ++names) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(*names, &status);
        if (U_SUCCESS(status) && converter)
            return CodePageDecoder(std::unique_ptr<UConverter, Close>(converter));
        if (converter)
            ucnv_close(converter);
    }
    UErrorCode status = U_ZERO_ERROR;
    // windows-1252 ships with every ICU data build.
    return CodePageDecoder(std::unique_ptr<UConverter, Close>(ucnv_open("windows-1252", &status)));
}

CodePageDecoder CodePageDecoder::windows(uint32_t number) {
    std::string windows_name = "windows-" + std::to_string(number);
    std::string cp_name = "cp" + std::to_string(number);
    // These pointers borrow from the two strings above, which must stay alive until open_or_1252
    // returns.
    const char* names[] = {windows_name.c_str(), cp_name.c_str(), nullptr};
    return open_or_1252(names);
}

CodePageDecoder CodePageDecoder::mac_roman() {
    const char* names[] = {"macintosh", nullptr};
    return open_or_1252(names);
}

void CodePageDecoder::decode(uint8_t byte, std::string& out) {
    // Without a converter, each byte becomes the code point of the same number: 0xE9 gives U+00E9.
    if (!m_converter) {
        append_utf8(byte, out);
        return;
    }
    char in = static_cast<char>(byte);
    const char* source = &in;
    UChar target_buffer[4];
    UChar* target = target_buffer;
    UErrorCode status = U_ZERO_ERROR;
    // Flush is false, so a lead byte waits inside the converter and writes nothing. In
    // windows-932, 0x82 appends nothing and a following 0xA0 completes U+3042.
    ucnv_toUnicode(m_converter.get(), &target, target_buffer + 4, &source, &in + 1, nullptr, false,
                   &status);
    if (U_FAILURE(status)) {
        // Clears the converter's state so the failed sequence cannot affect the next byte.
        ucnv_reset(m_converter.get());
        append_utf8(0xFFFD, out);
        return;
    }
    int32_t length = static_cast<int32_t>(target - target_buffer);
    // U16_NEXT joins surrogate pairs, so a character beyond U+FFFF is appended as one code point;
    // a length of zero appends nothing.
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(target_buffer, i, length, c);
        // ICU substitutes unmapped bytes with SUB (U+001A).
        append_utf8(c == 0x1A && byte != 0x1A ? 0xFFFD : static_cast<char32_t>(c), out);
    }
}

void CodePageDecoder::reset() {
    if (m_converter)
        ucnv_reset(m_converter.get());
}

}  // namespace quorvel::text
