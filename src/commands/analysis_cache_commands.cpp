/*
 * Reads and deletes stored analysis results, each command being one query run inside
 * in_user_manuscript. The queries receive the manuscript id but not the user, so they rely on that
 * wrapper for the user's scope, and a command added here has to go through it as well.
 */
#include "commands/analysis_cache_commands.hpp"

#include "commands/user_manuscript.hpp"
#include "db/analysis_cache_queries.hpp"

namespace quorvel::commands {

Result<std::optional<db::AnalysisCache>> get_analysis_cache(
    Context& context, const std::string& manuscript_id, const std::string& version_hash,
    const std::optional<std::string>& analysis_type) {
    // The lambda captures the parameters by reference. Its result is the answer of this command,
    // so it has run before they go out of scope.
    return in_user_manuscript(context, manuscript_id, [&](db::Database& database) {
        return db::find_latest_analysis(database, manuscript_id, version_hash, analysis_type);
    });
}

Result<void> delete_analysis_cache(Context& context, const std::string& manuscript_id) {
    return in_user_manuscript(context, manuscript_id, [&](db::Database& database) {
        return db::delete_analyses(database, manuscript_id);
    });
}

Result<void> delete_analysis_cache_by_type(Context& context, const std::string& manuscript_id,
                                           const std::string& analysis_type) {
    return in_user_manuscript(context, manuscript_id, [&](db::Database& database) {
        return db::delete_analyses_of_type(database, manuscript_id, analysis_type);
    });
}

}  // namespace quorvel::commands
