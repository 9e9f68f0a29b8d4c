#include "commands/kept_job_collection.hpp"

#include <chrono>
#include <cstdio>

#include "cloud/analysis_job.hpp"
#include "commands/cloud_client.hpp"
#include "db/record_fields.hpp"
#include "util/catch_all.hpp"
#include "util/random.hpp"
#include "util/time.hpp"

namespace quorvel::commands {
namespace {

using std::chrono::system_clock;

db::AnalysisCache new_row(const db::KeptJob& job, cloud::AnalysisType type,
                          const cloud::AnalysisResultColumns& columns) {
    db::AnalysisCache row;
    row.id = new_uuid_v4();
    row.manuscript_id = job.manuscript_id;
    row.version_hash = job.version_hash;
    for (const auto& [column, text] : columns.texts)
        row.*MUST(db::text_member<db::AnalysisCache>(column)) = text;
    row.prompt_version = "v1";
    row.generated_at = now_rfc3339();
    row.credits_used = cloud::analysis_cost(type);
    row.analysis_type = std::string(cloud::analysis_type_name(type));
    row.deep_recommended = columns.deep_recommended;
    return row;
}

// Marks the job as collected by this process while it lives.
class Claim {
public:
    Claim(Context& context, std::string job_id)
        : m_collecting(context.collecting), m_job_id(std::move(job_id)) {}
    ~Claim() {
        if (m_claimed)
            if (auto set = m_collecting->lock())
                set.value()->erase(m_job_id);
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

    // False when someone in this process already collects the job.
    Result<bool> take() {
        auto set = TRY(m_collecting->lock());
        m_claimed = set->insert(m_job_id).second;
        return m_claimed;
    }

private:
    std::shared_ptr<Guarded<std::set<std::string>>> m_collecting;
    std::string m_job_id;
    bool m_claimed = false;
};

Result<void> collect_all(Context& context, const std::string& user_sub,
                         const std::optional<std::string>& access_token) {
    std::vector<db::KeptJob> jobs;
    {
        auto db = TRY(context.db.lock());
        jobs = TRY(db::kept_jobs_of(*db, user_sub));
    }
    cloud::ApiClient client = cloud_client(context, access_token);
    for (const db::KeptJob& job : jobs) {
        Claim claim(context, job.job_id);
        if (!TRY(claim.take()))
            continue;
        auto collected = collect_job(context, client, job, true);
        if (collected.is_error())
            std::fprintf(stderr, "Kept analysis job %s: %s\n", job.job_id.c_str(),
                         collected.error().c_str());
    }
    return {};
}

}  // namespace

Result<db::AnalysisCache> collect_job(Context& context, const cloud::ApiClient& client,
                                      const db::KeptJob& job, bool look_first) {
    Claim claim(context, job.job_id);
    (void)claim.take();  // a collection already under way only means two waiters
    cloud::AnalysisType type = cloud::normalise_analysis_type(job.analysis_type);
    auto deadline = system_clock::time_point(std::chrono::milliseconds(job.submitted_at_ms)) +
                    client.timings().job_deadline;
    cloud::JobOutcome outcome =
        cloud::await_job(client, type, job.job_id, job.version_hash, deadline, look_first);
    if (outcome.result.is_error()) {
        if (outcome.settled) {
            auto db = TRY(context.db.lock());
            TRY(db::forget_job(*db, job.job_id));
        }
        return outcome.result.release_error();
    }
    db::AnalysisCache row = new_row(job, type, cloud::to_columns(outcome.result.value()));
    auto db = TRY(context.db.lock());
    auto stored = TRY(db::store_job_result(*db, job, row));
    if (!stored)
        return Error("Query returned no rows");
    return std::move(*stored);
}

void collect_kept_jobs(Context& context) {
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
    context.shell.spawn([&context, user_sub = *user_sub, access_token] {
        Result<void> outcome;
        auto thrown = catch_all([&] { outcome = collect_all(context, user_sub, access_token); });
        if (thrown)
            std::fprintf(stderr, "Kept analysis jobs: %s\n", thrown->c_str());
        else if (outcome.is_error())
            std::fprintf(stderr, "Kept analysis jobs: %s\n", outcome.error().c_str());
    });
}

}  // namespace quorvel::commands
