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
    CharacterCandidate anna;
    anna.canonical_name = "Anna";
    anna.scenes = {3, 0, 1, 2, 4};  // a merge appended the earlier scenes
    CharacterCandidate late;
    late.canonical_name = "ANNA";
    late.scenes = {4};
    CharacterCandidate absent;
    absent.canonical_name = "Bob";
    absent.scenes = {0, 1};
    std::vector<const CharacterCandidate*> candidates = {&anna, &late, &absent};
    EXPECT_EQ(collect_snippets(candidates, scenes),
              (std::vector<std::vector<std::string>>{
                  {contents[0], contents[0], contents[1]}, {contents[4]}, {}}));
}

TEST(Snippets, ManyNamesInALongSceneAreFoundInOnePass) {
    // Every name twice in each of two long scenes: each takes two snippets from the first scene
    // and one from the second, whatever its place in the text. Names of several lengths, one a
    // part of another.
    std::string text;
    std::vector<std::string> names;
    for (int i = 0; i < 20'000; ++i) {
        names.push_back("Name" + std::to_string(i) + (i % 3 == 0 ? "x" : ""));
        text += "and " + names.back() + " met " + names.back() + ".\n";
    }
    std::vector<SceneText> scenes = {{"s1", text}, {"s2", text}};
    std::vector<CharacterCandidate> candidates(names.size());
    std::vector<const CharacterCandidate*> pointers;
    for (std::size_t i = 0; i < names.size(); ++i) {
        candidates[i].canonical_name = names[i];
        candidates[i].scenes = {0, 1};
        pointers.push_back(&candidates[i]);
    }
    auto snippets = collect_snippets(pointers, scenes);
    ASSERT_EQ(snippets.size(), names.size());
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{12'345}, names.size() - 1}) {
        auto expected = find_context_snippets(text, names[i], 2);
        expected.push_back(find_context_snippets(text, names[i], 1).at(0));
        EXPECT_EQ(snippets[i], expected) << names[i];
    }
}

}  // namespace
}  // namespace quorvel::extractor
