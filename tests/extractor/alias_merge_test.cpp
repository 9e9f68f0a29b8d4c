/*
 * Compares `merge_aliases` with a slow, plain reference on 200 rounds of random names. Each round
 * builds one map of at most 40 names from a small word list, gives it to both and compares the
 * results field by field, order included. The seed is fixed, so a failing round comes up again on
 * the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>

#include "extractor/alias_merge.hpp"
#include "extractor/name_scan.hpp"
#include "text/case_map.hpp"

namespace quorvel::extractor {
namespace {

using Names = std::unordered_map<std::string_view, NameOccurrences>;

// The merge as plainly stated: every name is held against every merged name made so far.
std::vector<MergedName> merge_by_scanning(const Names& names) {
    std::vector<std::string_view> order;
    for (const auto& [name, occurrences] : names) {
        if (occurrences.counts.mentions > 1)
            order.push_back(name);
    }
    // Names with more words come first, so a longer name exists before a shorter one looks for it.
    // Byte order settles ties, which makes the result independent of the map's iteration order.
    std::sort(order.begin(), order.end(), [](std::string_view a, std::string_view b) {
        auto wa = split_words(a).size(), wb = split_words(b).size();
        return wa != wb ? wa > wb : a < b;
    });
    std::vector<MergedName> merged;
    for (auto name : order) {
        const NameOccurrences& occurrences = names.at(name);
        auto words = split_words(name);
        auto fits = [&](const MergedName& character) {
            auto longer = split_words(character.name);
            if (words.size() < longer.size()) {
                // First rule: the words form an unbroken run in the longer name. "Anna Bell" fits
                // "Ben Anna Bell" but not "Anna Ben Bell".
                for (std::size_t start = 0; start + words.size() <= longer.size(); ++start) {
                    if (std::equal(words.begin(), words.end(), longer.begin() + start))
                        return true;
                }
            }
            // Second rule: a single word of at least three bytes that also speaks. "Bo" has two
            // bytes and can join by the first rule only.
            if (words.size() != 1 || words[0].size() < 3 ||
                occurrences.counts.dialogue_mentions == 0)
                return false;
            std::string lower = text::to_lower(words[0]);
            for (auto word : longer) {
                std::string other = text::to_lower(word);
                // The start must be a proper one: "ann" begins "annabel", but an equal word does
                // not count here.
                if (lower.size() < other.size() && other.starts_with(lower))
                    return true;
            }
            return false;
        };
        // The earliest merged name that fits wins, whichever rule it fits by.
        auto target = std::find_if(merged.begin(), merged.end(), fits);
        if (target == merged.end()) {
            merged.push_back({name, {}, occurrences.scenes, occurrences.counts});
            continue;
        }
        target->counts.mentions += occurrences.counts.mentions;
        target->counts.dialogue_mentions += occurrences.counts.dialogue_mentions;
        // New scenes go to the end without sorting: {2} joined by {1, 2} becomes {2, 1}.
        for (std::size_t scene : occurrences.scenes) {
            if (std::find(target->scenes.begin(), target->scenes.end(), scene) ==
                target->scenes.end())
                target->scenes.push_back(scene);
        }
        target->aliases.push_back(name);
    }
    return merged;
}

TEST(AliasMerge, GivesWhatScanningEveryMergedNameGives) {
    // Words that are runs and prefixes of one another, including a case-folded prefix ("Élise"
    // begins "éLiseanne" once lower-cased).
    const char* WORDS[] = {"Ann", "Anna", "Annabel", "Ben",   "Benjamin", "Bell",
                           "Bo",  "Carl", "Carla",   "Élise", "ÉLiseanne"};
    std::mt19937 random(17);
    for (int round = 0; round < 200; ++round) {
        // The map's keys are views into these strings. A deque leaves its elements in place when
        // it grows at the end, whereas a vector could move them and leave the keys dangling.
        std::deque<std::string> texts;
        Names names;
        for (int n = 0; n < 40; ++n) {
            std::string name;
            int words = std::uniform_int_distribution<int>(1, 3)(random);
            for (int w = 0; w < words; ++w) {
                name += w ? " " : "";
                name += WORDS[std::uniform_int_distribution<std::size_t>(0, 10)(random)];
            }
            texts.push_back(name);
            // The same name can be drawn twice. The entry is then reused and its counts
            // overwritten, which is why the scenes are cleared first.
            NameOccurrences& occurrences = names[texts.back()];
            occurrences.counts.mentions = std::uniform_int_distribution<uint64_t>(1, 4)(random);
            occurrences.counts.dialogue_mentions = std::uniform_int_distribution<int>(0, 1)(random);
            occurrences.scenes.clear();
            for (std::size_t scene = 0; scene < 6; ++scene) {
                if (std::uniform_int_distribution<int>(0, 2)(random) == 0)
                    occurrences.scenes.push_back(scene);
            }
        }
        auto expected = merge_by_scanning(names);
        auto got = merge_aliases(names);
        // Stops the test here on a mismatch, so the loop below cannot index past the end of
        // `expected`.
        ASSERT_EQ(got.size(), expected.size()) << "round " << round;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, expected[i].name);
            EXPECT_EQ(got[i].aliases, expected[i].aliases) << got[i].name;
            EXPECT_EQ(got[i].scenes, expected[i].scenes) << got[i].name;
            EXPECT_EQ(got[i].counts.mentions, expected[i].counts.mentions) << got[i].name;
            EXPECT_EQ(got[i].counts.dialogue_mentions, expected[i].counts.dialogue_mentions);
        }
    }
}

}  // namespace
}  // namespace quorvel::extractor
