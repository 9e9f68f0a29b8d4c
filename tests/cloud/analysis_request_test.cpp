/*
 * Pins how raw manuscript data becomes the body of an analysis request. Two text helpers are
 * checked first: they settle which spellings of a name count and whether a character has an alias
 * list at all. shape_analysis_request then joins characters, scene links and scene texts, and
 * to_json gives the exact text compared here, so member order and left-out members matter. Links
 * refer to scenes by id, while characters are tied together by name.
 */
#include <gtest/gtest.h>

#include "cloud/analysis_request.hpp"
#include "util/json.hpp"

namespace quorvel::cloud {
namespace {

using Names = std::vector<std::string>;

// Outer blanks are trimmed, so "The " ends as "the" alone. An article counts only with a blank
// after it, which keeps "Theo" whole, and just that one blank goes with it: "a  b" leaves " b".
TEST(AnalysisRequest, LeadingArticlesAndAliases) {
    struct Case {
        const char* text;
        Names variants;
    } cases[] = {
        {"The Captain", {"the captain", "captain"}},
        {"  LA Reina ", {"la reina", "reina"}},
        {"An", {"an"}},
        {"The", {"the"}},
        {"The ", {"the"}},
        {"Theo", {"theo"}},
        {"a  b", {"a  b", " b"}},
        {"ÉMILE", {"émile"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strip_leading_article(c.text), c.variants) << c.text;

    // A missing alias text stays nullopt while an empty one becomes an empty list; the recount in
    // the next test hinges on that difference.
    EXPECT_EQ(split_aliases(std::nullopt), std::nullopt);
    EXPECT_EQ(split_aliases(""), Names{});
    EXPECT_EQ(split_aliases("Bob, ,Bobby,"), (Names{"Bob", "Bobby"}));
    EXPECT_EQ(split_aliases(" R. J. , Junior "), (Names{"R. J.", "Junior"}));
}

TEST(AnalysisRequest, ScenesFindUncountedCharactersByName) {
    std::vector<AnalysisCharacter> characters = {
        {"Linked", std::nullopt, 4},
        {"The Captain", std::vector<std::string>{}, 0},  // aliases present: recounted
        {"Al", std::nullopt, 0},                         // no aliases: stays 0
        {"Margaret", std::vector<std::string>{"Meg"}, 0},
    };
    SceneNames names = {{"s1", {"Linked"}}, {"s3", {"Al"}}};
    std::vector<SceneSource> scenes = {
        {"s1", std::nullopt, 2, 0, "One", 10, std::nullopt, "The CAPTAIN walked in."},
        {"s2", 3, std::nullopt, 1, std::nullopt, std::nullopt, "syn", "meg and the sea"},
        {"s3", 4, 1, 2, std::nullopt, std::nullopt, std::nullopt, ""},
    };
    AnalysisManuscript manuscript{"T",          std::nullopt, "en",        std::nullopt,
                                  std::nullopt, std::nullopt, std::nullopt};
    AnalysisRequest request = shape_analysis_request(manuscript, characters, names, scenes);

    ASSERT_EQ(request.scenes.size(), 3u);
    // "walked" holds "al": variants match inside words.
    EXPECT_EQ(request.scenes[0].characters, (Names{"Linked", "The Captain", "Al"}));
    // Only the alias "Meg" occurs in this text, yet the character's own name is what gets listed.
    EXPECT_EQ(request.scenes[1].characters, (Names{"Margaret"}));
    // The empty variant of no one; a linked name is never added twice.
    EXPECT_EQ(request.scenes[2].characters, (Names{"Al"}));
    EXPECT_EQ(request.characters[1].total_appearances, 1);  // recounted
    // Al is in two scenes, s1 by text and s3 by link, and still keeps 0.
    EXPECT_EQ(request.characters[2].total_appearances, 0);  // no alias text: not recounted
    EXPECT_EQ(request.characters[3].total_appearances, 1);

    // s1 came without a chapter and is sent as chapter 1.
    EXPECT_EQ(to_json(request.scenes[0]).dump(),
              R"({"chapter":1,"scene_number":2,"position":0,"title":"One","word_count":10,)"
              R"("characters":["Linked","The Captain","Al"],"content":"The CAPTAIN walked in."})");
    EXPECT_EQ(to_json(request.scenes[2]).dump(),
              R"({"chapter":4,"scene_number":1,"position":2,"characters":["Al"]})");
    // Without aliases the member is left out; an empty list is written as [].
    EXPECT_EQ(to_json(request.characters[0]).dump(), R"({"name":"Linked","total_appearances":4})");
    EXPECT_EQ(to_json(request.characters[1]).dump(),
              R"({"name":"The Captain","aliases":[],"total_appearances":1})");
}

TEST(AnalysisRequest, NarratorHeadsEveryScene) {
    // No scene text here can contain "ich" or "bo", so the lists come from links and narrator
    // alone.
    std::vector<AnalysisCharacter> characters = {{"Ich", std::nullopt, 1}, {"Bo", std::nullopt, 2}};
    SceneNames names = {{"s1", {"Bo", "Ich"}}, {"s2", {"Bo"}}};
    std::vector<SceneSource> scenes = {{"s1", 1, 1, 0, {}, {}, {}, "a"},
                                       {"s2", 1, 2, 1, {}, {}, {}, "b"},
                                       {"s3", 1, 3, 2, {}, {}, {}, "c"}};
    AnalysisManuscript manuscript{"T", "Au", "de", 120, "h", "first_person", "Ich"};
    AnalysisRequest request = shape_analysis_request(manuscript, characters, names, scenes);
    // A narrator who is already linked keeps the place it had; s2 gets it put in front, and s3,
    // which has no links, gets it as the sole entry.
    EXPECT_EQ(request.scenes[0].characters, (Names{"Bo", "Ich"}));
    EXPECT_EQ(request.scenes[1].characters, (Names{"Ich", "Bo"}));
    EXPECT_EQ(request.scenes[2].characters, (Names{"Ich"}));
    EXPECT_EQ(request.characters[0].total_appearances, 3);
    EXPECT_EQ(request.characters[1].total_appearances, 2);
    EXPECT_EQ(to_json(request.manuscript).dump(),
              R"({"title":"T","author":"Au","language":"de","word_count":120,"version_hash":"h",)"
              R"("narrative_perspective":"first_person","narrator_name":"Ich"})");

    // A narrator outside the cast still heads the scenes and changes no count.
    manuscript.narrator_name = "Nobody";
    request = shape_analysis_request(manuscript, characters, names, scenes);
    EXPECT_EQ(request.scenes[2].characters, (Names{"Nobody"}));
    // Back at 1, not 3: the first call left the caller's characters untouched.
    EXPECT_EQ(request.characters[0].total_appearances, 1);
}

}  // namespace
}  // namespace quorvel::cloud
