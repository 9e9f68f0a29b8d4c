// Finding the people of a manuscript by fixed rules, without a language model.
#pragma once

#include <span>
#include <vector>

#include "extractor/character_candidate.hpp"

namespace quorvel::extractor {

// The candidates in candidate order: most mentions first; ties keep the order in which the
// merged names were made, so the result is the same on every run.
std::vector<CharacterCandidate> extract_characters(std::span<const SceneText> scenes);

}  // namespace quorvel::extractor
