/*
 * Calls two character helpers on small tables: one must report a token end where the text stops or
 * where the UTF-8 character at a byte offset is white space or punctuation, the other must append
 * upper-case text.
 */
#include <gtest/gtest.h>

#include "text/char_class.hpp"

namespace quorvel::text {
namespace {

TEST(CharClass, TokenEndsAtEndWhiteSpaceOrPunctuation) {
    struct Case {
        std::string_view text;
        std::size_t pos;
        bool ends;
    } cases[] = {
        {"12", 2, true},
        {"12: x", 2, true},
        {"12 x", 2, true},
        {"12\u00a0x", 2, true},
        {"12\u2014x", 2, true},
        {"12\u00bbx", 2, true},
        {"Introduction", 1, false},
        {"12abc", 2, false},
        {"12\u00e9", 2, false},
        {"12\u4e00", 2, false},
        {"125", 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ends_token_at(c.text, c.pos), c.ends) << c.text;
}

TEST(CharClass, UpperCaseMappingMayGiveSeveralCharacters) {
    std::string upper;
    // append_upper adds to the string it gets, so one string gathers five results in order.
    for (char32_t c : {U'a', U'\u00e9', U'\u00df', U'\u4eba', U'1'})
        append_upper(c, upper);
    EXPECT_EQ(upper, "A\u00c9SS\u4eba1");  // sharp s upper-cases to two letters
}

}  // namespace
}  // namespace quorvel::text
