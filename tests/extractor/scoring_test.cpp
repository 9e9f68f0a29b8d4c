/*
 * Drives the scoring rules with tables of cases: each row is turned into real inputs by a small
 * builder, passed to the function under test and compared with a literal result. The first test
 * chains two calls, feeding the score of score_candidate into decide_new, so a drift in the sum
 * shows up in the decision too.
 */
#include <gtest/gtest.h>

#include "extractor/scoring.hpp"

namespace quorvel::extractor {
namespace {

// Only the number of scenes varies between candidates; their ids are distinct ("s0", "s1" and so
// on), so each adds a separate scene.
CharacterCandidate candidate(uint64_t dialogue, std::size_t scenes, uint64_t mentions) {
    CharacterCandidate c;
    c.canonical_name = "Anna";
    c.dialogue_mentions = dialogue;
    c.mentions = mentions;
    for (std::size_t i = 0; i < scenes; ++i)
        c.scene_ids.push_back("s" + std::to_string(i));
    return c;
}

TEST(Scoring, ScoresAndDecisionsAtTheirEdges) {
    // Neighbouring rows change one input at a time to expose a step: 3/3/4 gives 0.5, and a fourth
    // scene lifts it to 0.6.
    struct Case {
        uint64_t dialogue;
        std::size_t scenes;
        uint64_t mentions;
        double score;
        Decision decision;
    } cases[] = {
        {0, 1, 2, 0.0, Decision::Dropped},  {0, 1, 5, 0.05, Decision::Dropped},
        {0, 2, 2, 0.15, Decision::Pending},  // 0.15 is kept
        {1, 1, 2, 0.25, Decision::Pending}, {3, 3, 4, 0.5, Decision::Pending},
        {3, 4, 4, 0.6, Decision::Verified},  // exactly 0.6 in this order of addition
        {2, 4, 4, 0.5, Decision::Pending},  {3, 4, 5, 0.65, Decision::Verified},
    };
    for (const auto& c : cases) {
        double score = score_candidate(candidate(c.dialogue, c.scenes, c.mentions), Known::No);
        EXPECT_DOUBLE_EQ(score, c.score) << c.dialogue << "/" << c.scenes << "/" << c.mentions;
        EXPECT_EQ(decide_new(score), c.decision) << score;
    }
    // EXPECT_DOUBLE_EQ above accepts a few units of rounding; these compare exactly, because a sum
    // a hair under an edge would fall on its other side.
    EXPECT_EQ(score_candidate(candidate(3, 4, 4), Known::No), 0.6);
    EXPECT_EQ(score_candidate(candidate(0, 2, 2), Known::No), 0.15);
    EXPECT_EQ(score_candidate(candidate(0, 1, 0), Known::Yes), 0.5);
    // The same counts reach 0.65 as an unknown name, and Known::Yes alone is worth 0.5 in the line
    // above, yet the result is 1.0.
    EXPECT_EQ(score_candidate(candidate(3, 4, 5), Known::Yes), 1.0);
}

TEST(Scoring, FindsListedCharactersByWholeNameFirst) {
    auto listed = [](std::vector<std::string> names) {
        std::vector<parser::ParsedCharacter> characters;
        for (auto& name : names)
            characters.push_back({std::move(name), std::nullopt, std::nullopt});
        return characters;
    };
    struct Case {
        std::vector<std::string> names;
        std::string candidate;
        // Index into names, or -1 when nothing matches.
        std::ptrdiff_t found;
    } cases[] = {
        {{"anna smith"}, "Anna", 0},
        {{"anna smith"}, "Anna Karenina", 0},
        {{"ÉLISE"}, "Élise", 0},
        {{"élise"}, "Élise", -1},  // only ASCII letters fold
        {{"Bob", "Anna Karenina", "Anna"}, "Anna", 2},
        {{"Bob", "Anna Karenina", "Anna"}, "Anna Smith", 1},
        {{"Bob", "ANNA"}, "anna", 1},
        {{"Smith Family", "Anna Bell"}, "Anna Smith", 0},  // the earliest listed of any word
        {{}, "Anna", -1},
        {{"Bob"}, "Anna", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_known_character(listed(c.names), c.candidate), c.found) << c.candidate;
}

TEST(Scoring, MergesAliasLists) {
    struct Case {
        std::optional<std::string> listed;
        std::vector<std::string> aliases;
        std::optional<std::string> merged;
    } cases[] = {
        {"Bob,", {"Robert"}, "Bob, , Robert"},  // the empty piece stays
        {std::nullopt, {}, std::nullopt},
        {std::nullopt, {"Ann", "Annie"}, "Ann, Annie"},
        {" Bob , Bobby ", {"bob", "Rob"}, "Bob, Bobby, Rob"},
        {std::nullopt, {"Ann", "ANN"}, "Ann"},
        {"Élise", {"élise"}, "Élise, élise"},
    };
    // The "-" only labels a failing row whose list is null.
    for (const auto& c : cases)
        EXPECT_EQ(merge_alias_list(c.listed, c.aliases), c.merged) << c.listed.value_or("-");
}

}  // namespace
}  // namespace quorvel::extractor
