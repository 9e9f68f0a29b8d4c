#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extractor/snippets.hpp"

namespace quorvel::extractor {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(Snippets, WindowsReachFortyBytesEitherSide) {
    std::string text = repeat("a", 50) + " ANNA " + repeat("b", 50);
    auto snippets = find_context_snippets(text, "Anna", 2);
    ASSERT_EQ(snippets.size(), 1u);
    EXPECT_EQ(snippets[0], repeat("a", 39) + " ANNA " + repeat("b", 39));

    // Near the ends the window stops at the text and is trimmed.
    EXPECT_EQ(find_context_snippets("  Anna  ", "anna", 2), std::vector<std::string>{"Anna"});
}

TEST(Snippets, WindowsNeverCutACharacter) {
    // Forty bytes before the name falls inside a two-byte "é": the window starts before it.
    std::string text = repeat("é", 30) + " Anna";  // the name starts at byte 61
    auto snippets = find_context_snippets(text, "Anna", 1);
    ASSERT_EQ(snippets.size(), 1u);
    EXPECT_EQ(snippets[0], repeat("é", 20) + " Anna");
}

TEST(Snippets, PositionsStayInTheOriginalTextWhenLowerCasingChangesLengths) {
    // Each İ grows by a byte when lower-cased, each Kelvin sign shrinks by two.
    std::string grown = repeat("\u0130", 30) + " Anna " + repeat("x", 50);
    auto snippets = find_context_snippets(grown, "ANNA", 1);
    ASSERT_EQ(snippets.size(), 1u);
    EXPECT_EQ(snippets[0], repeat("\u0130", 20) + " Anna " + repeat("x", 39));

    std::string shrunk = repeat("\u212A", 20) + " Anna " + repeat("x", 50);
    snippets = find_context_snippets(shrunk, "anna", 1);
    ASSERT_EQ(snippets.size(), 1u);
    EXPECT_EQ(snippets[0], repeat("\u212A", 13) + " Anna " + repeat("x", 39));

    // A match inside one character's lower-case form is no occurrence.
    EXPECT_TRUE(find_context_snippets("x\u0130x", "i", 2).empty());
}

TEST(Snippets, LimitAndOverlap) {
    auto snippets = find_context_snippets("Anna met Anna and Anna", "Anna", 2);
    EXPECT_EQ(snippets,
              (std::vector<std::string>{"Anna met Anna and Anna", "Anna met Anna and Anna"}));
    EXPECT_TRUE(find_context_snippets("nobody here", "Anna", 2).empty());
}

TEST(Snippets, AtMostThreePerCandidateInManuscriptOrder) {
    std::vector<std::string> contents = {"one Anna, Anna, Anna", "two Anna", "three Anna",
                                         "four Anna", "five Anna"};
    std::vector<SceneText> scenes;
    std::vector<std::string> ids = {"s1", "s2", "s3", "s4", "s5"};
    for (std::size_t i = 0; i < contents.size(); ++i)
        scenes.push_back({ids[i], contents[i]});
    CharacterCandidate candidate;
    candidate.canonical_name = "Anna";
    candidate.scenes = {3, 0, 1, 2, 4};  // a merge appended the earlier scenes
    SnippetCollector collector(scenes);
    EXPECT_EQ(collector.collect_snippets(candidate),
              (std::vector<std::string>{contents[0], contents[0], contents[1]}));
    candidate.scenes = {4};
    EXPECT_EQ(collector.collect_snippets(candidate), std::vector<std::string>{contents[4]});
}

}  // namespace
}  // namespace quorvel::extractor
