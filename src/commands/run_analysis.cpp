#include "commands/run_analysis.hpp"

#include <chrono>

#include "cloud/analysis_job.hpp"
#include "cloud/credit_balance.hpp"
#include "commands/analysis_request_builder.hpp"
#include "commands/cloud_client.hpp"
#include "commands/kept_job_collection.hpp"
#include "commands/require_user_sub.hpp"
#include "db/analysis_source.hpp"
#include "db/analysis_store.hpp"
#include "db/kept_jobs.hpp"

namespace quorvel::commands {
namespace {

// What the run needs from its first database phase.
struct Prepared {
    std::optional<db::AnalysisCache> stored;
    std::optional<std::string> version_hash;
    Json request;
};

Result<Prepared> prepare(Context& context, const std::string& user_sub,
                         const std::string& manuscript_id, cloud::AnalysisType type) {
    auto db = TRY(context.db.lock());
    auto values = TRY(db::query_manuscript_for_analysis(*db, manuscript_id, user_sub));
    if (!values.language_code || values.language_code->empty())
        return Error("manuscript language not detected");
    Prepared prepared;
    prepared.version_hash = values.version_hash;
    if (values.version_hash) {
        prepared.stored =
            TRY(db::find_cached_analysis(*db, manuscript_id, *values.version_hash,
                                         std::string(cloud::analysis_type_name(type))));
        if (prepared.stored)
            return prepared;
    }
    prepared.request = cloud::to_json(TRY(build_analysis_request(*db, manuscript_id, values)));
    return prepared;
}

Result<db::AnalysisCache> run_analysis_job(Context& context, const std::string& user_sub,
                                           const std::string& manuscript_id,
                                           const std::optional<std::string>& access_token,
                                           cloud::AnalysisType type) {
    Prepared prepared = TRY(prepare(context, user_sub, manuscript_id, type));
    if (prepared.stored)
        return std::move(*prepared.stored);

    db::KeptJob job{.job_id = {},
                    .manuscript_id = manuscript_id,
                    .analysis_type = std::string(cloud::analysis_type_name(type)),
                    .version_hash = prepared.version_hash,
                    .user_sub = user_sub};
    cloud::ApiClient client = cloud_client(context, access_token);
    std::optional<db::KeptJob> kept;
    {
        auto db = TRY(context.db.lock());
        kept = TRY(db::find_kept_job(*db, user_sub, manuscript_id, job.analysis_type,
                                     prepared.version_hash));
    }
    // Paid for already and not yet delivered: wait for that job instead of paying again.
    if (kept)
        return collect_job(context, client, *kept, true);

    int64_t balance = TRY(cloud::fetch_credit_balance(client, std::nullopt));
    int64_t cost = cloud::analysis_cost(type);
    if (balance < cost)
        return Error("insufficient_credits:" + std::to_string(balance) + ":" +
                     std::to_string(cost));

    job.job_id = TRY(cloud::submit_analysis(client, type, prepared.request));
    job.submitted_at_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    {
        auto db = TRY(context.db.lock());
        TRY(db::keep_job(*db, job));
    }
    return collect_job(context, client, job, false);
}

}  // namespace

Result<db::AnalysisCache> run_analysis(Context& context, const std::string& manuscript_id,
                                       const std::optional<std::string>& access_token,
                                       const std::optional<std::string>& analysis_type) {
    std::string user_sub = TRY(require_user_sub(context.auth));
    return run_analysis_job(context, user_sub, manuscript_id, access_token,
                            cloud::normalise_analysis_type(analysis_type));
}

}  // namespace quorvel::commands
