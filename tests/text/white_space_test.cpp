/*
 * Checks trimming, word counts and character counts on UTF-8 text. Tables cover chosen cases; then
 * a plain counter in the test, which decodes one character at a time, is compared with count_words
 * over slices of a long generated text.
 */
#include <gtest/gtest.h>

#include "text/utf8.hpp"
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

// Words are counted eight ASCII bytes at a time: every white-space byte, every neighbour of a
// non-ASCII character and every position relative to the block boundaries must count alike.
TEST(WhiteSpace, CountWordsAgreesWithACharacterByCharacterCountAtEveryOffset) {
    auto reference = [](std::string_view text) {
        std::size_t words = 0;
        bool in_word = false;
        // decode_utf8 sets len to the bytes it used and the loop steps by that. It must be at
        // least 1 even for a broken sequence, or the loop would not end.
        for (std::size_t pos = 0, len = 0; pos < text.size(); pos += len) {
            bool space = is_white_space(decode_utf8(text, pos, len));
            // Adds 1 at the first character of a run of non-white space and 0 elsewhere.
            words += !space && !in_word;
            in_word = !space;
        }
        return words;
    };
    const std::string_view pieces[] = {
        "a",      " ",    "\t",   "\n",   "\v",   "\f",       "\r",
        "\x08",   "\x0e", "\x1f", "!",    "\x7f", "word",     "\u00a0",
        "\u3000", "é",    "日本", "\xff", "\xc3", "        ", "abcdefgh",
    };
    std::string text;
    uint32_t seed = 1;
    for (int i = 0; i < 4000; ++i) {
        // The fixed seed gives the same text on each run. Unsigned overflow wraps by definition,
        // and the upper bits are used because the low bits of such a generator repeat quickly.
        seed = seed * 1103515245 + 12345;
        text += pieces[(seed >> 16) % std::size(pieces)];
    }
    for (std::size_t start = 0; start < 16; ++start) {
        for (std::size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 63, 1000}) {
            // Slices are cut by byte, so they may begin or end inside a character; both counters
            // must treat the broken bytes alike.
            std::string_view part = std::string_view(text).substr(start, length);
            ASSERT_EQ(count_words(part), reference(part)) << start << " " << length;
        }
        std::string_view rest = std::string_view(text).substr(start);
        ASSERT_EQ(count_words(rest), reference(rest)) << start;
    }
}

TEST(WhiteSpace, CharacterCountsAndPrefixesUseScalarValues) {
    // The four characters take 1, 2, 3 and 4 bytes, so the first two end at byte 3.
    EXPECT_EQ(count_chars("añ日😀"), 4u);
    EXPECT_EQ(prefix_bytes("añ日😀", 2), 3u);
    EXPECT_EQ(prefix_bytes("añ日😀", 4), std::string_view("añ日😀").size());
    EXPECT_EQ(prefix_bytes("ab", 300), 2u);
}

}  // namespace
}  // namespace quorvel::text
