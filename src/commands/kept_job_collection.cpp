/*
 * Collects jobs that were paid for but not yet settled. A background task lists the user's kept
 * jobs, takes each free key, checks that the job is still kept, waits for the service and passes
 * the outcome to whoever waited on the key. The waiting and storing live in collect_job, which an
 * ordinary run calls too. The database lock is taken for short steps only and is not held while
 * the service is awaited.
 */
#include "commands/kept_job_collection.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "commands/cloud_client.hpp"
#include "commands/require_user_sub.hpp"
#include "db/record_fields.hpp"
#include "util/catch_all.hpp"
#include "util/random.hpp"
#include "util/time.hpp"

namespace quorvel::commands {
namespace {

using std::chrono::milliseconds;

db::AnalysisCache new_row(const db::KeptJob& job, cloud::AnalysisType type,
                          const cloud::AnalysisResultColumns& columns) {
    db::AnalysisCache row;
    row.id = new_uuid_v4();
    row.manuscript_id = job.manuscript_id;
    row.version_hash = job.version_hash;
    // The result names its columns as text, and text_member turns each name into the row's
    // matching field, so to_columns and text_member must agree on the names.
    for (const auto& [column, text] : columns.texts)
        row.*MUST(db::text_member<db::AnalysisCache>(column)) = text;
    row.prompt_version = "v1";
    row.generated_at = now_rfc3339();
    row.credits_used = cloud::analysis_cost(type);
    row.analysis_type = std::string(cloud::analysis_type_name(type));
    row.deep_recommended = columns.deep_recommended;
    return row;
}

// This must equal the key a run builds, or the two would not see each other; the kept job
// therefore carries the type name from the run's own key.
JobKey key_of(const db::KeptJob& job) {
    return {job.user_sub, job.manuscript_id, job.analysis_type, job.version_hash};
}

Result<db::AnalysisCache> store(Context& context, const db::KeptJob& job, cloud::AnalysisType type,
                                const cloud::AnalysisBackendResponse& result, bool was_kept) {
    // The row is built before the lock is taken, but the caller gets the one store_job_result
    // hands back.
    db::AnalysisCache row = new_row(job, type, cloud::to_columns(result));
    auto db = TRY(context.db.lock());
    auto stored = TRY(db::store_job_result(*db, job, row, was_kept));
    if (!stored)
        return Error("Query returned no rows");
    return std::move(*stored);
}

Result<void> forget(Context& context, const db::KeptJob& job) {
    auto db = TRY(context.db.lock());
    return db::forget_job(*db, job.job_id);
}

Result<void> collect_all(Context& context, const std::string& user_sub,
                         const std::optional<std::string>& access_token,
                         const std::shared_ptr<const StopSignal>& stop) {
    std::vector<db::KeptJob> jobs;
    {
        // The lock ends with this block, because the loop below takes it again for each job.
        auto db = TRY(context.db.lock());
        jobs = TRY(db::kept_jobs_of(*db, user_sub));
    }
    // The client gets a bare pointer to the signal; the caller's shared pointer keeps it alive for
    // as long as the client is used.
    cloud::ApiClient client = cloud_client(context, access_token, stop.get());
    for (const db::KeptJob& job : jobs) {
        if (stop->stopped())
            break;
        auto ticket = context.flights->try_own(key_of(job), stop);
        if (!ticket)
            continue;
        {
            // A run may have settled it since the list was read.
            auto db = TRY(context.db.lock());
            // Checked only once the key is owned, so no run can settle the job in between. Leaving
            // here drops the ticket unfinished, which sends its waiters on by themselves.
            if (!TRY(db::kept_job(*db, job.job_id)))
                continue;
        }
        Collected collected = collect_job(context, client, job, job_times_of(context, job), true);
        ticket->finish(flight_outcome(collected));
        // A job's own failure is logged and the loop goes on to the next job; a sign-out is an
        // expected end and is not logged. A database failure in the steps above ends the whole
        // collection instead.
        if (collected.row.is_error() && collected.end != cloud::JobEnd::Stopped)
            std::fprintf(stderr, "Kept analysis job %s: %s\n", job.job_id.c_str(),
                         collected.row.error().c_str());
    }
    return {};
}

}  // namespace

int64_t wall_ms(const Context& context) {
    return std::chrono::duration_cast<milliseconds>(context.wall_clock().time_since_epoch())
        .count();
}

cloud::JobTimes job_times_of(Context& context, const db::KeptJob& job) {
    // The wall clock only says how old the job is: a stamp from the future (a clock set back)
    // counts as new, and anything older than the unanswered limit is as old as that.
    int64_t age = std::clamp<int64_t>(wall_ms(context) - job.submitted_at_ms, 0,
                                      context.cloud_timings.job_unanswered_limit.count());
    // An age of 5,000 ms puts the estimate five seconds before now. It counts only if no time is
    // recorded for this job yet.
    auto estimate = std::chrono::steady_clock::now() - milliseconds(age);
    return cloud::job_times(context.flights->submitted(job, estimate), context.cloud_timings);
}

Collected collect_job(Context& context, const cloud::ApiClient& client, const db::KeptJob& job,
                      const cloud::JobTimes& times, bool look_first, bool was_kept) {
    cloud::AnalysisType type = cloud::normalise_analysis_type(job.analysis_type);
    cloud::JobOutcome outcome =
        cloud::await_job(client, type, job.job_id, job.version_hash, times, look_first);
    switch (outcome.end) {
        case cloud::JobEnd::Result:
            return {store(context, job, type, outcome.result.value(), was_kept), outcome.end};
        case cloud::JobEnd::Ended:
            // If forgetting fails, timed_out stays false, so a run does not pay for a new job
            // while the old one is still in the table.
            if (auto forgotten = forget(context, job); forgotten.is_error())
                return {forgotten.release_error(), outcome.end};
            return {outcome.result.release_error(), outcome.end, outcome.timed_out};
        // The job stays in the table, where a later run or collection can find it.
        case cloud::JobEnd::Kept:
        case cloud::JobEnd::Stopped:
            break;
    }
    return {outcome.result.release_error(), outcome.end};
}

// The row and error are copied, not moved, because collect_all still reads them for its log line.
FlightOutcome flight_outcome(const Collected& collected) {
    if (!collected.row.is_error())
        return {collected.row.value(), std::nullopt};
    if (collected.end == cloud::JobEnd::Stopped)
        return {std::nullopt, NOT_AUTHENTICATED};
    if (collected.timed_out)
        return {};
    return {std::nullopt, collected.row.error()};
}

void collect_kept_jobs(Context& context) {
    // The signal before the user: a sign-out from now on stops this collection, whatever it read.
    std::shared_ptr<const StopSignal> stop = context.flights->collection_signal();
    std::optional<std::string> user_sub;
    std::optional<std::string> access_token;
    {
        auto state = context.auth.lock();
        if (state.is_error())
            return;
        user_sub = state.value()->user_sub;
        access_token = state.value()->access_token;
    }
    if (!user_sub)
        return;
    // The context is captured by reference and must outlive the task. User, token and signal are
    // copies, so a token refreshed later does not reach a collection already under way.
    context.shell.spawn([&context, user_sub = *user_sub, access_token, stop] {
        Result<void> outcome;
        auto thrown =
            catch_all([&] { outcome = collect_all(context, user_sub, access_token, stop); });
        // When something was thrown, outcome was not assigned, so the exception is looked at
        // first.
        if (thrown)
            std::fprintf(stderr, "Kept analysis jobs: %s\n", thrown->c_str());
        else if (outcome.is_error())
            std::fprintf(stderr, "Kept analysis jobs: %s\n", outcome.error().c_str());
    });
}

}  // namespace quorvel::commands
