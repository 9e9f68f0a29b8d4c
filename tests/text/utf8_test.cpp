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

}  // namespace
}  // namespace quorvel::text
