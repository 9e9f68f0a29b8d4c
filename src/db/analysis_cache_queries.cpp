/*
 * Finds the newest stored analysis of a manuscript version and deletes a manuscript's analyses,
 * all or by type. Wherever a type is compared, a stored NULL counts as 'standard', so reading and
 * deleting agree on which rows belong to that type.
 */
#include "db/analysis_cache_queries.hpp"

#include "db/record_fields.hpp"
#include "db/statement.hpp"

namespace quorvel::db {

Result<std::optional<AnalysisCache>> find_latest_analysis(
    Database& database, const std::string& manuscript_id, const std::string& version_hash,
    const std::optional<std::string>& analysis_type) {
    std::string sql = select_from<AnalysisCache>("analysis_cache") +
                      "WHERE manuscript_id = ?1 AND version_hash = ?2 ";
    // This clause and the three-value bind below go together: without a type the SQL has no ?3 to
    // bind.
    if (analysis_type)
        sql += "AND COALESCE(analysis_type, 'standard') = ?3 ";
    sql += "ORDER BY generated_at DESC LIMIT 1";
    Statement statement = TRY(Statement::prepare(database, sql));
    if (analysis_type)
        TRY(statement.bind_all(manuscript_id, version_hash, *analysis_type));
    else
        TRY(statement.bind_all(manuscript_id, version_hash));
    return read_first(statement, read_record<AnalysisCache>);
}

Result<void> delete_analyses(Database& database, const std::string& manuscript_id) {
    return execute(database, "DELETE FROM analysis_cache WHERE manuscript_id = ?1", manuscript_id);
}

Result<void> delete_analyses_of_type(Database& database, const std::string& manuscript_id,
                                     const std::string& analysis_type) {
    // Passing "standard" therefore also removes the rows whose type is NULL.
    return execute(database,
                   "DELETE FROM analysis_cache WHERE manuscript_id = ?1 AND "
                   "COALESCE(analysis_type, 'standard') = ?2",
                   manuscript_id, analysis_type);
}

}  // namespace quorvel::db
