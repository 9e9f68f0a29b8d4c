#include <gtest/gtest.h>

#include <string>

#include "text/perspective.hpp"

namespace quorvel::text {
namespace {

// `words` words in all: `markers` copies of `marker`, the rest filler words.
std::string text_with(std::size_t words, std::size_t markers, const std::string& marker,
                      std::size_t marker_words) {
    std::string text = "Begin";
    std::size_t used = 1;
    for (std::size_t i = 0; i < markers; ++i, used += marker_words)
        text += marker;
    for (; used < words; ++used)
        text += " word";
    return text;
}

TEST(Perspective, RateAboveEightPerThousandIsFirstPerson) {
    struct Case {
        std::size_t words, markers;
        std::optional<std::string> expected;
    } cases[] = {
        {3000, 27, "first_person"},                          // 9 per thousand
        {3000, 26, "third_person"},                          // 8 per thousand
        {3000, 0, "third_person"},  {299, 3, std::nullopt},  // too short to judge
        {300, 3, "first_person"},                            // 10 per thousand
    };
    for (const auto& c : cases) {
        // " I said" is two words: " i " is the marker.
        std::string text = text_with(c.words, c.markers, " I said", 2);
        EXPECT_EQ(detect_narrative_perspective(text, "en"), c.expected)
            << c.words << " words, " << c.markers << " markers";
    }
}

TEST(Perspective, NeedsALanguageWithMarkers) {
    std::string text = text_with(3000, 100, " I said", 2);
    for (const char* code : {"ru", "zh", "ja", "ko", "xx"})
        EXPECT_EQ(detect_narrative_perspective(text, std::string(code)), std::nullopt) << code;
    EXPECT_EQ(detect_narrative_perspective(text, std::nullopt), std::nullopt);
}

TEST(Perspective, CountsEachMarkerAsItsLanguageDefines) {
    struct Case {
        const char* code;
        std::string marker;  // two words each
        std::size_t copies;
        std::optional<std::string> expected;
    } cases[] = {
        // Object pronouns count a third: 27 " me " make 9 per thousand words.
        {"es", " me word", 27, "first_person"},
        {"es", " me word", 26, "third_person"},
        {"pt", " yo, word", 9, "first_person"},
        {"en", " I'm word", 9, "first_person"},
        {"en", " I\nword", 9, "first_person"},
        {"en", " I'm word", 8, "third_person"},
        {"fr", " j'ai word", 9, "first_person"},
        {"fr", " je word", 9, "first_person"},
        {"it", " io word", 9, "first_person"},
        {"de", " ICH word", 9, "first_person"},  // lower-cased before counting
        // Pronouns at the end of a longer word are not pronouns.
        {"de", " sich word", 30, "third_person"},
        {"it", " proprio word", 30, "third_person"},
        {"es", " mayo word", 30, "third_person"},
    };
    for (const auto& c : cases) {
        std::string text = text_with(1000, c.copies, c.marker, 2);
        EXPECT_EQ(detect_narrative_perspective(text, std::string(c.code)), c.expected)
            << c.code << " '" << c.marker << "' x" << c.copies;
    }
}

TEST(Perspective, MarkersAtTheEdgesOfTheSample) {
    // 299 words with two markers inside; one more marker makes 10 per thousand, none 6.
    std::string body = " I said I said";
    for (int i = 0; i < 294; ++i)
        body += " word";
    // A final " i." is a marker; a final " I" without its delimiter is not.
    EXPECT_EQ(detect_narrative_perspective("Begin" + body + " I.", "en"), "first_person");
    EXPECT_EQ(detect_narrative_perspective("Begin" + body + " I", "en"), "third_person");
    // "I" at the very start has no space before it.
    EXPECT_EQ(detect_narrative_perspective("I" + body + " end", "en"), "third_person");
    // "ich" at the very start counts: nothing before it can be a letter.
    std::string german = " ich x ich x";
    for (int i = 0; i < 295; ++i)
        german += " wort";
    EXPECT_EQ(detect_narrative_perspective("ich" + german, "de"), "first_person");
    EXPECT_EQ(detect_narrative_perspective("sich" + german, "de"), "third_person");
}

TEST(Perspective, OnlyTheFirstFortyThousandBytesCount) {
    // 39,999 bytes of filler, then a two-byte character that crosses byte 40,000: the sample
    // ends before it, and the markers after it are never seen.
    std::string text(39999, 'a');
    for (std::size_t i = 1; i < text.size(); i += 10)
        text[i] = ' ';
    text += "é";
    std::string markers;
    for (int i = 0; i < 1000; ++i)
        markers += " i ";
    EXPECT_EQ(detect_narrative_perspective(text + markers, "en"), "third_person");
    // Markers inside the sample are counted.
    EXPECT_EQ(detect_narrative_perspective(markers + text, "en"), "first_person");
}

}  // namespace
}  // namespace quorvel::text
