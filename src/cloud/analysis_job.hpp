// One paid analysis on the service: submit the request, poll the job, fetch a lost job's result.
//
//   submit --job id--> [deadline test] -> wait poll_interval -> poll --pending--> [deadline test]
//                                                                 |--complete--> result
//                                                                 |--404--> fallback by version
//                                                                 hash
//   A poll whose request fails is resent up to twice, resend_delay apart; the deadline is tested
//   only before each wait, so a poll that has started runs to its end.
//
// The caller holds no lock while this runs: it only sleeps and waits for the network.
#pragma once

#include <optional>
#include <string>

#include "cloud/analysis_result.hpp"
#include "cloud/analysis_type.hpp"
#include "cloud/api_client.hpp"
#include "util/json.hpp"
#include "util/result.hpp"

namespace quorvel::cloud {

Result<AnalysisBackendResponse> await_analysis(const ApiClient& client, AnalysisType type,
                                               const Json& request,
                                               const std::optional<std::string>& version_hash);

}  // namespace quorvel::cloud
