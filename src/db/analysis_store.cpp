#include "db/analysis_store.hpp"

#include "db/analysis_cache_queries.hpp"
#include "db/record_rows.hpp"
#include "db/statement.hpp"

namespace quorvel::db {

Result<std::optional<AnalysisCache>> find_cached_analysis(Database& database,
                                                          const std::string& manuscript_id,
                                                          const std::string& version_hash,
                                                          const std::string& analysis_type) {
    return query_first(database,
                       std::string(ANALYSIS_CACHE_SELECT) +
                           "WHERE manuscript_id = ?1 AND version_hash = ?2 AND "
                           "COALESCE(analysis_type, 'standard') = ?3",
                       map_analysis_cache_row, manuscript_id, version_hash, analysis_type);
}

Result<void> insert_analysis_cache(Database& database, const AnalysisCache& a) {
    return execute(
        database,
        "INSERT INTO analysis_cache (id, manuscript_id, version_hash, character_analyses, "
        "timeline_analysis, dialogue_analysis, plot_thread_analysis, full_report, prompt_version, "
        "generated_at, credits_used, analysis_type, continuity_errors, deep_recommended, "
        "show_tell_instances, on_the_nose_dialogue, pacing_map, thematic_analysis, "
        "dead_weight_scenes, pov_breaks) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 'v1', ?9, ?10, "
        "?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)",
        a.id, a.manuscript_id, a.version_hash, a.character_analyses, a.timeline_analysis,
        a.dialogue_analysis, a.plot_thread_analysis, a.full_report, a.generated_at, a.credits_used,
        a.analysis_type, a.continuity_errors, static_cast<int64_t>(a.deep_recommended ? 1 : 0),
        a.show_tell_instances, a.on_the_nose_dialogue, a.pacing_map, a.thematic_analysis,
        a.dead_weight_scenes, a.pov_breaks);
}

}  // namespace quorvel::db
