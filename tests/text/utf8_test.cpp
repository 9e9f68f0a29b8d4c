#include <gtest/gtest.h>

#include "text/utf8.hpp"

#include "text/percent_decode.hpp"

namespace quorvel::text {
namespace {

TEST(Utf8, ValidationAndLossyRepair) {
    EXPECT_TRUE(is_valid_utf8("caf\u00e9 \U0001F600"));
    EXPECT_FALSE(is_valid_utf8("caf\xe9"));
    EXPECT_FALSE(is_valid_utf8("\xed\xa0\x80"));  // a surrogate
    EXPECT_FALSE(is_valid_utf8("\xc3"));
    EXPECT_EQ(to_utf8_lossy("a\xffz"), "a\ufffdz");
    std::string out;
    for (char32_t c : {U'a', U'\u00e9', U'\u20ac', U'\U0001F600'})
        append_utf8(c, out);
    EXPECT_EQ(out, "a\u00e9\u20ac\U0001F600");
}

// One U+FFFD per maximal ill-formed subsequence: a sequence cut short is one, however many of its
// bytes arrived; a byte that can neither start nor continue one is one by itself.
TEST(Utf8, LossyRepairReplacesEachIllFormedSequenceOnce) {
    struct Case {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"a\xE2\x82z", "a\ufffdz"},
        {"\xF0\x9F\x98", "\ufffd"},
        {"\xF0\x9F\x98\xF0\x9F\x98\x80", "\ufffd\U0001F600"},
        {"\xC0\xAF", "\ufffd\ufffd"},            // overlong lead: each byte alone
        {"\xED\xA0\x80", "\ufffd\ufffd\ufffd"},  // a surrogate: no valid prefix
        {"\xF4\x90\x80", "\ufffd\ufffd\ufffd"},  // above U+10FFFF
        {"\xE0\xA0", "\ufffd"},
        {"\x80\x80", "\ufffd\ufffd"},
        {"\xE2\x82\xAC", "\u20ac"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_utf8_lossy(c.bytes), c.text) << c.bytes;
}

TEST(PercentDecode, FormDecodingKeepsStrayPercentsAndRepairsText) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a+b%2B%C3%A9%zz", "a b+\xC3\xA9%zz"},
        {"%e2%80%94", "\xE2\x80\x94"},
        {"%FF", "\xEF\xBF\xBD"},
        // A sequence cut short is one invalid sequence, not one per byte.
        {"%E2%80x%E2%80", "\xEF\xBF\xBDx\xEF\xBF\xBD"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(form_decode(c.in), c.out) << c.in;
}

TEST(PercentDecode, UriComponentsMustBeWellFormed) {
    struct Case {
        const char* text;
        const char* plain;  // nullptr: refused
    } cases[] = {
        {"plugin%3Adialog%7Copen", "plugin:dialog|open"},
        {"%2Fhome%2Fa%20b%C3%A9.pdf", "/home/a b\xc3\xa9.pdf"},
        {"get_scenes", "get_scenes"},
        {"a%2", nullptr},
        {"a%zz", nullptr},
        {"%", nullptr},
    };
    for (const auto& c : cases) {
        auto plain = percent_decode(c.text);
        if (!c.plain) {
            EXPECT_TRUE(plain.is_error()) << c.text;
            continue;
        }
        ASSERT_FALSE(plain.is_error()) << c.text;
        EXPECT_EQ(plain.value(), c.plain);
    }
}

TEST(Utf8, CharStartStepsBackOverContinuationBytesOnly) {
    const std::string_view text = "a\u00e9\u20ac\U0001F600";  // 1 + 2 + 3 + 4 bytes
    struct Case {
        std::size_t pos;
        std::size_t floor;
        std::size_t start;
    } cases[] = {
        {0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {3, 0, 3},
        {5, 0, 3}, {9, 0, 6}, {7, 0, 6}, {8, 7, 7},  // never before the floor
    };
    for (const auto& c : cases)
        EXPECT_EQ(char_start(text, c.pos, c.floor), c.start) << c.pos << " above " << c.floor;
    EXPECT_EQ(count_chars(text), 4u);
    EXPECT_EQ(prefix_bytes(text, 3), 6u);
}

}  // namespace
}  // namespace quorvel::text
