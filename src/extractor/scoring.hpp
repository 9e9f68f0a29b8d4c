// How a candidate is judged: against the characters the source lists, and by its own evidence.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "extractor/character_candidate.hpp"
#include "parser/parsed_manuscript.hpp"

namespace quorvel::extractor {

enum class Known { Yes, No };

// The listed characters by name and by word, so that each candidate is matched without going
// through the whole list (a project may list thousands).
class ListedCharacters {
public:
    explicit ListedCharacters(std::span<const parser::ParsedCharacter> listed);

    // The listed character a candidate stands for: the first whose whole name equals the
    // candidate's name ignoring ASCII case, else the first sharing a word with it; -1 for none.
    std::ptrdiff_t find(std::string_view canonical_name) const;

private:
    // Keys are lowered in ASCII only; values are the first listed index with that key.
    std::unordered_map<std::string, std::ptrdiff_t> m_names;
    std::unordered_map<std::string, std::ptrdiff_t> m_words;
};

// ListedCharacters(listed).find(canonical_name), for a single candidate.
std::ptrdiff_t find_known_character(std::span<const parser::ParsedCharacter> listed,
                                    std::string_view canonical_name);

// 0.5 for a listed character, plus dialogue, spread over scenes and frequency; at most 1.0.
double score_candidate(const CharacterCandidate& candidate, Known known);

// A listed character's comma-separated aliases, trimmed, with the candidate's aliases added
// unless already present ignoring ASCII case; joined with ", ", nothing when empty.
std::optional<std::string> merge_alias_list(const std::optional<std::string>& listed_aliases,
                                            std::span<const std::string> candidate_aliases);

// Aliases joined with ", "; nothing when there are none.
std::optional<std::string> join_aliases(std::span<const std::string> aliases);

enum class Decision { Dropped, Pending, Verified };

// For a candidate that matches no listed character.
Decision decide_new(double score);

}  // namespace quorvel::extractor
