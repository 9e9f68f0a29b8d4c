// Reading and deleting stored analysis results. The caller holds the DbState lock and has
// checked that the manuscript is the signed-in user's.
#pragma once

#include <optional>
#include <string>

#include "db/database.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::db {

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
