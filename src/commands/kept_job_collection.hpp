// Collecting a paid analysis job: waiting for the service and storing its result as the run
// would have, whether the run that submitted it is still alive or died while it waited.
//
//   kept job -> look until its life settles it (cloud/job_life.hpp)
//            -> stored:                  store + forget (one transaction) -> the row
//            -> ended, timed out:        forget
//            -> kept, or stopped:        keep
#pragma once

#include <cstdint>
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
    bool timed_out = false;  // ended by its time without a result: a new job may be paid for
};

// Unix time in milliseconds on the context's wall clock.
int64_t wall_ms(const Context& context);

// The job's time on the monotonic clock, counted from its submission (JobFlights::submitted).
cloud::JobTimes job_times_of(Context& context, const db::KeptJob& job);

// Waits for the job and settles it. The caller owns the job's key (JobFlights); the client's stop
// signal ends the wait. `look_first` looks before the first wait (a job kept from earlier);
// `was_kept` says whether the job is in the table, where its keeping may have failed.
Collected collect_job(Context& context, const cloud::ApiClient& client, const db::KeptJob& job,
                      const cloud::JobTimes& times, bool look_first, bool was_kept = true);

// What the waiters of a collection get: its row or failure; nothing when the job timed out, so a
// waiting run goes on to a job of its own; "Not authenticated" when a sign-out stopped it, so no
// waiting run pays after the sign-out.
FlightOutcome flight_outcome(const Collected& collected);

// Starts a background task that collects every job kept for the signed-in user, one after
// another, skipping those a run of this process already waits for, until sign-out; sign-out ends
// its waits and requests at once. Each failure is one
// line on standard error; the writer finds each stored result on the analysis screen.
void collect_kept_jobs(Context& context);

}  // namespace quorvel::commands
