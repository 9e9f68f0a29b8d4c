// What becomes of each candidate: an update of a listed character, a new character, or nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "extractor/character_candidate.hpp"
#include "parser/parsed_manuscript.hpp"

namespace quorvel::extractor {

// A listed character that one or more candidates matched, their values combined.
struct ListedUpdate {
    std::size_t listed = 0;  // index into the listed characters
    uint64_t total_appearances = 0;
    std::string first_scene_id;
    std::string last_scene_id;
    std::optional<std::string> aliases;
    double confidence = 0.0;
    std::vector<std::string> scene_ids;  // every matching candidate's scenes, in candidate order
};

struct NewCharacter {
    std::string canonical_name;
    std::optional<std::string> aliases;
    std::string first_scene_id;
    std::string last_scene_id;
    uint64_t mentions = 0;
    double confidence = 0.0;
    bool verified = false;
    std::vector<std::string> snippets;  // only for one awaiting review
    std::vector<std::string> scene_ids;
};

struct Cast {
    std::vector<ListedUpdate> listed_updates;  // in the order their first candidate came
    std::vector<NewCharacter> new_characters;  // in candidate order
};

Cast decide_cast(std::span<const CharacterCandidate> candidates,
                 std::span<const parser::ParsedCharacter> listed,
                 std::span<const SceneText> scenes);

}  // namespace quorvel::extractor
