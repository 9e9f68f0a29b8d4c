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

#include <chrono>
#include <optional>
#include <string>

#include "cloud/analysis_result.hpp"
#include "cloud/analysis_type.hpp"
#include "cloud/api_client.hpp"
#include "util/json.hpp"
#include "util/result.hpp"

namespace quorvel::cloud {

using SystemTime = std::chrono::system_clock::time_point;

// Submits the request; the service's job id.
Result<std::string> submit_analysis(const ApiClient& client, AnalysisType type,
                                    const Json& request);

// How waiting for a job ended. `settled` is false only while the service may still deliver: a
// request that failed or an error status other than the job's own end (an expired token, a
// service that is down). The job is then worth collecting later.
struct JobOutcome {
    Result<AnalysisBackendResponse> result;
    bool settled = true;
};

// Polls a submitted job until it completes, fails or passes its deadline (wall-clock time, so a
// job kept across a restart keeps its deadline). `look_first` polls once before the first wait: a
// job kept from an earlier run may have finished long ago, even past its deadline.
JobOutcome await_job(const ApiClient& client, AnalysisType type, const std::string& job_id,
                     const std::optional<std::string>& version_hash, SystemTime deadline,
                     bool look_first = false);

// Submits and waits, deadline job_deadline from the job id.
Result<AnalysisBackendResponse> await_analysis(const ApiClient& client, AnalysisType type,
                                               const Json& request,
                                               const std::optional<std::string>& version_hash);

}  // namespace quorvel::cloud
