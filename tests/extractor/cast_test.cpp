/*
 * Checks how `decide_cast` sorts candidates into new characters and updates of characters already
 * listed. The tests build candidates from plain numbers, pass them in with five tiny scenes, and
 * compare confidence, aliases, scene order and snippets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extractor/cast.hpp"

namespace quorvel::extractor {
namespace {

// Scenes are given as indices from 0, so 3 becomes "s4". First and last follow the order given,
// not the story: {3, 4, 0, 1} yields "s4" and "s2". The list must not be empty, since `front()`
// and `back()` need an element.
CharacterCandidate candidate(std::string name, std::vector<std::size_t> scenes, uint64_t mentions,
                             uint64_t dialogue, std::vector<std::string> aliases = {}) {
    CharacterCandidate c;
    c.canonical_name = std::move(name);
    c.aliases = std::move(aliases);
    c.scenes = std::move(scenes);
    for (std::size_t scene : c.scenes)
        c.scene_ids.push_back("s" + std::to_string(scene + 1));
    c.first_scene_id = c.scene_ids.front();
    c.last_scene_id = c.scene_ids.back();
    c.mentions = mentions;
    c.dialogue_mentions = dialogue;
    return c;
}

class CastTest : public ::testing::Test {
protected:
    std::vector<std::string> contents = {"with Anna and Bob", "with Anna", "and Bob", "Cleo",
                                         "Cleo"};
    std::vector<SceneText> scenes() const {
        static const char* IDS[] = {"s1", "s2", "s3", "s4", "s5"};
        std::vector<SceneText> texts;
        for (std::size_t i = 0; i < contents.size(); ++i)
            texts.push_back({IDS[i], contents[i]});
        return texts;
    }
};

// With nobody listed, each candidate stands on its own score. The verified one carries no
// snippets, while the pending one does.
TEST_F(CastTest, NewCandidatesAreDroppedKeptPendingOrVerified) {
    std::vector<CharacterCandidate> candidates = {
        candidate("Cleo", {3, 4, 0, 1}, 9, 3),             // 0.65: verified
        candidate("Anna", {0, 1}, 4, 0, {"An", "Annie"}),  // 0.15: pending
        candidate("Bob", {0}, 3, 0),                       // 0.0: dropped
    };
    Cast cast = decide_cast(candidates, {}, scenes());
    EXPECT_TRUE(cast.listed_updates.empty());
    ASSERT_EQ(cast.new_characters.size(), 2u);

    const auto& cleo = cast.new_characters[0];
    EXPECT_EQ(cleo.canonical_name, "Cleo");
    EXPECT_TRUE(cleo.verified);
    EXPECT_DOUBLE_EQ(cleo.confidence, 0.65);
    EXPECT_TRUE(cleo.snippets.empty());
    EXPECT_EQ(cleo.aliases, std::nullopt);
    EXPECT_EQ(cleo.first_scene_id, "s4");
    EXPECT_EQ(cleo.last_scene_id, "s2");

    const auto& anna = cast.new_characters[1];
    EXPECT_FALSE(anna.verified);
    EXPECT_DOUBLE_EQ(anna.confidence, 0.15);
    EXPECT_EQ(anna.aliases, "An, Annie");
    EXPECT_EQ(anna.snippets, (std::vector<std::string>{"with Anna and Bob", "with Anna"}));
    EXPECT_EQ(anna.scene_ids, (std::vector<std::string>{"s1", "s2"}));
}

// "Anna" is matched to the listed "Anna Smith", so two candidates end up in one update, even with
// Bob standing between them.
TEST_F(CastTest, CandidatesOfOneListedCharacterAreCombined) {
    std::vector<parser::ParsedCharacter> listed = {
        {"Anna Smith", std::string("Protagonist"), std::string("Annie,")},
        {"Bob", std::nullopt, std::nullopt},
    };
    std::vector<CharacterCandidate> candidates = {
        candidate("Anna Smith", {1, 2}, 10, 0, {"Smith"}),  // 0.7
        candidate("Bob", {2}, 3, 0),                        // would be dropped alone: 0.5
        candidate("Anna", {0}, 4, 1, {"annie", "Nan"}),     // 0.75
    };
    Cast cast = decide_cast(candidates, listed, scenes());
    EXPECT_TRUE(cast.new_characters.empty());
    ASSERT_EQ(cast.listed_updates.size(), 2u);

    const auto& anna = cast.listed_updates[0];
    EXPECT_EQ(anna.listed, 0u);
    // The mentions of both candidates add up: 10 + 4.
    EXPECT_EQ(anna.total_appearances, 14u);
    // The first scene comes from the first candidate and the last from the second, so "s1" can be
    // the last one.
    EXPECT_EQ(anna.first_scene_id, "s2");
    EXPECT_EQ(anna.last_scene_id, "s1");
    // The listed "Annie," splits at its comma into "Annie" and an empty part, which is kept.
    // "annie" is left out as a repeat because case is ignored.
    EXPECT_EQ(anna.aliases, "Annie, , Smith, Nan");
    // The higher of 0.7 and 0.75 is kept, not a sum or an average.
    EXPECT_DOUBLE_EQ(anna.confidence, 0.75);
    EXPECT_EQ(anna.scene_ids, (std::vector<std::string>{"s2", "s3", "s1"}));

    const auto& bob = cast.listed_updates[1];
    EXPECT_EQ(bob.listed, 1u);
    EXPECT_EQ(bob.total_appearances, 3u);
    // The same figures scored 0.0 for the unlisted Bob in the test above; being listed is what
    // lifts him to 0.5.
    EXPECT_DOUBLE_EQ(bob.confidence, 0.5);
    EXPECT_EQ(bob.aliases, std::nullopt);
}

}  // namespace
}  // namespace quorvel::extractor
