// The self-contained description of one manuscript that the analysis service works from.
//
// Built once per run from the library's rows: the manuscript's values, its verified cast, and
// every scene in position order with its full text and the names of the characters in it. Stored
// links come first; a character never counted in any scene is looked for by name (and by its
// aliases, with a leading article dropped) in the lower-cased scene texts; a narrator heads every
// scene's list. Optional members without a value are left out of the JSON, never written as null.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/json_fwd.hpp"

namespace quorvel::cloud {

using OptText = std::optional<std::string>;
using OptInt = std::optional<int64_t>;

struct AnalysisManuscript {
    std::string title;
    OptText author;
    std::string language;
    OptInt word_count;
    OptText version_hash;
    OptText narrative_perspective;
    OptText narrator_name;
};

struct AnalysisCharacter {
    std::string name;
    std::optional<std::vector<std::string>> aliases;  // absent when none were ever stored
    int64_t total_appearances = 0;
};

struct AnalysisScene {
    int64_t chapter = 1;
    OptInt scene_number;
    int64_t position = 0;
    OptText title;
    OptInt word_count;
    OptText synopsis;
    std::vector<std::string> characters;
    std::string content;  // left out when empty
};

struct AnalysisRequest {
    AnalysisManuscript manuscript;
    std::vector<AnalysisCharacter> characters;
    std::vector<AnalysisScene> scenes;
};

// One scene as read from the library, before its cast is worked out.
struct SceneSource {
    std::string id;
    OptInt chapter_number;
    OptInt scene_number;
    int64_t position = 0;
    OptText title;
    OptInt word_count;
    OptText synopsis;
    std::string text;
};

// scene id -> the canonical names of its linked verified characters, in link order.
using SceneNames = std::unordered_map<std::string, std::vector<std::string>>;

// Trimmed and lower-cased; plus the rest after a leading article and one blank, when any.
std::vector<std::string> strip_leading_article(std::string_view text);

// NULL stays absent; otherwise the comma-separated pieces, trimmed, empty ones dropped.
std::optional<std::vector<std::string>> split_aliases(const OptText& stored);

// The request from the rows of the three library queries, after the text search, the recount of
// characters that have aliases and the narrator steps.
AnalysisRequest shape_analysis_request(AnalysisManuscript manuscript,
                                       std::vector<AnalysisCharacter> characters,
                                       const SceneNames& names,
                                       const std::vector<SceneSource>& scenes);

Json to_json(const AnalysisManuscript& manuscript);
Json to_json(const AnalysisCharacter& character);
Json to_json(const AnalysisScene& scene);
Json to_json(const AnalysisRequest& request);

}  // namespace quorvel::cloud
