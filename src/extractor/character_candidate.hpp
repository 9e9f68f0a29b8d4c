// The records the character extraction works on and gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::extractor {

// One scene of the manuscript, borrowed from the caller for the extraction's duration.
struct SceneText {
    std::string_view id;
    std::string_view content;
};

// A person found in the scene texts, after shorter forms of the name were merged in.
struct CharacterCandidate {
    std::string canonical_name;
    std::vector<std::string> aliases;  // the merged names, in merge order
    // Indices into the scene texts: the name's own scenes first, then those a merge added.
    std::vector<std::size_t> scenes;
    std::vector<std::string> scene_ids;  // the ids of `scenes`, in the same order
    std::string first_scene_id;
    std::string last_scene_id;
    uint64_t mentions = 0;
    uint64_t dialogue_mentions = 0;
};

}  // namespace quorvel::extractor
