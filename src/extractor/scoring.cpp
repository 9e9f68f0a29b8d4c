/*
 * Matches name candidates to listed characters and turns their evidence into a score and a
 * decision. ListedCharacters indexes the list once, by whole name and by word, and find answers
 * from those two maps. score_candidate takes the listed-or-not answer as Known, and decide_new
 * sorts the score of an unlisted candidate into one of three outcomes. The alias functions build
 * the comma-separated text for listed and new characters.
 */
#include "extractor/scoring.hpp"

#include <algorithm>

#include "extractor/name_scan.hpp"
#include "text/white_space.hpp"

namespace quorvel::extractor {
namespace {

constexpr double DROP_BELOW = 0.15;
// An unlisted candidate gets here only with at least 3 dialogue mentions and 4 scenes; the next
// best sum is 0.55.
constexpr double VERIFIED_FROM = 0.6;

}  // namespace

ListedCharacters::ListedCharacters(std::span<const parser::ParsedCharacter> listed) {
    for (std::size_t i = 0; i < listed.size(); ++i) {
        auto index = static_cast<std::ptrdiff_t>(i);
        // try_emplace leaves an existing key alone, so the earliest index wins for repeated names
        // and words.
        m_names.try_emplace(ascii_lowered(listed[i].name), index);
        for (auto word : split_words(listed[i].name))
            m_words.try_emplace(ascii_lowered(word), index);
    }
}

std::ptrdiff_t ListedCharacters::find(std::string_view canonical_name) const {
    if (auto name = m_names.find(ascii_lowered(canonical_name)); name != m_names.end())
        return name->second;
    std::ptrdiff_t first = -1;
    for (auto word : split_words(canonical_name)) {
        auto found = m_words.find(ascii_lowered(word));
        // The lowest index wins, not the first word: with "Ana Ruiz" at 0 and "Luis Ruiz" at 1,
        // "Luis Vega Ruiz" gives 0.
        if (found != m_words.end() && (first < 0 || found->second < first))
            first = found->second;
    }
    return first;
}

std::ptrdiff_t find_known_character(std::span<const parser::ParsedCharacter> listed,
                                    std::string_view canonical_name) {
    return ListedCharacters(listed).find(canonical_name);
}

double score_candidate(const CharacterCandidate& candidate, Known known) {
    // Added in this order: 0.25 + 0.1 + 0.15 + 0.1 is exactly 0.6, other orders fall short.
    double score = known == Known::Yes ? 0.5 : 0.0;
    if (candidate.dialogue_mentions >= 1)
        score += 0.25;
    if (candidate.dialogue_mentions >= 3)
        score += 0.1;
    if (candidate.scene_ids.size() >= 2)
        score += 0.15;
    if (candidate.scene_ids.size() >= 4)
        score += 0.1;
    if (candidate.mentions >= 5)
        score += 0.05;
    // A listed character with every bonus would sum to 1.15, hence the cap.
    return std::min(score, 1.0);
}

std::optional<std::string> merge_alias_list(const std::optional<std::string>& listed_aliases,
                                            std::span<const std::string> candidate_aliases) {
    std::vector<std::string> list;
    if (listed_aliases) {
        std::string_view rest = *listed_aliases;
        for (;;) {
            std::size_t comma = rest.find(',');
            list.emplace_back(text::trim(rest.substr(0, comma)));
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
    }
    // Added aliases join the list being searched, so "Ana" with {"Cy", "cy"} gives "Ana, Cy".
    for (const auto& alias : candidate_aliases) {
        bool present = std::any_of(list.begin(), list.end(), [&](const std::string& entry) {
            return equal_ignoring_ascii_case(entry, alias);
        });
        if (!present)
            list.push_back(alias);
    }
    return join_aliases(list);
}

std::optional<std::string> join_aliases(std::span<const std::string> aliases) {
    if (aliases.empty())
        return std::nullopt;
    std::string joined = aliases.front();
    for (std::size_t i = 1; i < aliases.size(); ++i)
        joined += ", " + aliases[i];
    return joined;
}

Decision decide_new(double score) {
    if (score < DROP_BELOW)
        return Decision::Dropped;
    return score >= VERIFIED_FROM ? Decision::Verified : Decision::Pending;
}

}  // namespace quorvel::extractor
