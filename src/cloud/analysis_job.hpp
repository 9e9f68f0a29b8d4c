// One paid analysis on the service: submit the request, then look at the job until its life
// (cloud/job_life.hpp) settles it.
//
//   submit --job id--> [phase] -> wait poll_interval -> look -> life(answer, phase) --> outcome
//                         ^------------------ look again -------------------|
//
//   A look is a poll, whose request is resent up to twice, resend_delay apart, when no answer
//   head arrives; after a 404, the lookup by version hash. From the deadline on, a poll that does
//   not settle the job is followed by that lookup. The phase is taken before each wait, so a look
//   that has started runs to its end.
//
// The caller holds no lock while this runs: it only sleeps and waits for the network. The client's
// stop signal ends the waits and the requests; the job is then as it was.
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

// Live waits count on the monotonic clock: a clock step or a resume from suspend does not end
// them early.
using SteadyTime = std::chrono::steady_clock::time_point;

inline constexpr const char* JOB_EXPIRED = "analysis result expired; please run again";
inline constexpr const char* JOB_TIMED_OUT = "analysis timed out after 10 minutes";

// A job's time, counted from its submission.
struct JobTimes {
    SteadyTime deadline;  // past it, an answer without a result ends the job
    SteadyTime day_past;  // from then on, a look that gets no answer ends it too
};

JobTimes job_times(SteadyTime submitted, const Timings& timings);

// Submits the request; the service's job id.
Result<std::string> submit_analysis(const ApiClient& client, AnalysisType type,
                                    const Json& request);

enum class JobEnd {
    Result,   // `result` holds it
    Ended,    // over without a result
    Kept,     // the job may still deliver: it stays kept and is looked at again later
    Stopped,  // the client's stop signal was raised; the job is as it was
};

struct JobOutcome {
    Result<AnalysisBackendResponse> result;
    JobEnd end = JobEnd::Result;
    bool timed_out = false;  // ended by its time without a result: a new job may be paid for
};

// Looks at a submitted job until its life settles it. `look_first` looks once before the first
// wait: a job kept from an earlier run may have finished long ago, even past its deadline.
JobOutcome await_job(const ApiClient& client, AnalysisType type, const std::string& job_id,
                     const std::optional<std::string>& version_hash, const JobTimes& times,
                     bool look_first = false);

// Submits and waits, the job's time counted from its id.
Result<AnalysisBackendResponse> await_analysis(const ApiClient& client, AnalysisType type,
                                               const Json& request,
                                               const std::optional<std::string>& version_hash);

}  // namespace quorvel::cloud
