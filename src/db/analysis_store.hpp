// The analysis run's two statements over `analysis_cache`: finding a result paid for earlier and
// storing a new one. The caller holds the DbState lock.
#pragma once

#include <optional>
#include <string>

#include "db/database.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::db {

// A stored result for this manuscript, version and type (a stored NULL type is "standard"). Of
// several, the one SQLite yields first: with no index that is the one stored first.
Result<std::optional<AnalysisCache>> find_cached_analysis(Database& database,
                                                          const std::string& manuscript_id,
                                                          const std::string& version_hash,
                                                          const std::string& analysis_type);

// One INSERT of the record's values; `prompt_version` is always written as 'v1'.
Result<void> insert_analysis_cache(Database& database, const AnalysisCache& analysis);

}  // namespace quorvel::db
