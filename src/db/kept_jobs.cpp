#include "db/kept_jobs.hpp"

#include "db/analysis_store.hpp"
#include "db/statement.hpp"
#include "db/transaction.hpp"

namespace quorvel::db {
namespace {

constexpr const char* COLUMNS =
    "SELECT job_id, manuscript_id, analysis_type, version_hash, user_sub, submitted_at "
    "FROM analysis_jobs ";

Result<KeptJob> read_job(const Statement& row) {
    KeptJob job;
    job.job_id = TRY(row.text(0));
    job.manuscript_id = TRY(row.text(1));
    job.analysis_type = TRY(row.text(2));
    job.version_hash = TRY(row.optional_text(3));
    job.user_sub = TRY(row.text(4));
    job.submitted_at_ms = TRY(row.integer(5));
    return job;
}

}  // namespace

Result<void> keep_job(Database& database, const KeptJob& job) {
    return execute(database,
                   "INSERT OR REPLACE INTO analysis_jobs (job_id, manuscript_id, analysis_type, "
                   "version_hash, user_sub, submitted_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                   job.job_id, job.manuscript_id, job.analysis_type, job.version_hash, job.user_sub,
                   job.submitted_at_ms);
}

Result<void> forget_job(Database& database, const std::string& job_id) {
    return execute(database, "DELETE FROM analysis_jobs WHERE job_id = ?1", job_id);
}

Result<std::optional<KeptJob>> find_kept_job(Database& database, const std::string& user_sub,
                                             const std::string& manuscript_id,
                                             const std::string& analysis_type,
                                             const std::optional<std::string>& version_hash) {
    return query_first(database,
                       std::string(COLUMNS) +
                           "WHERE user_sub = ?1 AND manuscript_id = ?2 AND analysis_type = ?3 "
                           "AND version_hash IS ?4 ORDER BY submitted_at DESC",
                       read_job, user_sub, manuscript_id, analysis_type, version_hash);
}

Result<std::vector<KeptJob>> kept_jobs_of(Database& database, const std::string& user_sub) {
    return query_all(database, std::string(COLUMNS) + "WHERE user_sub = ?1 ORDER BY submitted_at",
                     read_job, user_sub);
}

Result<std::optional<AnalysisCache>> store_job_result(Database& database, const KeptJob& job,
                                                      const AnalysisCache& row) {
    Transaction transaction = TRY(Transaction::begin(database));
    TRY(forget_job(database, job.job_id));
    std::optional<AnalysisCache> stored;
    if (changed_rows(database) == 0) {
        if (job.version_hash)
            stored = TRY(find_cached_analysis(database, job.manuscript_id, *job.version_hash,
                                              job.analysis_type));
    } else {
        auto owner = TRY(query_first(
            database, "SELECT 1 FROM manuscripts WHERE id = ?1 AND user_sub = ?2",
            [](const Statement& r) { return r.integer(0); }, job.manuscript_id, job.user_sub));
        if (owner) {
            TRY(insert_analysis_cache(database, row));
            stored = row;
        }
    }
    TRY(transaction.commit());
    return stored;
}

}  // namespace quorvel::db
