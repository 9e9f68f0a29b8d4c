// Commands over stored analysis results of the signed-in user's manuscripts.
#pragma once

#include <optional>
#include <string>

#include "commands/context.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

// The newest result for the manuscript's version, of the given type when one is given.
Result<std::optional<db::AnalysisCache>> get_analysis_cache(
    Context& context, const std::string& manuscript_id, const std::string& version_hash,
    const std::optional<std::string>& analysis_type);

Result<void> delete_analysis_cache(Context& context, const std::string& manuscript_id);

// Every result of that type, whatever version it was made for.
Result<void> delete_analysis_cache_by_type(Context& context, const std::string& manuscript_id,
                                           const std::string& analysis_type);

}  // namespace quorvel::commands
