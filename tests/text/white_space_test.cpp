#include <gtest/gtest.h>

#include "text/white_space.hpp"

namespace quorvel::text {
namespace {

TEST(WhiteSpace, TrimRemovesEveryWhiteSpaceCharacterAtBothEnds) {
    struct Case {
        std::string_view in, out;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"\t a b \n", "a b"},
        {"\u00a0\u3000x\u2028\u205f", "x"},
        {"\u0085x\u200a", "x"},
        {"\u200bx", "\u200bx"},  // zero-width space is not White_Space
        {"é ", "é"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trim(c.in), c.out) << c.in;
}

TEST(WhiteSpace, CountWordsCountsRunsOfNonWhiteSpace) {
    struct Case {
        std::string_view in;
        std::size_t words;
    } cases[] = {
        {"", 0},
        {" \n\t ", 0},
        {"a  b\nc", 3},
        {"  leading and trailing  ", 3},
        {"no\u00a0break\u3000space", 3},
        {"don't-stop", 1},
        {"日本語のテキスト", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(count_words(c.in), c.words) << c.in;
}

TEST(WhiteSpace, CharacterCountsAndPrefixesUseScalarValues) {
    EXPECT_EQ(count_chars("añ日😀"), 4u);
    EXPECT_EQ(prefix_bytes("añ日😀", 2), 3u);
    EXPECT_EQ(prefix_bytes("añ日😀", 4), std::string_view("añ日😀").size());
    EXPECT_EQ(prefix_bytes("ab", 300), 2u);
}

}  // namespace
}  // namespace quorvel::text
