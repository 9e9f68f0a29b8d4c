// Collecting a paid analysis job: waiting for the service and storing its result as the run
// would have, whether the run that submitted it is still alive or died while it waited.
//
//   kept job -> poll until settled -> result:  store + forget (one transaction) -> the row
//                                   -> failed, not found, deadline passed: forget -> its error
//                                   -> request failed, error status: keep -> its error
#pragma once

#include <string>

#include "cloud/api_client.hpp"
#include "commands/context.hpp"
#include "db/kept_jobs.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

// Waits for the job and stores its result. `look_first` polls before the first wait (a job kept
// from an earlier start).
Result<db::AnalysisCache> collect_job(Context& context, const cloud::ApiClient& client,
                                      const db::KeptJob& job, bool look_first);

// Starts a background task that collects every job kept for the signed-in user, one after
// another, skipping those this process already collects. Each failure is one line on standard
// error; the writer finds each stored result on the analysis screen.
void collect_kept_jobs(Context& context);

}  // namespace quorvel::commands
