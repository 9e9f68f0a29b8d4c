// A paid analysis of one manuscript, or the result paid for earlier.
//
//   user -> [lock] manuscript, language, stored result?, request [unlock]
//        -> own the key, or wait for the run that owns it and answer as it did (JobFlights)
//        -> [lock] stored result?, kept job? [unlock]
//        -> kept job: collect it (commands/kept_job_collection.hpp); past its deadline and
//           without a result it is over and the run goes on
//        -> balance >= cost? -> submit -> [lock] keep the job [unlock] -> collect it
//
// The lock is taken only for the database phases; nothing is stored unless the service's result
// was read in full, and the job is kept from its id on, so a result paid for survives a crash.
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
