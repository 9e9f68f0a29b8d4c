/*
 * Feeds bytes one at a time to a decoder and compares the UTF-8 it appends with the expected text,
 * for single-byte pages, a double-byte page and unknown page numbers.
 */
#include <gtest/gtest.h>

#include "text/codepage.hpp"

namespace quorvel::text {
namespace {

// One decoder serves the whole string, so a lead byte can wait for the next call: 0x93 then 0xFA
// give one character.
std::string decode_all(CodePageDecoder decoder, std::string_view bytes) {
    std::string out;
    for (char c : bytes)
        decoder.decode(static_cast<uint8_t>(c), out);
    return out;
}

TEST(CodePage, DecodesSingleAndDoubleByteCodePages) {
    EXPECT_EQ(decode_all(CodePageDecoder::windows(1252), "\x92\x93\x85\xe9"),
              "\u2019\u201c\u2026\u00e9");
    EXPECT_EQ(decode_all(CodePageDecoder::windows(1251), "\xcf\xf0\xe8"), "\u041f\u0440\u0438");
    EXPECT_EQ(decode_all(CodePageDecoder::mac_roman(), "\xd5\x8e"), "\u2019\u00e9");
    // Shift-JIS: two bytes make one character.
    EXPECT_EQ(decode_all(CodePageDecoder::windows(932), "\x93\xfa\x96\x7b"), "\u65e5\u672c");
}

TEST(CodePage, UnknownCodePageFallsBackTo1252) {
    EXPECT_EQ(decode_all(CodePageDecoder::windows(99999), "\x92"), "\u2019");
    EXPECT_EQ(decode_all(CodePageDecoder::windows(0), "\x80"), "\u20ac");
}

}  // namespace
}  // namespace quorvel::text
