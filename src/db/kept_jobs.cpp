/*
 * Keeps a row in analysis_jobs for each job still awaited and trades that row for a stored
 * analysis when the result arrives. The field table below drives both the insert and the reads,
 * which append their own WHERE clause to one shared SELECT. store_job_result calls forget_job
 * inside its transaction and uses the number of deleted rows to tell whether the job was still
 * kept.
 */
#include "db/kept_jobs.hpp"

#include "db/analysis_store.hpp"
#include "db/record_fields.hpp"
#include "db/statement.hpp"
#include "db/transaction.hpp"

namespace quorvel::db {

// Must stand above the functions that use it, since a specialisation has to be declared before its
// first use. The column submitted_at fills the member submitted_at_ms.
template <>
std::span<const Field<KeptJob>> record_fields<KeptJob>() {
    static const Field<KeptJob> fields[] = {
        {"job_id", &KeptJob::job_id},
        {"manuscript_id", &KeptJob::manuscript_id},
        {"analysis_type", &KeptJob::analysis_type},
        {"version_hash", &KeptJob::version_hash},
        {"user_sub", &KeptJob::user_sub},
        {"submitted_at", &KeptJob::submitted_at_ms},
    };
    return fields;
}

namespace {

// Built on the first call and then reused; the text ends in a space, so a WHERE clause can follow
// directly.
const std::string& select_jobs() {
    static const std::string sql = select_from<KeptJob>("analysis_jobs");
    return sql;
}

}  // namespace

// Replace lets a job be kept again under the same key, with the new row taking the old one's
// place.
Result<void> keep_job(Database& database, const KeptJob& job) {
    return insert_record(database, "analysis_jobs", job, OnConflict::Replace);
}

// Deleting an id that is not there is no error.
Result<void> forget_job(Database& database, const std::string& job_id) {
    return execute(database, "DELETE FROM analysis_jobs WHERE job_id = ?1", job_id);
}

Result<std::optional<KeptJob>> find_kept_job(Database& database, const std::string& user_sub,
                                             const std::string& manuscript_id,
                                             const std::string& analysis_type,
                                             const std::optional<std::string>& version_hash) {
    // IS rather than = lets an absent version_hash match rows holding NULL, because a comparison
    // with = NULL is never true. Of several matches, the latest submitted is taken.
    return query_first(database,
                       select_jobs() +
                           "WHERE user_sub = ?1 AND manuscript_id = ?2 AND analysis_type = ?3 "
                           "AND version_hash IS ?4 ORDER BY submitted_at DESC",
                       read_record<KeptJob>, user_sub, manuscript_id, analysis_type, version_hash);
}

Result<std::optional<KeptJob>> kept_job(Database& database, const std::string& job_id) {
    return query_first(database, select_jobs() + "WHERE job_id = ?1", read_record<KeptJob>, job_id);
}

Result<std::vector<KeptJob>> kept_jobs_of(Database& database, const std::string& user_sub) {
    return query_all(database, select_jobs() + "WHERE user_sub = ?1 ORDER BY submitted_at",
                     read_record<KeptJob>, user_sub);
}

Result<std::optional<AnalysisCache>> store_job_result(Database& database, const KeptJob& job,
                                                      const AnalysisCache& row, bool was_kept) {
    Transaction transaction = TRY(Transaction::begin(database));
    TRY(forget_job(database, job.job_id));
    std::optional<AnalysisCache> stored;
    // changed_rows speaks of the latest change, so nothing may write between the delete and this
    // test. A count of 1 means this call ended the job and goes on to store; 0 means another did,
    // if the job was ever kept. Without a version hash there is no key to look the result up by.
    if (was_kept && changed_rows(database) == 0 && job.version_hash)
        stored = TRY(find_cached_analysis(database, job.manuscript_id, *job.version_hash,
                                          job.analysis_type));
    // Also reached when the lookup found nothing. The row is inserted only if the manuscript still
    // belongs to the job's user; otherwise the answer stays empty, and the commit still forgets
    // the job.
    if (!stored) {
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
