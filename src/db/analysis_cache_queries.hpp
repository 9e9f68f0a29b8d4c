// Reading and deleting stored analysis results. The caller holds the DbState lock and has
// checked that the manuscript is the signed-in user's.
#pragma once

#include <optional>
#include <string>

#include "db/database.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::db {

// The select list that map_analysis_cache_row reads, followed by "FROM analysis_cache".
inline constexpr const char* ANALYSIS_CACHE_SELECT =
    "SELECT id, manuscript_id, version_hash, character_analyses, timeline_analysis, "
    "dialogue_analysis, plot_thread_analysis, full_report, prompt_version, generated_at, "
    "credits_used, COALESCE(analysis_type, 'standard'), continuity_errors, "
    "COALESCE(deep_recommended, 0), show_tell_instances, on_the_nose_dialogue, pacing_map, "
    "thematic_analysis, dead_weight_scenes, pov_breaks FROM analysis_cache ";

// The newest result for one version of the manuscript, of one type when a type is given.
Result<std::optional<AnalysisCache>> find_latest_analysis(
    Database& database, const std::string& manuscript_id, const std::string& version_hash,
    const std::optional<std::string>& analysis_type);

// Every stored result of the manuscript.
Result<void> delete_analyses(Database& database, const std::string& manuscript_id);

// The manuscript's results of one type, across all versions.
Result<void> delete_analyses_of_type(Database& database, const std::string& manuscript_id,
                                     const std::string& analysis_type);

}  // namespace quorvel::db
