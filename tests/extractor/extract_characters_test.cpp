#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extractor/extract_characters.hpp"

namespace quorvel::extractor {
namespace {

std::vector<CharacterCandidate> extract(const std::vector<std::string>& contents) {
    static const char* IDS[] = {"s1", "s2", "s3", "s4", "s5", "s6"};
    std::vector<SceneText> scenes;
    for (std::size_t i = 0; i < contents.size(); ++i)
        scenes.push_back({IDS[i], contents[i]});
    return extract_characters(scenes);
}

const CharacterCandidate* find(const std::vector<CharacterCandidate>& candidates,
                               std::string_view name) {
    for (const auto& candidate : candidates) {
        if (candidate.canonical_name == name)
            return &candidate;
    }
    return nullptr;
}

TEST(ExtractCharacters, RunningTextCountsNamesAfterLowerCaseWordsAndOpeningMarks) {
    struct Case {
        std::string before;  // what stands before each of the two occurrences
        bool counted;
    } cases[] = {
        {"said ", true},
        {"said\n\n", true},  // white space before the name is skipped
        {"(", true},
        {"\u201C", true},
        {"\u00AB", true},
        {"-", true},
        {"zur ", true},
        {"the ", false},
        {"dEr ", false},  // looked up lower-cased
        {"del ", false},
        {". ", false},
        {"\u201D ", false},
        {"7 ", false},
        // The longest stop word still stops; one letter more is just a word.
        {"zwischen ", false},
        {"ZWISCHEN ", false},
        {"azwischen ", true},
        {"через ", false},
    };
    for (const auto& c : cases) {
        std::string text = "x " + c.before + "Anna rests, x " + c.before + "Anna rests.";
        auto candidates = extract({text});
        const auto* anna = find(candidates, "Anna");
        ASSERT_EQ(anna != nullptr, c.counted) << "'" << c.before << "'";
        if (anna) {
            EXPECT_EQ(anna->mentions, 2u);
            EXPECT_EQ(anna->dialogue_mentions, 0u);
        }
    }
}

TEST(ExtractCharacters, ALongRunOfLettersIsReadInOnePass) {
    // "aAnnaaAnna...": a million letters without a break, each name right after the previous one.
    // The first name follows the stop word "a"; the last is "Anna", which occurs only once.
    constexpr std::size_t REPEATS = 200'000;
    std::string text;
    for (std::size_t i = 0; i < REPEATS; ++i)
        text += "aAnna";
    auto candidates = extract({text});
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].canonical_name, "Annaa");
    EXPECT_EQ(candidates[0].mentions, REPEATS - 2);
}

TEST(ExtractCharacters, NamesOnlyAtSentenceStartsAreNeverCounted) {
    EXPECT_TRUE(extract({"Anna walked home. Anna slept.\nAnna woke up.", ""}).empty());
    EXPECT_TRUE(extract({""}).empty());
    EXPECT_TRUE(extract({"nothing capitalised here at all"}).empty());
}

TEST(ExtractCharacters, SpeechLinesCountDialogue) {
    struct Case {
        std::string line;
        bool speech;
    } cases[] = {
        {"Anna said", true},
        {"Anna said, softly.", true},
        {"  Anna \t whispered.", true},
        {"Anna said\r", true},  // a carriage return belongs to the line break
        {"Anna dijo que no.", true},
        {"Anna сказала", true},
        {"Anna Said", false},
        {"Anna saidx", false},
        {"Anna nodded off", true},
        {"Anna smiles", false},
        {"\u201CYes,\u201D Anna said.", false},
    };
    for (const auto& c : cases) {
        std::string text = "Intro.\n" + c.line + "\nOther.\n" + c.line + "\n";
        auto candidates = extract({text});
        const auto* anna = find(candidates, "Anna");
        ASSERT_EQ(anna != nullptr, c.speech) << c.line;
        if (anna) {
            EXPECT_EQ(anna->mentions, 2u) << c.line;
            EXPECT_EQ(anna->dialogue_mentions, 2u) << c.line;
        }
    }
    // A non-name that opens a speech line is skipped.
    EXPECT_TRUE(extract({"x.\nMonday said\nx.\nMonday said"}).empty());
}

TEST(ExtractCharacters, ANameCountedOnceIsNoCandidate) {
    EXPECT_TRUE(extract({"then Anna left", "and Bob came"}).empty());
    auto candidates = extract({"then Anna left", "and Anna came"});
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].scene_ids, (std::vector<std::string>{"s1", "s2"}));
}

TEST(ExtractCharacters, ShorterFormsMergeIntoLongerNames) {
    auto candidates = extract({
        "met Anna Smith, then Anna Smith left",  // s1
        "saw Anna and Anna",                     // s2
        "and Smith, and Smith",                  // s3
    });
    ASSERT_EQ(candidates.size(), 1u);
    const auto& anna = candidates[0];
    EXPECT_EQ(anna.canonical_name, "Anna Smith");
    EXPECT_EQ(anna.aliases, (std::vector<std::string>{"Anna", "Smith"}));
    EXPECT_EQ(anna.mentions, 6u);
    EXPECT_EQ(anna.scene_ids, (std::vector<std::string>{"s1", "s2", "s3"}));
}

TEST(ExtractCharacters, MergedScenesFollowTheOwnScenes) {
    // The long name appears only in s2: merged scenes are appended after it, not sorted.
    auto candidates = extract({"saw Anna and Anna", "met Anna Smith, then Anna Smith", "saw Anna"});
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].scene_ids, (std::vector<std::string>{"s2", "s1", "s3"}));
    EXPECT_EQ(candidates[0].first_scene_id, "s2");
    EXPECT_EQ(candidates[0].last_scene_id, "s3");
}

TEST(ExtractCharacters, ASpeakingFirstSyllableMergesIntoTheFullName) {
    auto speaking =
        extract({"with Benjamin Hart, with Benjamin Hart", "x.\nBen said\ny.\nBen said"});
    ASSERT_EQ(speaking.size(), 1u);
    EXPECT_EQ(speaking[0].canonical_name, "Benjamin Hart");
    EXPECT_EQ(speaking[0].aliases, std::vector<std::string>{"Ben"});
    EXPECT_EQ(speaking[0].dialogue_mentions, 2u);

    auto silent = extract({"with Benjamin Hart, with Benjamin Hart", "saw Ben, saw Ben"});
    ASSERT_EQ(silent.size(), 2u);
    EXPECT_NE(find(silent, "Ben"), nullptr);
}

TEST(ExtractCharacters, TheFirstMergedNameMadeTakesAShorterForm) {
    // Names of equal length are made in byte order; a short form joins the first one it fits,
    // by either rule.
    struct Case {
        std::string longer_a;
        std::string longer_b;
        std::string short_form;
        std::string owner;
    } cases[] = {
        {"Anna Bell", "Bell Carter", "Bell", "Anna Bell"},         // two runs
        {"Benjamin Hart", "Bennet Cole", "Ben", "Benjamin Hart"},  // two word starts
        {"Ann Ben", "Benjamin Hart", "Ben", "Ann Ben"},            // a run made first
        {"Zed Ben", "Benjamin Hart", "Ben", "Benjamin Hart"},      // a word start made first
    };
    for (const auto& c : cases) {
        std::string scene = "with " + c.longer_a + ", with " + c.longer_a + ", with " + c.longer_b +
                            ", with " + c.longer_b + ".\n" + c.short_form + " said\nx.\n" +
                            c.short_form + " said";
        auto candidates = extract({scene});
        const auto* owner = find(candidates, c.owner);
        ASSERT_NE(owner, nullptr) << c.short_form;
        EXPECT_EQ(owner->aliases, std::vector<std::string>{c.short_form}) << c.owner;
        EXPECT_EQ(candidates.size(), 2u) << c.short_form;
    }
}

TEST(ExtractCharacters, CandidatesByMentionsThenNameOrder) {
    auto candidates = extract({"and Zed and Zed and Zed and Bob and Bob and Amy and Amy"});
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].canonical_name, "Zed");
    EXPECT_EQ(candidates[1].canonical_name, "Amy");
    EXPECT_EQ(candidates[2].canonical_name, "Bob");
}

}  // namespace
}  // namespace quorvel::extractor
