// One paid analysis on the service: submit the request, poll the job, fetch a lost job's result.
//
//   submit --job id--> [deadline test] -> wait poll_interval -> poll --pending--> [deadline test]
//                                                                 |--complete--> result
//                                                                 |--404--> fallback by version
//                                                                 hash
//   A poll whose request fails is resent up to twice, resend_delay apart; the deadline is tested
//   only before each wait, so a poll that has started runs to its end. Past the deadline one more
//   poll and one lookup by version hash are made; without a result the job has ended.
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
#include "util/stop_signal.hpp"

namespace quorvel::cloud {

// Live waits count on the monotonic clock: a clock step or a resume from suspend does not end
// them early.
using SteadyTime = std::chrono::steady_clock::time_point;

inline constexpr const char* JOB_EXPIRED = "analysis result expired; please run again";
inline constexpr const char* JOB_TIMED_OUT = "analysis timed out after 10 minutes";

// Submits the request; the service's job id.
Result<std::string> submit_analysis(const ApiClient& client, AnalysisType type,
                                    const Json& request);

enum class JobEnd {
    Result,   // `result` holds it
    Ended,    // over without a result: the service's failure, gone, or the deadline passed
    Kept,     // a fault that may pass (error status, no connection, a body cut off or not the
              // result): the service may still deliver, so the job is worth polling again
    Stopped,  // the wait was stopped; the job is as it was
};

struct JobOutcome {
    Result<AnalysisBackendResponse> result;
    JobEnd end = JobEnd::Result;
    bool past_deadline = false;  // ended by the look after its deadline
};

// Polls a submitted job until it delivers, ends or meets a fault that may pass. `look_first`
// polls once before the first wait: a job kept from an earlier run may have finished long ago,
// even past its deadline. A raised `stop` ends the waits.
JobOutcome await_job(const ApiClient& client, AnalysisType type, const std::string& job_id,
                     const std::optional<std::string>& version_hash, SteadyTime deadline,
                     bool look_first = false, const StopSignal* stop = nullptr);

// Submits and waits, deadline job_deadline from the job id.
Result<AnalysisBackendResponse> await_analysis(const ApiClient& client, AnalysisType type,
                                               const Json& request,
                                               const std::optional<std::string>& version_hash);

}  // namespace quorvel::cloud
