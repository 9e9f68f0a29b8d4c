#pragma once

#include <string>

#include "cloud/analysis_request.hpp"
#include "db/analysis_source.hpp"
#include "db/database.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

// Reads the verified cast, the scene links and the scenes (in that order) and shapes the request.
// The caller holds the DbState lock.
Result<cloud::AnalysisRequest> build_analysis_request(db::Database& database,
                                                      const std::string& manuscript_id,
                                                      const db::AnalysisManuscriptValues& values);

}  // namespace quorvel::commands
