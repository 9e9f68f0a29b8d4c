/*
 * Looks up a stored analysis by manuscript, version and type, and inserts new ones. The insert
 * does no lookup of its own, so a caller that wants to reuse a result must search first.
 */
#include "db/analysis_store.hpp"

#include "db/record_fields.hpp"
#include "db/statement.hpp"

namespace quorvel::db {

Result<std::optional<AnalysisCache>> find_cached_analysis(Database& database,
                                                          const std::string& manuscript_id,
                                                          const std::string& version_hash,
                                                          const std::string& analysis_type) {
    // A row with a NULL version_hash cannot match, since "=" with NULL is not true in SQL.
    return query_first(database,
                       select_from<AnalysisCache>("analysis_cache") +
                           "WHERE manuscript_id = ?1 AND version_hash = ?2 AND "
                           "COALESCE(analysis_type, 'standard') = ?3",
                       read_record<AnalysisCache>, manuscript_id, version_hash, analysis_type);
}

Result<void> insert_analysis_cache(Database& database, const AnalysisCache& analysis) {
    // Only this copy gets the fixed prompt version; the caller's record keeps its own and may
    // differ from the stored row.
    AnalysisCache row = analysis;
    row.prompt_version = "v1";
    return insert_record(database, "analysis_cache", row);
}

}  // namespace quorvel::db
