// Character extraction: capitalised names counted in two passes per scene, then merged.
//
// Pass 1 counts a name in running text only after a lower-case letter or an opening punctuation
// mark, so sentence starts ("The", "When") are not mistaken for names, and not after an article
// or preposition ("the Tower", "en Madrid"). Pass 2 counts a name that opens a line followed by a
// speech verb ("Anna said") as a mention and a dialogue mention. Names seen once in the whole
// manuscript are dropped. The rest are merged longest first, so "Anna" and "Smith" fold into
// "Anna Smith", and a short form that speaks ("Ben") folds into a name it begins a word of
// ("Benjamin Hart").
//
// Everything is keyed by views into the scene texts, which outlive the extraction. Merged
// characters are tried and listed in the order they were made, so equal inputs give equal
// outputs.
#include "extractor/extract_characters.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "extractor/name_scan.hpp"
#include "extractor/word_tables.hpp"
#include "text/case_map.hpp"
#include "text/char_class.hpp"
#include "text/white_space.hpp"

namespace quorvel::extractor {
namespace {

struct Tally {
    uint64_t mentions = 0;
    uint64_t dialogue_mentions = 0;
};

struct Occurrences {
    Tally counts;
    std::vector<std::size_t> scenes;
};

struct Merged {
    std::string_view name;
    std::vector<std::string_view> words;
    std::vector<std::string> lower_words;
    std::vector<std::string_view> aliases;
    std::vector<std::size_t> scenes;
    Tally counts;
};

using SceneTallies = std::unordered_map<std::string_view, Tally>;

bool is_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The character that ends right before `pos`, and where it starts.
char32_t char_before(std::string_view text, std::size_t pos, std::size_t& start) {
    start = pos - 1;
    while (start > 0 && is_continuation(text[start]))
        --start;
    std::size_t length;
    return text::decode_utf8(text, start, length);
}

bool is_opening_punctuation(char32_t c) {
    return std::find(OPENING_PUNCTUATION.begin(), OPENING_PUNCTUATION.end(), c) !=
           OPENING_PUNCTUATION.end();
}

const std::unordered_set<std::string_view>& stop_words() {
    static const std::unordered_set<std::string_view> words(PRECEDING_STOP_WORDS.begin(),
                                                            PRECEDING_STOP_WORDS.end());
    return words;
}

class NonNames {
public:
    bool contains(std::string_view name) {
        auto [it, inserted] = m_cache.try_emplace(name, false);
        if (inserted)
            it->second = is_non_name(name);
        return it->second;
    }

private:
    std::unordered_map<std::string_view, bool> m_cache;
};

// Whether the name found at `pos` stands where running text would hold a name.
bool counts_in_running_text(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    char32_t previous = 0;
    std::size_t start = 0;
    for (;;) {
        if (end == 0)
            return false;  // only white space before the name
        previous = char_before(text, end, start);
        if (!text::is_white_space(previous))
            break;
        end = start;
    }
    if (!text::is_lowercase(previous) && !is_opening_punctuation(previous))
        return false;
    if (!text::is_alphabetic(previous))
        return true;  // the preceding word is empty
    std::size_t word_end = end;
    std::size_t word_start = start;
    while (word_start > 0) {
        std::size_t before;
        if (!text::is_alphabetic(char_before(text, word_start, before)))
            break;
        word_start = before;
    }
    std::string word = text::to_lower(text.substr(word_start, word_end - word_start));
    return !stop_words().contains(word);
}

void count_running_text(std::string_view text, SceneTallies& tallies, NonNames& non_names) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80 && !(byte >= 'A' && byte <= 'Z')) {
            ++pos;
            continue;
        }
        auto name = scan_capitalized_name(text, pos);
        if (!name) {
            std::size_t length;
            text::decode_utf8(text, pos, length);
            pos += length;
            continue;
        }
        std::size_t start = pos;
        pos += name->text.size();
        if (counts_in_running_text(text, start) && !non_names.contains(name->text))
            ++tallies[name->text].mentions;
    }
}

// The speech verb the rest of a line begins with, as a whole word.
bool begins_with_speech_verb(std::string_view rest) {
    for (auto verb : SPEECH_VERBS) {
        if (!rest.starts_with(verb))
            continue;
        if (rest.size() == verb.size())
            return true;
        std::size_t length;
        if (!text::is_alphabetic(text::decode_utf8(rest, verb.size(), length)))
            return true;
    }
    return false;
}

void count_speech_lines(std::string_view text, SceneTallies& tallies, NonNames& non_names) {
    std::size_t line_start = 0;
    while (line_start <= text.size()) {
        std::size_t line_end = text.find('\n', line_start);
        if (line_end == std::string_view::npos)
            line_end = text.size();
        std::string_view line = text::trim(text.substr(line_start, line_end - line_start));
        line_start = line_end + 1;
        if (line.empty())
            continue;
        auto name = scan_capitalized_name(line, 0);
        if (!name || non_names.contains(name->text))
            continue;
        std::string_view rest = line.substr(name->text.size());
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        if (begins_with_speech_verb(rest)) {
            Tally& tally = tallies[name->text];
            ++tally.mentions;
            ++tally.dialogue_mentions;
        }
    }
}

// Longer names first, then byte order, so a name is seen before its shorter forms.
std::vector<std::pair<std::string_view, Occurrences*>> name_order(
    std::unordered_map<std::string_view, Occurrences>& names) {
    std::vector<std::pair<std::string_view, Occurrences*>> order;
    for (auto& [name, occurrences] : names) {
        if (occurrences.counts.mentions > 1)
            order.emplace_back(name, &occurrences);
    }
    std::unordered_map<std::string_view, std::size_t> words;
    for (const auto& entry : order)
        words[entry.first] = text::count_words(entry.first);
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        std::size_t wa = words[a.first];
        std::size_t wb = words[b.first];
        if (wa != wb)
            return wa > wb;
        return a.first < b.first;
    });
    return order;
}

bool is_run_of(const std::vector<std::string_view>& words,
               const std::vector<std::string_view>& longer) {
    if (words.size() >= longer.size())
        return false;
    for (std::size_t start = 0; start + words.size() <= longer.size(); ++start) {
        if (std::equal(words.begin(), words.end(), longer.begin() + start))
            return true;
    }
    return false;
}

bool begins_a_word_of(const std::string& lower_word, const std::vector<std::string>& lower_words) {
    for (const auto& word : lower_words) {
        if (lower_word.size() < word.size() && word.starts_with(lower_word))
            return true;
    }
    return false;
}

std::vector<Merged> merge_aliases(std::unordered_map<std::string_view, Occurrences>& names) {
    std::vector<Merged> merged;
    for (const auto& [name, occurrences] : name_order(names)) {
        auto words = split_words(name);
        std::string lower_single;
        bool may_shorten =
            words.size() == 1 && words[0].size() >= 3 && occurrences->counts.dialogue_mentions >= 1;
        if (may_shorten)
            lower_single = text::to_lower(words[0]);
        auto fits = [&](const Merged& character) {
            return is_run_of(words, character.words) ||
                   (may_shorten && begins_a_word_of(lower_single, character.lower_words));
        };
        auto target = std::find_if(merged.begin(), merged.end(), fits);
        if (target == merged.end()) {
            Merged character{name, words, {}, {}, occurrences->scenes, occurrences->counts};
            for (auto word : words)
                character.lower_words.push_back(text::to_lower(word));
            merged.push_back(std::move(character));
            continue;
        }
        target->counts.mentions += occurrences->counts.mentions;
        target->counts.dialogue_mentions += occurrences->counts.dialogue_mentions;
        for (std::size_t scene : occurrences->scenes) {
            if (std::find(target->scenes.begin(), target->scenes.end(), scene) ==
                target->scenes.end())
                target->scenes.push_back(scene);
        }
        target->aliases.push_back(name);
    }
    return merged;
}

}  // namespace

std::vector<CharacterCandidate> extract_characters(std::span<const SceneText> scenes) {
    NonNames non_names;
    std::unordered_map<std::string_view, Occurrences> names;
    for (std::size_t index = 0; index < scenes.size(); ++index) {
        SceneTallies tallies;
        count_running_text(scenes[index].content, tallies, non_names);
        count_speech_lines(scenes[index].content, tallies, non_names);
        for (const auto& [name, tally] : tallies) {
            Occurrences& occurrences = names[name];
            occurrences.counts.mentions += tally.mentions;
            occurrences.counts.dialogue_mentions += tally.dialogue_mentions;
            occurrences.scenes.push_back(index);
        }
    }

    std::vector<CharacterCandidate> candidates;
    for (auto& character : merge_aliases(names)) {
        CharacterCandidate candidate;
        candidate.canonical_name = std::string(character.name);
        for (auto alias : character.aliases)
            candidate.aliases.emplace_back(alias);
        candidate.scenes = std::move(character.scenes);
        for (std::size_t scene : candidate.scenes)
            candidate.scene_ids.emplace_back(scenes[scene].id);
        candidate.first_scene_id = candidate.scene_ids.front();
        candidate.last_scene_id = candidate.scene_ids.back();
        candidate.mentions = character.counts.mentions;
        candidate.dialogue_mentions = character.counts.dialogue_mentions;
        candidates.push_back(std::move(candidate));
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.mentions > b.mentions; });
    return candidates;
}

}  // namespace quorvel::extractor
