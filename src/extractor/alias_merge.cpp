// Alias merging without holding every name against every merged name.
//
// A name fits a merged name by one of two rules, and the first merged name (in the order they
// were made) that it fits takes it. Both rules are answered through an index, so many distinct
// names cost n log n rather than n squared:
// - A run of words: each merged name registers every run of its words that is shorter than the
//   whole name (names have at most three words, so at most five runs); the first merged name to
//   register a run owns it.
// - The start of a word: every lower-cased word of every name is known before the merging
//   starts, so they are sorted once. A merged name marks the places of its words in a minimum
//   tree over that list. The words a query is a strict prefix of form one block of the sorted
//   list, and the tree gives the earliest merged name marked in that block.
#include "extractor/alias_merge.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>

#include "extractor/name_scan.hpp"
#include "text/case_map.hpp"
#include "text/white_space.hpp"

namespace quorvel::extractor {
namespace {

constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();

struct NameEntry {
    std::string_view name;
    NameOccurrences* occurrences;
    std::size_t words;
    std::string_view lower;  // the whole name lower-cased; white space stays as it was
};

// The names to merge, longer names first, then in byte order, so a name is seen before its
// shorter forms. The lower-cased names live side by side in one buffer: a large manuscript has
// hundreds of thousands of names, and one allocation each would dominate the merge.
class NameOrder {
public:
    explicit NameOrder(std::unordered_map<std::string_view, NameOccurrences>& names) {
        std::vector<std::size_t> ends;
        for (auto& [name, occurrences] : names) {
            if (occurrences.counts.mentions <= 1)
                continue;
            m_entries.push_back({name, &occurrences, text::count_words(name), {}});
            m_lower += text::to_lower(name);
            ends.push_back(m_lower.size());
        }
        for (std::size_t i = 0, start = 0; i < m_entries.size(); start = ends[i++])
            m_entries[i].lower = std::string_view(m_lower).substr(start, ends[i] - start);
        // The names are distinct, so this order is total.
        std::sort(m_entries.begin(), m_entries.end(), [](const NameEntry& a, const NameEntry& b) {
            if (a.words != b.words)
                return a.words > b.words;
            return a.name < b.name;
        });
    }

    const std::vector<NameEntry>& entries() const { return m_entries; }

private:
    std::string m_lower;
    std::vector<NameEntry> m_entries;
};

// Words hold no white space, so a space keeps the runs apart.
void run_key(const std::vector<std::string_view>& words, std::size_t start, std::size_t count,
             std::string& key) {
    key.clear();
    for (std::size_t i = start; i < start + count; ++i) {
        if (i > start)
            key += ' ';
        key += words[i];
    }
}

// The smallest value over a range of places; a place's value only ever decreases.
class MinimumTree {
public:
    explicit MinimumTree(std::size_t size) : m_size(size), m_tree(2 * size, NONE) {}

    void lower(std::size_t place, std::size_t value) {
        for (place += m_size; place > 0 && m_tree[place] > value; place /= 2)
            m_tree[place] = value;
    }

    // Over the places [first, last).
    std::size_t minimum(std::size_t first, std::size_t last) const {
        std::size_t best = NONE;
        for (first += m_size, last += m_size; first < last; first /= 2, last /= 2) {
            if (first & 1)
                best = std::min(best, m_tree[first++]);
            if (last & 1)
                best = std::min(best, m_tree[--last]);
        }
        return best;
    }

private:
    std::size_t m_size;
    std::vector<std::size_t> m_tree;
};

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
        return std::hash<std::string_view>{}(key);
    }
};

class MergeIndex {
public:
    // `order` must outlive the index.
    explicit MergeIndex(const NameOrder& order) : m_starts(0) {
        const auto& entries = order.entries();
        // Without a name that may fit by the start of a word, the words need no index.
        if (std::none_of(entries.begin(), entries.end(), fits_by_word_start))
            return;
        for (const auto& entry : entries) {
            split_words(entry.lower, m_scratch);
            m_words.insert(m_words.end(), m_scratch.begin(), m_scratch.end());
        }
        std::sort(m_words.begin(), m_words.end());
        m_words.erase(std::unique(m_words.begin(), m_words.end()), m_words.end());
        m_starts = MinimumTree(m_words.size());
    }

    void add(const NameEntry& entry, std::size_t merged) {
        if (entry.words > 1) {
            split_words(entry.name, m_scratch);
            for (std::size_t count = 1; count < m_scratch.size(); ++count) {
                for (std::size_t start = 0; start + count <= m_scratch.size(); ++start) {
                    run_key(m_scratch, start, count, m_key);
                    m_runs.try_emplace(m_key, merged);
                }
            }
        }
        if (m_words.empty())
            return;
        split_words(entry.lower, m_scratch);
        for (auto word : m_scratch) {
            auto place = std::lower_bound(m_words.begin(), m_words.end(), word);
            m_starts.lower(static_cast<std::size_t>(place - m_words.begin()), merged);
        }
    }

    // The earliest merged name the entry fits, or NONE.
    std::size_t first_fit(const NameEntry& entry) {
        std::size_t best = NONE;
        std::string_view key = text::trim(entry.name);
        if (entry.words > 1) {
            split_words(entry.name, m_scratch);
            run_key(m_scratch, 0, m_scratch.size(), m_key);
            key = m_key;
        }
        auto run = m_runs.find(key);
        if (run != m_runs.end())
            best = run->second;
        if (fits_by_word_start(entry))
            best = std::min(best, earliest_extending(text::trim(entry.lower)));
        return best;
    }

private:
    // A one-word name of three bytes or more that speaks may be the start of a longer word.
    static bool fits_by_word_start(const NameEntry& entry) {
        return entry.words == 1 && text::trim(entry.name).size() >= 3 &&
               entry.occurrences->counts.dialogue_mentions >= 1;
    }

    // The earliest merged name with a word that `prefix` strictly begins.
    std::size_t earliest_extending(std::string_view prefix) const {
        auto first = std::lower_bound(m_words.begin(), m_words.end(), prefix);
        if (first != m_words.end() && *first == prefix)
            ++first;
        auto last = std::partition_point(
            first, m_words.end(), [&](std::string_view word) { return word.starts_with(prefix); });
        return m_starts.minimum(static_cast<std::size_t>(first - m_words.begin()),
                                static_cast<std::size_t>(last - m_words.begin()));
    }

    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> m_runs;
    std::vector<std::string_view> m_words;  // every lower-cased word, sorted, distinct
    MinimumTree m_starts;
    std::vector<std::string_view> m_scratch;
    std::string m_key;
};

}  // namespace

std::vector<MergedName> merge_aliases(std::unordered_map<std::string_view, NameOccurrences> names) {
    NameOrder order(names);
    MergeIndex index(order);
    std::vector<MergedName> merged;
    merged.reserve(order.entries().size());
    // The scenes a merged name holds, made the first time a name merges into it.
    std::unordered_map<std::size_t, std::unordered_set<std::size_t>> held_scenes;
    for (const auto& entry : order.entries()) {
        NameOccurrences& occurrences = *entry.occurrences;
        std::size_t target = index.first_fit(entry);
        if (target == NONE) {
            index.add(entry, merged.size());
            merged.push_back({entry.name, {}, std::move(occurrences.scenes), occurrences.counts});
            continue;
        }
        MergedName& character = merged[target];
        character.counts.mentions += occurrences.counts.mentions;
        character.counts.dialogue_mentions += occurrences.counts.dialogue_mentions;
        auto [held, made] = held_scenes.try_emplace(target);
        if (made)
            held->second.insert(character.scenes.begin(), character.scenes.end());
        for (std::size_t scene : occurrences.scenes) {
            if (held->second.insert(scene).second)
                character.scenes.push_back(scene);
        }
        character.aliases.push_back(entry.name);
    }
    return merged;
}

}  // namespace quorvel::extractor
