#include <gtest/gtest.h>

#include "text/utf8.hpp"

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

}  // namespace
}  // namespace quorvel::text
