/*
 * Compiles patterns and checks what they match, how groups are reported and what a bad pattern
 * returns.
 */
#include <gtest/gtest.h>

#include "text/regex.hpp"

namespace quorvel::text {
namespace {

TEST(Regex, CaseFoldingIsAsciiOnly) {
    Regex re = MUST(Regex::compile("^(?i:sc\xC3\xA8ne)\\s+(\\d+)"));
    auto match = re.match("SC\xC3\xA8NE 12 rest");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->group("SC\xC3\xA8NE 12 rest", 1), "12");
    // Offsets are in bytes: è takes two, so the match ends at 2 + 2 + 2 + 1 + 2 = 9.
    EXPECT_EQ(match->groups[0].end, 9u);
    EXPECT_FALSE(re.match("SC\xC3\x88NE 12"));  // È is not folded to è
    EXPECT_FALSE(
        re.match("sc\xC3\xA8ne\xC2\xA0"
                 "12"));  // \s is ASCII only
}

TEST(Regex, UnmatchedGroupsAndBadPatterns) {
    Regex re = MUST(Regex::compile("^(a)|(b)"));
    auto match = re.match("b");
    ASSERT_TRUE(match);
    EXPECT_FALSE(match->groups[1].matched);
    EXPECT_EQ(match->group("b", 2), "b");
    // A group number beyond the pattern gives empty text, not an error.
    EXPECT_EQ(match->group("b", 9), "");
    auto bad = Regex::compile("(unclosed");
    ASSERT_TRUE(bad.is_error());
    EXPECT_NE(bad.error().find("invalid pattern"), std::string::npos);
}

TEST(Regex, LongSubjectsDoNotExhaustTheStack) {
    Regex re = MUST(Regex::compile("^(?:a|b)+$"));
    // The group repeats once per byte, 262,144 times in all.
    std::string subject(256 * 1024, 'a');
    EXPECT_TRUE(re.match(subject));
}

}  // namespace
}  // namespace quorvel::text
