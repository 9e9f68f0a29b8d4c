// Short passages around a name, shown to whoever confirms that the name is a person.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "extractor/character_candidate.hpp"
#include "text/case_map.hpp"

namespace quorvel::extractor {

// Up to `limit` windows of about 40 bytes either side of each case-insensitive occurrence of
// `name`, trimmed; windows never cut a character.
std::vector<std::string> find_context_snippets(std::string_view scene_text, std::string_view name,
                                               std::size_t limit);

// Collects snippets for many candidates over the same scenes, lower-casing each scene once.
class SnippetCollector {
public:
    explicit SnippetCollector(std::span<const SceneText> scenes) : m_scenes(scenes) {}

    // Up to three snippets: at most two per scene, from the candidate's scenes in manuscript
    // order.
    std::vector<std::string> collect_snippets(const CharacterCandidate& candidate);

private:
    const text::LoweredText& lowered(std::size_t scene);

    std::span<const SceneText> m_scenes;
    std::unordered_map<std::size_t, text::LoweredText> m_lowered;
};

}  // namespace quorvel::extractor
