#include "commands/run_analysis.hpp"

#include "cloud/analysis_job.hpp"
#include "cloud/credit_balance.hpp"
#include "commands/analysis_request_builder.hpp"
#include "commands/cloud_client.hpp"
#include "commands/require_user_sub.hpp"
#include "db/analysis_source.hpp"
#include "db/analysis_store.hpp"
#include "db/record_fields.hpp"
#include "util/random.hpp"
#include "util/time.hpp"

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

db::AnalysisCache new_row(const std::string& manuscript_id,
                          const std::optional<std::string>& version_hash, cloud::AnalysisType type,
                          const cloud::AnalysisResultColumns& columns) {
    db::AnalysisCache row;
    row.id = new_uuid_v4();
    row.manuscript_id = manuscript_id;
    row.version_hash = version_hash;
    for (const auto& [column, text] : columns.texts)
        row.*MUST(db::text_member<db::AnalysisCache>(column)) = text;
    row.prompt_version = "v1";
    row.generated_at = now_rfc3339();
    row.credits_used = cloud::analysis_cost(type);
    row.analysis_type = std::string(cloud::analysis_type_name(type));
    row.deep_recommended = columns.deep_recommended;
    return row;
}

Result<db::AnalysisCache> run_analysis_job(Context& context, const std::string& user_sub,
                                           const std::string& manuscript_id,
                                           const std::optional<std::string>& access_token,
                                           cloud::AnalysisType type) {
    Prepared prepared = TRY(prepare(context, user_sub, manuscript_id, type));
    if (prepared.stored)
        return std::move(*prepared.stored);

    cloud::ApiClient client = cloud_client(context, access_token);
    int64_t balance = TRY(cloud::fetch_credit_balance(client, std::nullopt));
    int64_t cost = cloud::analysis_cost(type);
    if (balance < cost)
        return Error("insufficient_credits:" + std::to_string(balance) + ":" +
                     std::to_string(cost));

    cloud::AnalysisBackendResponse result =
        TRY(cloud::await_analysis(client, type, prepared.request, prepared.version_hash));
    db::AnalysisCache row =
        new_row(manuscript_id, prepared.version_hash, type, cloud::to_columns(result));

    auto db = TRY(context.db.lock());
    TRY(db::insert_analysis_cache(*db, row));
    return row;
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
