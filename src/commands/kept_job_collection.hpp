// Collecting a paid analysis job: waiting for the service and storing its result as the run
// would have, whether the run that submitted it is still alive or died while it waited.
//
//   kept job -> poll until settled -> result:  store + forget (one transaction) -> the row
//                                   -> the service's failure, gone, deadline passed: forget
//                                   -> a fault that may pass, or stopped: keep
#pragma once

#include <string>

#include "cloud/analysis_job.hpp"
#include "cloud/api_client.hpp"
#include "commands/context.hpp"
#include "db/kept_jobs.hpp"
#include "db/records.hpp"
#include "util/result.hpp"
#include "util/stop_signal.hpp"

namespace quorvel::commands {

struct Collected {
    Result<db::AnalysisCache> row;
    cloud::JobEnd end;
    bool past_deadline = false;  // ended by the look after its deadline, without a result
};

// The job's deadline on the monotonic clock, counted from its submission.
cloud::SteadyTime deadline_of(const db::KeptJob& job, const cloud::Timings& timings);

// Waits for the job and settles it. The caller owns the job's key (JobFlights). `look_first`
// polls before the first wait (a job kept from earlier); `was_kept` says whether the job is in the
// table, where its keeping may have failed.
Collected collect_job(Context& context, const cloud::ApiClient& client, const db::KeptJob& job,
                      cloud::SteadyTime deadline, bool look_first, bool was_kept = true,
                      const StopSignal* stop = nullptr);

// What the waiters of a collection get: its row or failure; nothing when stopped or when the job
// ended at its deadline, so a waiting run goes on to a job of its own.
FlightOutcome flight_outcome(const Collected& collected);

// Starts a background task that collects every job kept for the signed-in user, one after
// another, skipping those this process already waits for, until sign-out. Each failure is one
// line on standard error; the writer finds each stored result on the analysis screen.
void collect_kept_jobs(Context& context);

}  // namespace quorvel::commands
