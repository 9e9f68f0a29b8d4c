// Short passages around a name, shown to whoever confirms that the name is a person.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "extractor/character_candidate.hpp"

namespace quorvel::extractor {

// Up to `limit` windows of about 40 bytes either side of each case-insensitive occurrence of
// `name`, trimmed; windows never cut a character.
std::vector<std::string> find_context_snippets(std::string_view scene_text, std::string_view name,
                                               std::size_t limit);

// For each candidate, up to three snippets: at most two per scene, from the candidate's scenes in
// manuscript order. Each scene is lower-cased and read once for all the candidates.
std::vector<std::vector<std::string>> collect_snippets(
    std::span<const CharacterCandidate* const> candidates, std::span<const SceneText> scenes);

}  // namespace quorvel::extractor
