/*
 * Answers from a stored result where there is one, and otherwise makes sure that one run per key
 * deals with the service. The first phase reads the manuscript and builds the request before the
 * key is owned. Waiting for the key can take long, so the owner looks for a stored result again
 * before it considers paying. Whatever the owner ends with, row or error, also goes to the runs
 * that waited.
 */
#include "commands/run_analysis.hpp"

#include <chrono>
#include <cstdio>
#include <variant>

#include "cloud/analysis_job.hpp"
#include "cloud/credit_balance.hpp"
#include "commands/analysis_request_builder.hpp"
#include "commands/cloud_client.hpp"
#include "commands/job_flights.hpp"
#include "commands/kept_job_collection.hpp"
#include "commands/require_user_sub.hpp"
#include "db/analysis_source.hpp"
#include "db/analysis_store.hpp"
#include "db/kept_jobs.hpp"

namespace quorvel::commands {
namespace {

// What the run needs from its first database phase.
struct Prepared {
    // When this is set, the request below is left unbuilt.
    std::optional<db::AnalysisCache> stored;
    std::optional<std::string> version_hash;
    Json request;
};

Result<Prepared> prepare(Context& context, const std::string& user_sub,
                         const std::string& manuscript_id, cloud::AnalysisType type) {
    auto db = TRY(context.db.lock());
    auto values = TRY(db::query_manuscript_for_analysis(*db, manuscript_id, user_sub));
    // This comes before the lookup, so a manuscript without a language fails even if a result is
    // stored for it.
    if (!values.language_code || values.language_code->empty())
        return Error("manuscript language not detected");
    Prepared prepared;
    prepared.version_hash = values.version_hash;
    // Without a version hash there is nothing to match a stored result against, so the run goes
    // straight to the request.
    if (values.version_hash) {
        prepared.stored =
            TRY(db::find_cached_analysis(*db, manuscript_id, *values.version_hash,
                                         std::string(cloud::analysis_type_name(type))));
        if (prepared.stored)
            return prepared;
    }
    // Built under the same lock as the values above, so the request and the version hash describe
    // the same state of the manuscript.
    prepared.request = cloud::to_json(TRY(build_analysis_request(*db, manuscript_id, values)));
    return prepared;
}

// A kept job of an earlier run is waited for instead of paying again; only one that timed out
// without a result (cloud/job_life.hpp) lets a new job be paid for.
Result<db::AnalysisCache> run_as_owner(Context& context, const JobKey& key,
                                       const Prepared& prepared,
                                       const std::optional<std::string>& access_token,
                                       cloud::AnalysisType type) {
    // The collections' stop signal is not passed here, so stop_collections() does not end this
    // run's own waits.
    cloud::ApiClient client = cloud_client(context, access_token);
    std::optional<db::KeptJob> kept;
    {
        auto db = TRY(context.db.lock());
        // A run of the same that ended while this one waited for its turn may have stored it.
        if (key.version_hash) {
            auto stored = TRY(db::find_cached_analysis(*db, key.manuscript_id, *key.version_hash,
                                                       key.analysis_type));
            if (stored)
                return std::move(*stored);
        }
        kept = TRY(db::find_kept_job(*db, key.user_sub, key.manuscript_id, key.analysis_type,
                                     key.version_hash));
    }
    if (kept) {
        Collected collected =
            collect_job(context, client, *kept, job_times_of(context, *kept), true);
        // Any other failure is the answer as well: the earlier job may still bring its result, so
        // no second one is submitted.
        if (!collected.timed_out)
            return std::move(collected.row);
    }

    int64_t balance = TRY(cloud::fetch_credit_balance(client, std::nullopt));
    int64_t cost = cloud::analysis_cost(type);
    // A balance equal to the cost is enough. With a balance of 3 and a cost of 5 the error reads
    // "insufficient_credits:3:5".
    if (balance < cost)
        return Error("insufficient_credits:" + std::to_string(balance) + ":" +
                     std::to_string(cost));

    db::KeptJob job{.job_id = TRY(cloud::submit_analysis(client, type, prepared.request)),
                    .manuscript_id = key.manuscript_id,
                    .analysis_type = key.analysis_type,
                    .version_hash = key.version_hash,
                    .user_sub = key.user_sub};
    // Stamped before both calls below, because the stamp is part of the key under which the
    // submission time is recorded. A later lookup from the kept row then finds this run's own
    // reading.
    job.submitted_at_ms = wall_ms(context);
    cloud::JobTimes times = cloud::job_times(
        context.flights->submitted(job, std::chrono::steady_clock::now()), client.timings());
    // Inside the lambda a failed TRY ends only the keeping, not the run, and the lock is released
    // before the wait begins.
    auto keeping = [&]() -> Result<void> {
        auto db = TRY(context.db.lock());
        return db::keep_job(*db, job);
    }();
    // Not kept, the job is still paid for: this run waits for it all the same.
    if (keeping.is_error())
        std::fprintf(stderr, "Analysis job %s not kept: %s\n", job.job_id.c_str(),
                     keeping.error().c_str());
    // The job is new, so the first look comes after a wait. The last argument tells the storing
    // step whether there is a kept row.
    return collect_job(context, client, job, times, false, !keeping.is_error()).row;
}

Result<db::AnalysisCache> run_analysis_job(Context& context, const std::string& user_sub,
                                           const std::string& manuscript_id,
                                           const std::optional<std::string>& access_token,
                                           cloud::AnalysisType type) {
    Prepared prepared = TRY(prepare(context, user_sub, manuscript_id, type));
    if (prepared.stored)
        return std::move(*prepared.stored);

    JobKey key{user_sub, manuscript_id, std::string(cloud::analysis_type_name(type)),
               prepared.version_hash};
    // One job per key at a time: a second run waits for the first's outcome.
    for (;;) {
        auto joined = context.flights->join(key);
        if (auto* outcome = std::get_if<FlightOutcome>(&joined)) {
            if (outcome->row)
                return std::move(*outcome->row);
            if (outcome->error)
                return Error(std::move(*outcome->error));
            // The owner left neither row nor error, as after a job that timed out. The next join
            // either takes the key or waits for another run that was quicker.
            continue;
        }
        auto& ticket = std::get<JobFlights::Ticket>(joined);
        auto answer = run_as_owner(context, key, prepared, access_token, type);
        // The waiters get a copy, since the answer is also returned. If an exception skips this
        // line, the ticket's destructor still frees the key.
        ticket.finish(answer.is_error() ? FlightOutcome{std::nullopt, answer.error()}
                                        : FlightOutcome{answer.value(), std::nullopt});
        return answer;
    }
}

}  // namespace

Result<db::AnalysisCache> run_analysis(Context& context, const std::string& manuscript_id,
                                       const std::optional<std::string>& access_token,
                                       const std::optional<std::string>& analysis_type) {
    std::string user_sub = TRY(require_user_sub(context.auth));
    // Normalised before the key is built, so different spellings that mean the standard type share
    // one job.
    return run_analysis_job(context, user_sub, manuscript_id, access_token,
                            cloud::normalise_analysis_type(analysis_type));
}

}  // namespace quorvel::commands
