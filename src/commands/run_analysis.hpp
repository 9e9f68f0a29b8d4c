// A paid analysis of one manuscript, or the result paid for earlier.
//
//   user -> [lock] manuscript, language, stored result?, request [unlock]
//        -> balance >= cost? -> submit, poll, fallback (no lock) -> [lock] insert [unlock]
//
// The lock is taken only for the two database phases; nothing is stored unless the service's
// result was read in full.
#pragma once

#include <optional>
#include <string>

#include "cloud/analysis_type.hpp"
#include "commands/context.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

// The command: the signed-in user, the type ("deep", "structural", anything else standard).
Result<db::AnalysisCache> run_analysis(Context& context, const std::string& manuscript_id,
                                       const std::optional<std::string>& access_token,
                                       const std::optional<std::string>& analysis_type);

}  // namespace quorvel::commands
