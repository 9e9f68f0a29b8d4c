// What the analysis request is built from: the manuscript's values, its verified cast, the
// names linked to each scene and the scenes in position order. Read-only; the caller holds the
// DbState lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::db {

struct AnalysisManuscriptValues {
    std::string title;
    OptText author;
    OptText language_code;
    OptInt word_count;
    OptText version_hash;
    OptText narrative_perspective;
    OptText narrator_name;
};

struct VerifiedCharacterRow {
    std::string canonical_name;
    OptText aliases;
    int64_t total_appearances = 0;  // NULL or not an integer reads 0
};

struct SceneNameRow {
    std::string scene_id;
    std::string canonical_name;
};

struct AnalysisSceneRow {
    std::string id;
    OptInt chapter_number;
    OptInt scene_number;
    int64_t position = 0;  // NULL or not an integer reads 0
    OptText title;
    OptInt word_count;
    OptText synopsis;
    std::string text;  // content, else the preview, else empty
};

// The user's manuscript; one that is missing or another user's fails with
// "Query returned no rows".
Result<AnalysisManuscriptValues> query_manuscript_for_analysis(Database& database,
                                                               const std::string& manuscript_id,
                                                               const std::string& user_sub);

// Verified characters, most appearances first.
Result<std::vector<VerifiedCharacterRow>> query_verified_characters(
    Database& database, const std::string& manuscript_id);

// Links of verified characters, by scene id.
Result<std::vector<SceneNameRow>> query_scene_names(Database& database,
                                                    const std::string& manuscript_id);

Result<std::vector<AnalysisSceneRow>> query_analysis_scenes(Database& database,
                                                            const std::string& manuscript_id);

}  // namespace quorvel::db
