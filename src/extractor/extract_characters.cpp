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
// outputs. Every step is linear in the text, or n log n in the names, so a hostile text cannot
// freeze the import.
#include "extractor/extract_characters.hpp"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "extractor/alias_merge.hpp"
#include "extractor/name_scan.hpp"
#include "extractor/word_tables.hpp"
#include "text/case_map.hpp"
#include "text/char_class.hpp"
#include "text/utf8.hpp"
#include "text/white_space.hpp"

namespace quorvel::extractor {
namespace {

using Names = std::unordered_map<std::string_view, NameOccurrences>;

// The counts of a name, which is counted in `scene`; scenes come in order, so each is listed
// once.
NameCounts& tally(Names& names, std::string_view name, std::size_t scene) {
    NameOccurrences& occurrences = names[name];
    if (occurrences.scenes.empty() || occurrences.scenes.back() != scene)
        occurrences.scenes.push_back(scene);
    return occurrences.counts;
}

// The character that ends right before `pos`, and where it starts.
char32_t char_before(std::string_view text, std::size_t pos, std::size_t& start) {
    start = text::char_start(text, pos - 1);
    std::size_t length;
    return text::decode_utf8(text, start, length);
}

bool is_opening_punctuation(char32_t c) {
    return std::find(OPENING_PUNCTUATION.begin(), OPENING_PUNCTUATION.end(), c) !=
           OPENING_PUNCTUATION.end();
}

struct StopWords {
    std::unordered_set<std::string_view> words;
    std::size_t longest = 0;  // in characters
};

const StopWords& stop_words() {
    static const StopWords table = [] {
        StopWords stop{{PRECEDING_STOP_WORDS.begin(), PRECEDING_STOP_WORDS.end()}, 0};
        for (auto word : PRECEDING_STOP_WORDS)
            stop.longest = std::max(stop.longest, text::count_chars(word));
        return stop;
    }();
    return table;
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
    // Lower-casing never gives a letter fewer characters, so a word with more letters than the
    // longest stop word is none of them. Stopping the walk there keeps a long run of letters
    // from being walked again for every name inside it.
    const StopWords& stop = stop_words();
    std::size_t word_start = start;
    std::size_t letters = 1;
    while (word_start > 0) {
        std::size_t before;
        if (!text::is_alphabetic(char_before(text, word_start, before)))
            break;
        if (++letters > stop.longest)
            return true;
        word_start = before;
    }
    std::string word = text::to_lower(text.substr(word_start, end - word_start));
    return !stop.words.contains(word);
}

void count_running_text(std::string_view text, std::size_t scene, Names& names,
                        NonNames& non_names) {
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
            ++tally(names, name->text, scene).mentions;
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

void count_speech_lines(std::string_view text, std::size_t scene, Names& names,
                        NonNames& non_names) {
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
            NameCounts& counts = tally(names, name->text, scene);
            ++counts.mentions;
            ++counts.dialogue_mentions;
        }
    }
}

}  // namespace

std::vector<CharacterCandidate> extract_characters(std::span<const SceneText> scenes) {
    NonNames non_names;
    Names names;
    for (std::size_t index = 0; index < scenes.size(); ++index) {
        count_running_text(scenes[index].content, index, names, non_names);
        count_speech_lines(scenes[index].content, index, names, non_names);
    }

    std::vector<MergedName> merged = merge_aliases(std::move(names));
    // Most mentions first; ties keep the order the names were merged in. The small indices are
    // sorted rather than the candidates themselves.
    std::vector<std::size_t> order(merged.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return merged[a].counts.mentions > merged[b].counts.mentions;
    });
    std::vector<CharacterCandidate> candidates;
    candidates.reserve(merged.size());
    for (std::size_t index : order) {
        MergedName& character = merged[index];
        CharacterCandidate& candidate = candidates.emplace_back();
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
    }
    return candidates;
}

}  // namespace quorvel::extractor
