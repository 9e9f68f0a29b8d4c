/*
 * Tables of sample lines are run through the heading recognisers and the results compared. A
 * chapter or scene line counts only if a known heading word opens it, white space follows, and a
 * number comes next that nothing runs into. Roman numerals are also tested on their own, since
 * chapter headings may use them.
 */
#include <gtest/gtest.h>

#include "parser/docx/headings.hpp"

namespace quorvel::parser {
namespace {

// An empty optional means "no chapter heading", so "Chapter 0" must give 0 and not an empty
// result. 4294967295 is the largest uint32_t; one more is refused instead of wrapping to 0.
TEST(Headings, ChapterNumbers) {
    struct Case {
        std::string_view text;
        std::optional<uint32_t> number;
    } cases[] = {
        {"Chapter 1", 1},
        {"Chapter 12: Homecoming", 12},
        {"CHAPTER 7.", 7},
        {"chapter\t3", 3},
        {"Chapter 0", 0},
        {"Chapter 007", 7},
        {"Chapter 4294967295", 4294967295u},
        {"Chapter 4294967296", {}},
        {"Chapter 99999999999", {}},
        {"Chapitre XIV", 14},
        {"CHAPITRE IV", 4},
        {"Parte II", 2},
        {"Kapitel MCMXCIX \u2014 Ende", 1999},
        {"Capitulo 3", 3},
        {"Chapter IIII", 4},
        {"Chapter IC", 99},
        {"Chapter IIX", 10},  // right to left: X, I subtracted, the next I is not smaller
        // The number has to end the heading word.
        {"Chapter Introduction", {}},
        {"Chapitre Dix", {}},
        {"Parte de la culpa fue suya", {}},
        {"Parte di lui", {}},
        {"Chapter 12abc", {}},
        {"Chapter 3\u00e9", {}},
        // Roman numerals count only in capitals.
        {"Chapter iv", {}},
        {"Parte ii", {}},
        {"Chapter One", {}},
        {"Cap\u00edtulo 3", {}},
        {"Chapter3", {}},
        {" Chapter 3", {}},
        {"The Chapter 3", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_chapter_number(c.text), c.number) << c.text;
}

TEST(Headings, SceneHeadings) {
    struct Case {
        std::string_view text;
        bool heading;
    } cases[] = {
        {"Scene 3", true},        {"SCENE 3", true},         {"Escena 3", true},
        {"Szene 3", true},        {"Sc\u00e8ne 3", true},    {"SC\u00e8NE 3", true},
        {"Scene 3: Night", true}, {"SC\u00c8NE 3", false},   {"Scene3", false},
        {"Scene three", false},   {"Scene 3rd take", false}, {"Scenery 3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_scene_heading(c.text), c.heading) << c.text;
}

TEST(Headings, RomanNumeralsReadRightToLeftAndRefuseOtherLetters) {
    EXPECT_EQ(parse_roman_numeral("MMXXIV"), 2024u);
    EXPECT_EQ(parse_roman_numeral("IX"), 9u);
    EXPECT_EQ(parse_roman_numeral(""), std::nullopt);
    EXPECT_EQ(parse_roman_numeral("IVa"), std::nullopt);
    EXPECT_EQ(parse_roman_numeral("iv"), std::nullopt);
    EXPECT_EQ(parse_roman_numeral("IIV"), 5u);
}

}  // namespace
}  // namespace quorvel::parser
